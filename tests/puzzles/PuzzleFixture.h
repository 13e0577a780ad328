#pragma once
#include "escapes/puzzles/PuzzleSupport.h"
#include "runtime/App.h"
#include "support/ReplayHarness.h"
#include "support/ScriptedRoom.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// A live room on the stage, settled, with its harness.
struct PuzzleFixture {
    TestPlatform platform;
    ReplayHarness harness{platform};
    std::shared_ptr<ScriptedRoom> room;

    PuzzleFixture(int seed, const ScriptedRoom::Script& build) {
        room = std::make_shared<ScriptedRoom>(seed, false, build);
        platform.stage().addChild(room);
        harness.settle();
    }
    ~PuzzleFixture() {
        if (room) room->dispose();
    }
    void tap(const std::string& object) { harness.tap(*room, "ScriptMain." + object); }
    void taps(const std::vector<std::string>& objects) {
        for (const auto& o : objects)
            tap(o);
    }
    InteractiveSpritePtr get(const std::string& object) const {
        return ReplayHarness::find(*room, "ScriptMain." + object);
    }
    bool shown(const std::string& object) const { return get(object)->enabled(); }
};

// Puzzles attach their debug solvers only under a debugging runtime, when they are built.
struct DebugRuntime {
    DebugRuntime() { rt::App::instance().debugRuntime = true; }
    ~DebugRuntime() { rt::App::instance().debugRuntime = false; }
};

// The right click that runs a puzzle's debug solver.
inline void debugSolve(PuzzleFixture& f, const std::string& object) {
    rt::MouseEvent e(rt::events::RIGHT_CLICK, 0, 0);
    f.get(object)->dispatchEvent(e);
}

inline std::vector<std::string> mainSteps(const std::vector<std::string>& objects) {
    std::vector<std::string> out;
    for (const auto& o : objects)
        out.push_back("ScriptMain." + o);
    return out;
}

// Plays the live room's replay into a fresh room (transitions off, as the level flow does) and
// requires the same state.
inline void expectSameAfterReplay(PuzzleFixture& f, const std::function<RoomPtr()>& makeRoom) {
    f.harness.settle();
    const auto trip = f.harness.replayInto(f.room, makeRoom);
    EXPECT_EQ(trip.liveDigest, trip.replayedDigest);
    trip.replayed->dispose();
}

} // namespace velmora::test
