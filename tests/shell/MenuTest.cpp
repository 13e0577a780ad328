/*
 * Checks the game's root menu against the save store, sound library, language tables and
 * configuration, with the cover factory and the platform specifics replaced by counters. A menu
 * test puts stored options and asset files in place first, calls startMenu() to size the stage and
 * add the menu, then drives it with resizes, key presses, activation changes and frames. Much of
 * the state touched is static, so SetUp() gives it a known value and TearDown() puts it back; a
 * further static changed by a test needs the same care. The language tests need no menu, just the
 * asset directory.
 */
#include "menu/Menu.h"
#include "ShellFixture.h"
#include "core/Configuration.h"
#include "game/GameMain.h"
#include "language/Language.h"
#include "runtime/Files.h"
#include "runtime/SoundLibrary.h"
#include "runtime/TraceCapture.h"
#include "support/TempPath.h"
#include "support/TestPlatform.h"
#include "util/Platform.h"
#include "util/Publisher.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace velmora::test {

namespace {

// Counts the fullscreen requests in an int it does not own. The counter must outlive this object,
// which is why TearDown() sets the specifics to null while the fixture still exists.
struct CountingSpecifics : Specifics {
    int* calls;
    explicit CountingSpecifics(int* c) : calls(c) {}
    void goToFullscreen() override { ++*calls; }
};

// A root view on the stage of a given size, with an asset directory of its own.
class MenuTest : public SaveFixture {
  protected:
    void SetUp() override {
        // The base goes first so that the save store is open before a menu can read options from
        // it; TearDown() closes the store last for the same reason.
        SaveFixture::SetUp();
        _assets.emplace("velm_shell_assets");
        std::filesystem::create_directories(_assets->at("Data/Text"));
        Platform::setApplicationDirectory(_assets->path());
        Configuration::resetToDefaults();
        // With a null backend the library still keeps its group volumes and mute flag, and those
        // are what the tests read back.
        rt::SoundLibrary::useBackend(nullptr);
        _savedCover = Menu::makeCover;
        _savedRoom = Menu::currentRoom;
        Menu::currentRoom = nullptr;
        // Returns a bare sprite carrying the cover's document name, by which the tests recognise
        // it on top of the menu layer. The lambda captures the fixture, so the saved factory has
        // to be back in place before the fixture is destroyed.
        Menu::makeCover = [this](Menu&) -> rt::DisplayObjectPtr {
            ++coversMade;
            auto cover = std::make_shared<rt::Sprite>();
            cover->setName(Menu::COVER_DOCUMENT);
            return cover;
        };
        Publisher::setSpecifics(std::make_unique<CountingSpecifics>(&fullscreenCalls));
        Publisher::applySettings({{"catalogueHost", ""}}); // no download from a test
    }
    void TearDown() override {
        menu.reset();
        Menu::makeCover = _savedCover;
        Menu::currentRoom = _savedRoom;
        Publisher::setSpecifics(nullptr);
        Publisher::resetSettings();
        rt::SoundLibrary::unmute();
        rt::SoundLibrary::shutdown();
        // Done before _assets is reset, so that the platform no longer points at the directory
        // when it is deleted.
        Platform::setApplicationDirectory("");
        Language::shared().reset();
        Configuration::resetToDefaults();
        _assets.reset();
        SaveFixture::TearDown();
    }
    // Takes a path relative to Data, creates its parent directories and replaces a file already
    // there. The stream is a temporary, so it is closed at the end of the statement and the
    // content is on disk before the tested code reads it.
    void writeAsset(const std::string& path, const std::string& content) {
        const std::filesystem::path file = _assets->at("Data/" + path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // The resize comes before the menu exists, so the first layout already works with the wanted
    // size. Assets and stored options that start-up should see must be written before this call.
    void startMenu(double w = 1920, double h = 1080) {
        rt::App::instance().resize(w, h);
        menu = std::make_shared<Menu>();
        platform.stage().addChild(menu);
    }
    // Gives the last child, which is the topmost one, or null when the layer is empty. The layer
    // keeps ownership, so the pointer is good only while the child stays there.
    rt::DisplayObject* topOfMenuLayer() const {
        auto& layer = *menu->viewMenu();
        return layer.numChildren() ? layer.getChildAt(layer.numChildren() - 1) : nullptr;
    }

    // Declared before the menu because members are destroyed in reverse order: the fixture's menu
    // reference goes before the platform whose stage it was added to.
    TestPlatform platform;
    std::shared_ptr<Menu> menu;
    int coversMade = 0;
    int fullscreenCalls = 0;

  private:
    // Optional so that the directory can be made in SetUp() and removed in TearDown(), not tied to
    // the fixture's constructor and destructor.
    std::optional<ScratchDirectory> _assets;
    std::function<rt::DisplayObjectPtr(Menu&)> _savedCover;
    std::function<std::shared_ptr<Room>()> _savedRoom;
};

} // namespace

// Uses no fixture, so it resets the configuration itself at both ends.
TEST(MenuLayoutTest, WorkedValues) {
    Configuration::resetToDefaults();
    Configuration::reserveAdArea = false;
    struct Case {
        double w, h, scale, x, y, width, height;
    };
    // The scale fits the smaller ratio: 1024 x 768 gives min(1024 / 958.084, 768 / 538.922) =
    // min(1.0688, 1.425) = 1.0688. The window is the screen divided by that scale, 768 / 1.0688 =
    // 718.563 high, and stays centred on (568, 360): 0.719 + 718.563 / 2 = 360. A wider screen
    // therefore gets a negative x, 568 - 1197.605 / 2 = -30.802.
    const std::vector<Case> cases = {
        {1920, 1080, 2.004, 88.958, 90.539, 958.084, 538.922},
        {1024, 768, 1.0688, 88.958, 0.719, 958.084, 718.563},
        {2400, 1080, 2.004, -30.802, 90.539, 1197.605, 538.922},
        {960, 540, 1.002, 88.958, 90.539, 958.084, 538.922},
        {1920 * 3, 1080 * 3, 6.012, 88.958, 90.539, 958.084, 538.922},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + " x " + std::to_string(int(c.h)));
        const auto layout = Menu::computeLayout(c.w, c.h);
        EXPECT_NEAR(layout.scale, c.scale, 1e-4);
        EXPECT_NEAR(layout.window.x, c.x, 1e-3);
        EXPECT_NEAR(layout.window.y, c.y, 1e-3);
        EXPECT_NEAR(layout.window.width, c.width, 1e-3);
        EXPECT_NEAR(layout.window.height, c.height, 1e-3);
    }
    Configuration::resetToDefaults();
}

TEST_F(MenuTest, StartUpBuildsTheLayersLaysOutAndShowsTheCoverAfterwards) {
    startMenu();
    ASSERT_EQ(menu->numChildren(), 4);
    EXPECT_EQ(menu->getChildAt(0), menu->viewGame().get());
    EXPECT_EQ(menu->getChildAt(1), menu->viewMenu().get());
    EXPECT_EQ(menu->getChildAt(2), menu->viewOverlay().get());
    EXPECT_EQ(menu->getChildAt(3), menu->adsOverlay().get());
    EXPECT_DOUBLE_EQ(menu->adsOverlay()->alpha(), 0.65);
    EXPECT_FALSE(Configuration::reserveAdArea);
    EXPECT_EQ(Configuration::screenWidth, 1920);
    EXPECT_NEAR(menu->viewMenu()->scaleX(), 2.004, 1e-9);
    EXPECT_EQ(fullscreenCalls, 1);
    EXPECT_EQ(rt::SoundLibrary::groupVolume(Configuration::musicGroup), 1);
    EXPECT_EQ(menu->menuPackage(), nullptr);
    EXPECT_EQ(menu->viewMenu()->numChildren(), 1) << "only the background until the 0 ms timer";
    EXPECT_EQ(coversMade, 0);
    // One frame lets the 0 ms timer fire; until then the cover factory has not been called.
    platform.frame();
    EXPECT_EQ(coversMade, 1);
    EXPECT_EQ(topOfMenuLayer()->name(), "CoverScreen");
}

TEST_F(MenuTest, ResizeLaysOutAgainAndAnEmptyWindowKeepsTheLayout) {
    startMenu();
    rt::App::instance().resize(1024, 768);
    EXPECT_NEAR(menu->viewMenu()->scaleX(), 1.0688, 1e-4);
    EXPECT_NEAR(menu->viewMenu()->scrollRect()->height, 718.563, 1e-3);
    // One dimension is zero in each call, so both halves of the check are covered, and the stored
    // screen size must stay at 1024 x 768 as well.
    rt::App::instance().resize(0, 768);
    rt::App::instance().resize(1024, 0);
    EXPECT_NEAR(menu->viewMenu()->scaleX(), 1.0688, 1e-4);
    EXPECT_EQ(Configuration::screenWidth, 1024);
    EXPECT_EQ(Configuration::screenHeight, 768);
}

TEST_F(MenuTest, StoredOptionsSetTheGroupsAndTheAnimation) {
    Save::setMusicOn(false);
    Save::setAnimationOn(true);
    Save::reset(); // the record comes back from the store at start-up
    startMenu();
    EXPECT_EQ(rt::SoundLibrary::groupVolume(Configuration::musicGroup), 0);
    EXPECT_EQ(rt::SoundLibrary::groupVolume(Configuration::soundGroup), 1);
    EXPECT_TRUE(Configuration::expensiveAnimation);
}

TEST_F(MenuTest, APackageThatFailsAsItStartsDoesNotStopStartUp) {
    // The bytes are there before start-up, so loading begins and then fails. The checks after it
    // show that the steps following the failure still ran: first layout, cover timer and key
    // handling.
    writeAsset("Menu/Menu.vep", "NOPE and more bytes");
    rt::TraceCapture traces;
    startMenu();
    EXPECT_TRUE(traces.contains("The menu package cannot be loaded")) << traces.text();
    EXPECT_EQ(menu->menuPackage(), nullptr);
    EXPECT_NEAR(menu->viewMenu()->scaleX(), 2.004, 1e-9) << "the first layout ran";
    platform.frame();
    EXPECT_EQ(coversMade, 1);
    Save::makeLevelFinished(1);
    rt::App::instance().keyDown(rt::keys::DELETE);
    EXPECT_FALSE(Save::isLevelFinished(1)) << "the Delete key is handled";
}

TEST_F(MenuTest, BackLeavesTheCoverAloneAndReturnsToItFromAnywhereElse) {
    startMenu();
    platform.frame();
    rt::App::instance().keyDown(rt::keys::BACK);
    EXPECT_EQ(coversMade, 1);
    // Two children are the background and the cover, so Back added and removed nothing.
    EXPECT_EQ(menu->viewMenu()->numChildren(), 2);

    // An unnamed sprite on top means the cover is no longer the topmost child; the other two
    // layers get one each to show that they are emptied too.
    menu->viewMenu()->addChild(std::make_shared<rt::Sprite>());
    menu->viewGame()->addChild(std::make_shared<rt::Sprite>());
    menu->viewOverlay()->addChild(std::make_shared<rt::Sprite>());
    // Built by hand because the test has to look at the event after dispatch to see that its
    // propagation was stopped.
    rt::KeyboardEvent back(rt::events::KEY_DOWN, rt::keys::BACK);
    platform.stage().dispatchEvent(back);
    EXPECT_TRUE(back.propagationStopped());
    EXPECT_EQ(coversMade, 2);
    // One child, not two: the layer is cleared with its background, and just the new cover is
    // added.
    EXPECT_EQ(menu->viewMenu()->numChildren(), 1);
    EXPECT_EQ(topOfMenuLayer()->name(), "CoverScreen");
    EXPECT_EQ(menu->viewGame()->numChildren(), 0);
    EXPECT_EQ(menu->viewOverlay()->numChildren(), 0);
}

TEST_F(MenuTest, DeleteReplacesTheRecordAndKeepsTheReplays) {
    startMenu();
    Save::makeLevelFinished(1);
    Save::makeLevelAvailable(2);
    Save::addDiamondDiscovery(2);
    Save::storeRoomReplay(2, {1, 2, 4, 0});
    rt::App::instance().keyDown(rt::keys::DELETE);
    EXPECT_FALSE(Save::isLevelAvailable(2));
    EXPECT_EQ(Save::diamondsCollected(), 0);
    // Reads the record back from the database, which shows that the fresh record was stored and
    // not merely set in memory.
    restart();
    EXPECT_FALSE(Save::isLevelFinished(1));
    EXPECT_EQ(Save::getRoomReplayData(2), (std::vector<std::uint8_t>{1, 2, 4, 0}));
}

TEST_F(MenuTest, MutedInTheBackgroundAndBackWithImmersiveModeOnReturn) {
    startMenu();
    rt::App::instance().setActive(false);
    EXPECT_TRUE(rt::SoundLibrary::isMuted());
    rt::App::instance().setActive(true);
    EXPECT_FALSE(rt::SoundLibrary::isMuted());
    // One call comes from start-up and the second from the return to the foreground.
    EXPECT_EQ(fullscreenCalls, 2);
}

TEST_F(MenuTest, LanguageFollowsTheDeviceWithEnglishAsFallback) {
    writeAsset("Text/English.yaml", "hello: Hello\n");
    writeAsset("Text/Croatian.yaml", "hello: Bok\n");
    struct Case {
        const char* code;
        const char* active;
        const char* text;
    };
    // Only English and Croatian have files here, so the other codes, the empty one included, end
    // at English.
    for (const Case& c : {Case{"hr", "Croatian", "Bok"}, Case{"fr", "English", "Hello"},
                          Case{"xx", "English", "Hello"}, Case{"", "English", "Hello"}}) {
        SCOPED_TRACE(c.code);
        // Without the reset the language chosen by the previous case would still be active.
        Language::shared().reset();
        EXPECT_EQ(GameMain::chooseLanguage(c.code), c.active);
        EXPECT_EQ(Language::shared().activeLanguage(), std::optional<std::string>(c.active));
        EXPECT_EQ(Language::shared().getText("hello"), c.text);
    }
    std::filesystem::remove(std::filesystem::path(Platform::resolvePath("Text/English.yaml")));
    Language::shared().reset();
    // With the fallback gone the result is an empty name and no active language, even though
    // Croatian.yaml still exists.
    EXPECT_EQ(GameMain::chooseLanguage("fr"), "");
    EXPECT_FALSE(Language::shared().activeLanguage());
}

TEST_F(MenuTest, ADamagedLanguageFileIsTracedAndEnglishShowsInItsPlace) {
    writeAsset("Text/English.yaml", "mPlay: \"Play\"\nmOptions: \"Options\"\n");
    struct Case {
        const char* what;
        const char* croatian;
        const char* trace;
    };
    // The middle case is measured against the English file: it has mPlay but not mOptions, so one
    // of two texts is missing and the whole language is passed over.
    for (const Case& c :
         {Case{"empty", "", "holds no text"},
          Case{"half of it", "mPlay: \"Igraj\"\n", "lacks 1 of the texts of Text/English.yaml (mOptions)"},
          Case{"cut off in a text", "mPlay: \"Igraj\"\nmOptions: \"Post", "is cut off"}}) {
        SCOPED_TRACE(c.what);
        writeAsset("Text/Croatian.yaml", c.croatian);
        Language::shared().reset();
        rt::TraceCapture traces;
        EXPECT_EQ(GameMain::chooseLanguage("hr"), "English");
        EXPECT_EQ(Language::shared().getText("mOptions"), "Options");
        EXPECT_TRUE(traces.contains(c.trace)) << traces.text();
        EXPECT_TRUE(traces.contains("English is used in its place")) << traces.text();
    }
    // With no English to stand in, a damaged file is still better than raw keys everywhere.
    std::filesystem::remove(std::filesystem::path(Platform::resolvePath("Text/English.yaml")));
    // The Croatian file is still the one from the last case, with mPlay whole and mOptions cut
    // off, so mPlay can be read from it.
    Language::shared().reset();
    rt::TraceCapture quiet;
    EXPECT_EQ(GameMain::chooseLanguage("hr"), "Croatian");
    EXPECT_EQ(Language::shared().getText("mPlay"), "Igraj");
}

TEST_F(MenuTest, DialogActorSitsBottomRightAtScaleOneAndFollowsResizes) {
    startMenu();
    auto dialog = std::make_shared<rt::Sprite>();
    dialog->setName("LoadSaveScreen");
    menu->viewMenu()->addChild(dialog);
    auto actor = Menu::showActor("Continue?");
    dialog->addChild(actor);
    EXPECT_EQ(actor->line(), "Continue?");
    EXPECT_FALSE(actor->tapToContinue());
    EXPECT_EQ(actor->scaleX(), 1);
    // The local point (624, 252) is the one that must land on the stage's bottom right corner,
    // whatever the layer's scale.
    auto corner = [&] { return actor->localToGlobal({624, 252}); };
    EXPECT_NEAR(corner().x, 1920, 1e-6);
    EXPECT_NEAR(corner().y, 1080, 1e-6);
    EXPECT_TRUE(actor->background().getChildByName("BackButtonBitmap"));

    rt::App::instance().resize(1024, 768);
    // The new place is checked after a frame, so the actor need not move during the resize itself.
    platform.frame();
    EXPECT_EQ(actor->scaleX(), 1);
    EXPECT_NEAR(corner().x, 1024, 1e-6);
    EXPECT_NEAR(corner().y, 768, 1e-6);
}

} // namespace velmora::test
