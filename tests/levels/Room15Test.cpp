/*
 * Checks the level 15 room in two ways: by playing steps straight onto named objects of a freshly
 * started room, and by tapping through the level selection up to the finish screen. The direct
 * tests feed the room written steps, some joined with a slice of the stored walkthrough, then ask
 * which objects are shown, what the inventory holds or how long the replay is. The flow test
 * resets the saved progress, plays the walkthrough row except for its last step, and compares the
 * save before and after that step.
 */
#include "game/levels/Room15.h"
#include "documents/Menu/FinishScreen.h"
#include "escapes/Game.h"
#include "screens/ScreensFixture.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"
#include "support/ScreenTaps.h"
#include "support/TestPlatform.h"
#include "support/WalkthroughRow.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// Steps of the walkthrough row, from the first one that starts with `from` up to the one before `to`.
std::vector<std::string> rowSteps(const std::string& from, const std::string& to = {}) {
    std::vector<std::string> out;
    const auto row = WalkthroughRow::read("Room15");
    // Without a row the list is empty, as it is when no step starts with `from`.
    if (!row) return out;
    bool in = false;
    for (const auto& step : row->steps) {
        // rfind with position 0 matches only at the start of the step, so a prefix such as
        // "Room15Console.button" begins the slice at whichever console key comes first in the row.
        if (!in && step.rfind(from, 0) == 0) in = true;
        // `to` counts only once the slice has begun, so an earlier step with that prefix doesn't
        // end it. With steps a, b, c, the call rowSteps("b", "c") gives just b.
        if (in && !to.empty() && step.rfind(to, 0) == 0) break;
        if (in) out.push_back(step);
    }
    return out;
}

// Joins the lists in the order given, so that a slice of the walkthrough and hand-written steps
// can be played as one sequence.
std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class Room15Test : public LevelRoomTest {
  protected:
    // The base class has to be named in the call: this overload hides the inherited one that takes
    // a level number.
    RoomPtr start() { return LevelRoomTest::start(15); }
    // Asks the inventory itself, which is a different question from whether the item's object is
    // shown.
    static bool held(const Room& room, const std::string& item) {
        return room.inventory()->hasItem(ReplayHarness::find(room, "Room15Items." + item));
    }
};

// Seed 15 sets the levers at 3, 2, 0, 3, 4, 3, 0, 2 fifths of a turn; lever3 tapped five times stands
// as laid out again without solving the panel.
TEST_F(Room15Test, TheLeversStartAsTheRoomSeedSetsThem) {
    // Declared outside the loop because the second build is also the room whose lever is tapped
    // afterwards.
    RoomPtr room;
    for (int build = 0; build < 2; ++build) {
        room = start();
        std::vector<int> steps;
        for (int k = 1; k <= 8; ++k) {
            auto lever = ReplayHarness::find(*room, "Room15Hydraulic.lever" + std::to_string(k));
            // The pointer form of any_cast gives null when the data holds no int. The -1 recorded
            // then fails the comparisons below instead of throwing.
            const int* count = std::any_cast<int>(&lever->data());
            steps.push_back(count ? *count : -1);
            // One step is a fifth of a turn, 360 / 5 = 72 degrees, so lever1 at step 3 must stand
            // at 216.
            EXPECT_DOUBLE_EQ(lever->rotation(), steps.back() * 72.0) << lever->name();
        }
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ(steps, (std::vector<int>{3, 2, 0, 3, 4, 3, 0, 2}));
    }
    // lever3 starts at 0, so five taps of 72 degrees bring it to 360. The angle is expected to
    // stay 360 and not fall back to 0.
    ASSERT_TRUE(harness.play(*room, std::vector<std::string>(5, "Room15Hydraulic.lever3")));
    EXPECT_DOUBLE_EQ(ReplayHarness::find(*room, "Room15Hydraulic.lever3")->rotation(), 360.0)
        << "never wrapped";
    EXPECT_FALSE(shown(*room, "Room15CargoBay.cargoMoved"));
    EXPECT_FALSE(shown(*room, "Room15Hydraulic.successIndicator"));
}

// The plane placed and the controller charged: until the cargo has moved, flying it does nothing and
// keeps the charged controller.
TEST_F(Room15Test, ThePlaneFliesOnlyOnceTheCargoHasMoved) {
    auto room = start();
    // The slice ends just before the row's next "#back", and the written steps carry on from
    // there.
    const auto steps =
        concat({rowSteps("Room15Main.suitcasePanel", "#back"),
                {"Room15CargoBay.crowbar", "Room15Items.crowbar", "Room15FirstClass.panel2nd",
                 "Room15FirstClass.remoteController", "Room15Items.battery", "Room15Items.remoteController",
                 "Room15Items.airplane", "Room15CargoBay.airplanePlace",
                 "Room15Items.remoteControllerCharged", "Room15CargoBay.airplaneController"}});
    ASSERT_TRUE(harness.play(*room, steps));
    EXPECT_TRUE(held(*room, "remoteControllerCharged"));
    EXPECT_TRUE(shown(*room, "Room15CargoBay.airplanePlaced"));
    EXPECT_TRUE(shown(*room, "Room15CargoBay.airplaneController"));
    // The exit and the green light staying hidden show that the last tap, on the controller's
    // place, had no effect.
    EXPECT_FALSE(shown(*room, "Room15CargoBay.exit"));
    EXPECT_FALSE(shown(*room, "Room15CargoBay.greenLight"));
}

// Symbols typed stay when the player steps away; a wrong fifth symbol clears the display, and keys
// pressed while it clears type nothing and leave no replay record.
TEST_F(Room15Test, TheConsoleKeepsAnEntryAndIgnoresKeysWhileItClears) {
    auto room = start();
    ASSERT_TRUE(
        harness.play(*room, {"Room15CargoBay.crowbar", "Room15Items.crowbar", "Room15FirstClass.panel2nd",
                             "Room15FirstClass.powerCable", "Room15Items.powerCable",
                             "Room15CargoBayLocker.powerCable", "Room15CargoBayLocker.consolePowerSwitch"}));
    // Two symbols are typed before leaving the console and two after coming back. The displays
    // must then read 3, 8, 1, 5, which shows that the typing position was kept as well as the
    // symbols.
    ASSERT_TRUE(harness.play(*room, {"Room15CargoBay.cargoLocker", "Room15CargoBayLocker.console",
                                     "Room15Console.button3", "Room15Console.button8", "#back",
                                     "Room15CargoBayLocker.console", "Room15Console.button1",
                                     "Room15Console.button5"}));
    for (const char* typed : {"display1_s3", "display2_s8", "display3_s1", "display4_s5"})
        EXPECT_TRUE(shown(*room, std::string("Room15Console.") + typed)) << typed;

    // Nothing settles between this tap and the next one. Letting time pass here would finish the
    // clearing, and button1 would then be typed as a normal first symbol.
    harness.tap(*room, "Room15Console.button9");
    // Measured after the wrong fifth symbol, so that only the tap that follows can change the
    // size.
    const auto recorded = room->replay().size();
    harness.tap(*room, "Room15Console.button1");
    EXPECT_EQ(room->replay().size(), recorded) << "a key pressed while the console clears";
    EXPECT_FALSE(shown(*room, "Room15Console.display1_s1"));
    // Lets the clearing run to its end, after which both the old symbols and the fail indicator
    // must be gone.
    harness.settle();
    EXPECT_FALSE(shown(*room, "Room15Console.display1_s3")) << "cleared";
    EXPECT_FALSE(shown(*room, "Room15Console.failIndicator"));

    // The row's own entry is typed after the failed one, so the console must have gone back to its
    // first position. The slice stops before the card is taken, which is why the card is still
    // expected in the locker.
    ASSERT_TRUE(harness.play(*room, rowSteps("Room15Console.button", "Room15CargoBayLocker.parachuteCard")));
    harness.settle();
    EXPECT_EQ(room->sceneStack()->topScene()->name(), "Room15CargoBayLocker");
    EXPECT_FALSE(shown(*room, "Room15CargoBayLocker.console")) << "the console cannot be entered again";
    EXPECT_TRUE(shown(*room, "Room15CargoBay.lockerOpen")) << "the hold shows the open locker too";
    EXPECT_TRUE(shown(*room, "Room15CargoBayLocker.parachuteCard"));
    EXPECT_TRUE(shown(*room, "Room15CargoBayLocker.hydraulicCargo"));
}

// The whole level played by taps through the level flow: the last level ends on the finish screen, in
// its two forms, with the level finished, its replay gone and the diamond kept.
class Room15FlowTest : public ScreensTest {};

TEST_F(Room15FlowTest, FinishingTheLastLevelShowsTheFinishScreenAndStoresTheProgress) {
    const auto row = WalkthroughRow::read("Room15");
    // The row is dereferenced from here on, so the test must stop if there is none.
    ASSERT_TRUE(row);
    for (bool secretRoomOpened : {false, true}) {
        SCOPED_TRACE(secretRoomOpened ? "secret room opened" : "secret room still shut");
        // Both the views and the save are cleared on each pass. Otherwise the second pass would
        // begin with level 15 already finished.
        menu->removeAllViews();
        Save::remove();
        Save::setSecretRoomOpened(secretRoomOpened);
        Save::makeLevelAvailable(15);
        Game::registerRoomClass<Room15>("velmora.game::Room15");
        auto select = std::make_shared<LevelSelect>(*menu, 5);
        menu->viewMenu()->addChild(select->view());
        LevelSelect::showRoom(select, 15);
        settle();
        auto room = LevelSelect::currentRoom();
        ASSERT_TRUE(dynamic_cast<Room15*>(room.get()));

        ScreenTaps taps(tp);
        // Writing k + 1 < size leaves out the last step without the unsigned wrap that size() - 1
        // would give for an empty row.
        for (std::size_t k = 0; k + 1 < row->steps.size(); ++k) {
            // The tap returns a description of what went wrong, and an empty string means that it
            // went through.
            const std::string failure = taps.tap(*room, row->steps[k]);
            ASSERT_TRUE(failure.empty()) << "step " << k + 1 << " " << row->steps[k] << ": " << failure;
            settle();
        }
        // Checked while the last step is still to come, because finishing the level removes the
        // stored replay.
        EXPECT_EQ(Save::getRoomReplayData(15), std::optional(room->replay())) << "stored after every tap";
        EXPECT_FALSE(Save::isLevelFinished(15));
        ASSERT_TRUE(taps.tap(*room, row->steps.back()).empty());
        settle();

        auto* finish = topMenuAs<FinishScreen>();
        ASSERT_TRUE(finish) << "the finish screen over the room";
        // Just one of the two buttons shows on each pass: the secret room button while that room
        // is shut, the proceed button once it is open.
        EXPECT_EQ(finish->secretRoomButton->visible(), !secretRoomOpened);
        EXPECT_EQ(finish->proceedButton->visible(), secretRoomOpened);
        EXPECT_EQ(LevelSelect::currentRoom(), room) << "no further room";
        EXPECT_TRUE(Save::isLevelFinished(15));
        EXPECT_FALSE(Save::getRoomReplayData(15));
        // This level's diamond is asked for as 14, while the level itself goes by 15 in the other
        // calls.
        EXPECT_TRUE(Save::wasDiamondFound(14));
    }
}

} // namespace
