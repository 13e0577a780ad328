/*
 * Checks the second room's replay records and its safe puzzle. A table of cases plays up to an
 * object, taps it and compares the last two bytes of the replay with fixed values. The safe test
 * goes through real clicks as well as direct steps, because whether a segment takes a tap at all
 * is decided by the hit test.
 */
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// Collects the missing piece from the door on the way, so the hub can be filled once the safe is
// in view.
const std::vector<std::string> kToTheSafe = {"Room2Main.door", "Room2Door.missingPiece", "#back",
                                             "Room2Main.drawer", "Room2Drawer.safe"};
// One turn each of segments 1, 3, 4 and 6 solves the safe; 2 and 5 already stand right.
const std::vector<std::string> kSolve = {"Room2Safe.r1", "Room2Safe.r3", "Room2Safe.r4", "Room2Safe.r6"};

class Room2Test : public LevelRoomTest {
  protected:
    RoomPtr start() { return LevelRoomTest::start(2); }
    std::vector<std::uint8_t> lastRecord(const Room& room) {
        const auto& r = room.replay();
        // A tap takes two bytes. A shorter replay is returned whole, which avoids stepping back
        // past its start.
        return r.size() < 2 ? r : std::vector<std::uint8_t>(r.end() - 2, r.end());
    }
    // A player's tap, through the hit test, at the middle of the object's hit area.
    void press(const Room& room, const std::string& object) {
        const rt::Rect b = ReplayHarness::find(room, object)->hitArea()->getBounds(nullptr);
        platform.click(b.x + b.width / 2, b.y + b.height / 2);
        harness.settle();
    }
};

// A stored replay names documents and objects by their places, so those places must never move.
TEST_F(Room2Test, TapsAreStoredUnderTheSameDocumentAndObjectInEveryBuild) {
    struct Case {
        std::vector<std::string> before;
        std::string tap;
        std::vector<std::uint8_t> record;
    };
    const std::vector<Case> cases = {
        {{"Room2Main.fuse"}, "Room2Items.fuse", {2, 2}},
        {{"Room2Main.drawer", "Room2Drawer.drawer", "Room2Drawer.handlePart2"},
         "Room2Items.handlePart2",
         {2, 3}},
        {{"Room2Main.drawer", "Room2Drawer.safe"}, "Room2Safe.r5", {4, 14}},
        {{"Room2Main.door"}, "Room2Door.diamond", {7, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        auto room = start();
        ASSERT_TRUE(harness.play(*room, c.before));
        harness.tap(*room, c.tap);
        EXPECT_EQ(lastRecord(*room), c.record);
        // The old room leaves the stage before the next case starts its own.
        platform.stage().removeChild(room.get());
        room->dispose();
    }
}

// Before the hub piece is set the segments take the tap and turn nothing; once solved they take none.
TEST_F(Room2Test, TheSegmentsTurnOnlyWithThePieceSetAndStopOnceTheSafeOpens) {
    auto room = start();
    ASSERT_TRUE(harness.play(*room, kToTheSafe));
    auto size = room->replay().size();
    press(*room, "Room2Safe.r1");
    // The tap is recorded although the segment stays in its first position.
    EXPECT_EQ(room->replay().size(), size + 2);
    EXPECT_TRUE(shown(*room, "Room2Safe.r1_r1"));

    ASSERT_TRUE(harness.play(*room, {"Room2Items.missingPiece", "Room2Safe.putMissingPiece"}));
    EXPECT_TRUE(shown(*room, "Room2Drawer.missingPiece")) << "the piece shows set in the drawer view too";
    ASSERT_TRUE(harness.play(*room, kSolve));
    EXPECT_TRUE(shown(*room, "Room2Safe.open"));
    EXPECT_TRUE(shown(*room, "Room2Safe.key"));

    // Measured again because the solving steps have added records of their own.
    size = room->replay().size();
    press(*room, "Room2Safe.r2");
    EXPECT_EQ(room->replay().size(), size);
    EXPECT_TRUE(shown(*room, "Room2Safe.r2_r1"));
}

} // namespace
