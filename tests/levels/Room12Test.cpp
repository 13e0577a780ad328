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

// The room seed 12 turns the pieces so: hex1 to hex7 in sixths, part_slice0 to part_slice15 in quarters.
const std::vector<int> kHexSteps = {0, 1, 5, 3, 1, 4, 3};
const std::vector<int> kTileSteps = {0, 0, 3, 2, 1, 3, 2, 3, 3, 0, 0, 1, 2, 2, 1, 2};

const std::vector<std::string> kOpenBoth = [] {
    std::vector<std::string> steps = {
        "Room12Main.moveCont1",   "Room12Cont1.cable",     "Room12Cont1.piece",       "#back",
        "Room12Main.movePuzzle1", "Room12Items.lockPiece", "Room12Puzzle1.incomplete"};
    for (int h = 1; h <= 7; ++h)
        for (int k = kHexSteps[h - 1]; k % 6 != 0; ++k)
            steps.push_back("Room12Puzzle1.hex" + std::to_string(h));
    steps.push_back("Room12Main.movePuzzle2");
    for (int t = 0; t < 16; ++t)
        for (int k = kTileSteps[t]; k % 4 != 0; ++k)
            steps.push_back("Room12Puzzle2.part_slice" + std::to_string(t));
    steps.push_back("#back");
    return steps;
}();

class Room12Test : public LevelRoomTest {
  protected:
    RoomPtr start() { return LevelRoomTest::start(12, {.inventory = true, .startUp = false}); }
    // The step counts of pieces prefix<first> on, each checked against its rotation.
    static std::vector<int> steps(const Room& room, const std::string& prefix, int first, int count,
                                  double stepDegrees) {
        std::vector<int> out;
        for (int k = first; k < first + count; ++k) {
            auto piece = ReplayHarness::find(room, prefix + std::to_string(k));
            const int* value = std::any_cast<int>(&piece->data());
            out.push_back(value ? *value : -1);
            EXPECT_DOUBLE_EQ(piece->rotation(), out.back() * stepDegrees) << piece->name();
        }
        return out;
    }
};

// Both locks draw from generators seeded 12 and start alike in every build; the hexagons refuse to turn
// until the piece is in, though each refused tap is heard and recorded.
TEST_F(Room12Test, TheSeededLocksStartAlikeAndTheHexagonsWaitForThePiece) {
    auto room = start();
    EXPECT_EQ(steps(*room, "Room12Puzzle1.hex", 1, 7, 60), kHexSteps);
    EXPECT_EQ(steps(*room, "Room12Puzzle2.part_slice", 0, 16, 90), kTileSteps);

    ASSERT_TRUE(harness.play(*room, {"Room12Main.movePuzzle1"}));
    const std::size_t before = room->replay().size();
    messages.clear();
    ASSERT_TRUE(harness.play(*room, {"Room12Puzzle1.hex2", "Room12Puzzle1.hex2"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"Room12Puzzle1.hex2.used.emptyHanded",
                                                  "Room12Puzzle1.hex2.used.emptyHanded"}));
    EXPECT_EQ(room->replay().size(), before + 4);
    EXPECT_EQ(steps(*room, "Room12Puzzle1.hex", 1, 7, 60), kHexSteps);
    finish(room);
}

// The male end first: the plug's two flips each hear a tap carrying the item, one record is written, and
// the plug's own cable picture stays hidden for good while the rest ends as in the other order. A resumed
// room replays both flips of that one record to the same state.
TEST_F(Room12Test, TheMaleEndFirstLightsTheContainerWithoutThePlugsCablePicture) {
    std::vector<std::string> steps = kOpenBoth;
    steps.insert(steps.end(), {"Room12Main.moveCont3", "Room12Items.powerCable", "Room12Cont3.socket",
                               "#back", "Room12Main.moveCont2", "Room12Items.male"});
    auto room = start();
    ASSERT_TRUE(harness.play(*room, steps));
    EXPECT_TRUE(shown(*room, "Room12Main.door2"));
    EXPECT_TRUE(shown(*room, "Room12Main.door3"));
    EXPECT_TRUE(shown(*room, "Room12Cont3.cable"));
    EXPECT_FALSE(shown(*room, "Room12Cont2.light"));

    const std::size_t before = room->replay().size();
    messages.clear();
    ASSERT_TRUE(harness.play(*room, {"Room12Cont2.plug"}));
    EXPECT_EQ(room->replay().size(), before + 2);
    EXPECT_EQ(ReplayHarness::usedMessages(messages),
              (std::vector<std::string>{"Room12Cont2.plug.used.male", "Room12Cont2.plug.used.male"}));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Room12Cont2.light.show"), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Room12Main.light.show"), 0)
        << "a follower is silent";
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Room12Main.cable.show"), 1);
    for (const char* object :
         {"Room12Cont2.light", "Room12Main.light", "Room12Cont2.batteries", "Room12Main.cable"})
        EXPECT_TRUE(shown(*room, object)) << object;
    EXPECT_FALSE(shown(*room, "Room12Cont2.cable"));
    EXPECT_FALSE(shown(*room, "Room12Cont2.plug"));
    finish(room);

    steps.push_back("Room12Cont2.plug");
    auto trip = harness.roundTrip([] { return LevelRooms::bare(12); }, steps);
    EXPECT_EQ(trip.replayedDigest, trip.liveDigest);
    EXPECT_FALSE(shown(*trip.replayed, "Room12Cont2.cable"));
    EXPECT_TRUE(shown(*trip.replayed, "Room12Cont2.batteries"));
}

} // namespace
