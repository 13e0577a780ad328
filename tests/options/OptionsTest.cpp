/*
 * Drives the options screens, in their menu and in-room variants, and the screens reached from
 * them. Each test taps buttons and then looks at stored options and group volumes, at the links
 * captured in "opened", or at which screens lie on the menu layer. Save, Configuration, Platform
 * and Publisher hold state shared by everything that runs, so a test sets the build or settings
 * before it opens the screen whose buttons it checks.
 */
#include "documents/Menu/BonusScreen.h"
#include "documents/Menu/CoverScreen.h"
#include "documents/Menu/DiamondDoorScreen.h"
#include "documents/Menu/HelpScreen.h"
#include "documents/Menu/LevelSelectScreen.h"
#include "documents/Menu/LoadSaveScreen.h"
#include "documents/Menu/OptionsScreen.h"
#include "documents/Menu/WalkthroughVideoScreen.h"
#include "documents/Menu/WalkthroughsScreen.h"
#include "options/OptionsFixture.h"
#include "view/Cover.h"
#include "view/options/Bonus.h"
#include "view/options/Help.h"
#include "view/options/InGameOptions.h"
#include "view/options/MenuOptions.h"
#include "view/walkthroughs/WalkthroughVideo.h"

namespace velmora::test {
namespace {

constexpr const char* CLICK = "Menu_ButtonClick";

TEST_F(OptionsTest, SoundsSwitchClicksOnTheWayOutButNotOnTheWayBack) {
    auto options = open<MenuOptions>();
    auto& s = *options->screen();
    ASSERT_TRUE(Save::areSoundsEnabled());
    EXPECT_TRUE(s.soundsButton_check->visible());

    // The log has been filling since set-up, so the counts are compared with this baseline and not
    // with zero.
    const int before = played->count(CLICK);
    clickOn(*s.soundsButton);
    EXPECT_EQ(played->count(CLICK), before + 1) << "the tap that silences still clicks";
    EXPECT_FALSE(Save::areSoundsEnabled());
    EXPECT_FALSE(s.soundsButton_check->visible());
    EXPECT_EQ(rt::SoundLibrary::groupVolume(Configuration::soundGroup), 0);

    // Both taps follow one order: the click is due first and the switch changes afterwards.
    // Switching off therefore still clicks at volume 1, while switching on finds the group at
    // volume 0 and adds nothing to the log.
    clickOn(*s.soundsButton);
    EXPECT_EQ(played->count(CLICK), before + 1) << "the group was silent when the click was due";
    EXPECT_TRUE(Save::areSoundsEnabled());
    EXPECT_TRUE(s.soundsButton_check->visible());
    EXPECT_EQ(rt::SoundLibrary::groupVolume(Configuration::soundGroup), 1);

    // With sounds on again an ordinary tap clicks, so the count goes from before + 1 to before +
    // 2.
    clickOn(*s.musicButton);
    EXPECT_EQ(played->count(CLICK), before + 2);
}

TEST_F(OptionsTest, MusicSwitchOnlyChangesTheGroupVolumeOfTheRunningLoop) {
    auto options = open<MenuOptions>();
    auto& s = *options->screen();
    // A loop that was stopped and started again would be logged a second time, so an unchanged
    // count at the end proves that only the volume moved.
    const int loops = played->count("Music_Background");
    ASSERT_EQ(loops, 1) << "started once by the root view";

    clickOn(*s.musicButton);
    EXPECT_FALSE(Save::isMusicEnabled());
    EXPECT_FALSE(s.musicButton_check->visible());
    EXPECT_EQ(rt::SoundLibrary::groupVolume(Configuration::musicGroup), 0);

    clickOn(*s.musicButton);
    EXPECT_TRUE(Save::isMusicEnabled());
    EXPECT_TRUE(s.musicButton_check->visible());
    EXPECT_EQ(rt::SoundLibrary::groupVolume(Configuration::musicGroup), 1);
    EXPECT_EQ(played->count("Music_Background"), loops) << "neither stopped nor started over";
}

TEST_F(OptionsTest, AnimationSwitchReachesTheExpensiveDurationsAndTheNextOpening) {
    // The buttons toggle, so a record that started with animation on would turn every later check
    // round. The test stops here in that case.
    ASSERT_FALSE(Save::isAnimationEnabled()) << "off in a new record";
    auto first = open<MenuOptions>();
    EXPECT_FALSE(first->screen()->animationButton_check->visible());
    clickOn(*first->screen()->animationButton);
    EXPECT_TRUE(Save::isAnimationEnabled());
    EXPECT_TRUE(Configuration::expensiveAnimation);
    EXPECT_TRUE(first->screen()->animationButton_check->visible());
    // Sounds go off and music is left alone, so the next screen has to show a mix of on and off
    // and cannot pass with default check marks.
    clickOn(*first->screen()->soundsButton);
    clickOn(*first->screen()->backButton);
    // A closed controller may have dropped its view or may keep one without a parent; both count
    // as closed.
    EXPECT_FALSE(first->view() && first->view()->parent()) << "closed";

    // A new opening reads the stored options afresh.
    auto second = open<InGameOptions>();
    EXPECT_TRUE(second->screen()->animationButton_check->visible());
    EXPECT_FALSE(second->screen()->soundsButton_check->visible());
    EXPECT_TRUE(second->screen()->musicButton_check->visible());
    clickOn(*second->screen()->animationButton);
    EXPECT_FALSE(Configuration::expensiveAnimation);
}

TEST_F(OptionsTest, StoreBuildsAndVariantsChooseTheButtons) {
    // One row for each build, with the buttons it should offer. Amazon, for instance, shows more
    // games and no bonus, while the test build shows neither and has no rating button either.
    struct Case {
        const char* build;
        bool bonus, moreGames;
        bool rate; // the test build has no store page to rate on
    };
    for (const Case& c :
         {Case{Platform::GOOGLE_PLAY, true, false, true}, Case{Platform::APP_STORE, true, false, true},
          Case{Platform::AMAZON, false, true, true}, Case{Platform::TEST, false, false, false}}) {
        SCOPED_TRACE(c.build);
        Platform::init(c.build);
        auto fromCover = open<MenuOptions>();
        auto& m = *fromCover->screen();
        // showing() is also false for a null pointer and for a button inside a hidden parent, so
        // the check does not depend on how a button was taken away.
        EXPECT_EQ(showing(m.bonusButton.get()), c.bonus);
        EXPECT_EQ(showing(m.moreGamesButton.get()), c.moreGames);
        EXPECT_EQ(showing(m.rateNowCenterButton.get()), c.rate);
        // The two variants use different rating buttons. From the menu there is no main menu
        // button and rating sits in the centre; in a room the main menu button is there and the
        // other rating button is used.
        EXPECT_FALSE(showing(m.rateNowButton.get()));
        EXPECT_FALSE(showing(m.mainMenuButton.get()));
        EXPECT_TRUE(showing(m.walkthroughsButton.get()));
        EXPECT_TRUE(showing(m.howToPlayButton.get()));

        auto fromRoom = open<InGameOptions>();
        auto& g = *fromRoom->screen();
        EXPECT_EQ(showing(g.bonusButton.get()), c.bonus);
        EXPECT_EQ(showing(g.moreGamesButton.get()), c.moreGames);
        EXPECT_FALSE(showing(g.rateNowCenterButton.get()));
        EXPECT_EQ(showing(g.rateNowButton.get()), c.rate);
        EXPECT_TRUE(showing(g.mainMenuButton.get()));
        // Clears both screens of this pass, so that they do not pile up under those of the next
        // build.
        menu->viewMenu()->removeChildren();
    }
}

TEST_F(OptionsTest, RatingButtonsOpenTheStoreLinkAndScreensStack) {
    auto options = open<MenuOptions>();
    clickOn(*options->screen()->rateNowCenterButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.example/store?id=zorvanel");

    // Builds a stack of options, help and walkthroughs, then takes it down one back button at a
    // time.
    clickOn(*options->screen()->howToPlayButton);
    auto* help = topMenuAs<HelpScreen>();
    ASSERT_NE(help, nullptr);
    clickOn(*help->walkthroughsButton);
    ASSERT_NE(topMenuAs<WalkthroughsScreen>(), nullptr);
    clickOn(*topMenuAs<WalkthroughsScreen>()->backButton);
    EXPECT_EQ(topMenuView(), help) << "each back closes only its own screen";
    clickOn(*help->backButton);
    EXPECT_EQ(topMenuView(), options->view().get());

    clickOn(*options->screen()->bonusButton);
    auto* bonus = topMenuAs<BonusScreen>();
    ASSERT_NE(bonus, nullptr);
    // The same store link is reached from a second screen, so the captured links grow from one to
    // two.
    clickOn(*bonus->rateNowButton);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(OptionsTest, MainMenuFromARoomShowsTheCoverAndKeepsTheReplay) {
    auto cover = std::make_shared<Cover>(*menu);
    LevelSelect::showRoom(cover, 1);
    settle();
    ASSERT_NE(room(), nullptr);
    // The tap comes before the replay is read, so the comparison below is made with a room that
    // has been played in.
    TestPlatform::tap(*room()->main->lamp);
    const auto replay = room()->replay();
    // Kept across the way to the cover, so that the room can be checked both for having left the
    // display and for still being the current one.
    auto keptRoom = LevelSelect::currentRoom();

    auto options = open<InGameOptions>();
    clickOn(*options->screen()->mainMenuButton);
    EXPECT_EQ(menu->viewGame()->numChildren(), 0);
    EXPECT_EQ(menu->viewMenu()->numChildren(), 1);
    EXPECT_NE(topMenuAs<CoverScreen>(), nullptr);
    EXPECT_FALSE(keptRoom->stage()) << "the room only leaves the display";
    EXPECT_EQ(LevelSelect::currentRoom(), keptRoom);
    EXPECT_EQ(Save::getRoomReplayData(1), replay);

    // Room 1 is still the current room, so starting level 1 again asks whether to load it instead
    // of simply showing it.
    LevelSelect::startLevel(cover, 1);
    EXPECT_NE(topMenuAs<LoadSaveScreen>(), nullptr) << "the same level offers to continue";
}

TEST_F(OptionsTest, BonusPackLeavesTheRoomForTheCoverAndItsLevelSelectPage) {
    for (int pack : {1, 2}) {
        SCOPED_TRACE(pack);
        // Each pass needs its own room, because choosing a pack empties the game layer. The
        // assertion below makes sure there was something to empty.
        LevelSelect::showRoom(std::make_shared<Cover>(*menu), 1);
        settle();
        ASSERT_GT(menu->viewGame()->numChildren(), 0);
        auto bonus = open<Bonus>();
        clickOn(pack == 1 ? *bonus->screen()->unlockBonus1Button : *bonus->screen()->unlockBonus2Button);
        EXPECT_EQ(menu->viewGame()->numChildren(), 0);
        // The cover lies at the bottom with the level selection above it; the bonus screen itself
        // is gone.
        ASSERT_EQ(menu->viewMenu()->numChildren(), 2);
        EXPECT_NE(dynamic_cast<CoverScreen*>(menu->viewMenu()->getChildAt(0)), nullptr);
        auto* select = topMenuAs<LevelSelectScreen>();
        ASSERT_NE(select, nullptr);
        // With three levels to a page, page p starts at 3 * (p - 1) + 1: page 4 at level 10 for
        // the first pack, page 5 at level 13 for the second.
        const std::vector<std::string> page4{"10", "11", "12"}, page5{"13", "14", "15"};
        EXPECT_EQ(levelNumbers(*select), pack == 1 ? page4 : page5);
        clickOn(*select->backButton);
        EXPECT_NE(topMenuAs<CoverScreen>(), nullptr) << "back from the pack's page is the cover";
    }
}

TEST_F(OptionsTest, BonusSecretButtonOpensTheDoorWhateverTheProgress) {
    // These are the two builds that offer the bonus button in the options. The test grants no
    // diamonds and finishes no level, yet the door has to open.
    for (const char* build : {Platform::GOOGLE_PLAY, Platform::APP_STORE}) {
        Platform::init(build);
        auto bonus = open<Bonus>();
        clickOn(*bonus->screen()->secretButton);
        EXPECT_NE(topMenuAs<DiamondDoorScreen>(), nullptr) << build;
    }
}

} // namespace
} // namespace velmora::test

namespace velmora::test {

// A deployment that set no store page or no video id offers no button that would open nothing.
TEST_F(OptionsTest, LinksTheDeploymentLeftUnsetOfferNoButtons) {
    // Only the keys named here change. The id that the fixture gave video 1 stays, as the check on
    // hasVideo(1) below relies on.
    Publisher::applySettings({{"rateLinkGooglePlay", ""}, {"walkthroughVideo3", ""}});
    auto options = open<MenuOptions>();
    EXPECT_FALSE(showing(options->screen()->rateNowCenterButton.get()));
    auto bonus = open<Bonus>();
    EXPECT_FALSE(showing(bonus->screen()->rateNowButton.get()));
    {
        // The three buttons left close up round the row's middle, at the row's own pitch.
        const BonusScreen& s = *bonus->screen();
        // A second document built straight from the package, without a controller, still has the
        // untouched layout to measure from. With its buttons at x 0, 100, 200 and 300, the pitch
        // is 100 and the middle 150, so the three that remain belong at 50, 150 and 250.
        const auto full = std::make_shared<BonusScreen>(menu->menuPackage());
        const double pitch = full->walkthroughsButton->x() - full->backButton->x();
        const double middle = (full->backButton->x() + full->moreGamesButton->x()) / 2;
        EXPECT_DOUBLE_EQ(s.backButton->x(), middle - pitch);
        EXPECT_DOUBLE_EQ(s.walkthroughsButton->x(), middle);
        EXPECT_DOUBLE_EQ(s.moreGamesButton->x(), middle + pitch);
        EXPECT_DOUBLE_EQ(s.backButton->y(), full->backButton->y());
    }
    EXPECT_FALSE(WalkthroughVideo::hasVideo(3));
    EXPECT_TRUE(WalkthroughVideo::hasVideo(1));
    // Opens the screen directly for a level without a video; it still has to open, only without
    // the watch button.
    auto video = open<WalkthroughVideo>(3);
    EXPECT_FALSE(showing(video->screen()->watchVideoButton.get()));
}

} // namespace velmora::test
