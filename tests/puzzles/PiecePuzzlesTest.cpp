/*
 * Taps through puzzles in which pieces are shown, hidden, placed or taken back: layers, expanding
 * targets, differences, inventory items, a pile, and pieces put on spots or in sequence. Each
 * script creates the sprites and binds one puzzle action to them, and the tests check what is
 * shown and how often the puzzle completes. The live room's replay is then played into a second
 * room built by the same script, and both must end in the same state. Scripts therefore have to
 * create the same objects in the same order on every run.
 */
#include "puzzles/PuzzleFixture.h"
#include "util/Assert.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using velmora::puzzles::tappable;

TEST(PuzzlePieces, ListLayersCycle) {
    // Layers go in row order, one per tap, so the number shown runs 3, 2, 1 and then 3 again.
    auto build = [](ScriptedRoom& r) { r.actionListLayers(r.row("layer", 3), r.one("area")); };
    PuzzleFixture f(1, build);
    f.tap("area");
    EXPECT_FALSE(f.shown("layer1"));
    f.tap("area");
    EXPECT_FALSE(f.shown("layer2"));
    EXPECT_TRUE(f.shown("layer3"));
    f.tap("area"); // would leave the stack empty: all three again
    for (const char* layer : {"layer1", "layer2", "layer3"})
        EXPECT_TRUE(f.shown(layer)) << layer;
    expectSameAfterReplay(f, scriptedRooms(1, build, false));
}

TEST(PuzzlePieces, ExpandShowsPiecesThenHidesTheTarget) {
    auto build = [](ScriptedRoom& r) {
        // Each tap shows the next piece. The target goes, and the puzzle completes, only with the
        // last one: here on the second tap.
        r.actionExpand(r.one("target"), r.row("piece", 2, false), {}, r.complete());
    };
    PuzzleFixture f(1, build);
    f.tap("target");
    EXPECT_TRUE(f.shown("piece1"));
    EXPECT_TRUE(f.shown("target"));
    f.tap("target");
    EXPECT_TRUE(f.shown("piece2"));
    EXPECT_FALSE(f.shown("target"));
    EXPECT_EQ(f.room->completions, 1);
    expectSameAfterReplay(f, scriptedRooms(1, build, false));
}

TEST(PuzzlePieces, SpotTheDifference) {
    auto build = [](ScriptedRoom& r) {
        r.actionSpotDifference(r.row("spot", 2), r.row("mark", 2, false), {}, r.complete());
    };
    PuzzleFixture f(1, build);
    // Spot k reveals mark k, and the spots can be found in any order.
    f.tap("spot2");
    EXPECT_TRUE(f.shown("mark2"));
    EXPECT_EQ(f.room->completions, 0);
    f.tap("spot1");
    EXPECT_EQ(f.room->completions, 1);
    expectSameAfterReplay(f, scriptedRooms(1, build, false));

    // Spots and markers are paired by index, so two spots with one marker must be rejected. This
    // comes after the replay comparison, which keeps the extra rows in the live room out of it.
    try {
        f.room->actionSpotDifference(f.room->row("x", 2), f.room->row("y", 1));
        FAIL() << "lists of different lengths were accepted";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "spots.length != markers.length");
    }
}

// Two spots, two items; item k on spot k is right.
ScriptedRoom::Script exchangeBuild() {
    return [](ScriptedRoom& r) {
        auto item1 = r.items->quad("item1", 0, 0, 80, 60);
        auto item2 = r.items->quad("item2", 0, 0, 80, 60);
        auto stray = r.items->quad("stray", 0, 0, 80, 60);
        auto spots = r.row("spot", 2);
        // Indexed by spot, then by item: on2_1 shows item 1 on spot 2. The flags mark on1_1 and
        // on2_2 as the solution.
        std::vector<Room::Sprites> elements{r.row("on1_", 2, false, {true, false}),
                                            r.row("on2_", 2, false, {false, true})};
        r.actionExchangePuzzle(spots, elements, {item1, item2}, r.complete());
        // The stray goes into the inventory but was not passed to the puzzle, so the test can
        // offer a spot an item it must not take.
        for (const auto& item : {item1, item2, stray})
            r.inventory()->addItem(item, false);
    };
}

TEST(PuzzlePieces, ExchangePlacesAndGivesBackItems) {
    PuzzleFixture f(1, exchangeBuild());
    auto& inventory = *f.room->inventory();
    f.tap("spot1"); // empty-handed: nothing placed
    EXPECT_FALSE(f.shown("on1_1"));
    f.harness.tap(*f.room, "ScriptItems.stray");
    f.tap("spot1"); // not one of the puzzle's items
    EXPECT_FALSE(f.shown("on1_1"));
    EXPECT_FALSE(f.shown("on1_2"));
    f.harness.tap(*f.room, "ScriptItems.stray");

    f.harness.tap(*f.room, "ScriptItems.item1");
    f.tap("spot2");
    EXPECT_TRUE(f.shown("on2_1"));
    // The first object of the items document is item1, the first quad the script creates there.
    // Placing an item takes it out of the inventory.
    EXPECT_FALSE(inventory.hasItem(f.room->items->allObjects()[0]));
    f.tap("spot2"); // filled: the item comes back at the end of the column
    EXPECT_FALSE(f.shown("on2_1"));
    EXPECT_EQ(inventory.items().back()->name(), "item1");

    f.harness.tap(*f.room, "ScriptItems.item1");
    f.tap("spot1");
    f.harness.tap(*f.room, "ScriptItems.item2");
    f.tap("spot2");
    EXPECT_EQ(f.room->completions, 1);
    f.tap("spot2"); // solved: refused
    EXPECT_TRUE(f.shown("on2_2"));
    expectSameAfterReplay(f, scriptedRooms(1, exchangeBuild(), false));
}

// Loose parts A, B, C; the pile parts are the first children of the document.
ScriptedRoom::Script pileBuild() {
    return [](ScriptedRoom& r) {
        // Created before anything else so that they are children 0 to 2 of the document, the ones
        // pileOrder reads. The braces evaluate left to right, which fixes the starting order as
        // ABC.
        Room::Sprites onPile{r.one("pileA", false), r.one("pileB", false), r.one("pileC", false)};
        Room::Sprites loose{r.one("looseA"), r.one("looseB"), r.one("looseC")};
        r.actionPile(loose, onPile, r.one("pile"), r.one("marker", false), {}, r.complete());
    };
}

// Reads the last letter of the first three children, whether they are shown or not. The part put
// down first comes first, so placing C, B and A gives "CBA".
std::string pileOrder(PuzzleFixture& f) {
    std::string out;
    for (int i = 0; i < 3; ++i)
        out += f.room->main->getChildAt(i)->name().back();
    return out;
}

TEST(PuzzlePieces, PileTakesPartsInReverseOrder) {
    PuzzleFixture f(1, pileBuild());
    f.tap("pile"); // empty-handed on an empty pile: nothing
    EXPECT_EQ(pileOrder(f), "ABC");
    // Fills the pile in the wrong order. Nothing is reset, and the parts have to be lifted off by
    // hand.
    f.taps({"looseA", "pile", "looseB", "pile", "looseC", "pile"});
    EXPECT_EQ(pileOrder(f), "ABC");
    EXPECT_EQ(f.room->completions, 0);
    // An empty-handed tap lifts the part placed last, so they come back as C, B, A.
    f.tap("pile");
    EXPECT_TRUE(f.shown("looseC"));
    EXPECT_FALSE(f.shown("pileC"));
    f.tap("pile");
    EXPECT_TRUE(f.shown("looseB"));
    EXPECT_TRUE(f.shown("pileA"));
    f.tap("pile");
    EXPECT_TRUE(f.shown("looseA"));

    f.taps({"looseC", "looseA", "looseC", "pile"}); // the selection moves, then C goes on first
    EXPECT_TRUE(f.shown("pileC"));
    EXPECT_FALSE(f.shown("marker"));
    f.taps({"looseB", "pile", "looseA", "pile"});
    // Placing a part also moves its sprite among the children, which is how ABC has become CBA.
    EXPECT_EQ(pileOrder(f), "CBA");
    EXPECT_EQ(f.room->completions, 1);
    EXPECT_FALSE(tappable(*f.get("pile")));
    expectSameAfterReplay(f, scriptedRooms(1, pileBuild(), false));
}

// The debug solvers work by taps, so the replay holds their solution and plays it back.
TEST(PuzzlePieces, DebugSolversOfExpandAndPileWorkByTaps) {
    // Has to exist before the fixtures in the loop, since solvers are attached while a room is
    // built. Its destructor turns the flag off again.
    DebugRuntime debug;
    auto expand = [](ScriptedRoom& r) {
        r.actionExpand(r.one("target"), r.row("piece", 3, false), {}, r.complete());
    };
    // Each case holds a script, the taps made before solving, and the object that gets the right
    // click. The pile starts with B wrongly at the bottom and A selected, so the solver can't
    // count on an untouched puzzle.
    const std::vector<std::tuple<ScriptedRoom::Script, std::vector<std::string>, std::string>> cases = {
        {expand, {"target"}, "target"}, {pileBuild(), {"looseB", "pile", "looseA"}, "pile"}};
    for (const auto& [build, start, solver] : cases) {
        PuzzleFixture f(1, build);
        f.taps(start);
        debugSolve(f, solver);
        f.harness.settle();
        EXPECT_EQ(f.room->completions, 1) << solver;
        expectSameAfterReplay(f, scriptedRooms(1, build, false));
    }
}

// Pieces 1 and 2 with spots 1 and 2; piece k on spot k is right.
ScriptedRoom::Script putBackBuild() {
    return [](ScriptedRoom& r) {
        auto pieces = r.row("piece", 2);
        auto spots = r.row("spot", 2);
        // Indexed by spot, then by piece: at2_1 is piece 1 on spot 2. The flags make at1_1 and
        // at2_2 the right layout.
        std::vector<Room::Sprites> placed{r.row("at1_", 2, false, {true, false}),
                                          r.row("at2_", 2, false, {false, true})};
        r.actionPutBackPieces(pieces, spots, placed, r.one("marker", false), {}, r.complete());
    };
}

TEST(PuzzlePieces, PutBackWrongLayoutResetsEverything) {
    PuzzleFixture f(1, putBackBuild());
    f.taps({"piece1", "spot2"});
    EXPECT_TRUE(f.room->said("piece1.placed"));
    EXPECT_TRUE(f.shown("at2_1"));
    EXPECT_FALSE(f.shown("spot2"));
    // Fills the last free spot, which triggers the check. The reset follows within the same tap,
    // so no clock advance is needed before looking.
    f.taps({"piece2", "spot1"});
    for (const char* shown : {"piece1", "piece2", "spot1", "spot2"})
        EXPECT_TRUE(f.shown(shown)) << shown;
    for (const char* hidden : {"at1_1", "at1_2", "at2_1", "at2_2"})
        EXPECT_FALSE(f.shown(hidden)) << hidden;
    EXPECT_EQ(f.room->completions, 0);
    // Spot 2 is filled first here: only the final layout counts, not the order of placing.
    f.taps({"piece2", "spot2", "piece1", "spot1"});
    EXPECT_EQ(f.room->completions, 1);
    EXPECT_FALSE(tappable(*f.get("piece1")));
    EXPECT_FALSE(tappable(*f.get("spot1")));
    expectSameAfterReplay(f, scriptedRooms(1, putBackBuild(), false));
}

// Three pieces on one spot; the right order is piece 2, piece 1, piece 3.
ScriptedRoom::Script sequenceBuild() {
    return [](ScriptedRoom& r) {
        auto pieces = r.row("piece", 3);
        // Indexed by step, then by piece: second1 is piece 1 put down second. The flags mark
        // first2, second1 and third3.
        std::vector<Room::Sprites> placed{r.row("first", 3, false, {false, true, false}),
                                          r.row("second", 3, false, {true, false, false}),
                                          r.row("third", 3, false, {false, false, true})};
        r.actionPutSequence(pieces, r.one("spot"), placed, r.one("marker", false), {}, r.complete(), false);
    };
}

TEST(PuzzlePieces, PutSequenceChecksTheOrder) {
    PuzzleFixture f(1, sequenceBuild());
    // Already wrong from the first piece, yet both stay, because the order is judged only once all
    // three are down.
    f.taps({"piece1", "spot", "piece2", "spot"});
    EXPECT_TRUE(f.shown("first1"));
    EXPECT_TRUE(f.shown("second2"));
    f.taps({"piece3", "spot"}); // wrong order: everything back
    for (const char* shown : {"piece1", "piece2", "piece3"})
        EXPECT_TRUE(f.shown(shown)) << shown;
    EXPECT_FALSE(f.shown("first1"));
    EXPECT_FALSE(f.shown("third3"));
    f.taps({"piece2", "spot", "piece1", "spot", "piece3", "spot"});
    EXPECT_EQ(f.room->completions, 1);
    EXPECT_FALSE(tappable(*f.get("spot")));
    expectSameAfterReplay(f, scriptedRooms(1, sequenceBuild(), false));
}

} // namespace
} // namespace velmora::test
