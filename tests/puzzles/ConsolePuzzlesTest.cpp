#include "puzzles/PuzzleFixture.h"
#include "runtime/App.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using velmora::puzzles::tappable;

// Three keys, two slots; the code is key 2 then key 3.
ScriptedRoom::Script consoleBuild(bool withButtons) {
    return [withButtons](ScriptedRoom& r) {
        auto keys = r.row("key", 3);
        std::vector<Room::Sprites> display{r.row("a", 3, false, {false, true, false}),
                                           r.row("b", 3, false, {false, false, true})};
        InteractiveSpritePtr ok, cancel, backspace;
        if (withButtons) {
            ok = r.one("ok");
            cancel = r.one("cancel");
            backspace = r.one("backspace");
        }
        auto fail = r.one("fail", false);
        auto success = r.one("success", false);
        r.actionConsoleInteraction(keys, display, ok, cancel, backspace, fail, success, {}, r.complete());
    };
}

int shownGlyphs(PuzzleFixture& f) {
    int n = 0;
    for (const char* slot : {"a", "b"})
        for (int k = 1; k <= 3; ++k)
            n += f.shown(slot + std::to_string(k));
    return n;
}

TEST(PuzzleConsole, WrongCodeBlinksClearsAndLocks) {
    PuzzleFixture f(1, consoleBuild(false));
    f.taps({"key1", "key1"});
    EXPECT_TRUE(f.shown("a1"));
    EXPECT_TRUE(f.shown("b1"));
    EXPECT_TRUE(f.shown("fail"));
    const int records = f.room->recordCount();
    f.tap("key2"); // locked: refused, and it leaves no record
    EXPECT_EQ(f.room->recordCount(), records);
    f.platform.advance(500);
    EXPECT_EQ(shownGlyphs(f), 2);
    f.platform.advance(200);
    EXPECT_EQ(shownGlyphs(f), 0);
    EXPECT_FALSE(f.shown("fail"));
    f.taps({"key2", "key3"});
    EXPECT_EQ(f.room->completions, 1);
    f.harness.settle();
    EXPECT_TRUE(f.shown("success"));
    EXPECT_DOUBLE_EQ(f.get("success")->alpha(), 1.0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(tappable(*f.get("key" + std::to_string(k))));
}

TEST(PuzzleConsole, OkCancelAndBackspace) {
    PuzzleFixture f(1, consoleBuild(true));
    f.tap("backspace");               // empty display: nothing
    f.taps({"key2", "key3", "key1"}); // the third press finds no slot
    f.harness.settle();
    EXPECT_EQ(shownGlyphs(f), 2);
    EXPECT_EQ(f.room->completions, 0);
    f.tap("backspace");
    f.harness.settle();
    EXPECT_FALSE(f.shown("b3"));
    f.tap("cancel");
    f.harness.settle();
    EXPECT_EQ(shownGlyphs(f), 0);
    f.tap("key2");
    f.tap("ok"); // a partly filled display is checked, and fails
    f.harness.settle();
    EXPECT_EQ(shownGlyphs(f), 0);
    EXPECT_EQ(f.room->completions, 0);
    f.taps({"key2", "key3", "ok"});
    EXPECT_EQ(f.room->completions, 1);
    EXPECT_FALSE(tappable(*f.get("ok")));
    EXPECT_FALSE(tappable(*f.get("cancel")));
    expectSameAfterReplay(f, scriptedRooms(1, consoleBuild(true), false));
}

TEST(PuzzleConsole, RoundTripWithTapsWhileLocked) {
    PuzzleFixture f(1, consoleBuild(false));
    f.taps({"key3", "key1", "key2", "key3"}); // the last two come while it is locked
    f.platform.advance(700);
    f.taps({"key2"});
    f.harness.settle();
    EXPECT_TRUE(f.shown("a2"));
    EXPECT_FALSE(f.shown("b3"));
    expectSameAfterReplay(f, scriptedRooms(1, consoleBuild(false), false));
}

// Three sources and destinations; the right wiring joins 1-1 and 2-2 and leaves 3 unwired.
ScriptedRoom::Script wiringBuild(Room::Predicate gate = {}) {
    return [gate](ScriptedRoom& r) {
        auto sources = r.row("s", 3);
        auto destinations = r.row("d", 3);
        std::vector<Room::Sprites> wires;
        for (int s = 1; s <= 3; ++s) {
            Room::Sprites row;
            for (int d = 1; d <= 3; ++d)
                row.push_back(r.main->quad("w" + std::to_string(s) + std::to_string(d), 300, 300, 10, 10,
                                           false, false, s == d && s < 3));
            wires.push_back(row);
        }
        r.actionConnectionInteraction(sources, destinations, wires, r.one("marker", false), gate,
                                      r.complete());
    };
}

TEST(PuzzleWiring, EndsReplaceTheirWires) {
    PuzzleFixture f(1, wiringBuild());
    f.taps({"s1", "d2"});
    EXPECT_TRUE(f.shown("w12"));
    f.tap("s1"); // wired: the wire goes, nothing is selected
    EXPECT_FALSE(f.shown("w12"));
    EXPECT_FALSE(f.shown("marker"));

    f.taps({"d2", "s1"}); // either order
    EXPECT_TRUE(f.shown("w12"));
    f.tap("s3");
    EXPECT_TRUE(f.shown("marker"));
    f.tap("d2");
    EXPECT_FALSE(f.shown("w12"));
    EXPECT_TRUE(f.shown("w32"));
    EXPECT_FALSE(f.shown("marker"));

    f.taps({"s1", "d1", "s2", "s1"}); // two sources lose their wires and make none
    EXPECT_FALSE(f.shown("w11"));
    EXPECT_TRUE(f.shown("w32"));
    for (const char* wire : {"w21", "w22", "w23"})
        EXPECT_FALSE(f.shown(wire));
    f.taps({"s2", "s2"}); // selected twice: deselected
    EXPECT_FALSE(f.shown("marker"));
    EXPECT_EQ(f.room->completions, 0);
}

TEST(PuzzleWiring, SolvesOnlyAfterAPairOfTaps) {
    PuzzleFixture f(1, wiringBuild());
    f.taps({"s3", "d3", "s1", "d1", "d2", "s2"});
    EXPECT_EQ(f.room->completions, 0);
    f.tap("s3"); // the wiring is right now, but a removal never solves
    EXPECT_EQ(f.room->completions, 0);
    f.tap("d1"); // wired: unwires it
    EXPECT_EQ(f.room->completions, 0);
    f.taps({"s1", "d1"});
    EXPECT_EQ(f.room->completions, 1);
    EXPECT_FALSE(tappable(*f.get("s1")));
    EXPECT_FALSE(tappable(*f.get("d3")));
    expectSameAfterReplay(f, scriptedRooms(1, wiringBuild(), false));
}

// The debug solver taps its way from a wrong wiring with an end selected to the right one.
TEST(PuzzleWiring, DebugSolverWiresThePanelUnlessTheGateRefuses) {
    bool allow = false;
    rt::App::instance().debugRuntime = true;
    PuzzleFixture f(1, wiringBuild([&allow] { return allow; }));
    rt::App::instance().debugRuntime = false;
    rt::Event right(rt::events::RIGHT_CLICK);
    f.get("s1")->dispatchEvent(right);
    EXPECT_EQ(f.room->completions, 0);
    allow = true;
    f.taps({"s1", "d2", "s3", "d1", "s2"});
    ASSERT_TRUE(f.shown("w12") && f.shown("w31") && f.shown("marker"));
    f.get("d3")->dispatchEvent(right);
    EXPECT_EQ(f.room->completions, 1);
    for (int s = 1; s <= 3; ++s)
        for (int d = 1; d <= 3; ++d)
            EXPECT_EQ(f.shown("w" + std::to_string(s) + std::to_string(d)), s == d && s < 3) << s << d;
    EXPECT_FALSE(f.shown("marker"));
    expectSameAfterReplay(f, scriptedRooms(1, wiringBuild([] { return true; }), false));
}

// The debug solver types by taps, so the replay holds its solution and plays it back. A display
// without cancel or backspace can only be solved from empty.
TEST(PuzzleConsole, DebugSolverTypesTheCodeByTaps) {
    DebugRuntime debug;
    const std::vector<std::tuple<ScriptedRoom::Script, std::vector<std::string>, std::string>> cases = {
        {consoleBuild(true), {"key1"}, "key1"}, {consoleBuild(false), {}, "key1"}};
    for (const auto& [build, wrongStart, solver] : cases) {
        PuzzleFixture f(1, build);
        f.taps(wrongStart);
        debugSolve(f, solver);
        f.harness.settle();
        EXPECT_EQ(f.room->completions, 1) << solver;
        expectSameAfterReplay(f, scriptedRooms(1, build, false));
    }
}

} // namespace
} // namespace velmora::test
