/*
 * Measures the two halves of drawing a frame: walking a stage into a draw list, and rendering a
 * stage through SDL in software or offscreen GL. The stages and their textures are generated in
 * code before the timed loops, so no asset files are needed. A benchmark whose renderer cannot be
 * created is skipped with a message.
 */
#include "runtime/Renderer.h"
#include "runtime/sdl/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace velmora::rt;

namespace {

// The seed shifts the colours so that textures differ. Channel values wrap at 256: x = 100 with
// seed 1 gives 340, stored as 84.
TexturePtr picture(int w, int h, std::uint32_t seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.at(x, y);
            p[0] = static_cast<std::uint8_t>(x * 3 + seed * 40);
            p[1] = static_cast<std::uint8_t>(y * 5 + seed * 17);
            p[2] = static_cast<std::uint8_t>((x ^ y) + seed);
            // One pixel in seven along a row is half transparent, so the picture mixes opaque and
            // blended pixels.
            p[3] = (x + y) % 7 ? 255 : 128;
        }
    return std::make_shared<Texture>(std::move(img));
}

// 1,000 bitmaps of 8 textures in 50 containers, some turned and scaled.
std::shared_ptr<Stage> busyStage() {
    auto stage = std::make_shared<Stage>();
    stage->resize(1136, 720);
    std::vector<TexturePtr> tex;
    for (int i = 0; i < 8; ++i)
        tex.push_back(picture(64, 48, i));
    for (int c = 0; c < 50; ++c) {
        auto box = make<Sprite>();
        // Containers stand in 10 columns and 5 rows: number 23 goes to x 330, y 280.
        box->setX((c % 10) * 110);
        box->setY((c / 10) * 140);
        if (c % 5 == 0) box->setRotation(10);
        for (int i = 0; i < 20; ++i) {
            // Each run of five bitmaps shares a texture and the next run takes the following one,
            // wrapping at 8: container 6 uses 6, 7, 0 and 1. This gives the batching both repeats
            // and changes.
            auto b = make<Bitmap>(tex[(c + i / 5) % tex.size()]);
            b->setX((i % 5) * 12);
            b->setY((i / 5) * 20);
            if (i % 7 == 0) b->setScale(1.5);
            box->addChild(b);
        }
        stage->addChild(box);
    }
    return stage;
}

// A room-sized screen: a full background and 59 pictures (items, doors, props).
std::shared_ptr<Stage> roomStage() {
    auto stage = std::make_shared<Stage>();
    stage->resize(1136, 720);
    stage->addChild(make<Bitmap>(picture(1136, 720, 1)));
    auto items = picture(100, 84, 2), props = picture(240, 200, 3);
    for (int i = 0; i < 59; ++i) {
        // Every third picture is a large one: 20 props and 39 items. The multiplications below
        // scatter them the same way on every run, so number 11 lands at x 67, y 583.
        auto b = make<Bitmap>(i % 3 ? items : props);
        b->setX((i * 97) % 1000);
        b->setY((i * 53) % 600);
        stage->addChild(b);
    }
    return stage;
}

void BM_DrawListWalk(benchmark::State& state) {
    auto stage = busyStage();
    DrawList list;
    DrawOptions opt{1136, 720};
    for (auto _ : state) {
        buildDrawList(*stage, Matrix{}, list, opt);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Read after the loop, so the counts describe the list as the last walk left it, not a sum
    // over iterations.
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}
BENCHMARK(BM_DrawListWalk)->Unit(benchmark::kMicrosecond);

// Shared by the software and GL benchmarks, so both draw the same room and differ only in the
// renderer, whose name labels the result.
void renderFrames(benchmark::State& state, SdlRenderer& r) {
    auto stage = roomStage();
    r.renderStage(*stage, true); // uploads
    for (auto _ : state) {
        r.invalidate(); // every frame drawn, as when something moves
        r.renderStage(*stage, true);
    }
    state.SetLabel(r.name());
}

// A still room: the frame is walked and found unchanged, and nothing is drawn.
void BM_StillRoomFrame(benchmark::State& state) {
    auto r = SdlRenderer::createSoftware(1136, 720);
    if (!r) {
        state.SkipWithError("software renderer unavailable");
        return;
    }
    auto stage = roomStage();
    // Gives the timed frames something to match; without it the first of them would have to be
    // drawn.
    r->renderStage(*stage, true);
    int drawn = 0;
    for (auto _ : state)
        drawn += r->renderStage(*stage, true);
    state.counters["drawn"] = drawn;
}
BENCHMARK(BM_StillRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderRoomSoftware(benchmark::State& state) {
    auto r = SdlRenderer::createSoftware(1136, 720);
    if (!r) {
        state.SkipWithError("software renderer unavailable");
        return;
    }
    renderFrames(state, *r);
}
BENCHMARK(BM_RenderRoomSoftware)->Unit(benchmark::kMillisecond);

void BM_RenderRoomOffscreenGl(benchmark::State& state) {
    // Kept across calls, because the benchmark library may enter this function several times while
    // settling the iteration count. A failed creation is kept too and is not tried again.
    static std::unique_ptr<SdlRenderer> r = SdlRenderer::createOffscreenGl(1136, 720);
    if (!r) {
        state.SkipWithError("offscreen GL unavailable");
        return;
    }
    renderFrames(state, *r);
}
BENCHMARK(BM_RenderRoomOffscreenGl)->Unit(benchmark::kMillisecond);

} // namespace
