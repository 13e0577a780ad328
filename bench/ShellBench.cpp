#include "Main.h"
#include "core/Configuration.h"
#include "menu/Menu.h"
#include "runtime/App.h"
#include "runtime/LocalStore.h"
#include "runtime/SoundLibrary.h"
#include "runtime/sdl/SdlPlatform.h"
#include "save/Save.h"
#include "view/level/LevelSelect.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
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

// The heap in use and the resident size, in MiB.
double heapMiB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
}
double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096 / (1024 * 1024);
}

// Rounds of entering levels 1 to 6 from the level select and going back to the cover with the Back
// key, every frame drawn: what the game holds on the cover after each round. The first round fills
// what is kept for good (pictures of the menus, fonts, the driver's caches); later rounds should add
// nothing.
void BM_RoomVisitsOnTheCover(benchmark::State& state) {
    BenchStore bench;
    rt::App::instance().reset();
    auto renderer = rt::SdlRenderer::createHeadless(1136, 720);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    Configuration::screenWidth = 1136;
    Configuration::screenHeight = 720;
    auto& app = rt::App::instance();
    app.resize(1136, 720);
    double clock = 0;
    auto run = [&](double ms) {
        for (double end = clock + ms; clock < end;) {
            clock += 1000.0 / 60;
            app.frame(clock);
            renderer->renderStage(app.stage());
        }
    };
    auto main = Main::start(app.stage());
    run(3000);
    std::vector<double> heap, resident;
    for (auto _ : state) {
        for (int level = 1; level <= 6; ++level) {
            auto select = std::make_shared<LevelSelect>(*main->menu());
            main->menu()->viewMenu()->addChild(select->view());
            LevelSelect::showRoom(select, level);
            run(3000);
            app.keyDown(rt::keys::BACK);
            run(1500);
        }
        state.PauseTiming();
        heap.push_back(heapMiB());
        resident.push_back(residentMiB());
        state.ResumeTiming();
    }
    const double later = static_cast<double>(heap.size() - 1);
    state.counters["heap_MiB"] = heap.back();
    state.counters["rss_MiB"] = resident.back();
    if (later > 0) {
        state.counters["heap_growth_per_round_MiB"] = (heap.back() - heap.front()) / later;
        state.counters["rss_growth_per_round_MiB"] = (resident.back() - resident.front()) / later;
    }
    LevelSelect::clearCurrentRoom();
    main.reset();
    app.reset();
    rt::SoundLibrary::shutdown();
}
BENCHMARK(BM_RoomVisitsOnTheCover)->Unit(benchmark::kSecond)->Iterations(8);

} // namespace
