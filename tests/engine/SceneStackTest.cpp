/*
 * Checks how SceneStack orders, shows and announces scenes, and how ZoomRecord works out a centred
 * zoom. A push hides or dims the scene below; a pop brings that scene back, runs the callback
 * given with the push and then sends its message. With Configuration::expensiveAnimation off, a
 * push or pop is finished when the call returns; with it on, scenes fade as the test clock
 * advances.
 */
#include "escapes/SceneStack.h"
#include "core/Configuration.h"
#include "engine/TestDocument.h"
#include "escapes/GameplayEvent.h"
#include "escapes/ZoomRecord.h"
#include "runtime/TraceCapture.h"
#include "support/TestPlatform.h"
#include "util/Quad.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class SceneStackTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    std::shared_ptr<SceneStack> stack = rt::make<SceneStack>();
    std::shared_ptr<TestDocument> a = std::make_shared<TestDocument>("A");
    std::shared_ptr<TestDocument> b = std::make_shared<TestDocument>("B");
    std::shared_ptr<TestDocument> c = std::make_shared<TestDocument>("C");
    // Stack messages and pop callbacks share one list, so that their order relative to each other
    // can be checked.
    std::vector<std::string> log;

    void SetUp() override {
        stack->addEventListener(GameplayEvent::GAMEPLAY_CHANGE, [this](rt::Event& e) {
            log.push_back(static_cast<GameplayEvent&>(e).message);
        });
    }
    // The name is captured by value because the callback runs after the argument is gone.
    std::function<void()> popped(const std::string& name) {
        return [this, name] { log.push_back("callback " + name); };
    }
};

TEST_F(SceneStackTest, PushingAnOlderSceneReturnsToItThroughOnePop) {
    stack->push(a);
    stack->push(b, false, std::nullopt, popped("B"));
    stack->push(c, false, std::nullopt, popped("C"));
    log.clear();
    // B already lies below C, so it gets no second entry: C is popped and B is the top again.
    stack->push(b);
    EXPECT_EQ(stack->sceneNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(log, (std::vector<std::string>{"callback C", "SceneStack.pop.C"}));

    stack->push(c, false, std::nullopt, popped("C"));
    log.clear();
    // A is two levels down. C, the top, is popped in the usual way, while B in between leaves
    // without its callback or a message.
    stack->push(a);
    EXPECT_EQ(stack->sceneNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(log, (std::vector<std::string>{"callback C", "SceneStack.pop.C"})) << "B is dropped silently";
    EXPECT_EQ(stack->container().numChildren(), 1);
    EXPECT_TRUE(a->visible());

    stack->push(b);
    log.clear();
    stack->push(a);
    EXPECT_EQ(stack->sceneNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(log, std::vector<std::string>{"SceneStack.pop.B"});
}

TEST_F(SceneStackTest, PlainPushWithoutAnimationEndsAtRestAndHidesTheSceneBelow) {
    stack->push(a);
    // The zoom is applied to the scene being left, A, and not to B.
    stack->push(b, false, ZoomRecord(-10, -20, 3));
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(a->scaleX(), 3);
    EXPECT_EQ(a->x(), -10);
    EXPECT_TRUE(b->visible());
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_EQ(b->scaleX(), 1);
    EXPECT_EQ(b->x(), 0);
    // Children of the covered scene take no mouse input until the pop gives it back.
    EXPECT_FALSE(a->mouseChildren());
    EXPECT_EQ(log.back(), "SceneStack.push.B");

    stack->pop();
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(a->scaleX(), 1);
    EXPECT_TRUE(a->mouseChildren());
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(SceneStackTest, TransparentPushDimsAndKeepsTheSceneBelow) {
    stack->push(a);
    stack->push(b, true);
    ASSERT_EQ(stack->container().numChildren(), 2);
    // A transparent push wraps the scene together with a dimming quad. The quad is child 0, so it
    // lies over A and under B.
    auto* wrapper = dynamic_cast<rt::Sprite*>(stack->container().getChildAt(1));
    ASSERT_TRUE(wrapper);
    ASSERT_EQ(wrapper->numChildren(), 2);
    auto* dim = dynamic_cast<Quad*>(wrapper->getChildAt(0));
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->alpha(), 0.54);
    EXPECT_EQ(dim->color(), 0x000000u);
    EXPECT_EQ(dim->width(), Configuration::contentWidth);
    EXPECT_EQ(wrapper->getChildAt(1), b.get());
    EXPECT_TRUE(a->visible());

    // The wrapper leaves with its scene and takes the quad along.
    stack->pop();
    EXPECT_EQ(stack->container().numChildren(), 1);
}

TEST_F(SceneStackTest, WithAnimationsTheFadesRunAndThePoppedSceneLeavesAfterItsFade) {
    Configuration::expensiveAnimation = true;
    stack->push(a);
    EXPECT_EQ(a->alpha(), 0);
    tp.advance(2100);
    EXPECT_EQ(a->alpha(), 1);
    stack->push(b);
    tp.advance(1000);
    EXPECT_TRUE(a->visible()) << "hidden only when B's 2 s fade ends";
    // 1000 + 1100 = 2100 ms, just past the end of the fade.
    tp.advance(1100);
    EXPECT_FALSE(a->visible());
    stack->pop();
    // The popped scene stays a child of the container while it fades out, which takes less than
    // 600 ms.
    EXPECT_EQ(b->parent(), &stack->container());
    tp.advance(600);
    EXPECT_EQ(b->parent(), nullptr);

    // Pushed again while its fade-out runs: the fade's end must not take it away.
    stack->push(b);
    tp.advance(2100);
    stack->pop();
    stack->push(b);
    // Long enough for both the interrupted fade-out and the new 2 s fade-in to have ended.
    tp.advance(3000);
    EXPECT_EQ(b->parent(), &stack->container());
    EXPECT_EQ(stack->sceneNames(), (std::vector<std::string>{"A", "B"}));
    // The flag is static and outlives the test, and the tests above count on it being off.
    Configuration::expensiveAnimation = false;
}

TEST_F(SceneStackTest, PopOnEmptyStackOnlyTraces) {
    rt::TraceCapture traces;
    stack->pop();
    EXPECT_TRUE(traces.contains("NOTE(Brannoc): Can't pop scene if there are no scenes!")) << traces.text();
    EXPECT_TRUE(log.empty());
    // With no top scene to ask, the answer is false.
    EXPECT_FALSE(stack->topSceneDisablesBackButton());
}

TEST(ZoomRecordTest, MakeCenteredRecordWorkedValues) {
    struct Case {
        double cx, cy, scale, x, y;
    } cases[] = {
        {430, 270, 1.5, -215, -135}, // the intro
        {100, 100, 3, 0, -30},       // x clamped from 130
        {800, 500, 3, -1720, -1080}, // both clamped
        {17, 500, 1, 0, 0},          // scale 1 never moves
    };
    // The offset is half the view minus the centre times the scale, held between view - view *
    // scale and 0 so that the scaled scene still covers the view. Second row: x = 430 - 300 = 130,
    // cut to 0, and y = 270 - 300 = -30. Third row: x = 430 - 2400 = -1970, raised to 860 - 2580 =
    // -1720.
    for (const auto& c : cases) {
        const auto r = ZoomRecord::makeCenteredRecord(c.cx, c.cy, c.scale, 860, 540);
        // centerX and centerY hold the offset of the scene, not the point it is centred on.
        EXPECT_DOUBLE_EQ(r.centerX, c.x) << c.cx << "," << c.cy;
        EXPECT_DOUBLE_EQ(r.centerY, c.y) << c.cx << "," << c.cy;
        EXPECT_EQ(r.scale, c.scale);
        EXPECT_EQ(r.alpha, 1);
    }
}

} // namespace
} // namespace velmora::test
