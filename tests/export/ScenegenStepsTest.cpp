/*
 * Checks that drawing steps are turned into typed data when a layout is read, and that a bad step
 * stops the reading at the right file and line. A helper reads a small props text, then a layout
 * with one image, and validates both together. One test looks into the typed result; the other
 * runs a table of mistakes, some of which come to light only when a picture is drawn with certain
 * arguments.
 */
#include "scenegen/LayoutParser.h"
#include "scenegen/Step.h"

#include <gtest/gtest.h>

#include <string>

using namespace scenegen;

namespace {

// A layout read and checked as the build and `--check` read it: one image drawing picture `p`.
Content checked(const std::string& body, const std::string& use = "draw p") {
    Content content;
    parseProps("color shared #204060\npicture wheel 10 10 c=shared\n  circle 5 5 4 fill $c\n", "t.props",
               content);
    content.documents.push_back(parseLayout("document T\npackage swf Rooms/T\ncolor tone #336699\n"
                                            "image a at 0 0 size 10 10 " +
                                                use + "\n" + body,
                                            "T.layout", "T"));
    validateContent(content);
    return content;
}

} // namespace

TEST(ScenegenSteps, StepsAreTypedWhenTheLayoutIsRead) {
    Content content =
        checked("picture p 10 10\n  rect 1 2 3 4 radius 9 fill tone-20/50 stroke none move 5 6\n"
                "  prop wheel 0 0 c=tone\n");
    const Picture& p = content.documents[0].pictures.at("p");
    // The pointer is followed next, so a missing step has to end the test here.
    ASSERT_TRUE(p.ops[0].step);
    const Step& rect = *p.ops[0].step;
    EXPECT_EQ(rect.kind, Step::Kind::Rect);
    // The rectangle is 3 wide and 4 high, so the radius 9 is cut to 3/2.
    EXPECT_EQ(rect.numbers,
              (std::vector<double>{1, 2, 3, 4, 1.5})); // the radius is held to half the shorter side
    EXPECT_EQ(rect.style.fill.kind, FillSpec::Kind::Auto);
    EXPECT_EQ(rect.style.fill.from.base, "tone");
    // `tone-20/50` splits into the base colour, a shade of -20 percent and an alpha of 50 percent,
    // both stored as fractions.
    EXPECT_DOUBLE_EQ(rect.style.fill.from.shade, -0.2);
    EXPECT_DOUBLE_EQ(rect.style.fill.from.alpha, 0.5);
    EXPECT_TRUE(rect.style.strokeNone);
    EXPECT_EQ(rect.style.moveX, 5);
    EXPECT_EQ(p.ops[1].step->kind, Step::Kind::Prop);
    // The argument is kept as the colour's name.
    EXPECT_EQ(p.ops[1].step->propArgs.at("c"), "tone");
    // A step with parameters is read with each use's values.
    EXPECT_FALSE(content.props.at("wheel").ops[0].step);
}

TEST(ScenegenSteps, BadStepsStopAtTheirLine) {
    struct Case {
        const char* what;
        std::string body;
        std::string use;
        int line; // lines 1-4 are the head and the image
        std::string message;
    } cases[] = {
        {"misspelt style word", "picture p\n  circle 5 5 4 fill tone sofft 3\n", "draw p", 6,
         "unknown word `sofft` in `circle`"},
        {"unknown step", "picture p\n  rect 0 0 1 1 fill tone\n  cirle 5 5 4 fill tone\n", "draw p", 7,
         "unknown drawing step `cirle`"},
        {"unknown prop", "picture p 10 10\n  prop wheell 0 0\n", "draw p", 6,
         "no picture or prop named `wheell`"},
        {"unknown colour", "picture p\n  rect 0 0 1 1 fill tone stroke tonne 2\n", "draw p", 6,
         "unknown colour `tonne`"},
        {"bad hex colour", "picture p\n  rect 0 0 1 1 fill #12345\n", "draw p", 6,
         "is not #rgb, #rrggbb or #rrggbbaa"},
        {"bad shade", "picture p\n  rect 0 0 1 1 fill tone-dark\n", "draw p", 6, "a colour's shade percent"},
        {"bad palette colour", "color bad #12g\n", "draw wheel", 5, "colour `bad` is `#12g`"},
        {"too few numbers", "picture p\n  rect 0 0 10 fill tone\n", "draw p", 6,
         "`rect` needs a height (rect X Y W H"},
        {"too many numbers", "picture p\n  circle 5 5 4 4 fill tone\n", "draw p", 6,
         "`circle` has a number too many"},
        {"blur with extra", "picture p\n  blur 4 8\n", "draw p", 6, "`blur` takes one number"},
        {"line without stroke", "picture p\n  line 0 0 5 5\n", "draw p", 6, "is a line: give it `stroke"},
        {"prop with a fill", "picture p 10 10\n  prop wheel 0 0 fill tone\n", "draw p", 6,
         "a prop takes only move, rot and scale"},
        {"prop without a size", "picture q\n  rect 0 0 1 1 fill tone\npicture p 10 10\n  prop q 0 0\n",
         "draw p", 8, "prop `q` has no size of its own"},
        {"unknown parameter", "picture p\n  rect 0 0 1 1 fill $colour\n", "draw p", 6,
         "unknown parameter `$colour`"},
        {"argument no number", "picture p n=0\n  rect 0 0 1 1 fill tone rot $n\n", "draw p n=left", 6,
         "expected a number for an angle in degrees"},
        {"argument no colour", "", "draw wheel c=nowhere", 3, "unknown colour `nowhere`"},
        {"argument without parameter", "", "draw wheel colour=tone", 4,
         "picture `wheel` has no parameter `colour`"},
        {"prop argument no colour", "picture p 10 10\n  prop wheel 0 0 c=nowhere\n", "draw p", 3,
         "unknown colour `nowhere`"},
        {"picture using itself", "picture p 10 10\n  prop p 0 0\n", "draw p", 6, "pictures nest too deep"},
    };
    // `n=left` shows why the use matters: with its default n=0 the picture is valid, and it fails
    // only with the value the image gives. The picture that draws itself is stopped by a limit on
    // nesting.
    for (const Case& c : cases) {
        try {
            checked(c.body, c.use);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LayoutError& e) {
            std::string expectedFile = c.line == 3 ? "t.props" : "T.layout";
            EXPECT_EQ(e.file, expectedFile) << c.what << ": " << e.what();
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}
