/*
 * Times a synthetic room three ways: building it, playing a long replay into a new one, and
 * dispatching one tap to an object with several handlers. The scenes are made of generated quads
 * and have no picture package, so the figures leave picture loading out. Each benchmark first
 * resets the runtime and its clock, then makes its rooms from the same fixed layout, which keeps
 * the runs comparable.
 */
#include "escapes/Room.h"
#include "export/ExporterSupport.h"
#include "runtime/App.h"
#include "runtime/Timers.h"
#include "sounds/SoundsCommon.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace velmora {
namespace {

// The document is its own view: the quads get this sprite as their parent, and view() returns the
// same object. At least one object is needed, since sharedSprites() reads the first without a
// check.
class BenchDocument : public rt::Sprite, public IDocument {
  public:
    BenchDocument(const std::string& name, int objects) {
        setName(name);
        for (int i = 0; i < objects; ++i)
            _all.push_back(ExporterSupport::addQuad(name, i, *this,
                                                    std::string("o").append(std::to_string(i)), i, i, 20, 20,
                                                    0, 0, true, true, false));
    }
    // Both bases ask for a name; this forwards to the one the sprite stores, so setName() in the
    // constructor serves both.
    const std::string& name() const override { return rt::Sprite::name(); }
    SpriteList sharedSprites() const override { return {_all[0]}; }
    const SpriteList& allObjects() const override { return _all; }
    rt::Sprite& view() override { return *this; }
    std::shared_ptr<IPackage> package() const override { return nullptr; }
    const InteractiveSpritePtr& at(int i) const { return _all[i]; }

  private:
    SpriteList _all;
};

struct Items : BenchDocument {
    explicit Items(IPackagePtr) : BenchDocument("BenchItems", 8) {}
};
struct Main : BenchDocument {
    explicit Main(IPackagePtr) : BenchDocument("BenchMain", 60) {}
};
struct Close : BenchDocument {
    explicit Close(IPackagePtr) : BenchDocument("BenchClose", 40) {}
};

// A room the size of a level: an items document and six views of 40 to 60 objects, every object
// bound once, a move, a back path and an object bound three times.
class BenchRoom : public Room {
  public:
    BenchRoom() : Room(nullptr, 1, true) {
        setSoundHandlers({std::make_shared<SoundsCommon>()});
        items = createScene<Items>();
        main = createScene<Main>();
        for (int i = 0; i < 5; ++i)
            closeUps.push_back(createScene<Close>());
        for (const auto& o : main->allObjects())
            assignClickEvent(o, [this] { ++taps; });
        // With the main view's 60 objects this makes 60 + 5 * 40 = 260 single bindings before the
        // extra ones below.
        for (const auto& c : closeUps)
            for (const auto& o : c->allObjects())
                assignClickEvent(o, [this] { ++taps; });
        // This is a second handler on object 1, so a tap there both counts and pushes the first
        // close-up.
        assignClickEvent(main->at(1), [this] { sceneStack()->push(closeUps[0]); });
        for (int i = 0; i < 2; ++i)
            assignClickEvent(main->at(2), [this] { ++taps; });
        startRoom(main);
    }
    using Room::assignClickEvent;
    std::shared_ptr<Items> items;
    std::shared_ptr<Main> main;
    std::vector<std::shared_ptr<Close>> closeUps;
    long taps = 0;
};

void freshPlatform() {
    rt::App::instance().reset();
    rt::setNow(0);
}

// The room leaves scope inside the loop, so letting go of it is timed along with building it.
void BM_BuildRoom(benchmark::State& state) {
    freshPlatform();
    for (auto _ : state) {
        auto room = std::make_shared<BenchRoom>();
        benchmark::DoNotOptimize(room.get());
    }
}
BENCHMARK(BM_BuildRoom)->Unit(benchmark::kMicrosecond);

void BM_PlayBackThousandRecords(benchmark::State& state) {
    freshPlatform();
    // drawer (push), back, the thrice-bound object, a plain object: 250 rounds.
    std::vector<std::uint8_t> replay{1, 2};
    // A round is 7 bytes for 4 records: 3 1, then 0, then 3 2, then 3 7. With the two leading
    // bytes, 250 rounds give 1,752 bytes and 1,000 records.
    for (int i = 0; i < 250; ++i) {
        const std::uint8_t round[] = {3, 1, 0, 3, 2, 3, 7};
        replay.insert(replay.end(), std::begin(round), std::end(round));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto room = std::make_shared<BenchRoom>();
        state.ResumeTiming();
        room->loadFromReplay(replay);
        benchmark::DoNotOptimize(room->replay().size());
        state.PauseTiming();
        // Released while the timer is paused, so that only the playback is measured.
        room.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = 1000;
}
BENCHMARK(BM_PlayBackThousandRecords)->Unit(benchmark::kMicrosecond);

void BM_TapBoundObject(benchmark::State& state) {
    freshPlatform();
    auto stage = rt::App::instance().stagePtr();
    auto room = std::make_shared<BenchRoom>();
    stage->addChild(room); // on the display: the message goes through sound choice too
    InteractiveSprite* target = room->main->at(2).get();
    for (auto _ : state) {
        rt::MouseEvent tap(rt::events::MOUSE_UP, 0, 0);
        target->dispatchEvent(tap);
        // Taps lengthen the replay, so past 1,048,576 bytes a new room takes over, untimed, to
        // keep a long run from growing without bound.
        if (room->replay().size() > 1 << 20) {
            state.PauseTiming();
            room = std::make_shared<BenchRoom>();
            stage->removeChildren();
            stage->addChild(room);
            // The target is a raw pointer into the old room and must be fetched again after the
            // swap.
            target = room->main->at(2).get();
            state.ResumeTiming();
        }
    }
    // Rooms must go before the runtime's statics do.
    stage->removeChildren();
    room.reset();
    freshPlatform();
}
BENCHMARK(BM_TapBoundObject);

} // namespace
} // namespace velmora
