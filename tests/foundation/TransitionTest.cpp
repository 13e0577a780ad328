/*
 * Checks tweens and delays against a clock that the tests move by hand. Lengths are given in
 * seconds but tp.advance() takes milliseconds; a test starts a tween, advances short of its end or
 * past it, and reads the sprite. The switches behind Duration are static, so the fixture puts them
 * back after each test. The Quad test needs no fixture.
 */
#include "util/Transition.h"
#include "core/Configuration.h"
#include "support/TestPlatform.h"
#include "util/Duration.h"
#include "util/Quad.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

class TransitionTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The duration test ends with enabled set to false, which would otherwise carry over into
        // the next test.
        Transition::enabled = true;
        Configuration::resetToDefaults();
    }
    test::TestPlatform tp;
};

TEST_F(TransitionTest, DurationClassesFollowTheSwitches) {
    struct Case {
        bool enabled, lowCost, expensive;
        double sceneZoom, itemPickup, spriteFade;
    };
    // sceneZoom needs enabled and expensive, itemPickup needs enabled and lowCost, and spriteFade
    // needs enabled alone.
    const Case cases[] = {
        {true, true, true, 1, 0.5, 0.5}, {true, true, false, 0, 0.5, 0.5}, {true, false, true, 1, 0, 0.5},
        {true, false, false, 0, 0, 0.5}, {false, true, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Transition::enabled = c.enabled;
        Configuration::lowCostAnimation = c.lowCost;
        Configuration::expensiveAnimation = c.expensive;
        EXPECT_EQ(Duration::sceneZoom(), c.sceneZoom);
        EXPECT_EQ(Duration::intro(), c.sceneZoom * 2);
        EXPECT_EQ(Duration::itemPickup(), c.itemPickup);
        EXPECT_EQ(Duration::spriteFade(), c.spriteFade);
        EXPECT_EQ(Duration::puzzleRotation(), c.spriteFade);
    }
}

TEST_F(TransitionTest, ZeroDurationAppliesAndCompletesBeforeReturning) {
    auto o = rt::make<rt::Sprite>();
    o->setX(0);
    // Leaves a tween of x with about 1.9 seconds to go, which the zero-length call below has to
    // replace.
    Transition::to(o, 2, {{"x", 100}});
    tp.advance(100);
    int done = 0;
    Transition::to(o, 0, {{"alpha", 0.25}, {"x", 5}}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->alpha(), 0.25);
    EXPECT_EQ(o->x(), 5);
    tp.advance(3000); // the running x tween was stopped
    EXPECT_EQ(o->x(), 5);
    EXPECT_EQ(done, 1);

    Transition::to(nullptr, 1, {{"x", 1}}, [&] { ++done; }); // no object: logic still goes on
    EXPECT_EQ(done, 2);
}

TEST_F(TransitionTest, TweensNeverTouchVisibility) {
    auto shown = rt::make<rt::Sprite>();
    auto hidden = rt::make<rt::Sprite>();
    hidden->setVisible(false);
    hidden->setAlpha(0);
    Transition::to(shown, 0.5, {{"alpha", 0}});
    Transition::to(hidden, 0.5, {{"alpha", 1}});
    // 600 ms outlasts both half-second tweens, so the end values can be compared exactly.
    tp.advance(600);
    EXPECT_EQ(shown->alpha(), 0);
    EXPECT_TRUE(shown->visible());
    EXPECT_EQ(hidden->alpha(), 1);
    EXPECT_FALSE(hidden->visible());
}

TEST_F(TransitionTest, BlinkGoesThereAndBackOnce) {
    auto o = rt::make<rt::Sprite>();
    int done = 0;
    Transition::blink(o, 0, {{"alpha", 0}});
    Transition::blink(o, 0, {{"alpha", 0}}, 1, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->alpha(), 1);

    // 0.4 is the length of one way: alpha is near 0 after 400 ms, and the callback waits for the
    // return trip, over by 850 ms.
    Transition::blink(o, 0.4, {{"alpha", 0}}, 1, [&] { ++done; });
    tp.advance(400);
    EXPECT_NEAR(o->alpha(), 0, 0.05);
    EXPECT_EQ(done, 1);
    tp.advance(450);
    EXPECT_EQ(o->alpha(), 1);
    EXPECT_EQ(done, 2);
}

TEST_F(TransitionTest, DelayApplyAndStop) {
    int calls = 0;
    // A negative delay calls back at once, before delay() returns.
    Transition::delay(-1, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    Transition::delay(0.3, [&] { ++calls; });
    tp.advance(250);
    EXPECT_EQ(calls, 1);
    tp.advance(100);
    EXPECT_EQ(calls, 2);

    auto o = rt::make<rt::Sprite>();
    int done = 0;
    Transition::to(o, 1, {{"x", 100}, {"y", 50}}, [&] { ++done; });
    tp.advance(100);
    Transition::apply(o, {{"y", 7}});
    EXPECT_EQ(o->y(), 7);
    // stop() finishes a tween instead of freezing it: only 100 ms of the second have passed, yet x
    // jumps to 100 and the callback runs.
    Transition::stop(o);
    EXPECT_EQ(o->x(), 100);
    EXPECT_EQ(o->y(), 7); // y's tween was stopped by apply, not resumed
    EXPECT_EQ(done, 1);
}

TEST(Quad, DrawsOneRectangleOfItsColour) {
    Quad q(30, 20, 0x112233);
    // One shape has to remain after resizing, in the colour given to the constructor.
    q.resize(5, 6, 10, 12);
    ASSERT_EQ(q.graphics().shapes().size(), 1u);
    EXPECT_EQ(q.graphics().shapes()[0].color, 0x112233u);
    EXPECT_EQ(q.graphics().shapes()[0].alpha, 1);
    const auto b = q.graphics().bounds();
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.width, 10);
    EXPECT_FALSE(q.mouseEnabled());
}

} // namespace
