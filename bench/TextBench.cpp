/*
 * Times text drawing for a short title with stacked effects, a wrapped paragraph with one glow,
 * and the search for a fitting font size. Formats and strings are prepared before each loop, so
 * only the text calls are measured.
 */
#include "runtime/TextRenderer.h"

#include <benchmark/benchmark.h>

using namespace velmora::rt;

namespace {

// Only the font size varies; the effects keep their blur and distance, so the title timings differ
// by glyph size alone.
TextFormat titleStyle(double size) {
    TextFormat f;
    f.font = "Arial";
    f.size = size;
    f.color = 0xE6A874;
    f.effects = {TextEffect::gradientBevel(5, 90, {{0xF8E0BE, 1, 0}, {0xF8E0BE, 1, 255}}, 5, 5, 1, 3),
                 TextEffect::glow(0xFFFFFF, 1, 1, 1, 1, 3),
                 TextEffect::dropShadow(3, 90, 0x000000, 0.25, 5, 5, 1.5, 3)};
    return f;
}

void BM_TitleLine(benchmark::State& state) {
    TextFormat f = titleStyle(double(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(renderText(f, "Walkthroughs"));
}
BENCHMARK(BM_TitleLine)->Arg(14)->Arg(28)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Paragraph(benchmark::State& state) {
    TextFormat f;
    f.font = "Georgia";
    f.size = 30;
    f.align = TextAlign::Center;
    f.wordWrap = true;
    f.effects = {TextEffect::glow(0xFFFFFF, 0.5, 2, 2, 2, 3)};
    std::string text;
    // Eight copies of a 54-character sentence make 432 characters, enough to wrap over several
    // lines.
    for (int i = 0; i < 8; ++i)
        text += "Look closely at everything and combine what you find. ";
    for (auto _ : state)
        benchmark::DoNotOptimize(renderText(f, text, 560, 400));
}
BENCHMARK(BM_Paragraph)->Unit(benchmark::kMillisecond);

void BM_FitFontSize(benchmark::State& state) {
    TextFormat f = titleStyle(40);
    for (auto _ : state)
        benchmark::DoNotOptimize(fitFontSize(f, "Walkthroughs and more", 120));
}
BENCHMARK(BM_FitFontSize)->Unit(benchmark::kMicrosecond);

} // namespace
