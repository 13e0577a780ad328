// Frames drawn only where they change, held pixel by pixel against the whole screen drawn afresh, as
// the game runs from its cover into level 1: the cover's fade, the level select, the room's fade-in,
// the companion's pulsing "tap to continue", and the pulsing hint marker after the first line.
#include "Main.h"
#include "documents/Menu/CoverScreen.h"
#include "documents/Menu/LevelButtonView.h"
#include "escapes/Room.h"
#include "menu/Menu.h"
#include "runtime/LocalStore.h"
#include "runtime/sdl/SdlRenderer.h"
#include "save/Save.h"
#include "support/GameScreen.h"
#include "support/GameShutdown.h"
#include "support/ScreenTaps.h"
#include "support/TempPath.h"
#include "support/TestPlatform.h"
#include "util/Publisher.h"
#include "view/level/LevelSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace velmora::test {
namespace {

struct Shape {
    int width, height;
};

// Searches depth first and returns the first match in child order. A hidden object ends the search
// of its whole branch, and null is accepted, so the result of top() can be passed directly.
template <class T> T* findShown(rt::DisplayObject* o) {
    if (!o || !o->visible()) return nullptr;
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if (auto* s = dynamic_cast<rt::Sprite*>(o))
        for (const auto& child : s->children())
            if (auto* t = findShown<T>(child.get())) return t;
    return nullptr;
}

// Empty when both pictures are the same, else where the first difference lies.
std::string difference(const rt::Image& a, const rt::Image& b) {
    // The sizes come first because the loop reads b at a's coordinates, which could lie outside a
    // smaller picture.
    if (a.width != b.width || a.height != b.height) return "the sizes differ";
    long count = 0;
    std::string first;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto *p = a.at(x, y), *q = b.at(x, y);
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2] && p[3] == q[3]) continue;
            // True just for the first difference, so its place and colours are kept while the
            // count runs on.
            if (!count++)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p[0]) +
                        " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " against " +
                        std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]);
        }
    return count ? std::to_string(count) + " pixels differ, first " + first : "";
}

// Runs the real game and draws each frame with two renderers of the same size: "changed" redraws
// what moved, "full" draws everything and serves as the reference. The counters run on through all
// phases of the test.
class FrameRedrawTest : public ::testing::TestWithParam<Shape> {
  protected:
    // Declared first and so destroyed last, after the game and the renderers that may still use
    // the directory.
    ScopedStorageDirectory storage{"velm_redraw"};
    std::optional<TestPlatform> platform;
    std::optional<GameScreen> screen;
    std::shared_ptr<Main> game;
    std::unique_ptr<rt::SdlRenderer> changed, full;
    int compared = 0, partial = 0;

    void SetUp() override { Save::useStore(nullptr); }
    void TearDown() override {
        shutDownGame(game, screen, platform);
        Publisher::resetSettings();
    }

    // Frames for `ms`; each one the changed-area renderer keeps a picture of is compared with a whole
    // redraw (those it keeps none of are drawn whole).
    void frames(double ms, const char* where) {
        const Shape shape = GetParam();
        // Steps of about 16.7 ms, so 2500 ms is about 150 frames.
        for (double t = 0; t < ms; t += 1000.0 / 60) {
            platform->frame();
            auto& stage = platform->stage();
            if (!changed->renderStage(stage)) continue;
            const rt::Image composed = changed->readPresentedFrame();
            if (composed.empty()) continue;
            // The false turns off drawing by changed areas, which makes this picture independent
            // of earlier frames.
            full->renderStage(stage, false);
            const std::string diff = difference(composed, full->readPixels());
            // A failed assertion leaves just this function, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE to end the test too. The frame number counts compared
            // frames, not all frames.
            ASSERT_EQ(diff, "") << where << ", frame " << compared;
            ++compared;
            // A frame counts as partial when fewer pixels than the whole screen were redrawn, for
            // example fewer than 817920 at 1136x720.
            if (changed->pixelsRedrawn() < static_cast<long long>(shape.width) * shape.height) ++partial;
        }
    }
    void tap(const rt::DisplayObject* object, const std::string& what) {
        const std::string failure = ScreenTaps(*platform).tapOn(object, what);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    // The last child lies on top. An empty layer gives null, which the caller's cast passes on to
    // its assertion.
    rt::DisplayObject* top() const {
        auto& layer = *game->menu()->viewMenu();
        return layer.numChildren() ? layer.getChildAt(layer.numChildren() - 1) : nullptr;
    }
};

TEST_P(FrameRedrawTest, FramesDrawnWhereTheyChangeEqualTheWholeScreenDrawnAfresh) {
    const Shape shape = GetParam();
    platform.emplace();
    screen.emplace(*platform);
    // The stage gets the renderers' size before the game starts, so that both pictures and the
    // layout agree from the first frame.
    platform->stage().resize(shape.width, shape.height);
    changed = rt::SdlRenderer::createOffscreenGl(shape.width, shape.height);
    full = rt::SdlRenderer::createOffscreenGl(shape.width, shape.height);
    if (!changed || !full) GTEST_SKIP() << "no offscreen GL here";
    game = Main::start(platform->stage());

    ASSERT_NO_FATAL_FAILURE(frames(2500, "the cover"));
    auto* cover = dynamic_cast<CoverScreen*>(top());
    ASSERT_TRUE(cover) << "the cover never came up";
    ASSERT_NO_FATAL_FAILURE(tap(cover->playButton.get(), "play"));
    ASSERT_NO_FATAL_FAILURE(frames(1500, "the level select"));
    // The first visible level button in child order is taken to be level 1; the room number is
    // checked below.
    ASSERT_NO_FATAL_FAILURE(tap(findShown<LevelButtonView>(top()), "level 1"));
    ASSERT_NO_FATAL_FAILURE(frames(4000, "level 1 with the companion's line"));
    auto room = LevelSelect::currentRoom();
    ASSERT_TRUE(room && room->roomNumber() == 1);
    // Remembered so that the check at the end counts partial frames of the marker phase alone, not
    // those of the cover or the companion.
    const int beforeMarker = partial;
    const std::string failure = ScreenTaps(*platform).tap(*room, "#actor");
    ASSERT_EQ(failure, "");
    ASSERT_NO_FATAL_FAILURE(frames(3000, "level 1 with its hint marker"));
    EXPECT_GT(partial, beforeMarker) << "the pulses drew only where they changed";
    // frames() silently skips whatever it cannot compare, so without this the test could pass
    // having compared nothing.
    EXPECT_GT(compared, 20);
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, FrameRedrawTest,
                         ::testing::Values(Shape{1136, 720}, Shape{1920, 1080}, Shape{1024, 768},
                                           Shape{2400, 1080}),
                         [](const auto& info) {
                             // Names each case by its size, such as 1136x720. GoogleTest accepts
                             // letters, digits and underscores here, hence the "x".
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
} // namespace velmora::test
