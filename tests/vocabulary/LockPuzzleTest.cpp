/*
 * Exercises the lock puzzles a room can set up: combination wheels, press sequences, checked
 * multi-solution wheels and item sequences. Each test builds a ScriptedRoom, registers a lock on
 * its sprites and then drives it by direct taps or through the ReplayHarness. Results are read
 * from counters, sprite state and the room's gameplay messages. Round trips play a list of steps
 * live and again from the replay, so a counter shared by both rooms goes up twice for one
 * solution. Rooms built by hand need start() before they are tapped.
 */
#include "runtime/App.h"
#include "support/ReplayHarness.h"
#include "support/ScriptedRoom.h"
#include "support/TestPlatform.h"
#include "util/Transition.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Two wheels of three symbols; wheel 1 starts on s1, its correct symbol is s3; wheel 2 starts on s2 =
// correct.
struct Wheels {
    // locks[i] is the wheel that turns through symbols[i]. Indices count from 0, so the start
    // state is (0, 1) and the solution (2, 1).
    Room::Sprites locks;
    std::vector<Room::Sprites> symbols;
    static Wheels make(ScriptDocument& d) {
        Wheels w;
        for (int i = 1; i <= 2; ++i) {
            w.locks.push_back(d.add("lock" + std::to_string(i), 100.0 * i, 100));
            Room::Sprites s;
            for (int k = 1; k <= 3; ++k) {
                const bool shown = (i == 1 && k == 1) || (i == 2 && k == 2);
                const bool correct = (i == 1 && k == 3) || (i == 2 && k == 2);
                // Each symbol lies at its wheel's own position, and only the shown one starts
                // enabled.
                s.push_back(d.add("lock" + std::to_string(i) + "s" + std::to_string(k), 100.0 * i, 100, 40,
                                  40, shown, correct));
            }
            w.symbols.push_back(s);
        }
        return w;
    }
};

class LockPuzzleTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    // Declared after tp, since it is built from it and members are initialised in order of
    // declaration.
    ReplayHarness harness{tp};
    // Both switches are global and outlive the test, so they go back to their defaults for the
    // next test in the same process.
    void TearDown() override {
        rt::App::instance().debugRuntime = false;
        Transition::enabled = true;
    }
};

TEST_F(LockPuzzleTest, CombinationLockStepsCyclesAndSolvesOnce) {
    // Held by shared_ptr because the script keeps its own copy of the pointer and may run for more
    // than one room, all adding to one total.
    auto solved = std::make_shared<int>(0);
    ScriptedRoom::Script script = [solved](ScriptedRoom& r) {
        auto w = Wheels::make(*r.main);
        r.actionCombinationLock(w.locks, w.symbols, [solved] { ++*solved; });
    };
    auto room = std::static_pointer_cast<ScriptedRoom>(scriptedRooms(3, script)());
    tp.stage().addChild(room);
    GameplayMessages messages(*room);

    auto& d = *room->main;
    // Wheel 2 starts correct but wheel 1 does not; turning wheel 2 away and back round keeps it unsolved.
    harness.play(*room, {"ScriptMain.lock2"});
    // The order is part of the check: the use is announced first, then the turn, then the old
    // symbol hides before the new one shows.
    EXPECT_EQ(messages.list,
              (std::vector<std::string>{"ScriptMain.lock2.used.emptyHanded", "Combination.next",
                                        "ScriptMain.lock2s2.hide", "ScriptMain.lock2s3.show"}));
    // Wheel 2 goes from s3 to s1 and back to s2, then wheel 1 from s1 to s2 and s3. The state (2,
    // 1) is reached on the last tap alone, so the lock solves once.
    harness.play(*room, {"ScriptMain.lock2", "ScriptMain.lock2", "ScriptMain.lock1", "ScriptMain.lock1"});
    EXPECT_EQ(*solved, 1);
    EXPECT_TRUE(d["lock1s3"]->enabled());
    EXPECT_FALSE(d["lock1s1"]->enabled());
    // Solving closes every wheel to the pointer, not just the one turned last.
    EXPECT_FALSE(d["lock1"]->mouseEnabled());
    EXPECT_FALSE(d["lock2"]->mouseChildren());

    // The gate refuses whatever still reaches a wheel.
    messages.list.clear();
    // tap() dispatches on the object itself and so gets past mouseEnabled. The use is still
    // announced, but no "Combination.next" follows and the count stays at 1.
    TestPlatform::tap(*d["lock1"]);
    EXPECT_EQ(messages.list, std::vector<std::string>{"ScriptMain.lock1.used.emptyHanded"});
    EXPECT_EQ(*solved, 1);
}

TEST_F(LockPuzzleTest, CombinationLockOfOneSymbolAndItsReplay) {
    ScriptedRoom::Script script = [](ScriptedRoom& r) {
        auto wheel = r.main->add("dial");
        // The dial's only symbol isn't its correct one, so the dial never solves and stays usable.
        auto only = r.main->add("dialS1", 0, 0, 40, 40, true, false);
        auto w = Wheels::make(*r.main);
        r.actionCombinationLock({wheel}, {{only}}, nullptr, "Dial");
        r.actionCombinationLock(w.locks, w.symbols, nullptr, "Combination", nullptr, true);
    };
    // Wheel 1 takes two turns to s3. Wheel 2 takes three, s3, s1 and s2, which brings it back to
    // its correct symbol on the last step.
    auto trip = harness.roundTrip(scriptedRooms(3, script),
                                  {"ScriptMain.dial", "ScriptMain.lock1", "ScriptMain.lock2",
                                   "ScriptMain.lock1", "ScriptMain.lock2", "ScriptMain.lock2"});
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    EXPECT_TRUE(ReplayHarness::find(*trip.live, "ScriptMain.dialS1")->enabled());
    EXPECT_FALSE(ReplayHarness::find(*trip.live, "ScriptMain.lock1")->mouseEnabled());

    auto room = std::static_pointer_cast<ScriptedRoom>(scriptedRooms(3, script)());
    GameplayMessages messages(*room);
    TestPlatform::tap(*room->main->operator[]("dial"));
    // With one symbol the next one is the same one: it is hidden and shown again, in that order,
    // and so ends up enabled.
    EXPECT_EQ(messages.list, (std::vector<std::string>{"ScriptMain.dial.used.emptyHanded", "Dial.next",
                                                       "ScriptMain.dialS1.hide", "ScriptMain.dialS1.show"}));
}

TEST_F(LockPuzzleTest, DebugSolversSolveAndStopWhenTheGateRefuses) {
    rt::App::instance().debugRuntime = true;
    // Both locks share this gate, so one assignment opens them together.
    auto open = std::make_shared<bool>(false);
    auto solved = std::make_shared<int>(0);
    auto room = std::make_shared<ScriptedRoom>();
    auto w = Wheels::make(*room->main);
    room->actionCombinationLock(
        w.locks, w.symbols, [solved] { ++*solved; }, "Combination", [open] { return *open; });
    std::vector<InteractiveSpritePtr> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(room->main->add("button" + std::to_string(i)));
    room->actionSequenceLock(
        buttons, {2, 0, 1}, [solved] { *solved += 10; }, [open] { return *open; });
    room->start();

    rt::Event right(rt::events::RIGHT_CLICK);
    w.locks[0]->dispatchEvent(right); // refused throughout: returns after a bounded number of taps
    buttons[0]->dispatchEvent(right);
    EXPECT_EQ(*solved, 0);
    // The exact size, 14, pins the bound: a solver that went on retrying behind the closed gate
    // would make the replay longer.
    EXPECT_EQ(room->replay().size(), 2u + 2 * (3 + 3)); // one turn of wheel 1, one pass of the sequence

    *open = true;
    // The click now lands on the other wheel and another button, as the solver can be started from
    // each of them.
    w.locks[1]->dispatchEvent(right);
    buttons[1]->dispatchEvent(right);
    // The locks add 1 and 10, so 11 shows that each was solved exactly once.
    EXPECT_EQ(*solved, 11);
}

TEST_F(LockPuzzleTest, SequenceLocksCompareTheLatestPresses) {
    // A lock looks at the latest presses, not at a progress counter. For [1,1,2] by 1,1,1,2 the
    // third press isn't the wanted 2, yet presses 2 to 4 still match. In the fourth case the 2 at
    // press 2 is used up by [1,2], so the 3 after it doesn't complete [2,3]; that takes presses 4
    // and 5.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> sequences;
        std::vector<int> presses;
        std::vector<std::pair<int, int>> solvedAt; // (press number, sequence)
    } cases[] = {
        {"[2,0,3] by 2,2,0,3", {{2, 0, 3}}, {2, 2, 0, 3}, {{4, 0}}},
        {"[1,1,2] by 1,1,1,2", {{1, 1, 2}}, {1, 1, 1, 2}, {{4, 0}}},
        {"[1,1,2] by 1,2,1,1,2", {{1, 1, 2}}, {1, 2, 1, 1, 2}, {{5, 0}}},
        {"matched presses never count again", {{1, 2}, {2, 3}}, {1, 2, 3, 2, 3}, {{2, 0}, {5, 1}}},
        {"both end the run: the earlier wins", {{3}, {2, 3}}, {2, 3}, {{2, 0}}},
        {"shorter sequences see only their tail", {{0, 1, 2}, {2}}, {0, 1, 2}, {{3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto room = std::make_shared<ScriptedRoom>();
        Room::Sprites buttons;
        for (int i = 0; i < 4; ++i)
            buttons.push_back(room->main->add("button" + std::to_string(i)));
        std::vector<std::pair<int, int>> solved;
        int press = 0;
        std::vector<Room::Callback> callbacks;
        // k is copied because the loop is over when the callback runs; press is a reference, so
        // the callback sees the number of the press that solved.
        for (std::size_t k = 0; k < c.sequences.size(); ++k)
            callbacks.push_back([&solved, &press, k] { solved.push_back({press, int(k)}); });
        room->actionMultiSequenceLock(buttons, c.sequences, callbacks);
        room->start();
        for (int b : c.presses) {
            // Counted before the tap, since the callback runs inside it and the expected numbers
            // start from 1.
            ++press;
            TestPlatform::tap(*buttons[b]);
        }
        EXPECT_EQ(solved, c.solvedAt);
    }
}

TEST_F(LockPuzzleTest, SequenceLockFinishesAndItsBlinksReplayDark) {
    auto solved = std::make_shared<int>(0);
    ScriptedRoom::Script script = [solved](ScriptedRoom& r) {
        Room::Sprites buttons, blinks;
        for (int i = 0; i < 3; ++i)
            buttons.push_back(r.main->add("button" + std::to_string(i), 50.0 * i, 0));
        for (int i = 0; i < 3; ++i)
            blinks.push_back(r.main->add("blink" + std::to_string(i), 50.0 * i, 0, 40, 40, false));
        r.actionSequenceLock(
            buttons, {2, 0, 1}, [solved] { ++*solved; }, nullptr, blinks, 0.5);
    };
    // The second press of button 0 lands while its blink still runs.
    auto trip = harness.roundTrip(scriptedRooms(3, script),
                                  {"ScriptMain.button0", "ScriptMain.button0", "ScriptMain.button2",
                                   "ScriptMain.button0", "ScriptMain.button1"});
    EXPECT_EQ(*solved, 2); // live, then replayed
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    auto blink = ReplayHarness::find(*trip.replayed, "ScriptMain.blink0");
    // A finished blink stays enabled at alpha 0, so "dark" shows in alpha and not in enabled().
    EXPECT_TRUE(blink->enabled());
    EXPECT_EQ(blink->alpha(), 0);
    EXPECT_FALSE(ReplayHarness::find(*trip.live, "ScriptMain.button2")->mouseEnabled());
}

TEST_F(LockPuzzleTest, LiveBlinksRiseToTheStartAlphaRestartOnAPressAndEndDark) {
    auto room = std::make_shared<ScriptedRoom>();
    Room::Sprites buttons, blinks;
    for (int i = 0; i < 2; ++i)
        buttons.push_back(room->main->add("button" + std::to_string(i)));
    for (int i = 0; i < 2; ++i)
        blinks.push_back(room->main->add("blink" + std::to_string(i), 0, 0, 40, 40, false));
    blinks[0]->setStartAlpha(0.8);
    // Only button 0 is pressed below, so {1, 1} is never completed and the buttons stay open.
    room->actionSequenceLock(buttons, {1, 1}, nullptr, nullptr, blinks);
    room->start();
    tp.stage().addChild(room);
    harness.settle();
    TestPlatform::tap(*buttons[0]);
    // 200 ms bring the alpha to half of 0.8, so the whole rise takes 400 ms. At 10 ms a frame the
    // alpha moves by 0.02, and the tolerance of 0.05 allows for about two frames.
    tp.advance(200, 10); // halfway up: linear, toward the start alpha
    EXPECT_NEAR(blinks[0]->alpha(), 0.4, 0.05);
    TestPlatform::tap(*buttons[0]); // the running blink ends; a new one starts from 0
    EXPECT_EQ(blinks[0]->alpha(), 0);
    // A full rise counted from the second press. Had the first blink gone on, its own rise would
    // have ended 200 ms earlier.
    tp.advance(400, 10);
    EXPECT_NEAR(blinks[0]->alpha(), 0.8, 0.05);
    harness.settle();
    EXPECT_TRUE(blinks[0]->enabled());
    EXPECT_TRUE(blinks[0]->visible());
    EXPECT_EQ(blinks[0]->alpha(), 0);
    // Button 1 was never pressed, so its blink was never switched on.
    EXPECT_FALSE(blinks[1]->enabled());
}

TEST_F(LockPuzzleTest, BlinksThatStayVisibleLightOnlyTheLastPressedSilently) {
    auto room = std::make_shared<ScriptedRoom>();
    Room::Sprites buttons, blinks;
    for (int i = 0; i < 6; ++i)
        buttons.push_back(room->main->add("button" + std::to_string(i)));
    for (int i = 0; i < 6; ++i)
        blinks.push_back(room->main->add("blink" + std::to_string(i), 0, 0, 40, 40, false));
    room->actionSequenceLock(buttons, {1, 1}, nullptr, nullptr, blinks, 1, true);
    room->start();
    tp.stage().addChild(room);
    GameplayMessages messages(*room);
    TestPlatform::tap(*buttons[2]);
    TestPlatform::tap(*buttons[5]);
    harness.settle();
    // Blink 2 went out when button 5 was pressed.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(blinks[i]->enabled(), i == 5) << i;
    // The list holds the two uses and no show or hide of a blink: that is the silent part.
    EXPECT_EQ(messages.list, (std::vector<std::string>{"ScriptMain.button2.used.emptyHanded",
                                                       "ScriptMain.button5.used.emptyHanded"}));
}

TEST_F(LockPuzzleTest, MultiCombinationLockRunsTheCallbacksOfEveryMatchingSolution) {
    auto room = std::make_shared<ScriptedRoom>();
    auto w = Wheels::make(*room->main);
    auto button = room->main->add("check");
    std::vector<std::string> ran;
    // The returned callback outlives this call, so it copies the text and refers only to `ran`,
    // which lives as long as the test.
    auto log = [&ran](std::string s) { return [&ran, s] { ran.push_back(s); }; };
    // Start state: (0, 1).
    room->actionMultiCombinationLock(w.locks, w.symbols, button, {{1, 1}, {0, 2}, {1, 1}},
                                     {log("solvedA"), log("solvedB"), log("solvedC")},
                                     {log("toA"), nullptr, log("toC")},
                                     {log("fromA"), log("fromB"), log("fromC")});
    room->start();

    TestPlatform::tap(*button); // matches nothing
    EXPECT_TRUE(ran.empty());
    TestPlatform::tap(*w.locks[0]); // (1, 1)
    EXPECT_EQ(ran, (std::vector<std::string>{"toA", "toC"}));
    // Checking a solved state twice runs its callbacks twice, as this lock doesn't close after a
    // solution.
    TestPlatform::tap(*button);
    TestPlatform::tap(*button);
    TestPlatform::tap(*w.locks[1]); // (1, 2)
    EXPECT_EQ(ran, (std::vector<std::string>{"toA", "toC", "solvedA", "solvedC", "solvedA", "solvedC",
                                             "fromA", "fromC"}));
}

TEST_F(LockPuzzleTest, ItemSequenceCountsRightItemsAndResetsOnWrongOnes) {
    auto fails = std::make_shared<int>(0);
    auto solved = std::make_shared<int>(0);
    ScriptedRoom::Script script = [fails, solved](ScriptedRoom& r) {
        Room::Sprites items;
        for (const char* n : {"red", "green", "blue"})
            items.push_back(r.items->add(n));
        auto pebble = r.items->add("pebble");
        auto altar = r.main->add("altar");
        // actionAddItem() returns the action, and the second pair of parentheses runs it at once,
        // so the items are carried from the start.
        for (const auto& item : items)
            r.actionAddItem(item)();
        r.actionAddItem(pebble)();
        // The numbers index `items`: blue, red, blue, green. Blue is wanted twice, so an item
        // can't be used up by its first right use.
        r.actionItemSequence(
            altar, items, {2, 0, 2, 1}, [solved] { ++*solved; }, nullptr, [fails] { ++*fails; });
    };
    // Empty-handed and a stranger item change nothing; green is wrong at step 2 and resets the count.
    auto trip =
        harness.roundTrip(scriptedRooms(3, script),
                          {"ScriptMain.altar", "ScriptItems.pebble", "ScriptMain.altar", "ScriptItems.pebble",
                           "ScriptItems.blue", "ScriptMain.altar", "ScriptItems.green", "ScriptMain.altar",
                           "ScriptItems.blue", "ScriptMain.altar", "ScriptItems.red", "ScriptMain.altar",
                           "ScriptItems.blue", "ScriptMain.altar", "ScriptItems.green", "ScriptMain.altar"});
    // One wrong item and one solution, each counted live and again in the replay.
    EXPECT_EQ(*fails, 2);
    EXPECT_EQ(*solved, 2);
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    // Solving took red, green and blue out of the inventory.
    EXPECT_EQ(trip.live->inventory()->items().size(), 1u); // the pebble
    EXPECT_FALSE(ReplayHarness::find(*trip.live, "ScriptMain.altar")->mouseEnabled());
}

} // namespace
} // namespace velmora::test
