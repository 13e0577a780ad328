/*
 * Covers the list of walkthroughs and the video screen that opens from it. The video screen turns
 * a level number into an id from the Publisher settings and then into a link whose form depends on
 * the store build. The list shows three levels to a page, with button states taken from the saved
 * progress and a top row that depends on the diamonds and the build. Progress and build are
 * therefore set before a list or video is opened.
 */
#include "view/walkthroughs/Walkthroughs.h"
#include "documents/Menu/BonusScreen.h"
#include "documents/Menu/WalkthroughVideoScreen.h"
#include "documents/Menu/WalkthroughsScreen.h"
#include "options/OptionsFixture.h"
#include "view/level/LevelButton.h"
#include "view/walkthroughs/WalkthroughVideo.h"

namespace velmora::test {
namespace {

class WalkthroughsTest : public OptionsTest {};

TEST_F(WalkthroughsTest, VideoLinkFollowsTheStoreBuild) {
    // Google Play and Amazon get the watch form of the link and a button to open it, the other two
    // builds the embed form and no button. Number 666 selects the id stored under
    // "walkthroughVideoSpecial". Level 17 has no id in the fixture's settings, so its link ends in
    // "-" and the button is missing even on Google Play.
    struct Case {
        const char* build;
        int level;
        const char* link;
        bool watchButton;
    };
    const Case cases[] = {
        {Platform::GOOGLE_PLAY, 1, "https://www.youtube.com/watch?v=aaaaaaaaaa1", true},
        {Platform::AMAZON, 8, "https://www.youtube.com/watch?v=hhhhhhhhhh8", true},
        {Platform::APP_STORE, 1, "https://www.youtube.com/embed/aaaaaaaaaa1", false},
        {Platform::TEST, 666, "https://www.youtube.com/embed/sssssssssss", false},
        {Platform::GOOGLE_PLAY, 666, "https://www.youtube.com/watch?v=sssssssssss", true},
        {Platform::GOOGLE_PLAY, 17, "https://www.youtube.com/watch?v=-", false}, // no video: nothing to watch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " level " + std::to_string(c.level));
        Platform::init(c.build);
        auto video = open<WalkthroughVideo>(c.level);
        EXPECT_EQ(video->videoLink(), c.link);
        auto screen = video->screen();
        EXPECT_EQ(showing(screen->watchVideoButton.get()), c.watchButton);
        EXPECT_TRUE(showing(screen->closeButton.get()));
        if (c.watchButton) {
            // The list of captured links runs on through all cases, so it is emptied to compare
            // just the link from this tap.
            opened.clear();
            clickOn(*screen->watchVideoButton);
            EXPECT_EQ(opened, std::vector<std::string>{c.link});
            EXPECT_EQ(topMenuView(), screen.get()) << "the screen stays open";
        }
        clickOn(*screen->closeButton);
        EXPECT_FALSE(screen->parent());
    }
}

TEST_F(WalkthroughsTest, VideoIdsFromSettingsCannotLeaveTheVideoPage) {
    // The id is percent-encoded before it joins the link: & becomes %26, = becomes %3D, / becomes
    // %2F and # becomes %23, while dots stay. The whole text remains the value of v and cannot add
    // a parameter, a path or a fragment.
    Publisher::applySettings({{"walkthroughVideo1", "x&list=1/../y#top"}});
    EXPECT_EQ(WalkthroughVideo::linkFor(1), "https://www.youtube.com/watch?v=x%26list%3D1%2F..%2Fy%23top");
    // A number outside the table gives the same "-" as a level without an id, so callers meet one
    // form of "no video".
    EXPECT_EQ(WalkthroughVideo::videoId(0), "-") << "outside the table";
    EXPECT_EQ(WalkthroughVideo::videoId(19), "-");
}

TEST_F(WalkthroughsTest, CloseButtonKeepsToTheVisibleTopRightCorner) {
    auto video = open<WalkthroughVideo>(1);
    auto close = video->screen()->closeButton;
    for (auto [w, h] : {std::pair{1136.0, 720.0}, std::pair{2400.0, 1080.0}, std::pair{1024.0, 768.0},
                        std::pair{960.0, 540.0}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        tp.stage().resize(w, h);
        // The scroll rectangle is the part of the menu layer that can be seen at this stage size,
        // and the button is measured from its right and top edges. A window with x 0 and width
        // 1136, for example, puts the button at x 1050.
        const auto window = *menu->viewMenu()->scrollRect();
        EXPECT_NEAR(window.x + window.width - close->x(), 86, 1e-6);
        EXPECT_NEAR(close->y() - window.y, 5, 1e-6);
    }
    clickOn(*close);
    // There is nothing to expect here: the resize only has to pass without trouble after the
    // screen has closed, which it would not if a listener still worked on the removed view.
    tp.stage().resize(1136, 720); // nothing listens any more
}

TEST_F(WalkthroughsTest, WalkthroughListPagesAndAvailability) {
    // Gives the first page one level of each kind: 1 finished, 2 available and 3 untouched.
    Save::makeLevelAvailable(2);
    Save::makeLevelFinished(1);
    auto list = open<Walkthroughs>();
    auto screen = list->screen();
    EXPECT_EQ(levelNumbers(*screen), (std::vector<std::string>{"1", "2", "3"}));
    const auto& buttons = list->walkthroughLevelButtons();
    for (const auto& b : buttons)
        EXPECT_TRUE(b->video());
    EXPECT_EQ(buttons[0]->state(), LevelButton::STATE_AVAILABLE) << "finished shows as available";
    EXPECT_EQ(buttons[1]->state(), LevelButton::STATE_AVAILABLE);
    EXPECT_EQ(buttons[2]->state(), LevelButton::STATE_DISABLED);
    EXPECT_FALSE(buttons[2]->view()->mouseEnabled());
    EXPECT_FALSE(buttons[2]->levelButtonView()->lock->visible()) << "greyed, but the list locks nothing";
    EXPECT_FALSE(showing(screen->leftButton.get()));
    EXPECT_TRUE(showing(screen->rightButton.get()));

    clickOn(*buttons[2]->view());
    EXPECT_EQ(topMenuView(), screen.get()) << "an unavailable level takes no taps";
    // The second button is available, so the same kind of tap now opens a video, and closing it
    // uncovers the list again.
    clickOn(*buttons[1]->view());
    auto* video = topMenuAs<WalkthroughVideoScreen>();
    ASSERT_NE(video, nullptr);
    clickOn(*video->closeButton);
    EXPECT_EQ(topMenuView(), screen.get());

    // Two taps lead from page 1 to page 3, whose first level is 3 * 2 + 1 = 7.
    clickOn(*screen->rightButton);
    clickOn(*screen->rightButton);
    EXPECT_EQ(list->page(), 3);
    EXPECT_EQ(levelNumbers(*screen), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_TRUE(showing(screen->leftButton.get()));
    // Page 5 is the last one, so the right button goes while the left one still leads back to page
    // 4.
    list->moveToPage(5);
    EXPECT_FALSE(showing(screen->rightButton.get()));
    clickOn(*screen->leftButton);
    EXPECT_EQ(list->page(), 4);
}

TEST_F(WalkthroughsTest, WalkthroughListTopRowFollowsDiamondsAndStoreBuild) {
    // The diamonds choose between two rows, and the build chooses the extra button within the row.
    // Amazon with all diamonds, for example, shows the special back, secret room and more games
    // buttons and none of the plain ones.
    struct Case {
        const char* build;
        bool allDiamonds;
    };
    for (const Case& c :
         {Case{Platform::GOOGLE_PLAY, false}, Case{Platform::AMAZON, false}, Case{Platform::TEST, false},
          Case{Platform::APP_STORE, true}, Case{Platform::AMAZON, true}, Case{Platform::TEST, true}}) {
        SCOPED_TRACE(std::string(c.build) + (c.allDiamonds ? " all diamonds" : " diamonds missing"));
        Platform::init(c.build);
        // Granted before the list opens, because the row is checked on the new list with no
        // refresh in between.
        if (c.allDiamonds) Save::enableAllDiamonds();
        const bool bonus = Platform::isAppStore() || Platform::isGooglePlay();
        auto list = open<Walkthroughs>();
        auto& s = *list->screen();
        EXPECT_EQ(showing(s.backButton.get()), !c.allDiamonds);
        EXPECT_EQ(showing(s.bonusButton.get()), !c.allDiamonds && bonus);
        EXPECT_EQ(showing(s.moreGamesButton.get()), !c.allDiamonds && Platform::isAmazon());
        EXPECT_EQ(showing(s.backButtonSpecial.get()), c.allDiamonds);
        EXPECT_EQ(showing(s.secretRoomButtonSpecial.get()), c.allDiamonds);
        EXPECT_EQ(showing(s.bonusButtonSpecial.get()), c.allDiamonds && bonus);
        EXPECT_EQ(showing(s.moreGamesButtonSpecial.get()), c.allDiamonds && Platform::isAmazon());
        if (c.allDiamonds) {
            clickOn(*s.secretRoomButtonSpecial);
            auto* video = topMenuAs<WalkthroughVideoScreen>();
            ASSERT_NE(video, nullptr);
            // The video lies above the list, so it is closed before the list's own back button is
            // tapped.
            clickOn(*video->closeButton);
            clickOn(*s.backButtonSpecial);
        } else {
            if (bonus) {
                clickOn(*s.bonusButton);
                EXPECT_NE(topMenuAs<BonusScreen>(), nullptr);
            }
            menu->viewMenu()->removeChildren();
        }
        menu->viewMenu()->removeChildren();
        // Takes back the diamonds, so that the next case starts from a blank record and only its
        // own flag decides the row.
        Save::reset();
    }
}

TEST_F(WalkthroughsTest, SecretRoomVideoUsesTheSecretRoomId) {
    Save::enableAllDiamonds();
    auto list = open<Walkthroughs>();
    opened.clear();
    // The secret room has no level button of its own. This button has to lead to the same id that
    // number 666 selects in the link test.
    clickOn(*list->screen()->secretRoomButtonSpecial);
    auto* video = topMenuAs<WalkthroughVideoScreen>();
    ASSERT_NE(video, nullptr);
    clickOn(*video->watchVideoButton);
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.youtube.com/watch?v=sssssssssss"});
}

} // namespace
} // namespace velmora::test
