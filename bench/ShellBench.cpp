#include "Main.h"
#include "runtime/App.h"
#include "runtime/LocalStore.h"
#include "runtime/SoundLibrary.h"
#include "runtime/sdl/SdlPlatform.h"
#include "save/Save.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

using namespace velmora;

namespace {

// A database of its own, so the player's progress is never touched.
struct BenchStore {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velm_shell_bench";
    rt::LocalStore store;
    BenchStore() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store.open((dir / "save.db").string());
        Save::useStore(&store);
        Save::reset();
    }
    ~BenchStore() {
        Save::useStore(nullptr);
        Save::reset();
        store.close();
        std::filesystem::remove_all(dir);
    }
};

// What the level flow does after every tap: the room's whole replay, written and flushed.
void BM_StoreRoomReplay500(benchmark::State& state) {
    BenchStore bench;
    std::vector<std::uint8_t> replay(500);
    for (std::size_t i = 0; i < replay.size(); ++i)
        replay[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        ++replay.back();
        Save::storeRoomReplay(4, replay);
    }
}
BENCHMARK(BM_StoreRoomReplay500)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From nothing to the first drawn frame of the root view in a window.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) {
        rt::App::instance().reset();
        rt::SdlPlatform platform;
        if (!platform.init("bench", 1136, 720)) {
            state.SkipWithError("no window");
            break;
        }
        auto main = Main::start(rt::App::instance().stage());
        rt::App::instance().frame(16);
        benchmark::DoNotOptimize(main.get());
        state.PauseTiming();
        main.reset();
        rt::App::instance().reset();
        rt::SoundLibrary::shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
