/*
 * Exercises the scene generator from layout text to its outputs. Parsing is checked first: names,
 * parents, defaults, numbered families and the line of each mistake. Then come the checks that
 * need several documents at once, such as reused pictures, views, text keys and inventory items.
 * The last tests cover painted pixels, the byte layout of a package and the C++ text written for a
 * document. Each test builds its input in memory, and the tables of broken inputs expect a
 * `LayoutError` with a given line and part of its message.
 */
#include "scenegen/DocumentWriter.h"
#include "scenegen/LayoutParser.h"
#include "scenegen/Packages.h"
#include "scenegen/Painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scenegen;

namespace {

const std::string head = "document Test\npackage swf Rooms/Test\n";

Document parse(const std::string& body) {
    return parseLayout(head + body, "Test.layout", "Test");
}

// Keeps the order of `indices`, so a test can check sorting as well as membership. The indices are
// not range-checked, so they have to come from the same document.
std::vector<std::string> names(const Document& doc, const std::vector<int>& indices) {
    std::vector<std::string> out;
    for (int i : indices)
        out.push_back(doc.objects[i].name);
    return out;
}

} // namespace

TEST(ScenegenLayout, ChildrenTakeTheirParentsPathAndHitAreasTheirDefaults) {
    // Indented lines are children and get the parent's name in front: `bounds` under lock1 becomes
    // lock1_bounds. lock1_area is not indented; it belongs to lock1 through its name alone. The
    // last area adds `not-clickable` to show that the default can be overridden.
    Document doc = parse("image background at 0 0 size 10 10 draw bg\n"
                         "dummy lock1 at 5 6 takes-taps\n"
                         "  area bounds at 0 0 size 4 4\n"
                         "  image s2 at 1 2 size 3 3 hidden alpha 128/255 correct draw bg\n"
                         "area lock1_area at 0 0 size 9 9\n"
                         "dummy drawer\n"
                         "area drawer_area at 0 0 size 9 9 not-clickable\n");
    // The fixed indices below go up to 6, so a shorter list has to end the test here.
    ASSERT_EQ(doc.objects.size(), 7u);
    EXPECT_EQ(names(doc, {0, 1, 2, 3, 4}),
              (std::vector<std::string>{"background", "lock1", "lock1_bounds", "lock1_s2", "lock1_area"}));
    const LayoutObject& bounds = doc.objects[2];
    EXPECT_EQ(bounds.parent, 1);
    EXPECT_TRUE(bounds.visible);
    // `bounds` also lies in an area, but it does not get the defaults of an `_area`: it stays
    // visible and takes no taps.
    EXPECT_FALSE(bounds.interactive);
    // Alpha is stored as the count out of 255, not as a fraction.
    EXPECT_EQ(doc.objects[3].alpha, 128);
    EXPECT_TRUE(doc.objects[1].interactive);
    EXPECT_TRUE(doc.objects[1].mouseChildren);
    // The hit area is hidden and clickable without saying so.
    EXPECT_FALSE(doc.objects[4].visible);
    EXPECT_TRUE(doc.objects[4].interactive);
    // Unless it says it is not.
    EXPECT_FALSE(doc.objects[6].visible);
    EXPECT_FALSE(doc.objects[6].interactive);
}

TEST(ScenegenLayout, FamiliesSortByNumberAndNestedFamiliesMakeCollectionsOfCollections) {
    // The members are listed out of order on purpose. Sorting by text would put r10 before r2; by
    // number the order is 1, 2, 10. w2 holds s1 and s3, so numbers may have gaps, and handlePart1
    // shows that a single member already makes a family.
    Document doc = parse("image r10 at 0 0 size 1 1 draw p\n"
                         "image r2 at 0 0 size 1 1 draw p\n"
                         "image r1 at 0 0 size 1 1 draw p\n"
                         "image handlePart1 at 0 0 size 1 1 draw p\n"
                         "dummy w2\n  image s1 at 0 0 size 1 1 draw p\n  image s3 at 0 0 size 1 1 draw p\n"
                         "dummy w1\n  image s2 at 0 0 size 1 1 draw p\n");
    auto fams = families(doc);
    // Keyed by stem, so the order in which families are returned does not matter here. A stem that
    // was not found yields an empty list and fails its comparison.
    std::map<std::string, std::vector<std::string>> byStem;
    for (const Family& f : fams)
        byStem[f.stem] = names(doc, f.members);
    EXPECT_EQ(byStem["r"], (std::vector<std::string>{"r1", "r2", "r10"}));
    EXPECT_EQ(byStem["handlePart"], (std::vector<std::string>{"handlePart1"}));
    EXPECT_EQ(byStem["w"], (std::vector<std::string>{"w1", "w2"}));
    EXPECT_EQ(byStem["w2_s"], (std::vector<std::string>{"w2_s1", "w2_s3"}));
    // The `s` families sit under w1 and w2, which are a family themselves, so they are gathered
    // into one collection of collections. Its entries follow the outer number, w1 before w2,
    // although w2 is written first.
    auto nested = familiesOfFamilies(doc, fams);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].field, "wCollection_sCollection");
    EXPECT_EQ(nested[0].collections, (std::vector<std::string>{"w1_sCollection", "w2_sCollection"}));
}

TEST(ScenegenLayout, BrokenLayoutsNameTheirLine) {
    std::string many;
    for (int i = 0; i < 256; ++i)
        many += "area a" + std::to_string(i) + " at 0 0 size 1 1\n";
    struct Case {
        const char* what;
        std::string body;
        int line; // counted in the whole file: the two header lines come first
        std::string message;
    } cases[] = {
        {"duplicate", "dummy door\ndummy handle\ndummy door\n", 5, "duplicate name `door` (first at line 3)"},
        {"area without owner", "dummy door\narea drawer_area at 0 0 size 5 5\n", 4, "has no owner `drawer`"},
        {"bounds outside its dummy", "dummy lock1\narea lock1_bounds at 0 0 size 5 5\n", 4,
         "`lock1_bounds` is outside its dummy `lock1`"},
        {"bounds as a picture", "dummy lock1\n  image bounds at 0 0 size 5 5 draw p\n", 4, "must be an area"},
        {"256 objects", many, 258, "reaches 256 objects"},
        {"child before parent", "image r8_r2 at 0 0 size 1 1 draw p\ndummy r8\n", 3,
         "child `r8_r2` is listed before its parent `r8`"},
        {"indented without parent", "  image r2 at 0 0 size 1 1 draw p\n", 3, "no parent is listed above it"},
        {"child of an image", "image lamp at 0 0 size 1 1 draw p\n  image glow at 0 0 size 1 1 draw p\n", 4,
         "only a dummy holds children"},
        {"shape area as a rectangle", "dummy r1\narea r1_shapeArea at 0 0 size 1 1\n", 4, "must be a shape"},
        {"alpha as a fraction", "image a at 0 0 size 1 1 alpha 0.5 draw p\n", 3, "alpha is written as n/255"},
        {"image without picture", "image a at 0 0 size 1 1\n", 3, "an image needs a picture"},
        {"image with two pictures", "image a at 0 0 size 1 1 draw p view Other\n", 3,
         "an image needs a picture"},
        {"unknown attribute", "image a at 0 0 size 1 1 draw p visble\n", 3, "unknown attribute `visble`"},
        {"keyword name", "dummy delete\n", 3, "C++ keyword"},
        {"clickable and not", "image a at 0 0 size 1 1 clickable not-clickable draw p\n", 3, "not both"},
        {"dummy not clickable", "dummy a not-clickable\n", 3, "takes no `clickable` or `not-clickable`"},
    };
    // If nothing is thrown, the failure is noted under the case's name and the remaining cases
    // still run.
    for (const Case& c : cases) {
        try {
            parse(c.body);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "Test.layout") << c.what;
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(ScenegenContent, ReusedAssetsAndTextKeysAreCheckedAcrossTheLevel) {
    auto content = [](const std::string& second,
                      std::optional<std::map<std::string, std::string>> english = {}) {
        Content c;
        // The picture is put together by hand instead of being parsed. Its one step has only its
        // words and a null typed step.
        c.props["p"] =
            Picture{"p", {"p.props", 1},
                    1,   1,
                    {},  {Op{{"p.props", 2}, {"rect", "0", "0", "1", "1", "fill", "#fff"}, nullptr}}};
        // The image r8_x draws a picture of its own, so the package gains an asset named after
        // document and object, A_r8_x.
        c.documents.push_back(parseLayout(
            "document A\npackage swf Rooms/R\nimage r8_x at 0 0 size 1 1 draw p\n", "A.layout", "R"));
        c.documents.push_back(parseLayout("document B\npackage swf Rooms/R\n" + second, "B.layout", "R"));
        c.englishText = std::move(english);
        return c;
    };
    EXPECT_NO_THROW(validateContent(content("image y at 0 0 asset A_r8_x\n")));
    EXPECT_NO_THROW(validateContent(content("image y at 0 0 size 4 3 view A\n")));
    // B showing `view B` fails because a viewed document may not contain views itself, which also
    // rules out a document that shows itself. The text case passes a table that has mMenu but not
    // mPlay.
    struct Case {
        std::string body;
        std::optional<std::map<std::string, std::string>> english;
        std::string message;
    } cases[] = {
        {"image y at 0 0 asset A_missing\n", {}, "asset `A_missing` is made by no object of Rooms/R"},
        {"image y at 0 0 size 1 1 draw nowhere\n", {}, "no picture or prop named `nowhere`"},
        {"image y at 0 0 size 4 3 view Nowhere\n", {}, "view `Nowhere`: no document of that name"},
        {"image y at 0 0 size 4 3 view B\n", {}, "view `B` shows views itself"},
        {"text t at 0 0 size 9 9 text mPlay style Title\n",
         std::map<std::string, std::string>{{"mMenu", "Menu"}}, "text key `mPlay` is not in"},
    };
    for (const Case& c : cases) {
        try {
            validateContent(content(c.body, c.english));
            ADD_FAILURE() << c.message << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "B.layout");
            EXPECT_EQ(e.line, 3);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The braces in the key stand for several keys with the same text, so mMenu is found although
    // it is not written out in full.
    auto english = parseSimpleYaml("# texts\nm{Play|Menu}: \"Go\"\n");
    EXPECT_NO_THROW(validateContent(content("text t at 0 0 size 9 9 text mMenu style Title\n", english)));
    // A text that is no key is shown as it stands.
    EXPECT_NO_THROW(validateContent(content("text t at 0 0 size 9 9 text 12 style Title\n", english)));

    // A level's items are tapped in the inventory: one that is hidden or not clickable can never be used.
    for (const char* item :
         {"image key at 0 0 size 1 1 draw p\n", "image key at 0 0 size 1 1 hidden clickable draw p\n"}) {
        Content c = content("");
        c.documents.push_back(parseLayout(std::string("document Room9Items\npackage swf Rooms/R\n") + item,
                                          "Room9Items.layout", "R"));
        try {
            validateContent(c);
            ADD_FAILURE() << item << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.line, 3);
            EXPECT_NE(std::string(e.what()).find("must be shown and clickable"), std::string::npos)
                << e.what();
        }
    }
}

TEST(ScenegenContent, ReusedPicturesAreNamedByTheirImageInTheDocumentOrAcrossThePackage) {
    // Runs the two stages in the order they need: `resolveAssetNames` turns short names into full
    // asset names, and `validateContent` then looks for those full names in the package.
    auto level = [](const std::string& second, const std::string& package = "swf Rooms/R") {
        Content c;
        parseProps("picture p\n  rect 0 0 1 1 fill #fff\n", "p.props", c);
        c.documents.push_back(
            parseLayout("document A\npackage swf Rooms/R\ndummy r8\n  image r1 at 0 0 size 1 1 draw p\n"
                        "image r7 at 0 0 asset r8_r1\n",
                        "A.layout", "R"));
        c.documents.push_back(parseLayout("document B\npackage " + package + "\n" + second, "B.layout", "R"));
        resolveAssetNames(c);
        validateContent(c);
        return c;
    };
    Content c = level("image y at 0 0 asset A.r8_r1\nimage z at 0 0 asset A_r8_r1\n");
    // A's objects are r8, r8_r1 and r7, so index 2 is r7. It wrote just `r8_r1`, which is enough
    // inside its own document.
    EXPECT_EQ(c.documents[0].objects[2].reusedAsset, "A_r8_r1");
    EXPECT_EQ(c.documents[1].objects[0].reusedAsset, "A_r8_r1");
    EXPECT_EQ(c.documents[1].objects[1].reusedAsset, "A_r8_r1");
    // r8 is a dummy and r7 only borrows a picture, so neither can be a source. The third case puts
    // B in another package, out of reach of A. The fourth leaves out the document's name, and as B
    // has no r8_r1 itself, nothing is found.
    struct Case {
        std::string body, package, message;
    } cases[] = {
        {"image y at 0 0 asset A.r8\n", "swf Rooms/R", "`A` has no image `r8` that draws its picture"},
        {"image y at 0 0 asset A.r7\n", "swf Rooms/R", "`A` has no image `r7` that draws its picture"},
        {"image y at 0 0 asset A.r8_r1\n", "swf Rooms/Other", "`A` is not in Rooms/Other"},
        {"image y at 0 0 asset r8_r1\n", "swf Rooms/R", "asset `r8_r1` is made by no object of Rooms/R"},
    };
    for (const Case& k : cases) {
        try {
            level(k.body, k.package);
            ADD_FAILURE() << k.message << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "B.layout");
            EXPECT_EQ(e.line, 3);
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }
}

TEST(ScenegenPainter, RecipesDrawAndBadStepsNameTheirLine) {
    Content content;
    Document doc = parseLayout("document Pic\npackage embed\nimage a at 0 0 size 20 20 draw red\n"
                               "picture red\n  rect 0 0 20 10 fill flat #ff0000\n"
                               "picture broken\n  circle 5 5 4 fill nocolour\n",
                               "Pic.layout", "Views");
    Painter painter(content, &doc);
    Surface s = painter.render("red", {}, 20, 20, doc.objects[0].where);
    const unsigned char* px = cairo_image_surface_get_data(s.get());
    // Rows may be padded, so the next row is reached with the stride and not with width times 4.
    const int stride = cairo_image_surface_get_stride(s.get());
    // Cairo keeps an ARGB32 pixel as one 32-bit number in the machine's byte order, with alpha in
    // the top byte. Reading it whole gives the same value on any machine.
    auto argb = [&](int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(px + y * stride + x * 4);
    };
    // The rectangle covers rows 0 to 9: row 5 is opaque red, and row 15 was never painted and
    // stays fully transparent.
    EXPECT_EQ(argb(5, 5), 0xffff0000u);
    EXPECT_EQ(argb(5, 15), 0u);
    try {
        painter.render("broken", {}, 10, 10, doc.objects[0].where);
        ADD_FAILURE() << "no error";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.line, 7);
        EXPECT_NE(std::string(e.what()).find("unknown colour `nocolour`"), std::string::npos) << e.what();
    }
}

TEST(ScenegenPackages, VepTableThenBlobsInOrder) {
    // After the four letters come 32-bit numbers with the high byte first: the count of pairs, 2,
    // then the two lengths of each pair, 3 and 2, then 1 and 0. The contents follow without gaps,
    // and the empty one adds only its zero length.
    Bytes p = vepPackage({{{1, 2, 3}, {4, 5}}, {{6}, {}}});
    Bytes expected = {'V', 'E', 'P', '0', 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,
                      2,   0,   0,   0,   1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(p, expected);
}

TEST(ScenegenWriter, AlphasHaveTwelveDecimalsAndHitAreasArePrivate) {
    // 128/255 is 0.50196078431372..., rounded here to twelve decimals. A whole result is written
    // without a decimal point.
    EXPECT_EQ(formatAlpha(128), "0.501960784314");
    EXPECT_EQ(formatAlpha(255), "1");
    Document doc = parse("dummy key at 1.5 2\narea key_area at 0 0 size 9 9\n");
    GeneratedSource src = writeDocument(doc, "content/layouts/Test/Test.layout", {}, {});
    // Positions in the header tell the sections apart: the hit area has to be declared after
    // `private:` and the object itself before it. The semicolon in the searched text keeps `key`
    // from matching `key_area`.
    auto privateAt = src.header.find("private:");
    EXPECT_GT(src.header.find("InteractiveSpritePtr key_area;"), privateAt);
    EXPECT_LT(src.header.find("InteractiveSpritePtr key;"), privateAt);
    EXPECT_NE(src.source.find("addDummy(documentName, 0, *this, \"key\", true, 1.5, 2, false)"),
              std::string::npos);
    // The two objects are tied together by name alone, since key_area is not a child of key.
    EXPECT_NE(src.source.find("key->setHitArea(key_area);"), std::string::npos);
}
