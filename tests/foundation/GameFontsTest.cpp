/*
 * Draws text in the registered game styles and checks the resulting text fields: font, effects,
 * scaling, position and translated content. The fixture clears the shared Language and registers
 * the styles before a test runs. The draw helper then looks a style up in ExporterSupport by name
 * and calls it with a text and a box size. The last test goes through ExporterSupport::addText
 * instead, to check that a text object places the styled field relative to its own origin.
 */
#include "game/GameFonts.h"
#include "export/ExporterSupport.h"
#include "language/Language.h"
#include "runtime/TextField.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

class GameFontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Language is one shared object, so a table left over from another test would change which
        // texts the styles show.
        Language::shared().reset();
        GameFonts::init();
    }
    void TearDown() override { Language::shared().reset(); }

    // Calls the function registered under the style name and casts its result to a text field. A
    // failed cast is only recorded here and null is returned, so a caller that wants to go on
    // safely has to assert on the pointer itself.
    static std::shared_ptr<rt::TextField> draw(const std::string& style, const std::string& text, double w,
                                               double h) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(ExporterSupport::getFont(style)(text, w, h));
        EXPECT_NE(field, nullptr) << style;
        return field;
    }
};

TEST_F(GameFontsTest, TitleLineStylesHaveTheirFontsAndEffects) {
    const std::pair<const char*, double> styles[] = {{"feature_big", 32},  {"feature", 28},
                                                     {"button_big", 40},   {"button", 28},
                                                     {"button_small", 22}, {"button_mini", 14}};
    for (const auto& [style, size] : styles) {
        SCOPED_TRACE(style);
        auto field = draw(style, "Play", 400, 100);
        ASSERT_NE(field, nullptr);
        const rt::TextFormat& f = field->format();
        EXPECT_EQ(f.font, "Arial");
        EXPECT_DOUBLE_EQ(f.size, size);
        EXPECT_EQ(f.color, 0xE6A874u);
        EXPECT_FALSE(f.wordWrap);
        EXPECT_TRUE(field->autoSize());
        EXPECT_FALSE(field->selectable());
        // The count is asserted because the lines below index the effects, and their order is part
        // of the expectation: bevel, glow, shadow.
        ASSERT_EQ(f.effects.size(), 3u);
        EXPECT_EQ(f.effects[0].kind, rt::TextEffect::Kind::Bevel);
        EXPECT_DOUBLE_EQ(f.effects[0].distance, 5);
        ASSERT_EQ(f.effects[0].gradient.size(), 2u);
        EXPECT_EQ(f.effects[0].gradient[1].color, 0xF8E0BEu);
        EXPECT_EQ(f.effects[1].kind, rt::TextEffect::Kind::Glow);
        EXPECT_EQ(f.effects[1].color, 0xFFFFFFu);
        EXPECT_EQ(f.effects[2].kind, rt::TextEffect::Kind::DropShadow);
        EXPECT_DOUBLE_EQ(f.effects[2].alpha, 0.25);
        EXPECT_DOUBLE_EQ(f.effects[2].strength, 1.5);
    }
}

TEST_F(GameFontsTest, TitleLinesShrinkToFitAndCentre) {
    auto wide = draw("button_big", "A caption far too long for its box", 120, 60);
    EXPECT_LT(wide->scaleX(), 1);
    // Both axes shrink by the same factor, so the letters keep their proportions.
    EXPECT_DOUBLE_EQ(wide->scaleX(), wide->scaleY());
    // The shrunk line fills the box width exactly, which puts its left edge at 60 - 120 / 2 = 0.
    EXPECT_NEAR(wide->width(), 120, 1e-9);
    EXPECT_NEAR(wide->x(), 0, 1e-9);
    EXPECT_NEAR(wide->y(), 30 - wide->height() / 2, 1e-9);

    auto narrow = draw("button", "Go", 300, 80);
    EXPECT_DOUBLE_EQ(narrow->scaleX(), 1);
    EXPECT_LT(narrow->width(), 300);
    // A line that fits keeps scale 1 and is centred by its field size: 150 and 40 are half of the
    // 300 by 80 box.
    EXPECT_NEAR(narrow->x(), 150 - narrow->fieldWidth() / 2, 1e-9);
    EXPECT_NEAR(narrow->y(), 40 - narrow->fieldHeight() / 2, 1e-9);

    // An empty box must not give a broken scale.
    auto none = draw("button", "Go", 0, 0);
    EXPECT_GE(none->scaleX(), 0);
}

TEST_F(GameFontsTest, StylesShowTranslationsOfKeysAndOtherTextsAsTheyAre) {
    // No language yet: the key itself.
    EXPECT_EQ(draw("button", "mPlay", 200, 50)->text(), "mPlay");
    EXPECT_EQ(draw("help", "mHelp", 200, 50)->text(), "mHelp");

    Language::shared().addLanguage("English", "mPlay: Play\nmHelp: Tap things.\nmEmpty: \"\"\n");
    Language::shared().setActiveLanguage("English");
    EXPECT_EQ(draw("button", "mPlay", 200, 50)->text(), "Play");
    EXPECT_EQ(draw("help", "mHelp", 200, 50)->text(), "Tap things.");
    // "12" is not in the table and is shown unchanged, whereas mEmpty is in the table with an
    // empty text, so the field must be empty and not show the key.
    EXPECT_EQ(draw("feature", "12", 200, 50)->text(), "12");
    EXPECT_EQ(draw("feature", "mEmpty", 200, 50)->text(), "");
}

TEST_F(GameFontsTest, HelpIsACentredParagraphInTheBox) {
    const std::string text = "Tap around the room to find objects, then use them where they fit.";
    auto field = draw("help", text, 500, 400);
    const rt::TextFormat& f = field->format();
    EXPECT_EQ(f.font, "Georgia");
    EXPECT_DOUBLE_EQ(f.size, 30);
    EXPECT_EQ(f.color, 0x000000u);
    EXPECT_EQ(f.align, rt::TextAlign::Center);
    EXPECT_TRUE(f.wordWrap);
    ASSERT_EQ(f.effects.size(), 1u);
    EXPECT_EQ(f.effects[0].kind, rt::TextEffect::Kind::Glow);
    EXPECT_DOUBLE_EQ(f.effects[0].alpha, 0.5);
    EXPECT_DOUBLE_EQ(field->boxWidth(), 500);
    EXPECT_DOUBLE_EQ(field->boxHeight(), 400);
    EXPECT_GT(field->numLines(), 1);
    EXPECT_DOUBLE_EQ(field->x(), 0);
    // The field is as high as the box, so centring works on the height of the wrapped text around
    // the middle, 400 / 2 = 200.
    EXPECT_NEAR(field->y(), 200 - field->textHeight() / 2, 1e-9);
}

TEST_F(GameFontsTest, TextObjectsUseTheStyleAndItsCentring) {
    rt::Sprite target;
    auto t = ExporterSupport::addText("Screen", 0, target, "caption", "mPlay", "button", 10, 20, 200, 60, 4,
                                      6, "normal", 1, true, false, false);
    auto* field = dynamic_cast<rt::TextField*>(t->getChildAt(0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name(), "bitmap");
    EXPECT_EQ(field->format().size, 28);
    // The offsets 4 and 6 are subtracted from the centre of the 200 by 60 box. The position 10, 20
    // plays no part, since the field's coordinates are relative to the text object.
    EXPECT_NEAR(field->x(), 100 - field->width() / 2 - 4, 1e-9);
    EXPECT_NEAR(field->y(), 30 - field->height() / 2 - 6, 1e-9);
}

} // namespace
