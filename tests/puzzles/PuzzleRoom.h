#pragma once
#include "engine/TestDocument.h"
#include "escapes/GameplayEvent.h"
#include "escapes/Room.h"
#include "escapes/puzzles/PuzzleSupport.h"
#include "runtime/App.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// A room of two hand-written documents: "PuzzleItems" (document 0) and "PuzzleMain", its start scene.
// The build function creates the puzzle's objects in PuzzleMain and binds them; it runs the same way
// for the live room and for its replayed twin.
class PuzzleRoom : public Room {
public:
    using Build = std::function<void(PuzzleRoom&)>;

    PuzzleRoom(int seed, const Build& build) : Room(nullptr, seed) {
        items = std::make_shared<TestDocument>("PuzzleItems");
        main = std::make_shared<TestDocument>("PuzzleMain");
        addScene(items);
        addScene(main);
        addEventListener(GameplayEvent::GAMEPLAY_CHANGE, [this](rt::Event& e) {
            messages.push_back(static_cast<GameplayEvent&>(e).message);
        });
        build(*this);
        startRoom(main);
    }

    // Quads in a row, named prefix1, prefix2, ...
    std::vector<InteractiveSpritePtr> row(const std::string& prefix, int count, bool visible = true,
                                          std::vector<bool> correct = {}) {
        std::vector<InteractiveSpritePtr> out;
        for (int i = 0; i < count; ++i)
            out.push_back(main->quad(prefix + std::to_string(i + 1), 10 + 60 * i, 10 + 40 * (_rows % 12), 50, 30, visible, true,
                                     i < int(correct.size()) && correct[i]));
        ++_rows;
        return out;
    }
    InteractiveSpritePtr one(const std::string& name, bool visible = true, bool correct = false) {
        return main->quad(name, 400, 10 + 40 * (_rows++ % 12), 50, 30, visible, true, correct);
    }

    bool said(const std::string& message) const {
        for (const auto& m : messages)
            if (m == message) return true;
        return false;
    }
    int recordCount() const { return (int(replay().size()) - 2) / 2; }

    std::shared_ptr<TestDocument> items, main;
    std::vector<std::string> messages;
    int completions = 0;
    Callback complete() {
        return [this] { ++completions; };
    }

private:
    int _rows = 0;
};

inline std::function<RoomPtr()> makePuzzleRoom(int seed, PuzzleRoom::Build build) {
    return [seed, build] { return std::make_shared<PuzzleRoom>(seed, build); };
}

inline PuzzleRoom& asPuzzle(const RoomPtr& room) { return static_cast<PuzzleRoom&>(*room); }

// A live room on the stage, settled, with its harness.
struct PuzzleFixture {
    TestPlatform platform;
    ReplayHarness harness{platform};
    std::shared_ptr<PuzzleRoom> room;

    PuzzleFixture(int seed, const PuzzleRoom::Build& build) {
        room = std::make_shared<PuzzleRoom>(seed, build);
        platform.stage().addChild(room);
        harness.settle();
    }
    ~PuzzleFixture() {
        if (room) room->dispose();
    }
    void tap(const std::string& object) {
        harness.tap(*room, "PuzzleMain." + object);
    }
    void taps(const std::vector<std::string>& objects) {
        for (const auto& o : objects) tap(o);
    }
    InteractiveSpritePtr get(const std::string& object) const { return ReplayHarness::find(*room, "PuzzleMain." + object); }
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
    for (const auto& o : objects) out.push_back("PuzzleMain." + o);
    return out;
}

// Plays the live room's replay into a fresh room (transitions off, as the level flow does) and
// requires the same state.
inline void expectSameAfterReplay(PuzzleFixture& f, const std::function<RoomPtr()>& makeRoom) {
    f.harness.settle();
    const std::string live = ReplayHarness::digest(*f.room);
    auto twin = makeRoom();
    f.platform.stage().addChild(twin);
    f.harness.settle();
    twin->loadFromReplay(f.room->replay());
    f.harness.settle();
    EXPECT_EQ(live, ReplayHarness::digest(*twin));
    twin->dispose();
}

} // namespace velmora::test
