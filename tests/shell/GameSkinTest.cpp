/*
 * Checks the layout, pictures, text fields and pulsing that GameSkin gives a room, using a small
 * hand-built tree of sprites instead of a real level. The fixture builds the parts and puts them
 * on a test stage; skinAt then writes a screen size into the static Configuration and attaches the
 * skin to the room. The tests read positions, scales, crop rectangles and child names back from
 * the parts. Since Configuration and Language are shared by the whole process, the tests put them
 * back to their defaults.
 */
#include "game/GameSkin.h"
#include "core/Configuration.h"
#include "escapes/Actor.h"
#include "language/Language.h"
#include "runtime/Files.h"
#include "runtime/TextField.h"
#include "support/SourceDir.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora::test {

namespace {

// The named parts of a room, as the engine builds them, under a "#room" root on the stage.
class GameSkinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Configuration::resetToDefaults();
        // Has to follow resetToDefaults, which would otherwise decide the flag; the layout numbers
        // below assume that no strip is reserved.
        Configuration::reserveAdArea = false;
        room = named<rt::Sprite>("#room");
        sceneStack = named<rt::Sprite>("#sceneStack");
        back = named<rt::Sprite>("#back");
        inventory = named<rt::Sprite>("#inventory");
        levelNumber = named<rt::Sprite>("LevelNumberView");
        marker = named<rt::Sprite>("#marker");
        actor = std::make_shared<Actor>();
        for (const auto& part :
             std::vector<rt::DisplayObjectPtr>{sceneStack, back, inventory, levelNumber, actor})
            room->addChild(part);
        // The marker sits one level deeper than the other parts, so the skin has to reach below
        // the room's direct children to find it.
        sceneStack->addChild(marker);
        platform.stage().addChild(room);
    }
    void TearDown() override { Configuration::resetToDefaults(); }

    template <class T> static std::shared_ptr<T> named(const std::string& name) {
        auto o = std::make_shared<T>();
        o->setName(name);
        return o;
    }
    // Counts direct children only, so a picture nested deeper does not add to the result.
    static int childrenNamed(const rt::Sprite& s, const std::string& name) {
        int n = 0;
        for (const auto& c : s.children())
            n += c->name() == name ? 1 : 0;
        return n;
    }
    // The size goes in before attach, because attach gets nothing but the room and the layout
    // depends on the configured screen. It may be called repeatedly on one fixture, and each call
    // must replace the earlier layout.
    void skinAt(int w, int h) {
        Configuration::screenWidth = w;
        Configuration::screenHeight = h;
        skin.attach(room);
    }

    // Declared before the skin and the parts, so it is destroyed after them.
    TestPlatform platform;
    GameSkin skin;
    rt::SpritePtr room, sceneStack, back, inventory, levelNumber, marker;
    std::shared_ptr<Actor> actor;
};

} // namespace

TEST_F(GameSkinTest, WorkedLayouts) {
    struct Case {
        int w, h;
        double s, columnX, k;
        rt::Rect scenes;
        double columnY, columnH, backY;
    };
    // Expected values follow from s = min(w / 960, h / 640). For 1920 x 1080 that is min(2,
    // 1.6875) = 1.6875, so the column starts at 1920 - 100 * 1.6875 = 1751.25 and the back button
    // at 1080 - 82 * 1.6875 = 941.625. The scenes use their own factor k = 2: a crop of 875.625 x
    // 540 covers 1751.25 x 1080 pixels, exactly the area left of the column. In each row the crop
    // stays centred on (518, 360), which is why its x turns negative at 2560 x 1080.
    const std::vector<Case> cases = {
        {960, 640, 1, 860, 1, {88, 40, 860, 640}, 40, 640, 558},
        {1920, 1080, 1.6875, 1751.25, 2, {80.1875, 90, 875.625, 540}, 40, 640, 941.625},
        {1024, 768, 16.0 / 15, 917.333, 16.0 / 15, {88, 0, 860, 720}, 0, 720, 680.533},
        {2560, 1080, 1.6875, 2391.25, 2, {-79.8125, 90, 1195.625, 540}, 40, 640, 941.625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        skinAt(c.w, c.h);
        EXPECT_NEAR(GameSkin::calculateGeneralScale(), c.s, 1e-3);
        EXPECT_NEAR(sceneStack->scaleX(), c.k, 1e-3);
        ASSERT_TRUE(sceneStack->scrollRect());
        EXPECT_NEAR(sceneStack->scrollRect()->x, c.scenes.x, 1e-3);
        EXPECT_NEAR(sceneStack->scrollRect()->y, c.scenes.y, 1e-3);
        EXPECT_NEAR(sceneStack->scrollRect()->width, c.scenes.width, 1e-3);
        EXPECT_NEAR(sceneStack->scrollRect()->height, c.scenes.height, 1e-3);
        EXPECT_NEAR(inventory->x(), c.columnX, 1e-3);
        EXPECT_NEAR(inventory->scrollRect()->y, c.columnY, 1e-3);
        EXPECT_NEAR(inventory->scrollRect()->height, c.columnH, 1e-3);
        EXPECT_NEAR(levelNumber->x(), c.columnX, 1e-3);
        EXPECT_NEAR(back->y(), c.backY, 1e-3);
        EXPECT_NEAR(back->scaleX(), c.s, 1e-3);
        EXPECT_NEAR(actor->x(), c.w - 624 * c.s, 1e-3);
        EXPECT_NEAR(actor->y(), c.h - 252 * c.s, 1e-3);
    }
}

// With the flag off the strip takes no room at any tested scale. With it on, at 960 x 640, the
// back button rises by the strip's height, from 558 to 558 - 100 = 458.
TEST_F(GameSkinTest, AdStripOnlyWhileReserved) {
    for (double scale : {0.5, 1.0, 2.0})
        EXPECT_EQ(GameSkin::fullScreenWithAdsOffset(scale), 0);
    EXPECT_EQ(GameSkin::adsSizeNoScale(), 0);

    Configuration::reserveAdArea = true;
    skinAt(960, 640);
    EXPECT_EQ(GameSkin::calculateAdsSize(), 100);
    EXPECT_EQ(back->y(), 458);
    EXPECT_EQ(GameSkin::fullScreenWithAdsOffset(1), 10);
}

TEST_F(GameSkinTest, RefreshReplacesPicturesAndDressesTheActor) {
    skinAt(960, 640);
    // Attach has already dressed the room once, so two more refreshes would leave three copies of
    // each picture if old ones were not removed first.
    skin.refresh();
    skin.refresh();
    EXPECT_EQ(childrenNamed(*marker, "FocusPointBitmap"), 1);
    EXPECT_EQ(childrenNamed(*back, "BackButtonBitmap"), 1);
    EXPECT_EQ(childrenNamed(actor->background(), "BackButtonBitmap"), 1);
    EXPECT_EQ(actor->background().getChildAt(0)->name(), "BackButtonBitmap") << "below the texts";
    auto* portrait = dynamic_cast<rt::Sprite*>(actor->getChildByName("portrait"));
    ASSERT_TRUE(portrait);
    EXPECT_EQ(childrenNamed(*portrait, "ActorPortraitBitmap"), 1);
    auto* picture = portrait->getChildByName("ActorPortraitBitmap");
    // The picture's right and bottom edges meet the same 624 and 252 that WorkedLayouts subtracts,
    // scaled, from the screen size to place the actor.
    EXPECT_EQ(picture->x() + GameSkin::picture(GameSkin::Picture::ActorPortrait)->width(), 624);
    EXPECT_EQ(picture->y() + GameSkin::picture(GameSkin::Picture::ActorPortrait)->height(), 252);

    auto* text = dynamic_cast<rt::TextField*>(actor->background().getChildByName("dialogText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->format().font, "Georgia");
    EXPECT_EQ(text->format().color, 0xDEC480u);
    EXPECT_TRUE(text->format().wordWrap);
    auto* prompt = dynamic_cast<rt::TextField*>(actor->background().getChildByName("dialogContinue"));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->boxWidth(), 514);
    EXPECT_EQ(prompt->boxHeight(), 74);
    EXPECT_EQ(prompt->y(), 95);
    for (auto p :
         {GameSkin::Picture::FocusPoint, GameSkin::Picture::BackButton, GameSkin::Picture::DialogBackground})
        EXPECT_GT(GameSkin::picture(p)->width(), 0);
}

// Every line the companion speaks, in every language, lies whole inside the dialog box's text area,
// and none is so long that it has to be set below a readable size.
TEST_F(GameSkinTest, EveryCompanionLineFitsItsBoxInEveryLanguage) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(sourceDir()) / "content" / "text";
    // Picks the spoken lines by key: either feedback spelling as a prefix, or a "d" followed by a
    // capital, so "dA" counts and "door" does not. The cast matters because isupper is undefined
    // for negative char values.
    auto isLine = [](const std::string& key) {
        return key.rfind("feedback", 0) == 0 || key.rfind("feeedback", 0) == 0 ||
               (key.size() > 1 && key[0] == 'd' && std::isupper(static_cast<unsigned char>(key[1])));
    };
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".yaml") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        Language& lang = Language::shared();
        // Drops what the previous file loaded, so each pass measures one language.
        lang.reset();
        lang.loadLanguage(name, entry.path().string());
        lang.setActiveLanguage(name);
        skinAt(1136, 720);
        // Looked up again after each attach, so the test does not rely on the field surviving from
        // the previous language.
        auto* text = dynamic_cast<rt::TextField*>(actor->background().getChildByName("dialogText"));
        ASSERT_TRUE(text);
        const auto file = rt::Files::readText(entry.path().string());
        ASSERT_TRUE(file);
        for (const auto& [key, value] : Language::parseSimpleYAML(*file)) {
            if (!isLine(key)) continue;
            const std::string line = lang.getText(key);
            text->setText(line);
            const auto& m = text->metrics();
            // Padding counts twice, once above the text and once below.
            EXPECT_LE(m.textHeight + 2 * text->format().padding, text->boxHeight()) << key << " is cut off";
            EXPECT_GE(rt::fitFontSize(text->format(), line, text->boxWidth(), text->boxHeight(), 1), 16)
                << key << " is too long for the box";
            ++checked;
        }
    }
    Language::shared().reset();
    // Without this the test would pass when the folder holds no matching line.
    EXPECT_GT(checked, 0);
}

TEST_F(GameSkinTest, MarkersAndPromptPulseInStep) {
    skinAt(960, 640);
    auto* prompt = actor->background().getChildByName("dialogContinue");
    platform.advance(300);
    // The clock is in milliseconds and pulse takes seconds. Both alphas are compared with one
    // value from that clock, which proves they move together.
    const double expected = GameSkin::pulse(platform.now() * 0.001);
    EXPECT_NEAR(marker->alpha(), expected, 1e-9);
    EXPECT_NEAR(prompt->alpha(), expected, 1e-9);
    EXPECT_GE(GameSkin::pulse(0.942), 0.5);

    marker->setVisible(false);
    marker->setAlpha(0.1);
    platform.advance(100);
    EXPECT_EQ(marker->alpha(), 0.1) << "a hidden marker is left to its fade";
}

} // namespace velmora::test
