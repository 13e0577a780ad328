/*
 * Tests the special room's own rules by playing the stored walkthrough up to a chosen step and
 * then leaving it to try another order. Most tests use a room started directly by the fixture,
 * with walkUntil supplying the way to the point of interest. The last test goes through the menu
 * instead: the diamond door starts the room, and the walk is played to the finish screen. The
 * walkthrough row is therefore shared input, and changing its order can move the starting point of
 * several tests.
 */
#include "game/levels/RoomSpecial1.h"
#include "documents/Menu/DiamondDoorScreen.h"
#include "documents/Menu/FinishScreen.h"
#include "escapes/LevelNumber.h"
#include "game/GameMain.h"
#include "screens/ScreensFixture.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"
#include "support/WalkthroughRow.h"
#include "view/SecretRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// Gives an empty list when the row cannot be read, so callers that depend on the walk fail at
// their own checks.
std::vector<std::string> walk() {
    auto row = WalkthroughRow::read("RoomSpecial1");
    return row ? row->steps : std::vector<std::string>{};
}

// The walk up to (not including) its first step that equals `step`, counted from `from`.
std::vector<std::string> walkUntil(const std::string& step, std::size_t from = 0) {
    // The start is capped at the list's length, so a large `from` or an empty walk cannot run past
    // the end. `from` only moves where the search begins; the result still starts at the first
    // step. If the step is not found, the whole walk is returned.
    auto steps = walk();
    auto end = std::find(steps.begin() + std::min(from, steps.size()), steps.end(), step);
    return {steps.begin(), end};
}

class RoomSpecial1Test : public LevelRoomTest {
  protected:
    void SetUp() override { room = start(GameMain::SPECIAL_ROOM, {.inventory = true, .sceneStack = true}); }
    // Leaves the messages in place, so a test that looks at their order clears them itself first.
    void play(const std::vector<std::string>& steps) { ASSERT_TRUE(harness.play(*room, steps)); }
    bool shown(const std::string& object) const { return ReplayHarness::find(*room, object)->enabled(); }
    bool holds(const std::string& item) const {
        for (const auto& i : room->inventory()->items())
            if (i->name() == item) return true;
        return false;
    }
    // A message that was not sent gets the index messages.size(), which is later than any message
    // that was.
    std::size_t indexOf(const std::string& message) const {
        return std::find(messages.begin(), messages.end(), message) - messages.begin();
    }

    RoomPtr room;
};

TEST_F(RoomSpecial1Test, ThePipeTilesStartShuffledBySeed101AndNoneAtHome) {
    // Indexed by slot, holding the tile that lies there. No entry equals its own index, which is
    // what makes no tile start at home.
    const int expected[16] = {4, 10, 12, 1, 8, 13, 2, 0, 15, 14, 6, 3, 11, 9, 7, 5};
    for (int tile = 0; tile < 16; ++tile) {
        auto piece = ReplayHarness::find(*room, "RoomSpecial1Pipes.swap_slice" + std::to_string(tile));
        // Slots are 96 apart in four columns, with the first at (238, 78). Integer division drops
        // the remainder before the row is multiplied: a tile at x 430, y 174 is in row 1, column
        // 2, so slot 6, where tile 2 belongs.
        const int slot = int(piece->y() - 78) / 96 * 4 + int(piece->x() - 238) / 96;
        EXPECT_EQ(expected[slot], tile) << "slot " << slot;
    }
}

TEST_F(RoomSpecial1Test, GuardsNamingAStateFirstKeepTheItem) {
    // In the bathroom with the pipes mended but the drain open, the bulb still white.
    play(walkUntil("RoomSpecial1Bathroom.tab"));
    // The checks below look for items being kept, which means something only if they were held at
    // the start.
    ASSERT_TRUE(holds("bottle1") && holds("bottle2") && holds("blackPhotos"));
    play({"RoomSpecial1Items.bottle1", "RoomSpecial1Bathroom.tub1"});
    EXPECT_TRUE(holds("bottle1")) << "the first tub is dry";
    EXPECT_FALSE(shown("RoomSpecial1Bathroom.tub1Fluid"));
    // Tapping the selected bottle1 again lets go of it, so that bottle2 is the one used on the
    // second tub.
    play({"RoomSpecial1Items.bottle1", "RoomSpecial1Items.bottle2", "RoomSpecial1Bathroom.tub2"});
    EXPECT_TRUE(shown("RoomSpecial1Bathroom.tub2Fluid")) << "the second tub takes its bottle at any time";
    play({"RoomSpecial1Items.blackPhotos", "RoomSpecial1Bathroom.tub2Fluid"});
    EXPECT_TRUE(holds("blackPhotos")) << "no photo is dipped without the red light";
    // Neither later form of the photos may exist, so the refusal made no half step.
    EXPECT_FALSE(holds("blackPhotosFluid1") || holds("photos"));
}

TEST_F(RoomSpecial1Test, ThePipesSolvedLastFillTheTubBeforeTheirViewCloses) {
    // Drain and tap first, then the pipes.
    play({"RoomSpecial1Main.remote",
          "RoomSpecial1Main.drawer",
          "RoomSpecial1DrawerZoom.drawerOpen",
          "RoomSpecial1DrawerZoom.batteries",
          "#back",
          "RoomSpecial1Items.batteries",
          "RoomSpecial1Items.remote",
          "RoomSpecial1Main.roomDoor",
          "RoomSpecial1Screen.key7",
          "RoomSpecial1Screen.key3",
          "RoomSpecial1Screen.key9",
          "RoomSpecial1Screen.key1",
          "RoomSpecial1Main.doorOpen",
          "RoomSpecial1LivingRoom.bath",
          "RoomSpecial1BathroomDoor.wheelchairPart",
          "#back",
          "RoomSpecial1LivingRoom.wheelchairZoom",
          "RoomSpecial1Items.wheel",
          "RoomSpecial1Wheelchair.wheelchairPuzzle",
          "RoomSpecial1Wheelchair.wheelchairFixed",
          "RoomSpecial1Wheelchair.wheelchairFixed2",
          "RoomSpecial1Wheelchair.tabPart",
          "#back",
          "RoomSpecial1LivingRoom.bath",
          "RoomSpecial1BathroomDoor.bathDoorOpened",
          "RoomSpecial1Bathroom.tab",
          "RoomSpecial1Tap.drainPlug",
          "RoomSpecial1Items.tap",
          "RoomSpecial1Tap.tap",
          "#back"});
    EXPECT_TRUE(shown("RoomSpecial1Tap.tapFixed") && shown("RoomSpecial1Bathroom.tapFixed"));
    // Plug and tap are done but the pipes are not, so the tub must still be dry; the pipes are the
    // last condition.
    EXPECT_FALSE(shown("RoomSpecial1Bathroom.tub1water"));
    auto pipes = walkUntil("RoomSpecial1Bathroom.tab", 0);
    // Cuts off the way to the bathroom, which has already been walked here, and keeps only the
    // steps from opening the pipes up to the tap view.
    pipes.erase(pipes.begin(), std::find(pipes.begin(), pipes.end(), "RoomSpecial1Bathroom.pipes"));
    messages.clear();
    play(pipes);
    EXPECT_TRUE(shown("RoomSpecial1Tap.tub1water") && shown("RoomSpecial1Bathroom.tub1water"));
    const auto filled = indexOf("RoomSpecial1Tap.tub1water.show");
    // If the water was not shown, `filled` is the list's length and the comparison fails. The
    // count below rules out a second fill when the view closes.
    EXPECT_LT(filled, indexOf("SceneStack.pop.RoomSpecial1Pipes"));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "RoomSpecial1Tap.tub1water.show"), 1);
}

TEST_F(RoomSpecial1Test, TheChessLockOpensOnTheLastFivePressesWithTheFigureHeld) {
    play(walkUntil("RoomSpecial1Chess.button2"));
    ASSERT_TRUE(holds("chessFigure"));
    // Three presses that do not belong to the solution, left in the history on purpose: the lock
    // must still open later without a reset.
    play({"RoomSpecial1Chess.button2", "RoomSpecial1Chess.button2", "RoomSpecial1Chess.button12"});
    EXPECT_TRUE(shown("RoomSpecial1Chess.chessFigure12"));
    EXPECT_FALSE(shown("RoomSpecial1Chess.chessFigure2")) << "the figure stands on the last square only";
    // Tapping the selected figure puts it out of use, so this press on button5 moves nothing; the
    // next steps select it again.
    play({"RoomSpecial1Items.chessFigure", "RoomSpecial1Chess.button5"});
    EXPECT_FALSE(shown("RoomSpecial1Chess.chessFigure5"))
        << "without the figure selected a square does nothing";
    // The presses 2, 5, 9, 11, 7 follow the earlier 2, 2, 12, so the lock opens only if it
    // compares the latest five and not the first five.
    play({"RoomSpecial1Items.chessFigure", "RoomSpecial1Chess.button2", "RoomSpecial1Chess.button5",
          "RoomSpecial1Chess.button9", "RoomSpecial1Chess.button11", "RoomSpecial1Chess.button7"});
    EXPECT_TRUE(shown("RoomSpecial1Chess.key"));
    EXPECT_FALSE(shown("RoomSpecial1Chess.tableDoors"));
    EXPECT_FALSE(holds("chessFigure"));
    EXPECT_TRUE(shown("RoomSpecial1Chess.chessFigure7")) << "the figure stays on the last square";
}

TEST_F(RoomSpecial1Test, EveryMirrorGroupChangesTogether) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> groups = {
        {{"drawerOpened", "drawer2Opened", "bottle1"}, {"Main", "DrawerZoom"}},
        {{"photos"}, {"Window", "LivingRoom", "BathroomDoor"}},
        {{"windowClosed", "windowOpened", "rope"}, {"Window", "LivingRoom"}},
        {{"wheelchairMoved"}, {"Window", "Wheelchair", "LivingRoom"}},
        {{"wheelchairBroken", "wheelchairFixed", "wheelchairFixed2", "tabPart"},
         {"Wheelchair", "LivingRoom"}},
        {{"tapFixed", "tub1water", "tub1Fluid", "redLight"}, {"Tap", "Bathroom"}},
        {{"wheelchairPart", "firstAidOpened"}, {"LivingRoom", "BathroomDoor"}},
    };
    // Changes the object in the first document only and expects the copies in the others to
    // follow: setting RoomSpecial1Main.drawerOpened must also change
    // RoomSpecial1DrawerZoom.drawerOpened. Flipping the current state makes a real change whether
    // the object starts shown or hidden.
    for (const auto& [names, documents] : groups)
        for (const auto& name : names) {
            auto first = ReplayHarness::find(*room, "RoomSpecial1" + documents[0] + "." + name);
            ASSERT_TRUE(first) << name;
            const bool flipped = !first->enabled();
            first->setEnabled(flipped);
            for (const auto& document : documents)
                EXPECT_EQ(shown("RoomSpecial1" + document + "." + name), flipped) << document << "." << name;
            // Puts the group back, because all groups are tried in the same room.
            first->setEnabled(!flipped);
        }
    // Named alike, not shared: the sheets in the drawer and the hung rope stay apart.
    ReplayHarness::find(*room, "RoomSpecial1Window.rope")->setEnabled(true);
    EXPECT_FALSE(shown("RoomSpecial1DrawerZoom.rope"));
}

// The diamond door, opened by the gift, starts the secret room through the room factory; finishing it
// shows the finish screen and clears its stored replay.
class SecretRoomRoadTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The factory finds the class under this name, so it must be registered before the door is
        // tapped; otherwise the cast to RoomSpecial1 in the test has nothing to find.
        Game::registerRoomClass<RoomSpecial1>("velmora.game::RoomSpecial1");
    }
};

TEST_F(SecretRoomRoadTest, TheOpenDiamondDoorStartsTheRoomAndItsExitShowsTheFinishScreen) {
    Save::enableAllDiamonds();
    auto door = std::make_shared<SecretRoom>(*menu);
    menu->viewMenu()->addChild(door->view());
    TestPlatform::tap(*door->screen()->openDoor);
    settle();
    auto room = std::dynamic_pointer_cast<RoomSpecial1>(LevelSelect::currentRoom());
    ASSERT_TRUE(room) << "the factory builds the secret room's own script";
    EXPECT_EQ(room->roomNumber(), 1);
    EXPECT_EQ(room->levelNumber()->level(), LevelNumber::LEVEL_SPECIAL);
    EXPECT_TRUE(Save::getSecretRoomOpened());

    ReplayHarness harness{tp};
    const auto steps = walk();
    // Stops after three steps to look at the stored replay while the room is unfinished, since
    // finishing clears it.
    ASSERT_TRUE(harness.play(*room, {steps.begin(), steps.begin() + 3}));
    auto stored = Save::getRoomReplayData(666);
    ASSERT_TRUE(stored);
    // A record is two bytes, so more than 2 means that more than one tap has been stored.
    EXPECT_GT(stored->size(), 2u) << "taps are stored as they are made";

    ASSERT_TRUE(harness.play(*room, {steps.begin() + 3, steps.end()}));
    EXPECT_TRUE(dynamic_cast<FinishScreen*>(topMenuView())) << "the finish screen over the finished room";
    EXPECT_FALSE(Save::getRoomReplayData(666)) << "a finished room is not offered to continue";
}

} // namespace
