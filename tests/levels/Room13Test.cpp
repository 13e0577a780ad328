/*
 * Plays level 13 from shared step lists and checks the points where order or timing matters:
 * leaving the lock view early, tapping a card during a wrong pair's wait, and finishing rock and
 * wires in either order. The lists build on one another: the hairpin opens the lock, the lock
 * opens the second room, and that room leads to the cards, the wires and the rock. Each test
 * starts its own room, plays the lists in that order and hands the room to finish at the end.
 */
#include "escapes/Inventory.h"
#include "escapes/SceneStack.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// From the start to the hairpin and the note in the inventory.
const std::vector<std::string> kToHairpin = {
    "Room13Main.bag",          "Room13Bag.bag",           "#back",           "Room13Main.rubble",
    "Room13Rubble.stick",      "Room13Rubble.hammerHead", "Room13Items.gum", "Room13Items.stick",
    "Room13Items.stickyStick", "Room13Rubble.key",        "#back",           "Room13Items.chest",
    "Room13Items.key"};
// The pins from their middle start to top, bottom, middle, bottom: the heights on the note.
const std::vector<std::string> kPins = {"Room13Lockpicking.lock1", "Room13Lockpicking.lock1",
                                        "Room13Lockpicking.lock2", "Room13Lockpicking.lock4"};
// Needs the lock open. Ends in the second room, where the card and wire lists begin.
const std::vector<std::string> kToRoom2WithHose = {"Room13Main.moveRoom2", "Room13Room2.moveHint",
                                                   "Room13HoseHint.hose", "#back"};
// Tiles with the same number make a pair. There is no step back at the end, because the next list
// taps the second room directly.
const std::vector<std::string> kMemory = {
    "Room13Room2.memory",  "Room13Memory.tileX1", "Room13Memory.tileY1",
    "Room13Memory.tileX2", "Room13Memory.tileY2", "Room13Memory.tileX3",
    "Room13Memory.tileY3", "Room13Memory.tileX4", "Room13Memory.tileY4"};
// The wiring is 1 to 2, 2 to 4, 3 to 1 and 4 to 3. Keep the way in and the pipe as the first two
// steps: one test cuts them off by position.
const std::vector<std::string> kWires = {"Room13Room2.moveRoom3",
                                         "Room13Room3.pipe",
                                         "Room13Room3.source1",
                                         "Room13Room3.destination2",
                                         "Room13Room3.source2",
                                         "Room13Room3.destination4",
                                         "Room13Room3.source3",
                                         "Room13Room3.destination1",
                                         "Room13Room3.source4",
                                         "Room13Room3.destination3",
                                         "#back"};
// Needs the hammer head from the first list and the pipe from the third room, and has to be played
// in the second room, where the rock is.
const std::vector<std::string> kHammerOnRock = {"Room13Items.pipe", "Room13Items.hammerHead",
                                                "Room13Items.hammer", "Room13Room2.rock"};

class Room13Test : public LevelRoomTest {
  protected:
    RoomPtr start() { return LevelRoomTest::start(13); }
    // Looks the item up by name in the room, then searches the inventory for that same object, so
    // an item that exists but is not carried gives false.
    static bool holds(const Room& room, const std::string& item) {
        const auto& items = room.inventory()->items();
        return std::find(items.begin(), items.end(), ReplayHarness::find(room, "Room13Items." + item)) !=
               items.end();
    }
    // Scene names run from the bottom of the stack to the top, so the last one is the view now
    // open.
    static std::string top(const Room& room) { return room.sceneStack()->sceneNames().back(); }
};

// Leaving the lock view before the pins are set keeps the hairpin, so the lock can be entered again;
// the pins stay where they were left, and the hairpin is spent only when the door opens.
TEST_F(Room13Test, TheLockViewCanBeLeftAndEnteredAgainUntilThePinsAreSet) {
    auto room = start();
    ASSERT_TRUE(harness.play(*room, kToHairpin));

    // One tap adds two entries to the replay, which is why a single refused tap is expected to add
    // 2.
    const std::size_t before = room->replay().size();
    ASSERT_TRUE(harness.play(*room, {"Room13Main.lock"}));
    EXPECT_EQ(top(*room), "Room13Main") << "no way in without the hairpin in hand";
    EXPECT_EQ(room->replay().size(), before + 2) << "the refused tap is still recorded";

    ASSERT_TRUE(
        harness.play(*room, {"Room13Items.hairpin", "Room13Main.lock", "Room13Lockpicking.lock1", "#back"}));
    EXPECT_EQ(top(*room), "Room13Main");
    EXPECT_TRUE(shown(*room, "Room13Main.lock"));
    EXPECT_TRUE(holds(*room, "hairpin"));
    EXPECT_TRUE(holds(*room, "note"));
    EXPECT_EQ(room->inventory()->selectedItem(), ReplayHarness::find(*room, "Room13Items.hairpin"));

    // The hairpin is still selected from before, so no inventory tap is needed to get in again.
    ASSERT_TRUE(harness.play(*room, {"Room13Main.lock"}));
    ASSERT_EQ(top(*room), "Room13Lockpicking");
    EXPECT_TRUE(shown(*room, "Room13Lockpicking.lock1_s3")) << "the pin stays where it was left";
    // One lock1 tap was made before leaving, so these three complete the four of kPins. The third
    // pin is not tapped, as its middle start is already right.
    ASSERT_TRUE(harness.play(
        *room, {"Room13Lockpicking.lock1", "Room13Lockpicking.lock2", "Room13Lockpicking.lock4"}));
    // The last pin closes the lock view by itself; no step back was played.
    EXPECT_EQ(top(*room), "Room13Main");
    EXPECT_FALSE(holds(*room, "hairpin"));
    EXPECT_FALSE(holds(*room, "note"));
    EXPECT_TRUE(shown(*room, "Room13Main.moveRoom2"));
    EXPECT_FALSE(shown(*room, "Room13Main.lock"));
    EXPECT_TRUE(shown(*room, "Room13Bag.solved"));

    // The rest of the level is played to its exit to show that the early way out of the lock
    // spoiled nothing later.
    ASSERT_TRUE(harness.play(*room, kToRoom2WithHose));
    ASSERT_TRUE(harness.play(*room, kMemory));
    ASSERT_TRUE(harness.play(*room, kWires));
    ASSERT_TRUE(harness.play(*room, kHammerOnRock));
    ASSERT_TRUE(harness.play(*room, {"Room13Room2.exit"}));
    EXPECT_TRUE(finished);
    finish(room);
}

// A card tapped while a wrong pair waits to turn back neither turns nor is recorded, so a resumed
// room replays only the two taps of the wrong pair.
TEST_F(Room13Test, ACardTappedWhileAWrongPairWaitsIsNeitherTurnedNorRecorded) {
    auto room = start();
    ASSERT_TRUE(harness.play(*room, kToHairpin));
    ASSERT_TRUE(harness.play(*room, {"Room13Items.hairpin", "Room13Main.lock"}));
    ASSERT_TRUE(harness.play(*room, kPins));
    ASSERT_TRUE(harness.play(*room, {"Room13Main.moveRoom2", "Room13Room2.memory"}));

    const std::size_t before = room->replay().size();
    // X1 and Y2 do not match, and X3 is tapped while they wait. Two recorded taps at two entries
    // each give 4; a recorded third would give 6.
    ASSERT_TRUE(harness.play(*room, {"Room13Memory.tileX1", "Room13Memory.tileY2", "Room13Memory.tileX3"}));
    EXPECT_EQ(room->replay().size(), before + 4);
    for (const char* back : {"tileX1_s1", "tileY2_s1", "tileX3_s1"})
        EXPECT_TRUE(shown(*room, std::string("Room13Memory.") + back)) << back << " is face down again";

    // Replays the live room's record into a second room and compares the two end states. Both
    // rooms then need their own finish.
    const auto trip = harness.replayInto(room, [] { return LevelRooms::bare(13); });
    EXPECT_EQ(trip.replayedDigest, trip.liveDigest);
    finish(room);
    finish(trip.replayed);
}

// The exit opens on the later of the broken rock and the finished wires, whichever order they come in.
TEST_F(Room13Test, TheExitWaitsForTheLaterOfRockAndWires) {
    for (const bool rockFirst : {true, false}) {
        SCOPED_TRACE(rockFirst ? "rock first" : "wires first");
        auto room = start();
        ASSERT_TRUE(harness.play(*room, kToHairpin));
        ASSERT_TRUE(harness.play(*room, {"Room13Items.hairpin", "Room13Main.lock"}));
        ASSERT_TRUE(harness.play(*room, kPins));
        ASSERT_TRUE(harness.play(*room, kToRoom2WithHose));
        ASSERT_TRUE(harness.play(*room, kMemory));
        // The pipe for the hammer lies in the third room; the wires wait there for their turn.
        ASSERT_TRUE(harness.play(*room, {"Room13Room2.moveRoom3", "Room13Room3.pipe", "#back"}));
        // Drops the way in and the pipe, which has been taken by now, and keeps the eight wire
        // taps and the step back to the second room.
        const std::vector<std::string> wiresOnly(kWires.begin() + 2, kWires.end());
        const std::vector<std::string> toRoom3 = {"Room13Room2.moveRoom3"};
        if (rockFirst) {
            ASSERT_TRUE(harness.play(*room, kHammerOnRock));
            // With the wires still open the exit must stay hidden, although the rock is already
            // gone from the main view.
            EXPECT_FALSE(shown(*room, "Room13Room2.exit"));
            EXPECT_FALSE(shown(*room, "Room13Main.rock"));
            ASSERT_TRUE(harness.play(*room, toRoom3));
            ASSERT_TRUE(harness.play(*room, wiresOnly));
        } else {
            ASSERT_TRUE(harness.play(*room, toRoom3));
            ASSERT_TRUE(harness.play(*room, wiresOnly));
            // The mirror case: the wires are done and have used up the hose, but the rock still
            // blocks the exit.
            EXPECT_FALSE(shown(*room, "Room13Room2.exit"));
            EXPECT_FALSE(holds(*room, "hose"));
            ASSERT_TRUE(harness.play(*room, kHammerOnRock));
        }
        EXPECT_TRUE(shown(*room, "Room13Room2.exit"));
        EXPECT_TRUE(shown(*room, "Room13Main.exit"));
        ASSERT_TRUE(harness.play(*room, {"Room13Room2.exit"}));
        EXPECT_TRUE(finished);
        // Cleared so that the second pass cannot meet its check with the first pass's result.
        finished = 0;
        finish(room);
    }
}

} // namespace
