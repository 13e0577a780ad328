/*
 * Takes the scene generator from layout text to its results: text is parsed into a Content,
 * validated or widened, and handed to a Generator that writes files or draws a contact sheet. The
 * tests check the files written, the line and message of errors, pixels of the sheet and the
 * shifted positions of backdrops. Files go to scratch directories, so no test depends on what
 * another has written.
 */
#include "scenegen/Generator.h"
#include "scenegen/LayoutParser.h"
#include "scenegen/Packages.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace scenegen;

TEST(ScenegenFiles, LooseFilesAreWrittenUnderTheDataDirectoryInTheFormatOfTheirName) {
    Content content;
    // The file lines may name a picture that is defined further down. Icon.jpg takes the plate's
    // default colour, tone, while Title.png overrides it with c=#ff0000.
    content.pictureFiles.push_back(
        parsePictureFiles("color tone #204060\n"
                          "file Icons/a/Icon.jpg size 16 12 draw plate\n"
                          "file Icons/a/Title.png size 8 8 draw plate c=#ff0000\n"
                          "picture plate 4 4 c=tone\n  rect 0 0 4 4 fill flat $c\n",
                          "t.files"));
    EXPECT_NO_THROW(validateContent(content));
    const velmora::test::ScratchDirectory scratch("scenegen-files-test");
    const std::filesystem::path data = scratch.path();
    Generator generator(content);
    EXPECT_EQ(generator.generate(data / "code", data / "Data"),
              4); // the registry's two files and the pictures
    auto read = [&](const char* rel) {
        std::ifstream in(data / "Data" / rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // A JPEG file begins with the bytes FF D8. A PNG file has one byte before the letters PNG, so
    // the next check starts at offset 1.
    EXPECT_EQ(read("Icons/a/Icon.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(read("Icons/a/Title.png").substr(1, 3), "PNG");
    // The result counts files written, not files looked at: a second run over unchanged content
    // writes none.
    EXPECT_EQ(generator.generate(data / "code", data / "Data"), 0);
}

TEST(ScenegenFiles, BrokenListsNameTheirLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    } cases[] = {
        {"file ../x.jpg size 1 1 draw p\n", 1, "is not a relative path inside the data directory"},
        {"file /x.jpg size 1 1 draw p\n", 1, "is not a relative path inside the data directory"},
        {"file a/x.gif size 1 1 draw p\n", 1, "ends in .jpg, .jpeg or .png"},
        {"file a/x.jpg draw p\n", 1, "needs `size W H`"},
        {"file a/x.jpg size 1 1 at 0 0 draw p\n", 1, "unknown attribute `at`"},
        {"# two\nfile a/x.jpg size 1 1 draw p\nfile a/x.jpg size 2 2 draw p\n", 3,
         "already written by t.files:2"},
        {"file a/x.jpg size 1 1 draw nowhere\n", 1, "no picture or prop named `nowhere`"},
        {"image a at 0 0\n", 1, "holds `file`, `color` and `picture` lines only"},
    };
    for (const Case& c : cases) {
        try {
            Content content;
            // The picture p is added behind the case's text, so `draw p` resolves and the line
            // numbers of the case don't shift.
            content.pictureFiles.push_back(
                parsePictureFiles(c.text + "picture p\n  rect 0 0 1 1 fill flat #fff\n", "t.files"));
            validateContent(content);
            // Reached only if neither parsing nor validation threw; both are inside the try, since
            // either may be the one to find the mistake.
            ADD_FAILURE() << c.message << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "t.files");
            EXPECT_EQ(e.line, c.line) << c.message;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ScenegenFiles, AContactSheetShowsEveryViewOfTheLevelInItsCell) {
    Content content;
    // Adds a view whose single image fills the canvas with one flat colour, so one pixel from a
    // cell tells which document was drawn there.
    auto add = [&](const std::string& name, const std::string& level, const char* colour) {
        content.documents.push_back(
            parseLayout("document " + name + "\npackage swf Rooms/" + level +
                            "\nsize 860 540\nimage bg at 0 0 size 860 540 draw p c=" + colour +
                            "\npicture p 1 1 c=#000\n  rect 0 0 1 1 fill flat $c stroke none\n",
                        name + ".layout", level));
    };
    add("L1A", "L1", "#ff0000");
    add("L1B", "L1", "#00ff00");
    add("L2A", "L2", "#0000ff");
    Generator generator(content);
    Surface sheet = generator.sheet("L1", {});
    // Cairo may still hold back drawing; the pixels can be read directly only after a flush.
    cairo_surface_flush(sheet.get());
    // Two cells side by side, each 430 x 270 under its label.
    EXPECT_EQ(cairo_image_surface_get_width(sheet.get()), 14 + 2 * (430 + 14));
    EXPECT_EQ(cairo_image_surface_get_height(sheet.get()), 14 + 26 + 270 + 14);
    const unsigned char* px = cairo_image_surface_get_data(sheet.get());
    const int stride = cairo_image_surface_get_stride(sheet.get());
    auto argb = [&](int x, int y) {
        // The stride is the length of a row in bytes and may exceed width * 4. A pixel is read as
        // one 32-bit word with alpha on top, so 0xffff0000 is opaque red in either byte order.
        return *reinterpret_cast<const std::uint32_t*>(px + y * stride + x * 4);
    };
    // The middle of the first cell, (229, 175); the second cell lies 430 + 14 = 444 further right.
    EXPECT_EQ(argb(14 + 215, 40 + 135), 0xffff0000u);
    EXPECT_EQ(argb(14 + 444 + 215, 40 + 135), 0xff00ff00u);
    // A level without any document is an error and not an empty sheet.
    EXPECT_THROW(generator.sheet("L9", {}), std::runtime_error);
}

TEST(ScenegenFiles, WholeCanvasBackdropsRunPastTheCanvasSidesAndTheirReusesMoveWithThem) {
    Content content;
    content.documents.push_back(parseLayout("document Room9Hall\npackage swf Room9.swf\n"
                                            "image background at -88 -90 size 1036 720 draw wall\n"
                                            "image shelf at 10 10 size 1036 720 draw wall\n"
                                            "image again at -88 -90 asset background\n"
                                            "picture wall\n  rect 0 0 10 10 fill flat #fff\n",
                                            "Room9Hall.layout", "Room9"));
    widenBackdrops(content);
    const Document& doc = content.documents.front();
    // The left edge moves out by the same 84 that widen records, from -88 to -172.
    EXPECT_EQ(doc.objects[doc.find("background")].x, -88 - 84);
    EXPECT_EQ(doc.objects[doc.find("background")].widen, 84);
    // The shelf has the same picture and size as the background, but it starts inside the canvas
    // at 10, so it isn't a backdrop and stays put.
    EXPECT_EQ(doc.objects[doc.find("shelf")].x, 10);
    // This object has no size of its own and reuses the background's image. Left at -88, it would
    // show the widened picture 84 too far to the right.
    EXPECT_EQ(doc.objects[doc.find("again")].x, -88 - 84);
    const velmora::test::ScratchDirectory scratch("scenegen-widen-test");
    const std::filesystem::path data = scratch.path();
    Generator generator(content);
    EXPECT_GT(generator.generate(data / "code", data / "Data"), 0);
}
