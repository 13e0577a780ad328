/*
 * Checks text from font lookup to finished picture: resolving families, measuring and wrapping
 * lines, drawing glyphs, applying effects, and the TextField object that wraps these steps. Most
 * checks look at measurements or at the bounds and colours of drawn pixels instead of comparing
 * whole images, with tolerances where the rasterizer may differ by a pixel. Small helpers supply a
 * default format, a grey square for the effects and the box around visible pixels. The layout
 * tests rely on a padding of 2 pixels per side, so a box of width w leaves w - 4 for text. Font
 * results depend on the families installed on the machine.
 */
#include "runtime/FontResolver.h"
#include "runtime/TextField.h"
#include "runtime/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace velmora::rt;

namespace {

// The bounds start inside out, so the first visible pixel sets all four sides. If there is none,
// right stays -1 and the box counts as empty.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive
    bool empty() const { return right < 0; }
    // The + 1 turns inclusive pixel numbers into edges: pixels 20 to 39 have their centre at 30,
    // not 29.5.
    double centerX() const { return (left + right + 1) / 2.0; }
    double centerY() const { return (top + bottom + 1) / 2.0; }
};

// Visibility is judged by alpha alone. The default threshold skips the faintest antialiased edge
// pixels, and a higher one narrows the box to nearly solid ink.
Ink inkOf(const Image& img, int threshold = 64) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y)[3] >= threshold) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TextFormat arial(double size, std::uint32_t color = 0x000000) {
    TextFormat f;
    f.font = "Arial";
    f.size = size;
    f.color = color;
    return f;
}

// An opaque square of `side` pixels in the middle of a transparent image.
Image square(int size, int side, std::uint32_t color = 0x808080) {
    Image img(size, size);
    // For size 60 and side 20 the square starts at 20 and covers 20 to 39, the numbers the effect
    // tests probe around.
    int o = (size - side) / 2;
    for (int y = o; y < o + side; ++y)
        for (int x = o; x < o + side; ++x) {
            auto* p = img.at(x, y);
            p[0] = (color >> 16) & 0xFF;
            p[1] = (color >> 8) & 0xFF;
            p[2] = color & 0xFF;
            p[3] = 255;
        }
    return img;
}

// Integer brightness with weights 3, 6 and 1 out of 10, so a grey keeps its own value: 0x80 gives
// 128.
int luminance(const std::uint8_t* p) {
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

} // namespace

TEST(TextFonts, FamiliesResolveThroughFontconfig) {
    auto& fr = FontResolver::shared();
    struct Case {
        const char* family;
        bool bold;
        const char* fileContains;
    } cases[] = {{"Arial", false, "LiberationSans-Regular"},
                 {"Arial", true, "LiberationSans-Bold"},
                 {"Georgia", false, "DejaVuSerif"},
                 {"Noto Sans CJK SC", false, "NotoSansCJK"}};
    // Checks the file name as well as the loaded font, because a fallback font would load just as
    // well and hide a wrong match.
    for (const auto& c : cases) {
        FontFace face = fr.resolve(c.family, c.bold);
        EXPECT_NE(face.path.find(c.fileContains), std::string::npos) << c.family << " -> " << face.path;
        EXPECT_NE(fr.font(face, 20), nullptr) << c.family;
    }
    // The three CJK families are different faces of one collection.
    EXPECT_NE(fr.resolve("Noto Sans CJK SC").index, fr.resolve("Noto Sans CJK JP").index);
    // Equal pointers show that a font is cached and shared by face and size; another size is a
    // separate object.
    EXPECT_EQ(fr.font("Arial", 20), fr.font("Arial", 20));
    EXPECT_NE(fr.font("Arial", 20), fr.font("Arial", 21));
}

TEST(TextFonts, MissingFamilyFallsBackToDefaultSans) {
    auto& fr = FontResolver::shared();
    EXPECT_EQ(fr.resolve("No Such Family Anywhere"), fr.defaultFace());
    TextFormat f = arial(20);
    f.font = "No Such Family Anywhere";
    RenderedText r = renderText(f, "Hello");
    EXPECT_FALSE(inkOf(r.image).empty());
}

TEST(TextLayout, SingleLineSizesItself) {
    TextMetrics shortM = measureText(arial(28), "Play");
    TextMetrics longM = measureText(arial(28), "Play the game");
    EXPECT_GT(longM.width, shortM.width + 50);
    EXPECT_EQ(longM.lines, 1);
    RenderedText r = renderText(arial(28), "Play the game");
    // The width is rounded up, so a fractional last column still has a pixel to land in.
    EXPECT_EQ(r.image.width, int(std::ceil(r.metrics.width)));
    EXPECT_EQ(r.metrics.width, r.metrics.textWidth + 4); // padding on both sides
    Ink ink = inkOf(r.image);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.right, r.image.width - 1);
    // Text starts after 2 pixels of padding; 1 is allowed for a glyph that reaches slightly left
    // of its origin.
    EXPECT_GE(ink.left, 1);
    // A larger size is a larger field.
    EXPECT_GT(measureText(arial(40), "Play").height, measureText(arial(20), "Play").height);
}

TEST(TextLayout, AlignsInsideTheBox) {
    TextFormat f = arial(24);
    f.align = TextAlign::Center;
    f.verticalCenter = true;
    RenderedText r = renderText(f, "HIH", 300, 120);
    ASSERT_EQ(r.image.width, 300);
    ASSERT_EQ(r.image.height, 120);
    Ink ink = inkOf(r.image);
    EXPECT_NEAR(ink.centerX(), 150, 2);
    EXPECT_NEAR(ink.centerY(), 60, 6); // capitals sit a little above the line's middle

    f.align = TextAlign::Right;
    f.verticalCenter = false;
    Ink right = inkOf(renderText(f, "HIH", 300, 120).image);
    // 300 wide, less 2 of padding, less 1 because right is an inclusive pixel number: 297.
    EXPECT_NEAR(right.right, 300 - 2 - 1, 3);
    // Without vertical centring the capitals sit near the top, well above the middle row at 60.
    EXPECT_LT(right.top, 30);
}

TEST(TextLayout, WrapsWordsAndCjkInsideTheBox) {
    TextFormat f = arial(20);
    f.wordWrap = true;
    const std::string sentence = "Find the key behind the painting and open the door";
    // A box width alone does not wrap; this format is a fresh one without wordWrap, unlike f.
    TextMetrics one = measureText(arial(20), sentence, 160);
    EXPECT_EQ(one.lines, 1); // no wrap asked
    TextMetrics wrapped = measureText(f, sentence, 160);
    EXPECT_GE(wrapped.lines, 3);
    // 160 less 2 pixels of padding on each side.
    EXPECT_LE(wrapped.textWidth, 156);
    // A height of 0 leaves the height to the wrapped text, so the result is the text height plus 4
    // of padding.
    RenderedText r = renderText(f, sentence, 160, 0);
    EXPECT_EQ(r.image.width, 160);
    EXPECT_NEAR(r.metrics.height, wrapped.textHeight + 4, 1);

    // No spaces: CJK breaks between characters, a long Latin word between letters.
    for (const char* text : {"\u4F60\u597D\u4E16\u754C\u4F60\u597D\u4E16\u754C\u4F60\u597D",
                             "Supercalifragilisticexpialidocious"}) {
        // Breaking inside a word is the last resort when no space is available, and the pieces
        // must still fit in 100 - 4 = 96.
        TextMetrics m = measureText(f, text, 100);
        EXPECT_GE(m.lines, 2) << text;
        EXPECT_LE(m.textWidth, 96) << text;
    }
    // Explicit breaks count without wrapping.
    EXPECT_EQ(measureText(arial(20), "one\ntwo\r\nthree").lines, 3);
}

TEST(TextLayout, BreaksLinesWhereEachScriptBreaks) {
    // One sentence per script, with the box width that forces it to wrap. The joiner is a space
    // for Korean, where lines break at spaces and the space is dropped, and empty where nothing is
    // lost at a break.
    struct Case {
        const char* what;
        std::string text;
        double box;
        const char* joiner;             // what the lines, joined by it, give back: the text
        std::vector<std::string> whole; // words no line may split
    };
    const Case cases[] = {
        // Broken between characters this left "う。" alone on the last line.
        {"Japanese orphan", "床のかばんをタップして、よく見てみましょう。", 430, "", {"見てみましょう。"}},
        {"Japanese words",
         "ダイヤモンドをタップして集めましょう。困ったときは攻略動画が道を示してくれます。",
         250,
         "",
         {"ダイヤモンド", "攻略動画"}},
        {"Korean", "바닥의 가방을 터치해 자세히 살펴보세요.", 150, " ", {"바닥의", "가방을", "살펴보세요."}},
        {"Chinese", "可是哪些符号能打开它？一定有人把密码留在了房间里的某个地方。", 130, "", {}},
        {"long English word", "Supercalifragilisticexpialidocious", 100, "", {}},
    };
    TextFormat f = arial(20);
    f.wordWrap = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = layoutLines(f, c.text, c.box);
        ASSERT_GE(lines.size(), 2u);
        std::string joined;
        for (const std::string& line : lines) {
            // The joiner goes between lines only, so nothing is put before the first one.
            joined += (joined.empty() ? "" : c.joiner) + line;
            // Each line is measured again by itself, without a box, so the check does not depend
            // on the wrapping that produced it.
            EXPECT_LE(measureText(f, line).textWidth, c.box - 4) << line;
            // Closing marks never start a line.
            for (const char* mark : {"、", "。", "，", "？", "ー", "ょ", "."})
                EXPECT_NE(line.rfind(mark, 0), 0u) << line;
        }
        // Catches characters that were lost, doubled or reordered at a break.
        EXPECT_EQ(joined, c.text);
        // No line is a lone character with its punctuation.
        for (std::string line : lines) {
            // Works on a copy of the line, taking off a closing full stop so that it does not
            // count as a character below.
            for (const std::string mark : {"。", "."})
                if (line.ends_with(mark)) line.resize(line.size() - mark.size());
            // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
            // characters. "う。" without its mark is three bytes but one character, and fails.
            EXPECT_GE(std::count_if(line.begin(), line.end(), [](char ch) { return (ch & 0xC0) != 0x80; }), 2)
                << line;
        }
        for (const std::string& word : c.whole) {
            bool found = false;
            // A word is intact if some line contains it whole; split over two lines it would be
            // found in neither.
            for (const std::string& line : lines)
                found = found || line.find(word) != std::string::npos;
            EXPECT_TRUE(found) << word << " is split";
        }
        // Where the script breaks between characters, the first line runs full (within two ems,
        // for a mark that may not start the next line).
        if (std::string(c.joiner).empty() && c.whole.empty()) {
            // Two ems at size 20 are the 40 here. The Chinese case in a box of 130 must therefore
            // fill more than 86 pixels on its first line.
            EXPECT_GT(measureText(f, lines.front()).textWidth, c.box - 4 - 40);
        }
    }
}

TEST(TextLayout, FitFontSizeChoosesTheLargestSizeThatFits) {
    TextFormat f = arial(40);
    const std::string text = "Walkthroughs";
    int size = fitFontSize(f, text, 150);
    // Makes sure that the text really had to shrink, otherwise the checks on the limit would prove
    // nothing.
    ASSERT_LT(size, 40);
    f.size = size;
    EXPECT_LE(measureText(f, text).width, 150);
    // One size larger must overflow, which shows that the result is the largest fit and not merely
    // one that fits.
    f.size = size + 1;
    EXPECT_GT(measureText(f, text).width, 150);
    // Never enlarged.
    f.size = 12;
    // The format's own size is the upper limit, however much room there is.
    EXPECT_EQ(fitFontSize(f, text, 1000), 12);
    // Height limits a wrapped paragraph.
    TextFormat p = arial(30);
    p.wordWrap = true;
    // Here a smaller size helps twice: lines get lower, and more words fit on each, so the
    // paragraph also needs fewer of them.
    int ps = fitFontSize(p, "one two three four five six seven eight nine ten", 200, 100);
    p.size = ps;
    EXPECT_LE(measureText(p, "one two three four five six seven eight nine ten", 200).height, 100);
}

TEST(TextLayout, CjkFallsBackToACjkFont) {
    const std::string text = "\u4F60\u597D\u4E16\u754C"; // four ideographs
    TextFormat cjk = arial(30);
    cjk.font = "Noto Sans CJK SC";
    TextMetrics inArial = measureText(arial(30), text);
    TextMetrics inNoto = measureText(cjk, text);
    EXPECT_NEAR(inArial.textWidth, 4 * 30, 2); // ideographs are one em wide
    // Equal widths show that the fallback font's advances are used, not those of a placeholder in
    // the Latin font.
    EXPECT_EQ(inArial.textWidth, inNoto.textWidth);
    RenderedText r = renderText(arial(30), text);
    Ink ink = inkOf(r.image);
    ASSERT_FALSE(ink.empty());
    // Ink across more than three ems of 30 means that glyphs from the first to the last ideograph
    // were drawn.
    EXPECT_GT(ink.right - ink.left, 90);
    // Mixed scripts on one line keep the Latin font for Latin letters.
    EXPECT_NEAR(measureText(arial(30), "AB" + text).textWidth, measureText(arial(30), "AB").textWidth + 120,
                3);
}

TEST(TextLayout, BadInputStillRenders) {
    // An empty string, bytes that are not valid UTF-8 (0xC3 opens a sequence that never
    // continues), and line breaks alone. Each must still give an image at least one pixel wide.
    for (const std::string& text :
         {std::string(), std::string("\xFF\xFE broken \xC3"), std::string("\n\n")}) {
        RenderedText r = renderText(arial(20), text);
        EXPECT_GE(r.image.width, 1);
    }
    // NaN, a negative padding and an infinite leading together must still leave visible ink, so
    // unusable numbers have to be replaced before layout.
    TextFormat f = arial(std::nan(""));
    f.padding = -5;
    f.leading = INFINITY;
    EXPECT_FALSE(inkOf(renderText(f, "x").image).empty());
    EXPECT_LE(renderText(arial(20), "x", 0.4, 0.4).image.width, 1);
}

TEST(TextEffects, DropShadowFallsAlongTheAngle) {
    Image img = square(60, 20);
    // At 45 degrees a distance of 6 moves the shadow about 4 pixels right and 4 down, to roughly
    // 24 to 43. So (42, 42) is shadow alone, and (17, 17) lies on the clear side.
    int m = applyEffects(img, {TextEffect::dropShadow(6, 45, 0x000000, 1, 2, 2, 1, 1)});
    EXPECT_EQ(img.width, 60 + 2 * m);
    // The square covers 20..39 before growing; probe just outside its corners.
    auto at = [&](int x, int y) { return img.at(x + m, y + m); };
    EXPECT_GT(at(42, 42)[3], 200);
    EXPECT_LT(luminance(at(42, 42)), 20);
    EXPECT_EQ(at(17, 17)[3], 0);
    EXPECT_EQ(at(30, 30)[0], 0x80); // the square itself stays on top
}

TEST(TextEffects, GlowSurroundsOrFillsEdges) {
    Image outer = square(60, 20);
    int m = applyEffects(outer, {TextEffect::glow(0xFF0000, 1, 6, 6, 2, 2)});
    auto px = [&](Image& i, int x, int y) { return i.at(x + m, y + m); };
    // All four points lie three pixels outside the square, one per side: 20 - 17 = 3 and 42 - 39 =
    // 3.
    for (auto [x, y] : {std::pair{17, 30}, {42, 30}, {30, 17}, {30, 42}}) {
        EXPECT_GT(px(outer, x, y)[3], 100) << x << "," << y;
        EXPECT_EQ(px(outer, x, y)[0], 255);
    }
    EXPECT_EQ(px(outer, 30, 30)[0], 0x80);

    Image inner = square(60, 20);
    // The last argument turns the glow inward. It then stays within the shape, so the image needs
    // no margin and mi is 0.
    int mi = applyEffects(inner, {TextEffect::glow(0xFF0000, 1, 6, 6, 2, 2, true)});
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(inner.at(10, 30)[3], 0);                        // nothing outside
    // The grey square has equal red and green, so a gap between them can come only from the glow.
    EXPECT_GT(inner.at(20, 30)[0], inner.at(20, 30)[1] + 60); // edges turn red
    EXPECT_EQ(inner.at(30, 30)[0], 0x80);                     // the middle stays
}

TEST(TextEffects, BevelLightsTheEdgesFacingTheLight) {
    Image img = square(60, 20);
    applyEffects(img, {TextEffect::bevel(2, 45, 0xFFFFFF, 1, 0x000000, 1, 2, 2, 1, 1)});
    // The face is 0x80, so the lit edge must be clearly brighter and the opposite one clearly
    // darker. That fixes the direction of the light, not just the presence of a bevel.
    EXPECT_GT(luminance(img.at(20, 20)), 0xC0); // top-left edge
    EXPECT_LT(luminance(img.at(39, 39)), 0x40); // bottom-right edge
    EXPECT_EQ(img.at(30, 30)[0], 0x80);         // flat face untouched
    EXPECT_EQ(img.at(10, 10)[3], 0);

    // A gradient of one colour tints the whole face.
    Image tinted = square(60, 20);
    applyEffects(tinted,
                 {TextEffect::gradientBevel(5, 90, {{0xF8E0BE, 1, 0}, {0xF8E0BE, 1, 255}}, 5, 5, 1, 3)});
    // Both gradient stops have the same colour, so the result does not depend on where in the
    // gradient a pixel falls; red goes from 0x80 to 0xF8.
    EXPECT_EQ(tinted.at(30, 30)[0], 0xF8);
}

TEST(TextEffects, ImageGrowsAndOriginFollows) {
    TextFormat f = arial(28, 0xE6A874);
    f.effects = {TextEffect::gradientBevel(5, 90, {{0xF8E0BE, 1, 0}, {0xF8E0BE, 1, 255}}, 5, 5, 1, 3),
                 TextEffect::glow(0xFFFFFF, 1, 1, 1, 1, 3),
                 TextEffect::dropShadow(3, 90, 0x000000, 0.25, 5, 5, 1.5, 3)};
    // The same text without effects, as the reference for size and position.
    RenderedText plain = renderGlyphs(f, "Play");
    RenderedText r = renderText(f, "Play");
    int m = effectMargin(f.effects);
    EXPECT_GT(m, 3);
    EXPECT_EQ(r.originX, m);
    EXPECT_EQ(r.image.width, plain.image.width + 2 * m);
    // Effects enlarge the picture but not the layout, so the text metrics must stay as they were.
    EXPECT_EQ(r.metrics.width, plain.metrics.width);
    // The glyph coverage sits where the origin says.
    Ink a = inkOf(plain.image, 250), b = inkOf(r.image, 250);
    // Subtracting originX brings the ink back to the plain image's coordinates. The threshold of
    // 250 keeps soft shadow pixels out of both boxes.
    EXPECT_NEAR(b.left - r.originX, a.left, 1);

    // Absurd numbers are clamped, not obeyed.
    Image img = square(10, 4);
    applyEffects(img, {TextEffect::dropShadow(NAN, 45, 0, 1, 1e9, INFINITY, NAN, 1000)});
    // The image starts 10 pixels wide, so a margin taken from the huge or infinite blur would show
    // here, if it could be allocated at all.
    EXPECT_LT(img.width, 10000);
}

TEST(TextFieldObject, RendersLazilyAndReportsItsBox) {
    TextField tf;
    tf.setFormat(arial(20));
    tf.setBoxSize(200, 50);
    tf.setText("Hello");
    // The box is known before a texture has been asked for.
    EXPECT_EQ(tf.contentBounds().width, 200);
    EXPECT_EQ(tf.width(), 200);
    EXPECT_GT(tf.textWidth(), 20);
    ASSERT_TRUE(tf.texture());
    // The version tells whether the picture was redrawn: it stays for equal text and rises when
    // the content changes.
    auto version = tf.texture()->version();
    EXPECT_EQ(tf.texture()->width(), 200);

    tf.setText("Hello");
    EXPECT_EQ(tf.texture()->version(), version); // same text: nothing to do
    tf.setAutoSize(true);
    tf.setText("Hello again, world");
    EXPECT_GT(tf.texture()->version(), version);
    // With automatic sizing the width follows the text plus 4 of padding, and the earlier 200 no
    // longer applies.
    EXPECT_NEAR(tf.width(), tf.textWidth() + 4, 1);
    EXPECT_TRUE(tf.containsLocal({5, 5}));
    EXPECT_FALSE(tf.containsLocal({tf.width() + 1, 5}));
}

TEST(TextFieldObject, BorderAndEffectsOffsetThePicture) {
    TextField tf;
    tf.setBoxSize(80, 30);
    tf.setBorder(true);
    tf.setBorderColor(0xFFFFFF);
    tf.setSelectable(false);
    TextFormat f;
    // This colour has no green and a red below 255, so full red or green in the probes below must
    // come from the white border.
    f.color = 0xDF008B;
    tf.setFormat(f);
    tf.setText("default");
    // A reference into the texture's image, so it is read before the format changes below.
    const Image& img = tf.texture()->image();
    EXPECT_EQ(img.at(0, 0)[3], 255);
    EXPECT_EQ(img.at(79, 15)[0], 255);
    EXPECT_EQ(img.at(40, 29)[1], 255);
    EXPECT_FALSE(tf.selectable());

    f.effects = {TextEffect::glow(0x00FF00, 1, 4, 4, 1, 1)};
    tf.setFormat(f);
    int m = effectMargin(f.effects);
    EXPECT_EQ(tf.texture()->width(), 80 + 2 * m);
    // The picture starts m pixels up and left of the field, which keeps the box's own corner at
    // the local origin while the glow spills outside it.
    EXPECT_EQ(tf.textureOffset().x, -m);
    EXPECT_EQ(tf.contentBounds().width, 80);
}
