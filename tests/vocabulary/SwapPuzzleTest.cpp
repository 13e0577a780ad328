/*
 * Exercises the swap puzzles: seeded swaps, swaps by kind, plain shuffles and sliding tiles. The
 * tests lay pieces out 100 apart, so a position tells the place, and byPlace() turns a row of them
 * into a string such as "adbc". Setting up a seeded swap moves the pieces at once; a first tap
 * then selects, with the marker on the piece, and a second one swaps or deselects. Seed 3 with
 * four pieces gives the start "adbc", on which the tap traces of the seeded tests rest.
 */
#include "escapes/puzzles/SwapRecord.h"
#include "runtime/App.h"
#include "support/ReplayHarness.h"
#include "support/ScriptedRoom.h"
#include "support/TestPlatform.h"
#include "util/Transition.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Four pieces a, b, c, d at x = 0, 100, 200, 300, each with a hit area 10 below it.
Room::Sprites pieces(ScriptDocument& d) {
    // The list is in the order of the solution, a to d, whatever the places are later: list[2] is
    // c even after c has moved.
    Room::Sprites out;
    for (int i = 0; i < 4; ++i) {
        const std::string name(1, char('a' + i));
        auto piece = d.add(name, 100.0 * i, 0);
        auto area = d.add(name + "_area", 100.0 * i, 10);
        piece->setHitArea(area);
        out.push_back(piece);
    }
    return out;
}

// Piece names by place, read from their positions.
std::string byPlace(const Room::Sprites& list) {
    // A '?' left in the result marks a place where no piece stands, for instance when two pieces
    // share another one.
    std::string out(list.size(), '?');
    for (const auto& p : list) {
        const int place = int(p->x() / 100);
        if (place >= 0 && place < int(out.size())) out[std::size_t(place)] = p->name()[0];
    }
    return out;
}

class SwapPuzzleTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    ReplayHarness harness{tp};
    void TearDown() override { rt::App::instance().debugRuntime = false; }
};

TEST_F(SwapPuzzleTest, SeededStartsAreTheGoldenPermutation) {
    auto room = std::make_shared<ScriptedRoom>(3);
    auto list = pieces(*room->main);
    auto other =
        Room::Sprites{room->side->add("w"), room->side->add("x"), room->side->add("y"), room->side->add("z")};
    for (int i = 0; i < 4; ++i)
        other[i]->setX(100.0 * i);
    auto marker = room->main->add("marker", 0, 0, 10, 10, false);
    room->actionSwapInteraction(list, marker);
    room->actionSwapInteraction(other, marker); // same seed, same count: same permutation
    EXPECT_EQ(byPlace(list), "adbc");
    EXPECT_EQ(byPlace(other), "wzxy");
    // Pointer hits follow the hit area, so it has to move along with its piece.
    EXPECT_EQ(list[2]->hitArea()->x(), 300); // c's hit area went with it
    EXPECT_EQ(list[1]->hitArea()->x(), 200);
    // The pointer form of any_cast gives null for another type instead of throwing, and the ASSERT
    // stops the test before the record is read.
    const auto* record = std::any_cast<SwapRecord>(&list[3]->data());
    ASSERT_TRUE(record);
    // Places count from 0: d belongs on place 3 and starts on place 1.
    EXPECT_EQ(record->correct, 3);
    EXPECT_EQ(record->current, 1);

    auto seeded = std::make_shared<ScriptedRoom>(2);
    auto moved = pieces(*seeded->main);
    seeded->actionSwapInteraction(moved, marker, nullptr, nullptr, 1); // 1 + 2 is seed 3 again
    EXPECT_EQ(byPlace(moved), "adbc");
}

TEST_F(SwapPuzzleTest, SelectDeselectSwapAndSolveByTaps) {
    auto solved = std::make_shared<int>(0);
    ScriptedRoom::Script script = [solved](ScriptedRoom& r) {
        auto marker = r.main->add("marker", 0, 0, 10, 10, false);
        r.actionSwapInteraction(pieces(*r.main), marker, nullptr, [solved] { ++*solved; });
    };
    auto room = std::static_pointer_cast<ScriptedRoom>(scriptedRooms(3, script)());
    tp.stage().addChild(room);
    auto& d = *room->main;
    GameplayMessages messages(*room);

    TestPlatform::tap(*d["d"]);
    // The marker starts disabled, so enabled() tells whether a piece is selected.
    EXPECT_TRUE(d["marker"]->enabled());
    EXPECT_EQ(d["marker"]->x(), 100); // d stands on place 1
    TestPlatform::tap(*d["d"]);
    EXPECT_FALSE(d["marker"]->enabled());
    EXPECT_EQ(messages.list,
              (std::vector<std::string>{"ScriptMain.d.used.emptyHanded", "ScriptMain.marker.show",
                                        "ScriptMain.d.used.emptyHanded", "ScriptMain.marker.hide"}));

    messages.list.clear();
    TestPlatform::tap(*d["d"]);
    TestPlatform::tap(*d["b"]); // a d b c -> a b d c
    EXPECT_TRUE(messages.has("ScriptMain.swap.d.b"));
    EXPECT_FALSE(d["marker"]->enabled());
    // c stands on place 3 and d on place 2; swapping them turns a b d c into a b c d.
    TestPlatform::tap(*d["c"]);
    TestPlatform::tap(*d["d"]);
    EXPECT_EQ(*solved, 1);
    EXPECT_FALSE(d["a"]->mouseEnabled());
    EXPECT_EQ(d["c"]->x(), 200);
    EXPECT_EQ(d["c"]->hitArea()->x(), 200);

    // The first two taps on d select and deselect it, the third selects it again for the swap with
    // b. The solutions of the live and the replayed room join the earlier one, which makes 3.
    auto trip = harness.roundTrip(scriptedRooms(3, script), {"ScriptMain.d", "ScriptMain.d", "ScriptMain.d",
                                                             "ScriptMain.b", "ScriptMain.c", "ScriptMain.d"});
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    EXPECT_EQ(*solved, 3);
}

TEST_F(SwapPuzzleTest, DebugSolverBringsPiecesHomeThroughTheTapPath) {
    rt::App::instance().debugRuntime = true;
    auto room = std::make_shared<ScriptedRoom>(3);
    auto list = pieces(*room->main);
    auto marker = room->main->add("marker", 0, 0, 10, 10, false);
    int solved = 0;
    room->actionSwapInteraction(list, marker, nullptr, [&] { ++solved; });
    room->start();
    TestPlatform::tap(*list[0]); // selected: the solver deselects first
    rt::Event right(rt::events::RIGHT_CLICK);
    // One click need not finish the job, so up to four are allowed; the bound also ends the loop
    // if the pieces never come home.
    for (int run = 0; run < 4 && !solved; ++run)
        list[0]->dispatchEvent(right);
    // Clicks stop at the first solution, and the pieces then stand in their own order.
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(byPlace(list), "abcd");
}

TEST_F(SwapPuzzleTest, PatternSwapAcceptsPiecesOfEqualKindOnEachOthersPlaces) {
    auto room = std::make_shared<ScriptedRoom>(3);
    auto list = pieces(*room->main);
    auto marker = room->main->add("marker", 0, 0, 10, 10, false);
    // A piece has the kind of its own place, so b and d are both of kind 1 and interchangeable,
    // while a and c fit only their own places.
    int solved = 0;
    // Start a d b c. Kinds by place: a=7, b=1, c=2, d=1.
    room->actionSwapInteractionPattern(list, marker, {7, 1, 2, 1}, nullptr, [&] { ++solved; });
    room->start();
    TestPlatform::tap(*list[2]);
    TestPlatform::tap(*list[1]); // a d c b: c and a are home, b and d stand on each other's places
    EXPECT_EQ(byPlace(list), "adcb");
    EXPECT_EQ(solved, 1);
}

TEST_F(SwapPuzzleTest, ShuffleAppliesTheSamePermutationOnEveryRun) {
    auto room = std::make_shared<ScriptedRoom>(3);
    auto list = pieces(*room->main);
    auto allowed = room->createStateBoolean(false);
    auto shuffle = room->actionShuffle(list, room->predicateEnabled(allowed));
    // The predicate is still false, so this run leaves the order alone.
    shuffle();
    EXPECT_EQ(byPlace(list), "abcd");
    allowed->setEnabled(true);
    shuffle();
    EXPECT_EQ(byPlace(list), "adbc");
    shuffle();
    // Each run moves place 3 to place 1, place 1 to 2 and place 2 to 3. Applied to a d b c this
    // gives a c d b, so the permutation works on the current places and doesn't start over from a
    // b c d.
    EXPECT_EQ(byPlace(list), "acdb");
    // A shuffle has no solution, so the record names no correct place.
    EXPECT_EQ(std::any_cast<SwapRecord>(&list[0]->data())->correct, -1);
}

// A 3 x 2 grid:  t1 t2 e1 / e2 t3 t4 (e = empty).
struct Grid {
    // Row by row: cell p is in column p % 3 and row p / 3, so cell 4, t3, lies at (100, 100).
    Room::Sprites cells;
    static Grid make(ScriptDocument& d) {
        Grid g;
        const char* names[] = {"t1", "t2", "e1", "e2", "t3", "t4"};
        for (int p = 0; p < 6; ++p)
            g.cells.push_back(d.add(names[p], 100.0 * (p % 3), 100.0 * (p / 3)));
        return g;
    }
};
// Kinds by cell, in the order of Grid::cells, with 0 for an empty one. In the wanted lists below 3
// stands for any kind.
const std::vector<int> START = {1, 2, 0, 0, 1, 2};

TEST_F(SwapPuzzleTest, SlidingTilesMoveOnlyIntoAdjacentEmptyCells) {
    auto solved = std::make_shared<int>(0);
    ScriptedRoom::Script script = [solved](ScriptedRoom& r) {
        auto g = Grid::make(*r.main);
        auto marker = r.main->add("marker", 0, 0, 10, 10, false);
        // Wanted: row 0 any, any, 2; row 1 1, any, any.
        r.actionSwapInteractionAdjecent(g.cells, 3, START, {3, 3, 2, 1, 3, 3}, marker, nullptr,
                                        [solved] { ++*solved; });
    };
    auto room = std::static_pointer_cast<ScriptedRoom>(scriptedRooms(3, script)());
    tp.stage().addChild(room);
    auto& d = *room->main;
    GameplayMessages messages(*room);

    TestPlatform::tap(*d["e1"]); // nothing selected, empty: nothing
    EXPECT_FALSE(d["marker"]->enabled());
    TestPlatform::tap(*d["t1"]);
    EXPECT_TRUE(d["marker"]->enabled());
    // Refused, as t1 in column 0 and e1 in column 2 don't touch.
    TestPlatform::tap(*d["e1"]); // two cells away
    TestPlatform::tap(*d["t3"]); // another tile: the selection moves, no swap
    EXPECT_EQ(d["marker"]->x(), 100);
    EXPECT_EQ(d["marker"]->y(), 100);
    TestPlatform::tap(*d["e1"]); // diagonal
    EXPECT_EQ(d["t3"]->x(), 100);
    TestPlatform::tap(*d["t2"]);
    TestPlatform::tap(*d["e1"]); // t2 slides right
    EXPECT_TRUE(messages.has("ScriptMain.swap.t2.e1"));
    // The slide takes frames, so positions are read only after it has settled.
    harness.settle();
    EXPECT_EQ(d["t2"]->x(), 200);
    EXPECT_EQ(d["e1"]->x(), 100);
    EXPECT_EQ(d["marker"]->x(), 200); // it followed the tile, which stays selected
    // Cell 2 now holds kind 2 as wanted, but cell 3 is still empty and wants kind 1.
    EXPECT_EQ(*solved, 0);
    TestPlatform::tap(*d["t1"]);
    // t1 is of kind 1 and goes from cell 0 to cell 3, directly below it, which meets the last
    // condition.
    TestPlatform::tap(*d["e2"]); // t1 slides down: solved
    harness.settle();
    EXPECT_EQ(*solved, 1);
    EXPECT_FALSE(d["marker"]->enabled());
    EXPECT_FALSE(d["t4"]->mouseEnabled());

    // The same two slides with two changes of selection before them; live and replayed solutions
    // bring the count from 1 to 3.
    auto trip =
        harness.roundTrip(scriptedRooms(3, script), {"ScriptMain.t1", "ScriptMain.t3", "ScriptMain.t2",
                                                     "ScriptMain.e1", "ScriptMain.t1", "ScriptMain.e2"});
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    EXPECT_EQ(*solved, 3);
}

TEST_F(SwapPuzzleTest, SlidingTilesWantingAnyKindSolveOnTheFirstMove) {
    auto room = std::make_shared<ScriptedRoom>();
    auto g = Grid::make(*room->main);
    auto marker = room->main->add("marker", 0, 0, 10, 10, false);
    int solved = 0;
    room->actionSwapInteractionAdjecent(g.cells, 3, START, {3, 3, 3, 3, 3, 3}, marker, nullptr,
                                        [&] { ++solved; });
    room->start();
    TestPlatform::tap(*g.cells[4]);
    // The start already fits the wanted list, yet selecting a tile doesn't solve: the check comes
    // with a move.
    EXPECT_EQ(solved, 0);
    // e2 is the cell to the left of t3. The callback runs within this tap, as no frame is advanced
    // before the count is read.
    TestPlatform::tap(*g.cells[3]);
    EXPECT_EQ(solved, 1);
}

} // namespace
} // namespace velmora::test
