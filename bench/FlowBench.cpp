// Continuing level 1 from a stored replay of 1,000 records, against building the room fresh.
#include "core/Configuration.h"
#include "escapes/Actor.h"
#include "escapes/Room.h"
#include "game/GameMain.h"
#include "game/levels/Room1.h"
#include "runtime/App.h"
#include "runtime/LocalStore.h"
#include "runtime/Timers.h"
#include "runtime/sdl/SdlRenderer.h"
#include "save/Save.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

double clockMs = 0;

void freshPlatform() {
    rt::App::instance().reset();
    clockMs = 0;
    rt::setNow(0);
    rt::App::instance().frame(0);
}

// The window the game opens, as the root view lays the rooms out for it.
void gameScreen() {
    Configuration::screenWidth = 1136;
    Configuration::screenHeight = 720;
    rt::App::instance().resize(1136, 720);
}

void advance(double ms) {
    for (double end = clockMs + ms; clockMs < end;) {
        clockMs += 50;
        rt::App::instance().frame(clockMs);
    }
}

// The room factory's room for a level, on the stage; nothing, with the reason given, when none comes.
bool levelExists(int level) {
    return level >= GameMain::SPECIAL_ROOM
               ? GameMain::doesRoomSpecialExist(level - GameMain::SPECIAL_ROOM + 1)
               : GameMain::doesRoomExist(level);
}

RoomPtr levelOnStage(benchmark::State& state, int level) {
    RoomPtr room;
    GameMain::createRoom(level, [&room](RoomPtr made) { room = std::move(made); });
    for (int frame = 0; !room && frame < 30; ++frame)
        advance(50);
    if (!room) {
        state.SkipWithError("the room factory delivered no room (no picture package?)");
        return nullptr;
    }
    rt::App::instance().stage().addChild(room);
    return room;
}

void tap(rt::DisplayObject& o) {
    rt::MouseEvent e(rt::events::MOUSE_UP, 0, 0);
    o.dispatchEvent(e);
}

InteractiveSpritePtr find(const Room& room, const std::string& document, const std::string& object) {
    for (const auto& scene : room.scenes())
        if (scene->name() == document)
            for (const auto& o : scene->allObjects())
                if (o && o->name() == object) return o;
    throw std::runtime_error("no object " + document + "." + object);
}

// Played as a player would, with time for each step: the opening lines, then the window and back
// again, 1,000 records in all.
const std::vector<std::uint8_t>& thousandRecords() {
    static const std::vector<std::uint8_t> replay = [] {
        freshPlatform();
        auto room = std::make_shared<Room1>(nullptr, 1);
        rt::App::instance().stage().addChild(room);
        advance(6000);
        int records = 0;
        auto step = [&](const std::function<void()>& act, double waitMs = 1500) {
            const auto before = room->replay().size();
            act();
            advance(waitMs);
            if (room->replay().size() == before)
                throw std::runtime_error("tap " + std::to_string(records + 1) + " left no record");
            ++records;
        };
        // Without a language file the opening lines are fewer; a tap with no line waiting records nothing.
        for (int i = 0; i < 2; ++i) {
            const auto before = room->replay().size();
            room->actor()->simulateClick();
            advance(6000);
            records += room->replay().size() != before;
        }
        const auto window = find(*room, "Room1Main", "window");
        while (records < 1000) {
            step([&] { tap(*window); });
            if (records < 1000) step([&] { tap(room->backButton()); });
        }
        auto bytes = room->replay();
        room->dispose();
        rt::App::instance().stage().removeChild(room.get());
        freshPlatform();
        return bytes;
    }();
    return replay;
}

// A database of its own, so the player's progress is never touched.
struct BenchStore {
    fs::path dir = fs::temp_directory_path() / "velm_flow_bench";
    rt::LocalStore store;
    BenchStore() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        store.open((dir / "save.db").string());
        Save::useStore(&store);
        Save::reset();
    }
    ~BenchStore() {
        Save::useStore(nullptr);
        store.close();
        fs::remove_all(dir);
    }
};

void BM_BuildRoom1Fresh(benchmark::State& state) {
    freshPlatform();
    for (auto _ : state) {
        auto room = std::make_shared<Room1>(nullptr, 1);
        rt::App::instance().stage().addChild(room);
        benchmark::DoNotOptimize(room.get());
        room->dispose();
        rt::App::instance().stage().removeChild(room.get());
    }
}
BENCHMARK(BM_BuildRoom1Fresh)->Unit(benchmark::kMillisecond);

// A level (666: the secret room) as the level select opens it: its picture package loaded by the room
// factory, then its script built with the pictures, and put on the stage. Levels without a script or a
// package are skipped.
void BM_BuildLevelWithItsPackage(benchmark::State& state) {
    freshPlatform();
    gameScreen();
    GameMain::registerLevelScripts();
    const int level = static_cast<int>(state.range(0));
    if (!levelExists(level)) {
        state.SkipWithError("no level script");
        return;
    }
    for (auto _ : state) {
        RoomPtr room = levelOnStage(state, level);
        if (!room) break;
        benchmark::DoNotOptimize(room.get());
        room->dispose();
        rt::App::instance().stage().removeChild(room.get());
    }
}
BENCHMARK(BM_BuildLevelWithItsPackage)->DenseRange(1, 15)->Arg(666)->Unit(benchmark::kMillisecond);

// A headless window at the game's size, with the level scripts registered; none, and the bench skipped,
// when there is no renderer.
std::unique_ptr<rt::SdlRenderer> windowWithLevels(benchmark::State& state) {
    auto renderer = rt::SdlRenderer::createHeadless(1136, 720);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return nullptr;
    }
    freshPlatform();
    gameScreen();
    GameMain::registerLevelScripts();
    return renderer;
}

// A level's first frame on a window: its pictures decoded as they are first drawn, and uploaded.
// The room is built and taken down outside the timing.
void BM_FirstFrameOfLevel(benchmark::State& state) {
    auto renderer = windowWithLevels(state);
    if (!renderer) return;
    const int level = static_cast<int>(state.range(0));
    if (!levelExists(level)) {
        state.SkipWithError("no level script");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        RoomPtr room = levelOnStage(state, level);
        if (!room) break;
        renderer->invalidate(); // the last level's frame may match the first one's signature
        state.ResumeTiming();
        renderer->renderStage(rt::App::instance().stage());
        state.PauseTiming();
        room->dispose();
        rt::App::instance().stage().removeChild(room.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameOfLevel)->DenseRange(1, 15)->Arg(666)->Unit(benchmark::kMillisecond)->Iterations(8);

// A frame of level 1 as it first stands: the companion's line up, its "tap to continue" pulsing. The
// share of frames drawn, and of the screen drawn anew in them.
void BM_PulsingFrameOfLevel1(benchmark::State& state) {
    auto renderer = windowWithLevels(state);
    if (!renderer) return;
    RoomPtr room = levelOnStage(state, 1);
    if (!room) return;
    advance(6000);
    renderer->renderStage(rt::App::instance().stage());
    int drawn = 0, layers = 0;
    double redrawn = 0;
    for (auto _ : state) {
        clockMs += 16;
        rt::App::instance().frame(clockMs);
        const bool drew = renderer->renderStage(rt::App::instance().stage());
        drawn += drew;
        if (drew) redrawn += double(renderer->pixelsRedrawn()) / (1136 * 720);
        layers += renderer->layersRendered();
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.counters["redrawn_share"] = drawn ? redrawn / drawn : 0;
    state.counters["layers"] = benchmark::Counter(layers, benchmark::Counter::kAvgIterations);
    state.counters["batches"] = static_cast<double>(renderer->batchesDrawn());
    room->dispose();
    rt::App::instance().stage().removeChild(room.get());
}
BENCHMARK(BM_PulsingFrameOfLevel1)->Unit(benchmark::kMillisecond);

// A tap in level 1 as the player waits for it: the room's answer and, as the level flow does on every
// change, the durable write of the whole replay. The view's transitions run outside the timing.
void BM_TapWithItsStoreWrite(benchmark::State& state) {
    BenchStore bench;
    freshPlatform();
    auto room = std::make_shared<Room1>(nullptr, 1);
    rt::App::instance().stage().addChild(room);
    room->addEventListener(Room::ROOM_CHANGED,
                           [&room](rt::Event&) { Save::storeRoomReplay(1, room->replay()); });
    advance(6000);
    for (int i = 0; i < 2; ++i) {
        room->actor()->simulateClick();
        advance(6000);
    }
    const auto window = find(*room, "Room1Main", "window");
    bool inWindow = false;
    for (auto _ : state) {
        const auto before = room->replay().size();
        tap(inWindow ? room->backButton() : *window);
        state.PauseTiming();
        inWindow = !inWindow;
        if (room->replay().size() == before) {
            state.SkipWithError("the tap left no record");
            break;
        }
        advance(1500);
        state.ResumeTiming();
    }
    room->dispose();
    rt::App::instance().stage().removeChild(room.get());
}
BENCHMARK(BM_TapWithItsStoreWrite)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);

// As the level flow continues a level: the replay read from the store, a fresh room on the stage,
// the playback, and the one write of the whole replay when it ends.
void BM_ContinueRoom1FromStore(benchmark::State& state) {
    const auto& replay = thousandRecords();
    BenchStore bench;
    Save::storeRoomReplay(1, replay);
    freshPlatform();
    for (auto _ : state) {
        auto stored = Save::getRoomReplayData(1);
        auto room = std::make_shared<Room1>(nullptr, 1);
        rt::App::instance().stage().addChild(room);
        room->loadFromReplay(*stored);
        Save::storeRoomReplay(1, room->replay());
        if (room->replay() != replay) {
            state.SkipWithError("the playback differs from the recording");
            break;
        }
        room->dispose();
        rt::App::instance().stage().removeChild(room.get());
    }
    state.counters["records"] = 1000;
    state.counters["bytes"] = static_cast<double>(replay.size());
}
BENCHMARK(BM_ContinueRoom1FromStore)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
