/*
 * Compares the start of level 10's weight puzzle with its unshuffled layout, then checks how the
 * outside weight spot takes its first weight. The fixture keeps one started room, and both tests
 * look objects up in it by name. Its play helper empties the message list once the steps have run,
 * so later checks see just the messages of the taps that follow. The spot test needs a fresh room
 * for each weight and repeats teardown and setup itself.
 */
#include "documents/Room10/Room10Puzzle.h"
#include "escapes/Inventory.h"
#include "support/LevelRooms.h"
#include "support/NoPictures.h"
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// Stops in the outside view with both weights carried but neither chosen, so the next tap on the
// spot counts as empty-handed.
const std::vector<std::string> kBothWeightsInHand = {"Room10Main.tent",
                                                     "Room10Tent.weight",
                                                     "Room10Tent.spears",
                                                     "Room10Tent.saw",
                                                     "Room10Tent.rope",
                                                     "Room10Items.spears",
                                                     "Room10Items.saw",
                                                     "Room10Items.sticks",
                                                     "Room10Items.rope",
                                                     "#back",
                                                     "Room10Items.ladder",
                                                     "Room10Main.ladderNotPlaced",
                                                     "Room10Main.ladder",
                                                     "Room10Platform.lightSwitch",
                                                     "#back",
                                                     "Room10Main.lightsOutside",
                                                     "Room10Outside.weight"};

class Room10Test : public LevelRoomTest {
  protected:
    void SetUp() override { room = start(10, {.inventory = true}); }
    // A failed ASSERT leaves this helper only: the calling test runs on, with the messages not
    // cleared.
    void play(const std::vector<std::string>& steps) {
        ASSERT_TRUE(harness.playSettled(*room, steps));
        messages.clear();
    }
    bool shown(const std::string& object) const { return ReplayHarness::find(*room, object)->enabled(); }

    RoomPtr room;
};

// The room seed decides the weights' start, so every build and every replay meets the same puzzle:
// weight2 on weight1's place, weight4 on weight2's, weight3 at home, weight5 on weight4's, weight1 on
// weight5's.
TEST_F(Room10Test, TheWeightsStartInTheSeededArrangement) {
    // Built apart from the room, this puzzle supplies the laid-out coordinates to compare with.
    const Room10Puzzle laidOut(std::make_shared<NoPictures>());
    // Left is the piece, right the place it must stand on: the room's weight2 needs the x and y of
    // the laid-out weight1.
    const std::vector<std::pair<std::string, InteractiveSpritePtr>> expected = {{"weight2", laidOut.weight1},
                                                                                {"weight4", laidOut.weight2},
                                                                                {"weight3", laidOut.weight3},
                                                                                {"weight5", laidOut.weight4},
                                                                                {"weight1", laidOut.weight5}};
    for (const auto& [weight, place] : expected) {
        const auto piece = ReplayHarness::find(*room, "Room10Puzzle." + weight);
        EXPECT_EQ(piece->x(), place->x()) << weight;
        EXPECT_EQ(piece->y(), place->y()) << weight;
    }
}

// The weight spot is two dummies over one rectangle, each bound for both weights, weight1 first.
// Whichever weight comes first lands on the upper dummy; a tap is one record however many bindings run.
TEST_F(Room10Test, TheFirstWeightSetDownLandsOnTheUpperSpot) {
    struct Case {
        std::string weight;
        std::vector<std::string> usedMessages;
        std::string placed;
    };
    // With weight1 the first binding matches and one message results. With weight2 the weight1
    // binding hears the tap in vain before the second one matches, hence the same message twice.
    const std::vector<Case> cases = {
        {"weight1", {"Room10Outside.placeWeight2.used.weight1"}, "Room10Outside.weight1Placed"},
        {"weight2",
         {"Room10Outside.placeWeight2.used.weight2", "Room10Outside.placeWeight2.used.weight2"},
         "Room10Outside.weight2Placed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        // The framework has already set up a room, so it is torn down first; the last one is left
        // to the framework's own teardown.
        TearDown();
        SetUp();
        play(kBothWeightsInHand);

        // Three taps follow before the count is compared (empty-handed, the weight in the
        // inventory, the spot), at two entries each: 6.
        const auto before = room->replay().size();
        harness.tap(*room, "Room10Outside.placeWeight2");
        EXPECT_EQ(used(), (std::vector<std::string>{"Room10Outside.placeWeight2.used.emptyHanded",
                                                    "Room10Outside.placeWeight2.used.emptyHanded"}));
        EXPECT_TRUE(shown("Room10Outside.placeWeight2"));
        messages.clear();

        play({"Room10Items." + c.weight});
        harness.tap(*room, "Room10Outside.placeWeight2");
        EXPECT_EQ(room->replay().size(), before + 6);
        EXPECT_EQ(used(), c.usedMessages);
        harness.settle();
        EXPECT_FALSE(shown("Room10Outside.placeWeight2"));
        EXPECT_TRUE(shown("Room10Outside.placeWeight1"));
        EXPECT_TRUE(shown(c.placed));
        // Swaps the scene name: Room10Outside.weight1Placed becomes Room10Main.weight1Placed, as
        // the main view must show the placed weight too.
        EXPECT_TRUE(shown("Room10Main." + c.placed.substr(c.placed.find('.') + 1)));
    }
}

} // namespace
