/*
 * Drives tweens and timers with a test clock that moves when advance() is called, so every
 * intermediate value can be computed by hand. Tweens change sprite properties over a duration and
 * may report completion; timers run on the same clock. A scope can own both and cancel them
 * together.
 */
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;
using namespace velmora::rt;

TEST(Tweens, ExponentialEaseOutValuesAndExactEnd) {
    test::TestPlatform tp;
    auto s = make<Sprite>();
    Tweens::to(s, 1.0, {{"x", 100}});
    tp.advance(250, 250);
    EXPECT_NEAR(100 * (1 - std::pow(2.0, -2.5)), s->x(), 1e-9);
    tp.advance(750, 250);
    // The easing formula alone would stop at 100 * (1 - 2^-10), about 99.9, so the last step has
    // to set the end value itself.
    EXPECT_DOUBLE_EQ(100, s->x());
    EXPECT_FALSE(Tweens::isTweening(s.get()));
}

TEST(Tweens, ZeroDurationAppliesAndCompletesBeforeReturning) {
    test::TestPlatform tp;
    auto s = make<Sprite>();
    Tweens::to(s, 1.0, {{"alpha", 0.0}});
    bool done = false;
    Tweens::to(s, 0, {{"alpha", 0.25}}, {.onComplete = [&] { done = true; }});
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(0.25, s->alpha());
    tp.advance(2000);
    EXPECT_DOUBLE_EQ(0.25, s->alpha()); // the running fade was stopped
}

TEST(Tweens, ReplacementStopsSamePropertiesOnly) {
    test::TestPlatform tp;
    auto s = make<Sprite>();
    int firstDone = 0;
    Tweens::to(s, 1.0, {{"x", 100}, {"y", 100}}, {.linear = true, .onComplete = [&] { ++firstDone; }});
    tp.advance(500, 500);
    // x stands at 50 here. The new tween takes x away from the first one, which goes on with y
    // alone and still completes once.
    Tweens::to(s, 1.0, {{"x", 0}}, {.linear = true});
    tp.advance(1000, 250);
    EXPECT_DOUBLE_EQ(0, s->x());
    EXPECT_DOUBLE_EQ(100, s->y()); // y kept running to its end
    EXPECT_EQ(1, firstDone);
}

TEST(Tweens, RepeatReflectEndsWhereItBegan) {
    test::TestPlatform tp;
    auto s = make<Sprite>();
    bool done = false;
    Tweens::to(s, 0.4, {{"alpha", 0.0}},
               {.linear = true, .repeat = 1, .reflect = true, .onComplete = [&] { done = true; }});
    // Two passes of 0.4 s each: alpha is 0.5 at 200 ms, 0.5 again at 600 ms on the way back, and 1
    // at 800 ms. Completion waits for the end of the second pass.
    tp.advance(200, 200);
    EXPECT_NEAR(0.5, s->alpha(), 1e-9);
    tp.advance(400, 200);
    EXPECT_NEAR(0.5, s->alpha(), 1e-9); // on the way back
    EXPECT_FALSE(done);
    tp.advance(200, 200);
    EXPECT_DOUBLE_EQ(1, s->alpha());
    EXPECT_TRUE(done);
}

TEST(Tweens, StopWithAndWithoutEndValues) {
    test::TestPlatform tp;
    auto s = make<Sprite>();
    int done = 0;
    Tweens::to(s, 1.0, {{"x", 100}}, {.linear = true, .onComplete = [&] { ++done; }});
    tp.advance(500, 500);
    Tweens::stop(s.get());
    EXPECT_DOUBLE_EQ(50, s->x());
    EXPECT_EQ(0, done);
    Tweens::to(s, 1.0, {{"x", 100}}, {.onComplete = [&] { ++done; }});
    // With the last argument true the stop jumps to the end values and runs the completion; the
    // plain stop above left x at 50 and reported nothing. The empty list does not limit which
    // properties are stopped.
    Tweens::stop(s.get(), {}, true);
    EXPECT_DOUBLE_EQ(100, s->x());
    EXPECT_EQ(1, done);
}

TEST(Tweens, NeverTouchVisibleAndScopeCancelSkipsCompletion) {
    test::TestPlatform tp;
    auto s = make<Sprite>();
    s->setVisible(false);
    s->setAlpha(0);
    Tweens::to(s, 0.5, {{"alpha", 1.0}});
    tp.advance(600);
    EXPECT_FALSE(s->visible());
    s->setVisible(true);
    Tweens::to(s, 0.5, {{"alpha", 0.0}});
    tp.advance(600);
    EXPECT_TRUE(s->visible());

    bool fired = false;
    auto scope = std::make_unique<Scope>();
    {
        // What is started while the guard lives belongs to the scope, so cancelling it later ends
        // both the tween and the timer, though both fall due within the 1000 ms.
        ScopeGuard g(scope->id());
        Tweens::to(s, 0.5, {{"x", 10}}, {.onComplete = [&] { fired = true; }});
        Timers::setTimeout(100, [&] { fired = true; });
    }
    scope->cancel();
    tp.advance(1000);
    EXPECT_FALSE(fired);
}

TEST(Timers, OrderIntervalsAndLateAdditions) {
    test::TestPlatform tp;
    std::vector<std::string> log;
    Timers::setTimeout(50, [&] { log.push_back("b"); });
    Timers::setTimeout(20, [&] {
        log.push_back("a");
        Timers::setTimeout(0, [&] { log.push_back("later"); });
    });
    TimerId iv = Timers::setInterval(40, [&] { log.push_back("i"); });
    // A single step of 100 ms makes all three due. They run by due time (20, 40, 50), not in the
    // order they were added, and the interval runs once although 80 ms has passed too. The zero
    // timeout added by "a" waits for the next step.
    tp.advance(100, 100);
    EXPECT_EQ((std::vector<std::string>{"a", "i", "b"}), log);
    tp.advance(16, 16);
    EXPECT_EQ("later", log.back());
    Timers::clear(iv);
}
