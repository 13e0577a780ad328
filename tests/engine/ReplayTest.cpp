/*
 * Feeds byte streams to Room::loadFromReplay and checks what the room did, what it traced and
 * which replay it holds afterwards. A stream opens with the bytes 1 and 2, the room version and
 * the format version. Then come the records: 0 for the back button, 1 for a release of the actor,
 * or a document index plus 2 followed by an object index. Playback performs them as taps, so the
 * room writes its own replay again as it goes, and comparing the two shows which records had an
 * effect. The round trips through ReplayHarness do the same with a live room as the source.
 */
#include "engine/FixtureRoom.h"
#include "escapes/ActorEvent.h"
#include "escapes/DiamondFoundEvent.h"
#include "runtime/TraceCapture.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"
#include "util/Transition.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A playback needs a new room, because one that has already recorded a tap refuses to load a
// replay.
std::shared_ptr<FixtureRoom> makeFixture() {
    return std::make_shared<FixtureRoom>(nullptr, 7);
}

// Also the answer to a stream too short to hold both header bytes: {1} gets it although its one
// byte matches.
const char* VERSION = "NOTE(Brannoc): Room version doesn't match the save version. Aborting loading.";
const char* FORMAT =
    "NOTE(Brannoc): Replay has a different format version than this system supports. Aborting loading.";
const char* NOT_FRESH = "NOTE(Brannoc): This room has already some content in it. Replay can't be done.";
// Traced for a record that can't be performed: an unknown document, an unknown object, a missing
// second byte or a handler that throws.
const char* FAILED = "NOTE(Brannoc): Replay click has failed";

TEST(ReplayTest, RefusalsAndFailures) {
    TestPlatform tp;
    // FixtureRoom: documents 0 items (4), 1 main (9), 2 drawer (4); bell is main's object 5.
    struct Case {
        const char* what;
        Bytes stream;
        bool tapFirst;
        bool disposeFirst;
        const char* trace; // nullptr: none expected
        // A bell record adds 3, one run per binding, so "two clicks" ends at 6. The failing
        // streams end at 3: the good record ahead of the bad one keeps its effect, and the one
        // behind it is not played.
        int bellRunsAfter; // how much of the stream was performed
        bool refused;      // the room's replay is left as it was
        bool whole;        // what the playback answers: every record played
    } cases[] = {
        {"header only", {1, 2}, false, false, nullptr, 0, false, true},
        {"empty", {}, false, false, VERSION, 0, true, false},
        {"one byte", {1}, false, false, VERSION, 0, true, false},
        {"version 3", {3, 2, 3, 5}, false, false, VERSION, 0, true, false},
        {"format 1", {1, 1, 3, 5}, false, false, FORMAT, 0, true, false},
        {"room not fresh", {1, 2, 3, 5}, true, false, NOT_FRESH, 3, true, false},
        {"disposed room", {1, 2, 3, 5}, false, true, nullptr, 0, true, false},
        {"document out of range", {1, 2, 3, 5, 9, 0, 3, 5}, false, false, FAILED, 3, false, false},
        {"object out of range", {1, 2, 3, 5, 3, 200, 3, 5}, false, false, FAILED, 3, false, false},
        {"truncated click", {1, 2, 3, 5, 3}, false, false, FAILED, 3, false, false},
        {"two clicks", {1, 2, 3, 5, 3, 5}, false, false, nullptr, 6, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto room = makeFixture();
        // This tap runs the three bindings by itself, which is why the refused "room not fresh"
        // case still expects 3 runs.
        if (c.tapFirst) TestPlatform::tap(*room->main->bell);
        if (c.disposeFirst) room->dispose();
        // Taken after the tap and the disposal, so that a refusal is compared with what the room
        // held just before the load.
        const Bytes before = room->replay();
        const bool sounds = room->soundsDisabled();
        // Gives the check at the end of the loop a known value to find. Playback has to hand back
        // both flags whether it refuses, fails or finishes.
        Transition::enabled = true;

        rt::TraceCapture traces;
        EXPECT_EQ(room->loadFromReplay(c.stream), c.whole);

        if (c.trace)
            EXPECT_NE(traces.count(c.trace), 0u) << traces.text();
        else
            EXPECT_EQ(traces.count("NOTE(Brannoc)"), 0u) << traces.text();
        EXPECT_EQ(int(room->bellRuns.size()), c.bellRunsAfter);
        if (c.refused) {
            EXPECT_EQ(room->replay(), before);
        }
        EXPECT_EQ(room->soundsDisabled(), sounds);
        EXPECT_TRUE(Transition::enabled);
    }
}

// A replay of a megabyte of back presses is no room's: it is refused whole; up to the bound it plays with one
// trace, and a room whose replay is full records no more taps.
TEST(ReplayTest, ReplaysHaveABoundAndPlaybackTracesOnce) {
    TestPlatform tp;
    // The zero fill makes the stream a run of back button records of one byte each, so it can be
    // cut at any length without splitting a record.
    Bytes tooLong(Room::MAX_REPLAY_BYTES + 1, 0);
    tooLong[0] = 1;
    tooLong[1] = 2;
    auto refused = makeFixture();
    rt::TraceCapture traces;
    refused->loadFromReplay(tooLong);
    EXPECT_TRUE(traces.contains("longer than any room needs")) << traces.text();
    EXPECT_EQ(refused->replay(), (Bytes{1, 2}));

    // One byte shorter is exactly the bound, which is still accepted.
    Bytes full(tooLong.begin(), tooLong.end() - 1);
    auto room = makeFixture();
    traces.clear();
    room->loadFromReplay(full);
    EXPECT_LE(traces.count("Can't pop scene"), 1u) << "one line for the whole playback";
    // Each back press is recorded, whether or not there was a scene to leave, so the replay
    // rebuilt during playback is as long as the stream and is full too.
    EXPECT_EQ(room->replay().size(), Room::MAX_REPLAY_BYTES);

    traces.clear();
    // Both taps find the replay full, but the second adds no further trace line.
    TestPlatform::tap(*room->main->bell);
    TestPlatform::tap(*room->main->bell);
    EXPECT_EQ(room->replay().size(), Room::MAX_REPLAY_BYTES);
    EXPECT_EQ(traces.count("replay is full"), 1u) << traces.text();
}

TEST(ReplayTest, AThrowingHandlerFailsItsRecordAndTheFlagsComeBack) {
    TestPlatform tp;
    auto room = makeFixture();
    // Runs on the first record below. The exception ends inside loadFromReplay, which traces its
    // text and FAILED and gives up the rest of the stream.
    room->assignClickEvent(room->main->drawer, [] { throw std::runtime_error("broken script"); });
    rt::TraceCapture traces;
    room->loadFromReplay(
        {1, 2, 3, std::uint8_t(room->main->drawer->index()), 3, std::uint8_t(room->main->bell->index())});
    EXPECT_TRUE(traces.contains("broken script")) << traces.text();
    EXPECT_TRUE(traces.contains(FAILED)) << traces.text();
    EXPECT_TRUE(room->bellRuns.empty()) << "nothing after the failure";
    EXPECT_TRUE(Transition::enabled);
    EXPECT_FALSE(room->soundsDisabled());
}

TEST(ReplayTest, WalkthroughReplaysIntoAnIdenticalRoom) {
    TestPlatform tp;
    ReplayHarness harness(tp);
    // The factory runs once for the live room and once for the replayed one, and both add to this
    // counter, so finishing each of them makes 2.
    int finished = 0;
    auto trip = harness.roundTrip(
        [&]() -> RoomPtr {
            auto r = makeFixture();
            r->addEventListener(Room::ROOM_FINISHED, [&](rt::Event&) { ++finished; });
            return r;
        },
        {"#actor", // both waiting lines in one release
         "FixtureMain.lamp", "FixtureMain.drawer", "FixtureDrawer.wick", "FixtureDrawer.key", "#back",
         "FixtureItems.lamp", "FixtureItems.wick", // combined into the lit lamp
         "FixtureItems.key", "FixtureMain.door", "FixtureMain.bell", "FixtureMain.doorOpen"});
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    auto& live = static_cast<FixtureRoom&>(*trip.live);
    auto& replayed = static_cast<FixtureRoom&>(*trip.replayed);
    EXPECT_EQ(replayed.linesDone, 2);
    EXPECT_EQ(replayed.combined, 1);
    EXPECT_EQ(replayed.bellRuns.size(), 3u);
    // Lamp and wick have become the lit lamp and the key is gone after the door, which leaves one
    // item.
    EXPECT_EQ(live.inventory()->items(), std::vector<InteractiveSpritePtr>{live.items->litLamp});
    // Reads as the header 1 2, then 1 for the actor, 3 2 for FixtureMain.lamp (document 1 plus 2,
    // object 2), 3 1 for the drawer and so on to 3 4 for doorOpen. The lone 0 after 4 1 is the
    // back button.
    EXPECT_NE(trip.liveDigest.find("replay 1 2 1 3 2 3 1 4 2 4 1 0 2 1 2 2 2 0 3 3 3 5 3 4\n"),
              std::string::npos)
        << trip.liveDigest;
}

TEST(ReplayTest, ARecordedDiamondThatWasMarkedFoundIsDroppedFromTheRebuiltReplay) {
    TestPlatform tp;
    ReplayHarness harness(tp);
    int foundEvents = 0;
    auto trip = harness.roundTrip(
        [&]() -> RoomPtr {
            auto r = makeFixture();
            r->addEventListener(DiamondFoundEvent::FOUND, [&](rt::Event&) { ++foundEvents; });
            return r;
        },
        {"FixtureMain.diamond", "FixtureMain.bell"},
        [](Room& fresh) { static_cast<FixtureRoom&>(fresh).markDiamondFound(); });
    EXPECT_EQ(foundEvents, 1) << "only the live tap finds it";
    const std::uint8_t diamond = std::uint8_t(static_cast<FixtureRoom&>(*trip.live).main->diamond->index());
    const std::uint8_t bell = std::uint8_t(static_cast<FixtureRoom&>(*trip.live).main->bell->index());
    EXPECT_EQ(trip.live->replay(), (Bytes{1, 2, 3, diamond, 3, bell}));
    // Playback still meets the diamond's record, but in the prepared room the diamond is already
    // disabled, so the tap does nothing and is not written again.
    EXPECT_EQ(trip.replayed->replay(), (Bytes{1, 2, 3, bell}));
    EXPECT_FALSE(static_cast<FixtureRoom&>(*trip.replayed).main->diamond->enabled());
}

// Each completed line signals a change, as every "actorClicked" does, but the release is one record:
// what the level flow stores on each signal is the replay with that record in it.
TEST(ReplayTest, TwoWaitingActorLinesCompleteOnOneReleaseWithOneRecord) {
    TestPlatform tp;
    auto room = makeFixture();
    int clicks = 0;
    std::vector<Bytes> stored;
    room->actor()->addEventListener(ActorEvent::ACTOR_CLICKED, [&](rt::Event&) { ++clicks; });
    room->addEventListener(Room::ROOM_CHANGED, [&](rt::Event&) { stored.push_back(room->replay()); });
    room->actor()->simulateClick();
    EXPECT_EQ(room->linesDone, 2);
    EXPECT_EQ(clicks, 2);
    // The first entry already ends with the actor's 1: the record is written ahead of the first
    // signal, so a save made on either signal can't miss the release.
    EXPECT_EQ(stored, (std::vector<Bytes>{{1, 2, 1}, {1, 2, 1}}));
    EXPECT_EQ(room->replay(), (Bytes{1, 2, 1}));
    room->actor()->simulateClick(); // nothing waits any more
    EXPECT_EQ(room->replay(), (Bytes{1, 2, 1}));

    auto fresh = makeFixture();
    fresh->loadFromReplay({1, 2, 1, 1});
    EXPECT_EQ(fresh->linesDone, 2);
    EXPECT_EQ(fresh->replay(), (Bytes{1, 2, 1})) << "the second actor record found nothing waiting";
}

// The flags come back before the first timed record; what the playback leaves is the state and the
// replay the acting records rebuild. Each timed record switches sounds off and nothing switches them
// on again: the level flow never plays at a speed.
TEST(ReplayTest, TimedPlaybackRunsRecordsOnTimersAndRestoresFlagsAtOnce) {
    TestPlatform tp;
    auto room = makeFixture();
    const std::uint8_t bell = std::uint8_t(room->main->bell->index());
    // 9 9 names a document the room doesn't have. It still uses up two bytes, so the bell record
    // behind it is read from the right place.
    room->loadFromReplay({1, 2, 3, bell, 9, 9, 3, bell}, 100);
    EXPECT_TRUE(Transition::enabled);
    EXPECT_FALSE(room->soundsDisabled());
    // With an interval given, the call returns before the first record is performed.
    EXPECT_TRUE(room->bellRuns.empty());
    rt::TraceCapture traces;
    // 350 ms reach past three steps of 100, one for each record.
    tp.advance(350, 10);
    EXPECT_TRUE(traces.contains(FAILED)) << traces.text();
    // Untimed playback differs here: it does not perform the records behind a failure.
    EXPECT_EQ(room->bellRuns.size(), 6u) << "a failing timed record does not stop the later ones";
    EXPECT_EQ(room->replay(), (Bytes{1, 2, 3, bell, 3, bell})) << "the failing record is not rebuilt";
    EXPECT_TRUE(room->soundsDisabled());
}

} // namespace
} // namespace velmora::test
