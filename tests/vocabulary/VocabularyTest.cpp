/*
 * Exercises the vocabulary that room scripts are written in: predicates, tap bindings, action
 * makers, actor lines and the replay they leave behind. A typical test declares objects and
 * bindings, calls begin() to start the room on the stage, then taps and compares object state,
 * announced messages and replay bytes. Bindings such as actionFlip wait for a tap, while makers
 * such as actionToggle return a function that the test calls itself. The replay tests build their
 * rooms from a script instead, because the same script has to produce a second room for the
 * replay.
 */
#include "escapes/DiamondFoundEvent.h"
#include "escapes/HintMarker.h"
#include "language/Language.h"
#include "runtime/App.h"
#include "support/ReplayHarness.h"
#include "support/ScriptedRoom.h"
#include "support/TestPlatform.h"
#include "util/Assert.h"
#include "util/Duration.h"
#include "util/Transition.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class VocabularyTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    ReplayHarness harness{tp};
    std::shared_ptr<ScriptedRoom> room = std::make_shared<ScriptedRoom>();

    // Called once the test has declared its objects. Message collectors are created after it, so
    // that their lists hold just what the test itself causes.
    void begin() {
        room->start();
        tp.stage().addChild(room);
        harness.settle();
    }
    void select(const InteractiveSpritePtr& item) { room->inventory()->setSelectedItem(item); }
    // The language table and the transition switch are shared by the whole process, so a value
    // left behind would reach the tests that run next.
    void TearDown() override {
        Language::shared().reset();
        Transition::enabled = true;
    }
};

TEST_F(VocabularyTest, PredicatesReadTheSelectionAndOnlyTheConsumingOnesUseItUp) {
    auto key = room->items->add("key");
    auto lamp = room->items->add("lamp");
    auto coin = room->items->add("coin");
    begin();

    enum Selection { NONE, KEY, LAMP };
    // The predicates are built before the loop puts key and lamp into the inventory, so the
    // passing cases also show that they read selection and inventory when evaluated, not when
    // built.
    struct Case {
        const char* what;
        Room::Predicate predicate;
        Selection selection;
        bool expected;
        bool keyUsedUp;
    } cases[] = {
        {"item, selected", room->predicateItem(key), KEY, true, true},
        {"item, other selected", room->predicateItem(key), LAMP, false, false},
        {"item, nothing selected", room->predicateItem(key), NONE, false, false},
        {"any of, selected", room->predicateAnyOfItems({coin, key}), KEY, true, true},
        {"any of, other", room->predicateAnyOfItems({coin, key}), LAMP, false, false},
        {"multi use", room->predicateItemMultiUse(key), KEY, true, false},
        {"not item, nothing", room->predicateNotItem(key), NONE, true, false},
        {"not item, selected", room->predicateNotItem(key), KEY, false, false},
        {"none of, nothing", room->predicateNoneOfItems({key, lamp}), NONE, true, false},
        {"none of, one selected", room->predicateNoneOfItems({key, coin}), KEY, false, false},
        {"none of, other selected", room->predicateNoneOfItems({key, coin}), LAMP, true, false},
        {"in inventory", room->predicateInInventory(key), NONE, true, false},
        {"not in inventory", room->predicateNotInInventory(coin), NONE, true, false},
        {"null passes", nullptr, NONE, true, false},
        // Evaluated in order, stopping at the first that fails: the consuming one last.
        {"and, consuming first",
         room->predicateAnd({room->predicateItem(key), room->predicateInInventory(coin)}), KEY, false, true},
        {"and, consuming last",
         room->predicateAnd({room->predicateInInventory(coin), room->predicateItem(key)}), KEY, false, false},
        {"and, null entries pass", room->predicateAnd({nullptr, room->predicateItem(key)}), KEY, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto inventory = room->inventory();
        // Puts back a key that an earlier case used up. The coin is left out on purpose: "not in
        // inventory" and both failing "and" cases depend on its absence.
        for (auto& item : {key, lamp})
            if (!inventory->hasItem(item)) inventory->addItem(item, false);
        // Clears what the previous case selected; the NONE cases need nothing more.
        select(nullptr);
        if (c.selection == KEY) select(key);
        if (c.selection == LAMP) select(lamp);
        EXPECT_EQ(ScriptedRoom::evaluatePredicate(c.predicate), c.expected);
        // The key was in the inventory before the evaluation, so its absence now can only come
        // from the predicate. In "and, consuming first" the key is gone although the whole
        // predicate fails, because the coin is checked after the key was used up.
        EXPECT_EQ(inventory->hasItem(key), !c.keyUsedUp);
    }
}

TEST_F(VocabularyTest, AConsumingGateRefusingAnotherItemRecordsTheTapAndKeepsTheItem) {
    auto key = room->items->add("key");
    auto lamp = room->items->add("lamp");
    auto door = room->main->add("door");
    int opened = 0;
    room->actionUse(
        door, [&] { ++opened; }, room->predicateItem(key));
    begin();
    room->inventory()->addItem(key, false);
    room->inventory()->addItem(lamp, false);
    select(lamp);
    GameplayMessages messages(*room);

    TestPlatform::tap(*door);
    // The message names the item that was tried, even though the gate refuses it.
    EXPECT_EQ(messages.list, std::vector<std::string>{"ScriptMain.door.used.lamp"});
    // The refused tap still takes its place in the replay, where the gate will refuse it again.
    EXPECT_EQ(withoutHeader(*room), (std::vector<std::uint8_t>{3, 0}));
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(room->inventory()->hasItem(lamp));
    EXPECT_TRUE(room->inventory()->hasItem(key));

    // The same binding passes once the right item is selected, and only then is the key used up.
    select(key);
    TestPlatform::tap(*door);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(room->inventory()->hasItem(key));
}

TEST_F(VocabularyTest, MakersShowHideAndToggleThroughTheRoom) {
    auto lamp = room->main->add("lamp");
    auto shade = room->main->add("shade", 0, 0, 40, 40, false);
    auto flag = room->createStateBoolean(false);
    begin();
    GameplayMessages messages(*room);

    // The two targets start in opposite states and each is inverted on its own: flag goes on, lamp
    // goes off. Only the lamp gives a message; the state boolean changes silently.
    room->actionToggle({flag, lamp})();
    EXPECT_TRUE(flag->enabled());
    EXPECT_FALSE(lamp->enabled());
    EXPECT_EQ(messages.list, std::vector<std::string>{"ScriptMain.lamp.hide"});

    messages.list.clear();
    // The shade is listed twice but announced once, since it is already shown when its second turn
    // comes.
    room->actionEnable({shade, shade, lamp}, room->predicateEnabled(flag))();
    room->actionDisable({lamp}, room->predicateDisabled(flag))(); // refused
    EXPECT_EQ(messages.list, (std::vector<std::string>{"ScriptMain.shade.show", "ScriptMain.lamp.show"}));
    // All three are on by now, so the first check holds. The second fails because
    // predicateMultiple asks the given question of every object in the list.
    EXPECT_TRUE(room->predicateMultiple({lamp, shade, flag}, &Room::predicateEnabled)());
    EXPECT_FALSE(room->predicateMultiple({lamp, shade, flag}, &Room::predicateDisabled)());

    std::vector<int> ran;
    // The first entry whose predicate passes runs and the rest are skipped. The flag is on, so
    // entry 0 fails; entry 1 has no predicate and passes; entry 2 would pass too but is not
    // reached.
    auto gate = room->actionGateMapping({{room->predicateDisabled(flag), [&] { ran.push_back(0); }},
                                         {nullptr, [&] { ran.push_back(1); }},
                                         {nullptr, [&] { ran.push_back(2); }}});
    gate();
    // The predicate fails, so the second function runs and adds 4.
    room->actionGate(
        room->predicateDisabled(flag), [&] { ran.push_back(3); }, [&] { ran.push_back(4); })();
    // A null action in the list is skipped and does not stop the ones after it.
    room->actionMultiple({[&] { ran.push_back(5); }, nullptr, [&] { ran.push_back(6); }})();
    EXPECT_EQ(ran, (std::vector<int>{1, 4, 5, 6}));
}

TEST_F(VocabularyTest, FlipsTakesAndRemovesActOnlyOnAShownObject) {
    auto key = room->items->add("key");
    auto box = room->main->add("box");
    auto open = room->main->add("open", 0, 0, 40, 40, false);
    auto keyInBox = room->main->add("keyInBox");
    auto a = room->main->add("a");
    auto b = room->main->add("b", 0, 0, 40, 40, false);
    auto c = room->main->add("c", 0, 0, 40, 40, false);
    int flipped = 0, taken = 0, removed = 0, chainDone = 0;
    room->actionFlip(box, open, nullptr, [&] { ++flipped; });
    room->actionTake(keyInBox, key, nullptr, [&] { ++taken; });
    // Each tap hides the tapped object and shows the next one in the list. The callback belongs to
    // the end of the chain, so it runs when c appears and not at the step from a to b.
    room->actionFlipMultiple({a, b, c}, nullptr, [&] { ++chainDone; });
    // Counts only if the callback receives the removed object itself.
    room->actionRemove(open, [&](const InteractiveSpritePtr& t) { removed += t == open; });
    // A chain needs something to flip to, so a list of one is refused when the binding is made,
    // before any tap.
    EXPECT_THROW(room->actionFlipMultiple({a}), AssertionError);
    begin();

    TestPlatform::tap(*box);
    TestPlatform::tap(*box); // hidden now: the binding does nothing
    EXPECT_EQ(flipped, 1);
    EXPECT_TRUE(open->enabled());
    TestPlatform::tap(*keyInBox);
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(room->inventory()->hasItem(key));
    TestPlatform::tap(*a);
    EXPECT_EQ(chainDone, 0);
    TestPlatform::tap(*b);
    EXPECT_EQ(chainDone, 1);
    EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(b->enabled());
    // This object began hidden and can be removed now only because the tap on the box showed it.
    TestPlatform::tap(*open);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(open->enabled());
    // Counted before settle(), while the temporary copy is still a child of the room; afterwards
    // exactly one child fewer is expected.
    const auto children = room->numChildren();
    harness.settle(); // the flying copy is gone
    EXPECT_EQ(room->numChildren(), children - 1);
}

TEST_F(VocabularyTest, DiamondsAnnounceOnceAndAreHiddenWhenMarkedFound) {
    auto d0 = room->main->add("diamond", 100, 50, 20, 20);
    auto d1 = room->main->add("diamond1", 200, 50, 20, 20);
    auto d2 = room->main->add("diamond2", 300, 50, 20, 20, false);
    int completed = 0, foundBefore = 0;
    room->actionDiamond(0, d0);
    room->actionDiamond(1, d1, nullptr, [&] { ++completed; });
    room->actionDiamond(2, d2, nullptr, [&] { ++completed; });
    room->actionDiamondWasFoundBefore(1, [&] { ++foundBefore; });
    // Holds the id of each announced diamond and whether the event carried a location.
    std::vector<std::pair<int, bool>> events;
    room->addEventListener(DiamondFoundEvent::FOUND, [&](rt::Event& e) {
        auto& found = static_cast<DiamondFoundEvent&>(e);
        events.push_back({found.id, found.location.has_value()});
    });
    begin();
    GameplayMessages messages(*room);

    // Marking hides the diamond and runs the "found before" callback, but neither the completion
    // callback nor a FOUND event. The event list at the end therefore has no entry for 1 or 2.
    room->markDiamondAsFound(1);
    // This one is hidden already; marking it still uses up its announcement, which the later tap
    // on it shows.
    room->markDiamondAsFound(2);
    EXPECT_FALSE(d1->enabled());
    EXPECT_EQ(foundBefore, 1);
    EXPECT_TRUE(messages.has("ScriptMain.diamond1.hide"));
    EXPECT_FALSE(room->soundsDisabled());
    TestPlatform::tap(*d1); // hidden: nothing
    EXPECT_EQ(completed, 0);

    // Shown later by the level: the tap hides it and completes, but the id was announced already.
    room->changeEnabledState(*d2, true);
    TestPlatform::tap(*d2);
    EXPECT_FALSE(d2->enabled());
    EXPECT_EQ(completed, 1);

    TestPlatform::tap(*d0);
    EXPECT_TRUE(room->wasDiamondFound(0));
    // The tap on d0 has announced id 0 already, so this call adds no event.
    room->actionDiamondFound(0, d0)(); // once only
    // Without an object there is no place to report, so the event for 5 comes with no location.
    room->actionDiamondFound(5, nullptr)();
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{0, true}, {5, false}}));
}

TEST_F(VocabularyTest, ShowZoomTakesTheItemOutAndGivesItBackOnPop) {
    auto note = room->items->add("note");
    auto key = room->items->add("key");
    int shown = 0, hidden = 0;
    room->actionShowZoom(
        note, room->side, [&] { ++shown; }, [&] { ++hidden; });
    begin();
    room->inventory()->addItem(note, false);
    room->inventory()->addItem(key, false);

    // The item opens its own zoom from the inventory and is out of the inventory for as long as
    // that scene is on the stack.
    TestPlatform::tap(*note);
    EXPECT_EQ(room->sceneStack()->sceneNames(), (std::vector<std::string>{"ScriptMain", "ScriptSide"}));
    EXPECT_FALSE(room->inventory()->hasItem(note));
    EXPECT_EQ(shown, 1);
    TestPlatform::tap(room->backButton());
    EXPECT_EQ(hidden, 1);
    // The note went in first but comes back at the end: {note, key} has become {key, note}.
    EXPECT_EQ(room->inventory()->items(), (std::vector<InteractiveSpritePtr>{key, note}));
    EXPECT_EQ(room->sceneStack()->sceneNames(), std::vector<std::string>{"ScriptMain"});
}

TEST_F(VocabularyTest, ActorLinesChainAndAMissingPrefixShowsTheErrorLine) {
    // The prefix "p" takes in p_1 and p_2 in order, while "solo" is found as a complete key
    // without a number.
    Language::shared().addLanguage("English", "p_1: One\np_2: Two\nsolo: Alone\n");
    Language::shared().setActiveLanguage(std::string("English"));
    int done = 0;
    auto lines = room->actionActorDeliverLines("p", false, [&] { ++done; });
    auto solo = room->actionActorDeliverLines("solo", false);
    auto missing = room->actionActorDeliverLines("nope", false, [&] { ++done; });
    begin();
    GameplayMessages messages(*room);

    lines();
    EXPECT_EQ(room->actor()->line(), "One");
    EXPECT_EQ(messages.list, std::vector<std::string>{"actor.show"});
    // The first line waits for this click. The second is the last, so it appears and the callback
    // runs within the same click.
    room->actor()->simulateClick();
    EXPECT_EQ(room->actor()->line(), "Two");
    EXPECT_EQ(done, 1); // the last line does not wait
    // p_2 is announced before p_1: the last line finishes while the click on p_1 is still being
    // handled, and p_1's own message follows after that.
    EXPECT_EQ(messages.list, (std::vector<std::string>{"actor.show", "actor.used.p_2", "actor.used.p_1"}));
    // One click was needed for two lines, and it leaves a single byte.
    EXPECT_EQ(withoutHeader(*room), std::vector<std::uint8_t>{1});

    solo();
    EXPECT_EQ(room->actor()->line(), "Alone");
    missing();
    EXPECT_EQ(room->actor()->line(), "[ERROR] Line does not exist in language: [Error] Line not found: nope");
    // The missing prefix still ran its callback, so a script that waits for the lines goes on. The
    // solo call was given no callback and does not count here.
    EXPECT_EQ(done, 2);
}

TEST_F(VocabularyTest, ActorLinesInARoomWithoutActorRaiseTheAssertion) {
    auto bare = std::make_shared<ScriptedRoom>(3, false);
    bare->start();
    // Building the action succeeds even without an actor; the assertion comes when it is run.
    auto lines = bare->actionActorDeliverLines("p");
    EXPECT_THROW(lines(), AssertionError);
}

TEST_F(VocabularyTest, MoveExitAndBackButtonState) {
    auto toSide = room->main->add("toSide", 100, 100, 60, 60);
    auto exit = room->side->add("exit", 200, 200, 60, 60);
    std::vector<std::string> ran;
    // The first callback runs when the side scene has been entered, the second when it is popped
    // again.
    room->actionMove(
        toSide, room->side, nullptr, false, [&] { ran.push_back("moved"); },
        [&] { ran.push_back("popped"); });
    room->actionExit(exit, nullptr, [&] { ran.push_back("exited"); });
    room->addEventListener(Room::ROOM_FINISHED, [&](rt::Event&) { ran.push_back("finished"); });
    begin();
    GameplayMessages messages(*room);

    TestPlatform::tap(*toSide);
    EXPECT_EQ(room->sceneStack()->sceneNames(), (std::vector<std::string>{"ScriptMain", "ScriptSide"}));
    room->actionBackButtonState(false)();
    EXPECT_FALSE(room->backButton().visible());
    room->actionBackButtonState(true)();
    EXPECT_TRUE(room->backButton().visible());
    TestPlatform::tap(*exit);
    EXPECT_TRUE(messages.has("room.exit.roomFinished"));
    // A pop made by script runs the "popped" callback just as the back button would. The list also
    // fixes that listeners hear ROOM_FINISHED before the exit's own callback runs.
    room->actionPopScene()();
    EXPECT_EQ(ran, (std::vector<std::string>{"moved", "finished", "exited", "popped"}));
    // Main's tap and exit's tap; the scripted pop writes nothing.
    EXPECT_EQ(withoutHeader(*room), (std::vector<std::uint8_t>{3, 0, 4, 0}));
}

TEST_F(VocabularyTest, RedirectRecordsOnlyTheRedirectedTapAndReplaysAsIt) {
    // Captures nothing, so running it on the live room and on the replayed one gives the same
    // objects and bindings.
    ScriptedRoom::Script script = [](ScriptedRoom& r) {
        auto handle = r.main->add("handle");
        auto drawer = r.main->add("drawer");
        auto inside = r.main->add("inside", 0, 0, 40, 40, false);
        r.actionRedirect(handle, drawer);
        r.actionFlip(drawer, inside);
    };
    auto trip = harness.roundTrip(scriptedRooms(3, script), {"ScriptMain.handle"});
    // One pair of bytes for one tap, and its 1 belongs to the drawer, the second object declared.
    // A record of the handle as well would make the replay flip the drawer twice.
    EXPECT_EQ(withoutHeader(*trip.live), (std::vector<std::uint8_t>{3, 1}));
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
}

TEST_F(VocabularyTest, HintMarkerSitsOnItsTargetsMiddleAndTakesNoTaps) {
    auto chest = room->main->add("chest", 100, 200, 60, 40);
    // Created before begin(), so the marker already hangs in the target's document when the room
    // starts.
    auto marker = HintMarker::create(chest);
    EXPECT_EQ(marker->parent(), room->main.get());
    // The middle of the chest: 100 + 60 / 2 = 130 across and 200 + 40 / 2 = 220 down.
    EXPECT_EQ(marker->x(), 130);
    EXPECT_EQ(marker->y(), 220);
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(marker->mouseEnabled());
    begin();
    GameplayMessages messages(*room);
    room->actionEnable({marker})();
    EXPECT_EQ(messages.list, std::vector<std::string>{"null.#marker.show"});
    EXPECT_TRUE(room->predicateEnabled(marker)());

    // A target without a parent is accepted; the marker then has no parent either.
    auto loose = HintMarker::create(rt::make<rt::Sprite>());
    EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(VocabularyTest, DebugTriggerAttachesOnlyInADebuggingRuntime) {
    auto box = room->main->add("box");
    int solved = 0;
    room->debugTrigger(box, [&] { ++solved; });
    // The flag is read when the trigger is attached. Of the two calls only the second binds, and
    // it still works after the flag is cleared, which gives 10 and not 11.
    rt::App::instance().debugRuntime = true;
    room->debugTrigger(box, [&] { solved += 10; });
    // TearDown does not reset this flag, so the test has to.
    rt::App::instance().debugRuntime = false;
    begin();
    rt::Event right(rt::events::RIGHT_CLICK);
    box->dispatchEvent(right);
    EXPECT_EQ(solved, 10);
    EXPECT_EQ(withoutHeader(*room), std::vector<std::uint8_t>{});
}

// A puzzle with a timed step: while it runs, taps are refused. A refused tap must not come back as an
// acting tap when the room is resumed from its replay (where every timed step is instant).
TEST_F(VocabularyTest, TapsRefusedDuringATimedStepLeaveNoRecordAndTheReplayMatches) {
    ScriptedRoom::Script script = [](ScriptedRoom& r) {
        auto bell = r.main->add("bell");
        auto lock = r.main->add("lock");
        std::vector<InteractiveSpritePtr> rings;
        for (int i = 0; i < 4; ++i)
            rings.push_back(r.main->add("ring" + std::to_string(i), 0, 0, 10, 10, false));
        // Created inside the script so that each room gets its own state; sharing it would let the
        // live room's count leak into the replayed room.
        auto busy = std::make_shared<bool>(false);
        auto count = std::make_shared<int>(0);
        // A plain pointer, since a shared one inside a callback that the room stores would keep
        // the room alive.
        Room* room = &r;
        r.actionRemove(lock, nullptr);
        r.actionUseWhenIdle(
            bell, [busy] { return *busy; },
            [room, busy, count, rings] {
                // Past the fourth ring nothing more is shown, though the count keeps rising.
                if (*count < int(rings.size())) room->changeEnabledState(*rings[*count], true);
                ++*count;
                *busy = true;
                // Busy is set before the delay starts. Where timed steps are instant the callback
                // may run inside this call, and setting busy afterwards would leave the bell
                // refused for good.
                Transition::delay(Duration::memoryFlip(), [busy] { *busy = false; });
            },
            r.predicateDisabled(lock));
    };
    auto live = scriptedRooms(3, script)();
    tp.stage().addChild(live);
    harness.settle();
    // The first bell is refused because the lock is still there, then the lock goes. The next bell
    // shows ring0 and starts the timed step, which refuses the last two.
    harness.play(*live, {"ScriptMain.bell", "ScriptMain.lock", "ScriptMain.bell", "ScriptMain.bell",
                         "ScriptMain.bell"});
    // The step is over by now: the first bell shows ring1 and the second is refused again. That
    // makes seven taps, four of them recorded.
    harness.play(*live, {"ScriptMain.bell", "ScriptMain.bell"});
    // Refused by the predicate: recorded (it replays as refused too); refused by the timed step: not.
    EXPECT_EQ(withoutHeader(*live), (std::vector<std::uint8_t>{3, 0, 3, 1, 3, 0, 3, 0}));
    EXPECT_TRUE(ReplayHarness::find(*live, "ScriptMain.ring1")->enabled());
    EXPECT_FALSE(ReplayHarness::find(*live, "ScriptMain.ring2")->enabled());
    // The replayed room has to reach the same state from those four records alone. Had the three
    // busy taps been recorded, instant steps would let them act and show further rings.
    const auto trip = harness.replayInto(live, scriptedRooms(3, script));
    EXPECT_EQ(trip.replayedDigest, trip.liveDigest);
}

} // namespace
} // namespace velmora::test
