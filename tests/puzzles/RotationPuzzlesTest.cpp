/*
 * Plays the tile, lock and sequence puzzles in small scripted rooms and checks step counts, angles
 * and completions. A test hands the fixture a script that wires one puzzle, taps objects by name,
 * and calls settle() before it reads an angle that taps have changed, because a turn takes time to
 * play out. Completion is expected directly after the deciding tap, without that wait. Three of
 * the tests finish by comparing the room with a replay of it, so the recorded taps alone must lead
 * to the same state.
 */
#include "escapes/puzzles/RotationPuzzles.h"
#include "puzzles/PuzzleFixture.h"
#include "runtime/App.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using velmora::puzzles::tappable;

// The count is not wrapped at a full turn: a tile that starts at 3 and is tapped twice reports 5,
// not 1.
int steps(PuzzleFixture& f, const std::string& tile) {
    return RotationInteraction::steps(*f.get(tile));
}

// The returned script holds its own copies of the arguments, as it runs after this call has
// returned. With 4 turns to the circle, one step is 90 degrees.
ScriptedRoom::Script tilesBuild(Room::Predicate predicate = {}, bool animate = true) {
    return [predicate, animate](ScriptedRoom& r) {
        r.actionRotationInteraction(r.row("tile", 4), 4, predicate, r.complete(), 0, animate);
    };
}

TEST(PuzzleRotation, SeededStartTurns) {
    PuzzleFixture f(3, tilesBuild());
    // The other tile test counts its taps from these start values, so a change in how the start is
    // drawn breaks both.
    const int expected[] = {0, 3, 2, 3};
    for (int i = 0; i < 4; ++i) {
        const std::string tile = "tile" + std::to_string(i + 1);
        EXPECT_EQ(steps(f, tile), expected[i]) << tile;
        EXPECT_DOUBLE_EQ(f.get(tile)->rotation(), expected[i] * 90.0) << tile;
    }
}

TEST(PuzzleRotation, UprightIsExactForEveryTurnCount) {
    // The table agrees with one rule: a tile is upright when steps * symmetry is divisible by
    // turns. For 2 steps of 6 with symmetry 3, 6 % 6 = 0 is upright; for 4 steps of 8 with
    // symmetry 3, 12 % 8 = 4 is not. Dividing turns by symmetry first would go wrong there, since
    // 8 / 3 is cut to 2 and 4 is a multiple of 2.
    struct Case {
        int steps, turns, symmetry;
        bool upright;
    } cases[] = {
        {0, 4, 1, true},  {4, 4, 1, true},  {2, 4, 1, false}, {2, 4, 2, true}, {3, 4, 2, false},
        {2, 5, 2, false}, {5, 5, 2, true},  {10, 5, 2, true}, {8, 8, 3, true}, {16, 8, 3, true},
        {3, 8, 3, false}, {4, 8, 3, false}, {2, 6, 3, true},  {3, 6, 2, true}, {7, 6, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RotationInteraction::upright(c.steps, c.turns, c.symmetry), c.upright)
            << c.steps << " steps, " << c.turns << " turns, symmetry " << c.symmetry;
}

TEST(PuzzleRotation, TapsTurnOnUntilEveryTileIsUpright) {
    PuzzleFixture f(3, tilesBuild());
    f.taps({"tile2", "tile2"}); // within the turn time: the first turn ends at once
    f.harness.settle();
    EXPECT_EQ(steps(f, "tile2"), 5);
    EXPECT_DOUBLE_EQ(f.get("tile2")->rotation(), 450.0);
    f.tap("tile1"); // upright at the start, turned away now
    // From the start steps 0, 3, 2, 3 this brings tile2 from 5 to 8, tile3 to 4, tile4 to 4, and
    // leaves tile1 at 3, one tap short.
    f.taps({"tile2", "tile2", "tile2", "tile3", "tile3", "tile4", "tile1", "tile1"});
    EXPECT_EQ(f.room->completions, 0);
    f.tap("tile1");
    EXPECT_EQ(f.room->completions, 1);
    f.harness.settle();
    EXPECT_DOUBLE_EQ(f.get("tile1")->rotation(), 360.0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(tappable(*f.get("tile" + std::to_string(i))));
    expectSameAfterReplay(f, scriptedRooms(3, tilesBuild(), false));
}

TEST(PuzzleRotation, DebugSolverStopsWhenTheGateRefuses) {
    TestPlatform platform;
    // The gate reads this variable by reference, so it is declared before the room and can be
    // switched between the two clicks.
    bool allow = false;
    // The flag is on only while the room is built. The App instance is shared, so it is put back
    // at once and later tests do not inherit it.
    rt::App::instance().debugRuntime = true;
    auto room = std::make_shared<ScriptedRoom>(3, false, tilesBuild([&allow] { return allow; }));
    rt::App::instance().debugRuntime = false;
    platform.stage().addChild(room);
    rt::Event right(rt::events::RIGHT_CLICK);
    auto tile2 = ReplayHarness::find(*room, "ScriptMain.tile2");
    tile2->dispatchEvent(right); // returns although no tap acts
    EXPECT_EQ(RotationInteraction::steps(*tile2), 3);
    allow = true;
    // One click now solves the whole room, not just the clicked tile.
    tile2->dispatchEvent(right);
    EXPECT_EQ(room->completions, 1);
    room->dispose();
}

// A lock with a ten-position dial, 36 degrees apart. Right adds to the position and left takes
// from it, while the numbers run the other way: position 7 carries 3, position 3 carries 7,
// position 2 carries 8.
struct LockFixture {
    PuzzleFixture f;
    explicit LockFixture(std::vector<int> combination)
        : f(1, [combination](ScriptedRoom& r) {
              r.actionRotationLock(r.one("left"), r.one("right"), r.one("dial"), 10, combination, {},
                                   r.complete());
          }) {}
    void turn(const std::string& button, int times) {
        for (int i = 0; i < times; ++i)
            f.tap(button);
    }
};

TEST(PuzzleRotation, LockOpensOnTheTapThatWouldReachTheLastNumber) {
    LockFixture lock({3, 7});
    lock.turn("right", 7); // position 7 carries 3
    lock.turn("left", 3);  // reversal enters 3; on to position 4
    EXPECT_EQ(lock.f.room->completions, 0);
    lock.f.harness.settle();
    EXPECT_DOUBLE_EQ(lock.f.get("dial")->rotation(), 4 * 36.0);
    lock.turn("left", 1); // would reach position 3 (number 7)
    EXPECT_EQ(lock.f.room->completions, 1);
    lock.f.harness.settle();
    // The opening tap completes the lock instead of turning the dial, which stays at 144 degrees.
    EXPECT_DOUBLE_EQ(lock.f.get("dial")->rotation(), 4 * 36.0);
    EXPECT_FALSE(tappable(*lock.f.get("left")));
    EXPECT_FALSE(tappable(*lock.f.get("right")));
    expectSameAfterReplay(lock.f, scriptedRooms(
                                      1,
                                      [](ScriptedRoom& r) {
                                          r.actionRotationLock(r.one("left"), r.one("right"), r.one("dial"),
                                                               10, {3, 7}, {}, r.complete());
                                      },
                                      false));
}

TEST(PuzzleRotation, LockWrongReversalStartsOver) {
    LockFixture lock({3, 7});
    lock.turn("right", 2); // position 2, number 8
    lock.turn("left", 1);  // wrong reversal: back to 0, at position 1
    lock.turn("right", 6); // position 7 again
    lock.turn("left", 4);  // enters 3, then opens on the way to 3
    EXPECT_EQ(lock.f.room->completions, 1);

    // A combination of one number needs no reversal: its only number is also the last one.
    LockFixture single({8});
    single.turn("right", 1);
    EXPECT_EQ(single.f.room->completions, 0);
    single.turn("right", 1); // would reach position 2, number 8
    EXPECT_EQ(single.f.room->completions, 1);
}

TEST(PuzzleRotation, SequenceKeepsTheLatestPresses) {
    auto build = [](ScriptedRoom& r) {
        // The sequence holds indexes from 0, so {2, 0, 3} means button3, button1, button4.
        r.actionRotationSequence(r.row("button", 4), r.one("wheel"), {2, 0, 3}, {}, r.complete());
    };
    PuzzleFixture f(1, build);
    f.taps({"button3", "button1"});
    EXPECT_EQ(f.room->completions, 0);
    // The presses are now 3, 1, 2, 3, 1. The stray button2 spoils the first attempt, but the last
    // two presses begin the sequence again, so button4 completes it without a reset.
    f.taps({"button2", "button3", "button1"});
    EXPECT_EQ(f.room->completions, 0);
    f.tap("button4");
    EXPECT_EQ(f.room->completions, 1);
    f.harness.settle();
    EXPECT_DOUBLE_EQ(f.get("wheel")->rotation(), 270.0);
    expectSameAfterReplay(f, scriptedRooms(1, build, false));
}

} // namespace
} // namespace velmora::test
