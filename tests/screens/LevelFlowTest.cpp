/*
 * Plays the way through the levels as a player would: cover, level select, room, next room, finish
 * screen. Taps start loads and fades that run on the test clock, so settle() follows wherever a
 * room is expected. Progress and replays go through the static Save, and a stored replay changes
 * what a tap on a level does: it brings the continue dialog instead of a fresh start. Further
 * tests cover the debug overlay, the rating prompt, going back during a load, and the turning
 * pages.
 */
#include "core/Configuration.h"
#include "documents/Menu/CoverScreen.h"
#include "documents/Menu/FinishScreen.h"
#include "documents/Menu/LevelButtonView.h"
#include "documents/Menu/LevelSelectScreen.h"
#include "documents/Menu/LoadSaveScreen.h"
#include "documents/Menu/RateScreen.h"
#include "documents/Views/OverlayView.h"
#include "runtime/Event.h"
#include "runtime/TraceCapture.h"
#include "screens/ScreensFixture.h"
#include "util/Publisher.h"
#include "view/Cover.h"
#include "view/Finish.h"
#include "view/InGameMenu.h"
#include "view/LoadSave.h"
#include "view/Rate.h"
#include "view/level/LevelButton.h"
#include "view/level/LevelDebug.h"

#include <sqlite3.h>

namespace velmora::test {
namespace {

class LevelFlowTest : public ScreensTest {
  protected:
    // With page -1 the level select chooses the page from the progress: page 1 while level 2 is
    // next, page 5 once all 15 levels are finished.
    std::shared_ptr<LevelSelect> openLevelSelect(int page = -1) {
        auto select = std::make_shared<LevelSelect>(*menu, page);
        menu->viewMenu()->addChild(select->view());
        return select;
    }
    // The index counts from 0 within the open page of three levels, so index 0 on page 2 is level
    // 4.
    void tapLevel(LevelSelect& select, int buttonIndex) {
        TestPlatform::tap(*select.levelButtons()[buttonIndex]->view());
    }
};

TEST_F(LevelFlowTest, TheCoverComesFirstAndPlayOpensTheLevelSelect) {
    auto* cover = topMenuAs<CoverScreen>();
    ASSERT_TRUE(cover);
    EXPECT_DOUBLE_EQ(cover->alpha(), 1);
    TestPlatform::tap(*cover->playButton);
    EXPECT_TRUE(topMenuAs<LevelSelectScreen>());
}

TEST_F(LevelFlowTest, FinishingALevelMakesTheNextAvailableAndStartsIt) {
    EXPECT_EQ(LevelSelect::currentRoom(), nullptr);
    auto select = openLevelSelect();
    tapLevel(*select, 0);
    settle();
    auto first = LevelSelect::currentRoom();
    ASSERT_TRUE(room());
    EXPECT_EQ(first->roomNumber(), 1);
    EXPECT_EQ(first->parent(), menu->viewGame().get());
    EXPECT_EQ(menu->viewMenu()->numChildren(), 0) << "the level start clears the menu layer";
    EXPECT_EQ(menu->viewOverlay()->numChildren(), 0) << "the black quad is gone";

    // The next room is built only once the last one has been let go.
    static std::optional<bool> lastWasGone;
    // A local class cannot use the test's automatic variables, so the result goes into a static.
    // It is optional to tell "never built" from "built too early".
    struct NextRoom : FixtureRoom {
        NextRoom(IPackagePtr package, int seed) : FixtureRoom(std::move(package), seed) {
            // Read in the constructor, the moment at which the old room must already have been
            // given up.
            lastWasGone = LevelSelect::currentRoom() == nullptr;
        }
    };
    // Registered before the first room finishes, because finishing it starts level 2 and looks up
    // its class.
    Game::registerRoomClass<NextRoom>("velmora.game::Room2");
    first->finishRoom();
    EXPECT_TRUE(Save::isLevelFinished(1));
    EXPECT_TRUE(Save::isLevelAvailable(2));
    settle();
    EXPECT_EQ(lastWasGone, std::optional<bool>(true));
    ASSERT_TRUE(room());
    EXPECT_EQ(LevelSelect::currentRoom()->roomNumber(), 2);
    EXPECT_TRUE(first->wasDisposed());
}

TEST_F(LevelFlowTest, TheLastLevelAndTheSecretRoomLeadToTheFinishScreen) {
    for (int level : {15, 666}) {
        SCOPED_TRACE(level);
        menu->removeAllViews();
        Save::makeLevelAvailable(15);
        auto select = openLevelSelect();
        LevelSelect::showRoom(select, level);
        settle();
        ASSERT_TRUE(room());
        room()->finishRoom();
        // Checked before any time passes: the finish screen comes up at once and the room stays
        // below it.
        EXPECT_TRUE(dynamic_cast<FinishScreen*>(topMenuView())) << "finish screen over the room";
        EXPECT_EQ(room()->parent(), menu->viewGame().get());
        settle();
        // The room shown for 666 reports number 1, so 1 means that it is still the current one and
        // no next level was started.
        EXPECT_EQ(LevelSelect::currentRoom()->roomNumber(), level == 666 ? 1 : 15) << "no further room";
    }
    EXPECT_TRUE(Save::getSecretRoomOpened());
}

TEST_F(LevelFlowTest, TheDebugOverlaySkipsLevelsAndDeletesTheSaveAboveTheFade) {
    Configuration::debugMenuControls = true;
    // Searches afresh at each use, so no pointer to a button is kept across a change of room.
    // Gives null when there is no debug overlay, and the callers dereference it unchecked.
    auto debugButton = [this](const char* caption) -> rt::DisplayObject* {
        auto& layer = *menu->viewOverlay();
        for (int i = 0; i < layer.numChildren(); ++i)
            if (auto* debug = dynamic_cast<LevelDebug*>(layer.getChildAt(i)))
                return debug->getChildByName(caption);
        return nullptr;
    };
    auto select = openLevelSelect();
    tapLevel(*select, 0);
    // settle() would let the fade finish, so this steps frame by frame and stops as soon as the
    // room is shown, after 1.6 s at most.
    for (int frame = 0; frame < 100 && !room(); ++frame)
        tp.advance(16);
    ASSERT_TRUE(room()); // shown, with the black quad still fading out
    ASSERT_EQ(menu->viewOverlay()->numChildren(), 2);
    EXPECT_TRUE(dynamic_cast<LevelDebug*>(menu->viewOverlay()->getChildAt(1))) << "above the black quad";

    Save::addDiamondDiscovery(3);
    // Tapped while the black quad is still fading, which works because the debug overlay lies
    // above it.
    TestPlatform::tap(*debugButton("Delete save"));
    EXPECT_EQ(Save::diamondsCollected(), 0);
    EXPECT_EQ(room()->parent(), menu->viewGame().get()) << "the room goes on";
    // Skipping goes the same way as finishing: level 1 is recorded as finished and level 2 starts.
    TestPlatform::tap(*debugButton("Skip level"));
    EXPECT_TRUE(Save::isLevelFinished(1));
    settle();
    EXPECT_EQ(LevelSelect::currentRoom()->roomNumber(), 2);

    // Jumps straight to the last level, where skipping has no next room and must lead to the
    // finish screen.
    LevelSelect::showRoom(select, 15);
    settle();
    TestPlatform::tap(*debugButton("Skip level"));
    EXPECT_TRUE(dynamic_cast<FinishScreen*>(topMenuView()));
}

TEST_F(LevelFlowTest, AStoredReplayOffersContinueWhichPlaysItBack) {
    auto select = openLevelSelect();
    tapLevel(*select, 0);
    settle();
    TestPlatform::tap(*room()->main->lamp);
    TestPlatform::tap(*room()->main->drawer);
    const auto played = room()->replay();
    // The save already holds both taps while the room is still open; no leaving or closing is
    // needed to store them.
    ASSERT_EQ(Save::getRoomReplayData(1), played);

    menu->removeAllViews();
    select = openLevelSelect();
    tapLevel(*select, 0);
    auto* dialog = topMenuAs<LoadSaveScreen>();
    ASSERT_TRUE(dialog) << "continue or reset";
    settle();
    EXPECT_EQ(room()->roomNumber(), 1) << "nothing starts before a choice";
    // Kept for comparison: level 1 follows level 1, so the room number could not show that a new
    // room was built.
    auto old = LevelSelect::currentRoom();
    TestPlatform::tap(*dialog->loadButton);
    settle();
    ASSERT_NE(LevelSelect::currentRoom(), old);
    // Playing back records the same actions again, so the new room's replay equals the stored one
    // and can be continued from there.
    EXPECT_EQ(room()->replay(), played);
    EXPECT_FALSE(room()->main->lamp->enabled()) << "the lamp was taken in the replay";
    EXPECT_EQ(Save::getRoomReplayData(1), played);

    menu->removeAllViews();
    select = openLevelSelect();
    tapLevel(*select, 0);
    dialog = topMenuAs<LoadSaveScreen>();
    ASSERT_TRUE(dialog);
    TestPlatform::tap(*dialog->resetButton);
    EXPECT_FALSE(Save::getRoomReplayData(1)) << "reset erases the replay before the start";
    settle();
    // The lamp was taken in the replay, so its being enabled shows that nothing was played back.
    EXPECT_TRUE(room()->main->lamp->enabled());
}

// A replay the room cannot play is kept aside once and offered no more; what of it played is stored.
TEST_F(LevelFlowTest, AReplayTheRoomRefusesIsKeptAsideAndNotOfferedAgain) {
    auto select = openLevelSelect();
    tapLevel(*select, 0);
    settle();
    TestPlatform::tap(*room()->main->lamp);
    const auto lampOnly = room()->replay();
    // Each case stores a replay, loads it through the dialog, and names what should be offered
    // afterwards: nothing when no record could be played, else the part that did play.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stored;
        std::optional<std::vector<std::uint8_t>> offeredAfter;
    };
    std::vector<std::uint8_t> failsAfterTheLamp = lampOnly;
    // The added bytes form a record that the room refuses. The lamp before it is still played, so
    // the replay left in the save is the lamp alone.
    failsAfterTheLamp.insert(failsAfterTheLamp.end(), {40, 1});
    for (const Case& c : {Case{"random bytes", {0x9c, 0x31, 0xe7, 0x05, 0x77}, std::nullopt},
                          Case{"a bad record after the lamp", failsAfterTheLamp, lampOnly}}) {
        SCOPED_TRACE(c.what);
        Save::storeRoomReplay(1, c.stored);
        menu->removeAllViews();
        select = openLevelSelect();
        tapLevel(*select, 0);
        auto* dialog = topMenuAs<LoadSaveScreen>();
        ASSERT_TRUE(dialog);
        // Started just before the load, so that the message found below must come from this
        // replay.
        rt::TraceCapture traces;
        TestPlatform::tap(*dialog->loadButton);
        settle();
        EXPECT_TRUE(traces.contains("cannot be played back")) << traces.text();
        EXPECT_EQ(Save::getRoomReplayData(1), c.offeredAfter);

        int kept = 0;
        sqlite3* db = nullptr;
        // Reads the store's file with SQLite directly, to see the rows under which refused replays
        // are kept aside.
        ASSERT_EQ(sqlite3_open(store.path().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT value FROM records WHERE store = 'Zorvanel' AND field LIKE 'Zorvanel_Room_1.damaged-%'",
            -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(q, 0));
            // Compared by content, since the second case can still find the row of the first. The
            // bytes are copied out here because SQLite's pointer holds only until the next step.
            kept += std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(q, 0)) == c.stored;
        }
        // The statement goes before the connection: sqlite3_close refuses to close while one is
        // still open.
        sqlite3_finalize(q);
        sqlite3_close(db);
        EXPECT_EQ(kept, 1);
    }
}

TEST_F(LevelFlowTest, AFreshStartOfLevelFourShowsTheRatingPromptWhichStopsTaps) {
    Save::makeLevelAvailable(4);
    // Without a rating link the prompt would lead nowhere: it is not shown, and not marked as shown.
    auto select = openLevelSelect(2);
    tapLevel(*select, 0);
    settle();
    EXPECT_FALSE(topMenuAs<RateScreen>());
    EXPECT_FALSE(Save::ratingShown());
    // Without this the next tap could bring the continue dialog, and the prompt is for a fresh
    // start.
    Save::eraseRoomReplay(4);
    menu->removeAllViews();

    Publisher::applySettings({{"rateLinkGooglePlay", "https://play.example/store?id=zorvanel"}});
    select = openLevelSelect(2);
    tapLevel(*select, 0);
    settle();
    auto* rate = topMenuAs<RateScreen>();
    ASSERT_TRUE(rate);
    EXPECT_TRUE(Save::ratingShown());
    // The length of the replay shows whether a tap reached the room. clickOn hits what lies on
    // top, so the same click on the bell adds nothing under the prompt and adds to the replay once
    // it is skipped.
    const auto before = room()->replay().size();
    clickOn(*room()->main->bell);
    EXPECT_EQ(room()->replay().size(), before) << "the prompt takes the tap";
    TestPlatform::tap(*rate->skipButton);
    EXPECT_EQ(menu->viewMenu()->numChildren(), 0);
    clickOn(*room()->main->bell);
    EXPECT_GT(room()->replay().size(), before);

    menu->removeAllViews();
    select = openLevelSelect(2);
    tapLevel(*select, 0);
    // The bell tap above was stored, so level 4 now offers to continue.
    TestPlatform::tap(*topMenuAs<LoadSaveScreen>()->loadButton);
    settle();
    EXPECT_FALSE(topMenuAs<RateScreen>()) << "no prompt when continuing";
}

TEST_F(LevelFlowTest, AFoundDiamondReachesTheSaveAndTheCounter) {
    auto select = openLevelSelect();
    tapLevel(*select, 0);
    settle();
    OverlayView* overlay = nullptr;
    // The overlay is a direct child of the room and has no accessor here, so it is found by its
    // type.
    for (const auto& child : room()->children())
        if (auto* o = dynamic_cast<OverlayView*>(child.get())) overlay = o;
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->buttonDiamonds_number1->visible());
    TestPlatform::tap(*room()->main->diamond);
    EXPECT_TRUE(Save::wasDiamondFound(0));
    // One diamond moves the counter from face 1 to face 2, as face 1 stands for none.
    EXPECT_TRUE(overlay->buttonDiamonds_number2->visible());
    EXPECT_FALSE(overlay->buttonDiamonds_number1->visible());

    room()->finishRoom();
    settle();
    // Level 2 is built from the save, so diamond 0 must not be there to be found twice.
    EXPECT_TRUE(room()->wasDiamondFound(0)) << "a found diamond is already marked in the next room";
}

TEST_F(LevelFlowTest, BackDuringALoadKeepsTheCoverAndTheRoomNeverComesUp) {
    auto select = openLevelSelect();
    tapLevel(*select, 0);
    // Far enough for the load to have begun, but before the room is shown.
    tp.advance(100);
    rt::App::instance().keyDown(rt::keys::BACK);
    // Gives the abandoned load the time it would have needed, so a room that still came up would
    // be noticed.
    settle();
    EXPECT_EQ(menu->viewGame()->numChildren(), 0);
    EXPECT_TRUE(topMenuAs<CoverScreen>());
    EXPECT_EQ(LevelSelect::currentRoom(), nullptr);
}

TEST_F(LevelFlowTest, PagesShowLevelStatesAndSlide) {
    Save::makeLevelFinished(1);
    Save::makeLevelAvailable(2);
    auto select = openLevelSelect();
    auto& s = *select->screen();
    const auto& b = select->levelButtons();
    EXPECT_EQ(select->page(), 1);
    EXPECT_EQ(b[0]->state(), LevelButton::STATE_FINISHED);
    EXPECT_EQ(b[1]->state(), LevelButton::STATE_AVAILABLE);
    // Level 3 is neither finished nor available, which makes it the grey one for the taps below.
    EXPECT_EQ(b[2]->state(), LevelButton::STATE_DISABLED);
    EXPECT_EQ(b[2]->levelButtonView()->filters().size(), 1u);
    EXPECT_TRUE(b[0]->levelButtonView()->finished->visible());
    EXPECT_FALSE(s.leftButton->visible());

    EXPECT_TRUE(b[2]->levelButtonView()->lock->visible());
    EXPECT_FALSE(b[0]->levelButtonView()->lock->visible());
    EXPECT_FALSE(b[1]->levelButtonView()->lock->visible());

    TestPlatform::tap(*b[2]->view());
    // A short step catches the lock in mid swing; after settling it has to be back at exactly 0.
    tp.advance(20);
    EXPECT_NE(b[2]->levelButtonView()->lock->rotation(), 0) << "the lock swings";
    settle();
    EXPECT_EQ(b[2]->levelButtonView()->lock->rotation(), 0);
    EXPECT_EQ(LevelSelect::currentRoom(), nullptr) << "a grey level starts nothing";

    // Animated: the new levels at once, the old states until the middle of the turn.
    TestPlatform::tap(*s.rightButton);
    EXPECT_EQ(b[0]->level(), 4);
    EXPECT_EQ(b[0]->state(), LevelButton::STATE_FINISHED);
    EXPECT_TRUE(b[0]->levelButtonView()->icons_level4->visible());
    EXPECT_FALSE(b[0]->levelButtonView()->icons_level1->visible());
    // The arrow takes no input during the turn, so a second tap cannot start another one on top of
    // it.
    EXPECT_FALSE(s.rightButton->mouseEnabled());
    tp.advance(700);
    // Level 4 was never made available. The finished state seen just after the tap was still that
    // of level 1, which this button showed before.
    EXPECT_EQ(b[0]->state(), LevelButton::STATE_DISABLED);
    EXPECT_DOUBLE_EQ(b[0]->view()->x(), s.levelButtonPosition1->x());
    EXPECT_TRUE(s.leftButton->visible());
    EXPECT_TRUE(s.rightButton->mouseEnabled());

    // Switched off: the whole turn happens within the tap.
    Transition::enabled = false;
    TestPlatform::tap(*s.leftButton);
    EXPECT_EQ(select->page(), 1);
    EXPECT_EQ(b[1]->level(), 2);
    EXPECT_EQ(b[1]->state(), LevelButton::STATE_AVAILABLE);
    EXPECT_DOUBLE_EQ(b[1]->view()->x(), s.levelButtonPosition2->x());
    EXPECT_FALSE(s.leftButton->visible());
}

TEST_F(LevelFlowTest, OpeningPageAndLevelsWithoutAPicture) {
    for (int l = 1; l <= 15; ++l)
        Save::makeLevelFinished(l);
    auto select = openLevelSelect();
    // Fifteen levels at three to a page end on page 5, so there is nothing further to the right.
    EXPECT_EQ(select->page(), 5);
    EXPECT_FALSE(select->screen()->rightButton->visible());

    LevelButton button(menu->menuPackage());
    // Levels 16 and -1 have no picture. Setting them must neither fail nor leave an icon behind
    // that would show beside that of level 3.
    button.setLevel(16);
    button.setLevel(-1);
    button.setLevel(3);
    int shown = 0;
    for (const auto& icon : button.levelButtonView()->icons_levelCollection)
        shown += icon->visible();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(button.levelButtonView()->icons_level3->visible());
}

} // namespace
} // namespace velmora::test
