#include "escapes/Inventory.h"
#include "escapes/SceneStack.h"
#include "escapes/puzzles/SwapRecord.h"
#include "support/LevelRooms.h"
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// The room seed 14 puts plate 3 (piece 3) on the first place, then 5, 4, 2 and 1: the place each of
// pieces 1 to 5 starts on, counted from 0.
const std::vector<int> kSeededPlaces = {4, 3, 0, 2, 1};
const std::vector<int> kSeededTileSteps = {1, 3, 1, 3, 2, 2};
const std::vector<int> kSeededRingSteps = {3, 6, 3, 6};

// The plates by the lantern's order, the book from the drawer, the dials upright for the second book.
const std::vector<std::string> kBothBooks = {"Room14Main.table",
                                             "Room14Table.drawer",
                                             "Room14Drawer.plate1",
                                             "Room14Drawer.plate3",
                                             "Room14Drawer.plate2",
                                             "Room14Drawer.plate5",
                                             "Room14Drawer.plate3",
                                             "Room14Drawer.plate4",
                                             "Room14Drawer.plate4",
                                             "Room14Drawer.plate5",
                                             "Room14Table.insideDrawer",
                                             "Room14InsideDrawer.piece2",
                                             "#back",
                                             "#back",
                                             "Room14Main.sink",
                                             "Room14Sink.pic",
                                             "Room14Pic.ring1",
                                             "Room14Pic.ring1",
                                             "Room14Pic.ring1",
                                             "Room14Pic.ring1",
                                             "Room14Pic.ring1",
                                             "Room14Pic.ring2",
                                             "Room14Pic.ring2",
                                             "Room14Pic.ring3",
                                             "Room14Pic.ring3",
                                             "Room14Pic.ring3",
                                             "Room14Pic.ring3",
                                             "Room14Pic.ring3",
                                             "Room14Pic.ring4",
                                             "Room14Pic.ring4",
                                             "Room14Pic.piece3",
                                             "#back",
                                             "#back",
                                             "Room14Main.table"};

class Room14Test : public LevelRoomTest {
  protected:
    RoomPtr start() { return LevelRoomTest::start(14, {.startUp = false}); }
    static std::vector<int> places(const Room& room, const std::string& prefix) {
        std::vector<int> out;
        for (int k = 1; k <= 5; ++k) {
            const auto piece = ReplayHarness::find(room, prefix + std::to_string(k));
            const auto* record = std::any_cast<SwapRecord>(&piece->data());
            out.push_back(record ? record->current : -1);
        }
        return out;
    }
    static std::vector<int> steps(const Room& room, const std::string& prefix, int count,
                                  double stepDegrees) {
        std::vector<int> out;
        for (int k = 1; k <= count; ++k) {
            const auto piece = ReplayHarness::find(room, prefix + std::to_string(k));
            const int* n = std::any_cast<int>(&piece->data());
            out.push_back(n ? *n : -1);
            EXPECT_DOUBLE_EQ(piece->rotation(), out.back() * stepDegrees) << piece->name();
        }
        return out;
    }
    static std::string top(const Room& room) { return room.sceneStack()->sceneNames().back(); }
};

// Every build meets the same four puzzles: both swap puzzles share the seed's arrangement, each piece
// standing on the place of the one that belongs there, and the tiles and dials share its turns.
TEST_F(Room14Test, TheFourSeededPuzzlesStartAlikeInEveryBuild) {
    auto room = start();
    EXPECT_EQ(places(*room, "Room14Drawer.plate"), kSeededPlaces);
    EXPECT_EQ(places(*room, "Room14Books.piece"), kSeededPlaces);
    EXPECT_EQ(steps(*room, "Room14Floor.q", 6, 90), kSeededTileSteps);
    EXPECT_EQ(steps(*room, "Room14Pic.ring", 4, 45), kSeededRingSteps);
    // Plate 3 stands where plate 1 is laid out, with its hit area.
    const auto plate1 = ReplayHarness::find(*room, "Room14Drawer.plate1");
    const auto plate3 = ReplayHarness::find(*room, "Room14Drawer.plate3");
    const auto& home1 = std::any_cast<const SwapRecord&>(plate1->data());
    EXPECT_DOUBLE_EQ(plate3->x(), home1.originalX);
    EXPECT_DOUBLE_EQ(plate3->hitArea()->x(), *home1.originalHitAreaX);
    finish(room);
}

// The books take three bindings: the way in is tried first, so the tap that places the second book
// does not open the row; the next tap does, whatever is in the hand, and a resumed room comes back
// with the row entered once and the books placed.
TEST_F(Room14Test, TheSecondBookPlacedOpensTheRowOnlyOnTheNextTap) {
    auto room = start();
    ASSERT_TRUE(harness.play(*room, kBothBooks));
    ASSERT_EQ(top(*room), "Room14Table");

    ASSERT_TRUE(harness.play(*room, {"Room14Items.piece3", "Room14Table.books"}));
    EXPECT_TRUE(shown(*room, "Room14Table.piece3"));
    messages.clear();
    const std::size_t before = room->replay().size();
    ASSERT_TRUE(harness.play(*room, {"Room14Items.piece2", "Room14Table.books"}));
    EXPECT_EQ(room->replay().size(), before + 4) << "one record per tap";
    EXPECT_EQ(ReplayHarness::usedMessages(messages),
              (std::vector<std::string>{"Room14Table.books.used.piece2", "Room14Table.books.used.piece2",
                                        "Room14Table.books.used.emptyHanded"}));
    EXPECT_TRUE(shown(*room, "Room14Table.piece2"));
    EXPECT_EQ(top(*room), "Room14Table");

    ASSERT_TRUE(harness.play(*room, {"#back", "Room14Main.exit", "Room14Exit.lamp", "#back",
                                     "Room14Main.table", "Room14Items.lamp", "Room14Table.books"}));
    EXPECT_EQ(top(*room), "Room14Books");
    EXPECT_EQ(room->inventory()->selectedItem(), ReplayHarness::find(*room, "Room14Items.lamp"))
        << "the row opens with the lantern still in the hand";

    const auto trip = harness.replayInto(room, [] { return LevelRooms::bare(14); });
    EXPECT_EQ(trip.replayedDigest, trip.liveDigest);
    EXPECT_EQ(trip.replayed->sceneStack()->sceneNames(),
              (std::vector<std::string>{"Room14Main", "Room14Table", "Room14Books"}));
    finish(room);
    finish(trip.replayed);
}

} // namespace
