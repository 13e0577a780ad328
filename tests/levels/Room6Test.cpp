/*
 * Checks the parts of room 6 that depend on order: the shuffled tiles, the light switch, and the
 * card slot that waits for a cable. The tests walk there with kLight and kWiring, clear the
 * message list, and then compare the exact messages and replay growth of the next tap. Messages
 * are also matched against the room's sounds and the common ones, to tell which taps are heard.
 * Each test finishes the rooms it started.
 */
#include "escapes/SceneStack.h"
#include "sounds/SoundsCommon.h"
#include "sounds/SoundsRoom6.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// The room seed 6 turns the tiles so, slice0 to slice15, in quarter turns.
const std::vector<int> kSeededTurns = {0, 0, 0, 0, 0, 1, 3, 0, 2, 2, 3, 2, 3, 2, 3, 2};

// Has to come before any step into a stack view, because the switch is what shows moveStack1,
// moveStack2 and moveComputer in the main view. It returns to the main view, where kWiring begins.
const std::vector<std::string> kLight = {"Room6Main.moveDoor", "Room6Door.light", "#back"};
// source1 to the square, source2 to the circle, source3 to the star, source4 to the triangle: the note
// on the wall beside the monitor.
const std::vector<std::string> kWiring = {"Room6Main.moveStack1",
                                          "Room6Stack1.source1",
                                          "Room6Stack1.destination3",
                                          "Room6Stack1.source2",
                                          "Room6Stack1.destination1",
                                          "Room6Stack1.source3",
                                          "Room6Stack1.destination4",
                                          "Room6Stack1.source4",
                                          "Room6Stack1.destination2",
                                          "Room6Stack1.keycard",
                                          "#back"};

class Room6Test : public LevelRoomTest {
  protected:
    // Hides the base class's start, so the call inside must be qualified, and the tests here need
    // not repeat the room number and options.
    RoomPtr start() { return LevelRoomTest::start(6, {.inventory = true, .startUp = false}); }
    // Reads the quarter turns of slice0 to slice15 in that order and checks on the way that the
    // drawn angle agrees with the stored count: slice6 holds 3, so it must stand at 270 degrees.
    static std::vector<int> turns(const Room& room) {
        std::vector<int> out;
        for (int k = 0; k < 16; ++k) {
            auto tile = ReplayHarness::find(room, "Room6Stack2.rotationPuzzle_slice" + std::to_string(k));
            const int* count = std::any_cast<int>(&tile->data());
            // The pointer form of any_cast gives null when the data is not an int. The -1 then
            // differs from every seeded value, so the comparison fails instead of the test
            // crashing.
            out.push_back(count ? *count : -1);
            EXPECT_DOUBLE_EQ(tile->rotation(), out.back() * 90.0) << tile->name();
        }
        return out;
    }
    bool heard(const std::string& message) { return level.match(message) || common.match(message); }

    SoundsRoom6 level;
    SoundsCommon common;
};

// Tiles tapped while the card slot is closed do not turn but are recorded, and a resumed room meets
// the same tiles before and after its replay.
TEST_F(Room6Test, TheSeededTilesStartAlikeInEveryBuildAndDoNotTurnBeforeTheSlotOpens) {
    auto room = start();
    EXPECT_EQ(turns(*room), kSeededTurns);
    ASSERT_TRUE(harness.play(*room, kLight));
    ASSERT_TRUE(harness.play(*room, {"Room6Main.moveStack2"}));
    messages.clear();
    const std::size_t before = room->replay().size();
    // One tile that starts turned (slice6, 3) and one that starts upright (slice0, 0) are both
    // tapped, and each adds two bytes to the replay.
    ASSERT_TRUE(
        harness.play(*room, {"Room6Stack2.rotationPuzzle_slice6", "Room6Stack2.rotationPuzzle_slice0"}));
    EXPECT_EQ(room->replay().size(), before + 4);
    EXPECT_EQ(turns(*room), kSeededTurns);
    EXPECT_EQ(messages, (std::vector<std::string>{"Room6Stack2.rotationPuzzle_slice6.used.emptyHanded",
                                                  "Room6Stack2.rotationPuzzle_slice0.used.emptyHanded"}));
    EXPECT_TRUE(heard(messages[0]));
    // The factory checks the tiles before the replay runs, so the seeded start is confirmed apart
    // from what the replayed taps do.
    const auto trip = harness.replayInto(room, [] {
        auto fresh = LevelRooms::bare(6);
        EXPECT_EQ(turns(*fresh), kSeededTurns);
        return fresh;
    });
    finish(room);
    EXPECT_EQ(turns(*trip.replayed), kSeededTurns);
    EXPECT_EQ(trip.replayed->sceneStack()->sceneNames().back(), "Room6Stack2");
    finish(trip.replayed);
}

// The switch hides the three mirrored dark overlays once each way round and leaves them all hidden.
TEST_F(Room6Test, TheLightSwitchWorksOnceAndOnlyItsTapIsHeard) {
    auto room = start();
    ASSERT_TRUE(harness.play(*room, {"Room6Main.moveDoor"}));
    messages.clear();
    ASSERT_TRUE(harness.play(*room, {"Room6Door.light"}));
    // The three overlays follow one another, so the order decides the result: the first hide
    // darkens none of them, the show in the middle view brings all three back, and the hide in the
    // door view comes last and leaves all three hidden.
    const std::vector<std::string> expected = {
        "Room6Door.light.used.emptyHanded", "Room6Door.light.hide",       "Room6Main.powerOff.hide",
        "Room6Middle.powerOff.show",        "Room6Door.powerOff.hide",    "Room6Main.moveStack2.show",
        "Room6Main.moveStack1.show",        "Room6Main.moveComputer.show"};
    EXPECT_EQ(messages, expected);
    for (std::size_t k = 0; k < messages.size(); ++k)
        EXPECT_EQ(heard(messages[k]), k == 0) << messages[k];
    for (const char* overlay : {"Room6Main.powerOff", "Room6Door.powerOff", "Room6Middle.powerOff"})
        EXPECT_FALSE(shown(*room, overlay)) << overlay;
    const std::size_t before = room->replay().size();
    // The switch has hidden itself by now, and the tap goes straight to the object, so an
    // unchanged replay size means the room ignored it.
    TestPlatform::tap(*ReplayHarness::find(*room, "Room6Door.light"));
    EXPECT_EQ(room->replay().size(), before) << "the switch takes no second tap";
    finish(room);
}

// The keycard waits for the cable; the slot then shows the screwdriver again, and taking it a second
// time keeps one listing and is still a pick-up.
TEST_F(Room6Test, TheCardSlotWaitsForTheCableAndGivesTheScrewdriverBack) {
    auto room = start();
    ASSERT_TRUE(harness.play(*room, kLight));
    ASSERT_TRUE(harness.play(*room, {"Room6Main.moveStack2", "Room6Stack2.screwdriver", "#back"}));
    ASSERT_TRUE(harness.play(*room, kWiring));
    ASSERT_TRUE(harness.play(*room, {"Room6Main.moveStack2", "Room6Items.keycard", "Room6Stack2.cardSlot"}));
    EXPECT_TRUE(shown(*room, "Room6Stack2.cardSlot"));
    // Compares the item object itself: a refused keycard stays selected as well as in hand.
    EXPECT_EQ(room->inventory()->selectedItem(), ReplayHarness::find(*room, "Room6Items.keycard"));

    // Using the cable moves the selection away from the keycard, so the last step selects the card
    // again before the slot is tried.
    ASSERT_TRUE(
        harness.play(*room, {"#back", "Room6Main.moveMiddle", "Room6Items.cable", "Room6Middle.cableSocket",
                             "#back", "Room6Main.moveStack2", "Room6Items.keycard"}));
    messages.clear();
    ASSERT_TRUE(harness.play(*room, {"Room6Stack2.cardSlot"}));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Room6Stack2.cardSlot.used.keycard", "Room6Stack2.cardSlot.hide",
                                        "Room6Stack2.screwdriver.show", "Inventory.remove.keycard"}));
    // The message named only the Room6Stack2 copy, so this shows that the main view's copy follows
    // it.
    EXPECT_TRUE(shown(*room, "Room6Main.screwdriver"));

    messages.clear();
    ASSERT_TRUE(harness.play(*room, {"Room6Stack2.screwdriver"}));
    EXPECT_FALSE(shown(*room, "Room6Main.screwdriver"));
    const auto& items = room->inventory()->items();
    const auto screwdriver = ReplayHarness::find(*room, "Room6Items.screwdriver");
    // The screwdriver was never used up after the first pick-up, so a plain append would make this
    // 2.
    EXPECT_EQ(std::count(items.begin(), items.end(), screwdriver), 1);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Inventory.add.screwdriver"), messages.end());
    EXPECT_TRUE(heard("Inventory.add.screwdriver"));
    finish(room);
}

} // namespace
