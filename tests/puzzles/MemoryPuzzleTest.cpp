/*
 * Exercises the stepping of a series directly, then plays the memory card puzzle by taps and
 * checks card faces, tappability, messages and completions. A script lays out the cards, the
 * fixture puts the room on the stage, and the tests tap cards by name. Two cards that don't match
 * stay open until the platform clock moves on, so tests advance it before they look at the cards
 * again. Several tests then run the same script for a second room and compare it after a replay,
 * which needs the script to lay out the same cards again.
 */
#include "escapes/puzzles/Series.h"
#include "puzzles/PuzzleFixture.h"
#include "runtime/App.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using velmora::puzzles::tappable;

// Each card is a tap target with a back face (shown) and a front face (hidden).
ScriptedRoom::Script memoryBuild(int pairs, bool hard) {
    // Captured by value: the script outlives this call and runs again for the replayed room.
    return [pairs, hard](ScriptedRoom& r) {
        Room::Sprites cardsX, cardsY;
        std::vector<Room::Sprites> facesX, facesY;
        // Cards pair up by index across the two lists. With pairs = 2 the targets are cx1, cx2,
        // cy1 and cy2, and cx1 belongs with cy1.
        for (const char* set : {"x", "y"}) {
            for (int i = 1; i <= pairs; ++i) {
                const std::string card = std::string("c") + set + std::to_string(i);
                auto target = r.one(card);
                // The order of the faces matters: opening a card steps forward from the back
                // (Memory.next) and turning it over again steps backward (Memory.previous).
                Room::Sprites faces{r.one("back_" + card), r.one("front_" + card, false)};
                (set[0] == 'x' ? cardsX : cardsY).push_back(target);
                (set[0] == 'x' ? facesX : facesY).push_back(faces);
            }
        }
        r.actionMemory(cardsX, facesX, cardsY, facesY, r.complete(), "Memory", {}, hard);
    };
}

// Needs both conditions, so a card with both faces or neither face shown doesn't count as open.
bool open(PuzzleFixture& f, const std::string& card) {
    return f.shown("front_" + card) && !f.shown("back_" + card);
}

TEST(PuzzleSeries, StepsAndSelection) {
    PuzzleFixture f(1, [](ScriptedRoom&) {});
    ScriptedRoom& r = *f.room;
    auto a = r.one("a", false), b = r.one("b", false), c = r.one("c", false, true);

    // All three objects are hidden and no start object is given, so the index begins at -1. Only c
    // carries the correct flag.
    Series none("S", {a, b, c});
    EXPECT_EQ(none.index(), -1);
    EXPECT_FALSE(none.correct());
    none.previous(r); // nothing selected: the first object
    EXPECT_EQ(none.index(), 0);
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(r.said("S.previous"));
    none.previous(r); // wraps to the last
    EXPECT_EQ(none.selected(), c);
    EXPECT_TRUE(none.correct());
    EXPECT_TRUE(Series::seriesCorrect({&none}));
    // An empty list of series counts as correct.
    EXPECT_TRUE(Series::seriesCorrect({}));

    // The last argument turns wrapping off, so next at index 2 stays there instead of going to 0.
    Series stop("T", {a, b, c}, c, false);
    r.messages.clear();
    stop.next(r); // at its end: hides and shows the same object, no step message
    EXPECT_EQ(stop.index(), 2);
    EXPECT_TRUE(r.said("ScriptMain.c.hide"));
    EXPECT_TRUE(r.said("ScriptMain.c.show"));
    EXPECT_FALSE(r.said("T.next"));

    auto outsider = r.one("outsider");
    r.messages.clear();
    // An object outside the list clears the selection: the old object is hidden, the index returns
    // to -1 and no set message is sent.
    stop.setSelected(r, outsider);
    EXPECT_EQ(stop.index(), -1);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(r.said("T.set"));
}

TEST(PuzzleSeries, CardWithBothFacesShown) {
    PuzzleFixture f(1, [](ScriptedRoom&) {});
    ScriptedRoom& r = *f.room;
    auto top = r.one("top"), under = r.one("under");
    // With both faces visible the first is taken as selected, so next hides top and finds under
    // already shown, hence no show message.
    Series card("Memory", {top, under});
    r.messages.clear();
    card.next(r);
    EXPECT_FALSE(top->enabled());
    EXPECT_TRUE(under->enabled());
    EXPECT_FALSE(r.said("ScriptMain.under.show"));
    card.previous(r);
    EXPECT_TRUE(top->enabled());
    EXPECT_FALSE(under->enabled());
}

TEST(PuzzleMemory, PairsMismatchesAndSolve) {
    PuzzleFixture f(1, memoryBuild(2, false));
    f.tap("cx1");
    EXPECT_TRUE(open(f, "cx1"));
    EXPECT_TRUE(f.room->said("Memory.next"));
    EXPECT_FALSE(tappable(*f.get("cx1")));

    f.tap("cy2"); // a mismatch: both turn back after the flip time
    EXPECT_TRUE(open(f, "cy2"));
    // The first card accepts taps again as soon as the mismatch is known, though it is still face
    // up.
    EXPECT_TRUE(tappable(*f.get("cx1")));
    f.platform.advance(200);
    EXPECT_TRUE(open(f, "cx1"));
    f.platform.advance(200);
    EXPECT_FALSE(open(f, "cx1"));
    EXPECT_FALSE(open(f, "cy2"));
    EXPECT_TRUE(f.room->said("Memory.previous"));

    f.taps({"cx2", "cx1"}); // same list: never a pair
    f.platform.advance(400);
    EXPECT_FALSE(open(f, "cx2"));

    f.taps({"cx1", "cy1", "cy2", "cx2"});
    EXPECT_EQ(f.room->completions, 1);
    for (const char* c : {"cx1", "cy1", "cx2", "cy2"}) {
        EXPECT_TRUE(open(f, c)) << c;
        EXPECT_FALSE(tappable(*f.get(c))) << c;
    }
}

TEST(PuzzleMemory, CardNeverPairsWithItself) {
    PuzzleFixture f(1, memoryBuild(2, false));
    f.taps({"cx1", "cx1"}); // the second tap reaches the open card only as a synthetic tap
    EXPECT_TRUE(open(f, "cx1"));
    // Still completes the pair, so the repeated tap neither closed cx1 nor counted as a second
    // card.
    f.tap("cy1");
    EXPECT_TRUE(open(f, "cy1"));
    EXPECT_FALSE(tappable(*f.get("cy1")));
    f.taps({"cx2", "cy2"});
    EXPECT_EQ(f.room->completions, 1);
}

TEST(PuzzleMemory, HardModeTurnsBackFoundPairs) {
    PuzzleFixture f(1, memoryBuild(3, true));
    // One found pair, then a mismatch. In hard mode the mismatch also costs the found pair, so all
    // three pairs must be found without an error in between.
    f.taps({"cx1", "cy1", "cx2", "cy3"});
    f.platform.advance(400);
    for (const char* c : {"cx1", "cy1", "cx2", "cy3"}) {
        EXPECT_FALSE(open(f, c)) << c;
        EXPECT_TRUE(tappable(*f.get(c))) << c;
    }
    f.taps({"cx3", "cy3", "cx1", "cy1", "cx2", "cy2"});
    EXPECT_EQ(f.room->completions, 1);
    expectSameAfterReplay(f, scriptedRooms(1, memoryBuild(3, true), false));
}

TEST(PuzzleMemory, TapDuringTurnBackLeavesNoRecord) {
    PuzzleFixture f(1, memoryBuild(2, false));
    f.taps({"cx1", "cy2"});
    const int records = f.room->recordCount();
    f.room->messages.clear();
    f.tap("cx2");
    EXPECT_TRUE(f.room->said("ScriptMain.cx2.used.emptyHanded"));
    EXPECT_FALSE(open(f, "cx2"));
    EXPECT_EQ(f.room->recordCount(), records);
}

TEST(PuzzleMemory, RoundTripWithTapsDuringTurnBack) {
    PuzzleFixture f(1, memoryBuild(2, false));
    f.taps({"cx1", "cy2", "cx2"}); // the last one waits on the turn-back
    f.platform.advance(400);
    // Leaves cy2 open without its partner, so the replay is compared in the middle of a turn.
    f.taps({"cx1", "cy1", "cy2"});
    f.harness.settle();
    EXPECT_TRUE(open(f, "cy2"));
    EXPECT_FALSE(open(f, "cx2"));
    expectSameAfterReplay(f, scriptedRooms(1, memoryBuild(2, false), false));
}

TEST(PuzzleMemory, RoundTrip) {
    TestPlatform platform;
    ReplayHarness harness(platform);
    auto trip = harness.roundTrip(scriptedRooms(1, memoryBuild(2, false), false),
                                  mainSteps({"cx1", "cy1", "cx2", "cy2"}));
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    EXPECT_EQ(asScripted(trip.replayed).completions, 1);
    trip.live->dispose();
    trip.replayed->dispose();
}

TEST(PuzzleMemory, DebugSolverSolvesEveryPair) {
    TestPlatform platform;
    // The flag must be on while the room is built, because the solver is attached then; it can go
    // off again before the click.
    rt::App::instance().debugRuntime = true;
    auto room = std::make_shared<ScriptedRoom>(1, false, memoryBuild(3, false));
    rt::App::instance().debugRuntime = false;
    platform.stage().addChild(room);
    rt::Event right(rt::events::RIGHT_CLICK);
    ReplayHarness::find(*room, "ScriptMain.cx2")->dispatchEvent(right);
    EXPECT_EQ(room->completions, 1);
    room->dispose();
}

} // namespace
} // namespace velmora::test
