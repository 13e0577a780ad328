/*
 * Checks how a tree of display objects passes events along, picks the object under a tap and
 * computes geometry. Trees are built from small named rectangles, so a result can be checked by
 * the name of the object that got it. Tests that need a stage create a TestPlatform first and take
 * the stage from it; pointer input goes through the shared App instance, while hit tests and
 * bounds are asked of the tree directly.
 */
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::rt;

namespace {

// The rectangle is drawn from the local origin and placed by x and y, so the position arguments
// are in the parent's coordinates.
SpritePtr box(const std::string& name, double x, double y, double w, double h, double alpha = 1) {
    auto s = make<Sprite>();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    s->graphics().beginFill(0xFF0000, alpha);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}

} // namespace

TEST(DisplayTreeEvents, AddedBubblesAndStageEventsReachSubtree) {
    test::TestPlatform tp;
    auto outer = make<Sprite>(), inner = make<Sprite>(), leaf = make<Sprite>();
    outer->setName("outer");
    inner->setName("inner");
    std::vector<std::string> log;
    outer->addEventListener(events::ADDED, [&](Event& e) {
        log.push_back("outer added " + static_cast<DisplayObject*>(e.target())->name());
    });
    // Joined before inner has a parent, so this ADDED cannot bubble to outer and leaves no line in
    // the log.
    inner->addChild(leaf);
    leaf->setName("leaf");
    outer->addChild(inner);
    auto deep = make<Sprite>();
    deep->setName("deep");
    leaf->addChild(deep);
    int onStage = 0, offStage = 0;
    for (auto* o : {static_cast<DisplayObject*>(outer.get()), static_cast<DisplayObject*>(inner.get()),
                    static_cast<DisplayObject*>(leaf.get()), static_cast<DisplayObject*>(deep.get())}) {
        o->addEventListener(events::ADDED_TO_STAGE, [&](Event&) { ++onStage; });
        o->addEventListener(events::REMOVED_FROM_STAGE, [&](Event&) { ++offStage; });
    }
    // The ADDED event fires on outer itself, which gives the last log line; ADDED_TO_STAGE must
    // reach the four objects down to deep, three levels below outer.
    tp.stage().addChild(outer);
    tp.stage().removeChild(outer.get());
    EXPECT_EQ((std::vector<std::string>{"outer added inner", "outer added deep", "outer added outer"}), log);
    EXPECT_EQ(4, onStage);
    EXPECT_EQ(4, offStage);
    EXPECT_EQ(nullptr, deep->stage());
}

TEST(DisplayTreeEvents, ListenerOrderSnapshotAndRemovalById) {
    EventDispatcher d;
    std::vector<int> calls;
    // Captured by reference because the first listener is registered before the id of the second
    // one exists.
    ListenerId second = 0;
    d.addEventListener("x", [&](Event&) {
        calls.push_back(1);
        d.addEventListener("x", [&](Event&) { calls.push_back(3); }); // hears the next dispatch
        d.removeEventListener(second);                                // skipped already in this one
    });
    second = d.addEventListener("x", [&](Event&) { calls.push_back(2); });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ((std::vector<int>{1}), calls);
    calls.clear();
    Event e2("x");
    d.dispatchEvent(e2);
    // The first listener adds another 3 during this dispatch too. Only the one added by the
    // previous dispatch runs, so the result is {1, 3} and not {1, 3, 3}.
    EXPECT_EQ((std::vector<int>{1, 3}), calls);
}

struct HitCase {
    const char* what;
    double x, y;
    const char* expected; // name of the target
};

TEST(DisplayTreeHitTest, Table) {
    test::TestPlatform tp;
    auto& st = tp.stage();
    st.setName("stage");
    auto back = box("back", 0, 0, 400, 400);
    st.addChild(back);
    auto front = box("front", 50, 50, 100, 100, 0.0); // alpha 0 still takes taps
    st.addChild(front);
    auto hidden = box("hidden", 300, 300, 50, 50);
    hidden->setVisible(false);
    st.addChild(hidden);
    auto untouchable = box("untouchable", 200, 0, 50, 50);
    untouchable->setMouseEnabled(false);
    // Global 200..250 on both axes, since back sits at the stage origin. It lies above its parent,
    // so a tap there names the child.
    back->addChild(box("child", 200, 200, 50, 50));
    st.addChild(untouchable);
    // A closed container answers for its children.
    auto closed = box("closed", 0, 300, 50, 50);
    closed->setMouseChildren(false);
    closed->addChild(box("closedChild", 0, 0, 10, 10));
    st.addChild(closed);
    // Hit area: a hidden shape elsewhere takes the owner's taps.
    auto owner = box("owner", 500, 0, 10, 10);
    auto area = box("owner_area", 600, 0, 40, 40);
    area->setVisible(false);
    st.addChild(owner);
    st.addChild(area);
    // The area is invisible and still counts here: it takes over 600..640 by 0..40 for owner, and
    // owner's own 500..510 stops answering.
    owner->setHitArea(area);
    // Scaled and rotated parent.
    auto turned = make<Sprite>();
    turned->setName("turned");
    turned->setX(800);
    turned->setY(100);
    turned->setRotation(90);
    // Local (x, y) lands at (800 - 2y, 100 + 2x), so the 20 x 10 child covers 780..800 by
    // 100..140. The tap (790, 130) is local (15, 5), inside; (810, 110) is local (5, -5), outside.
    turned->setScale(2);
    turned->addChild(box("turnedChild", 0, 0, 20, 10));
    st.addChild(turned);

    HitCase cases[] = {
        {"topmost alpha-0 shape", 60, 60, "front"},
        {"below it", 10, 10, "back"},
        {"child of back", 210, 210, "child"},
        {"hidden object passes through", 310, 310, "back"},
        {"untouchable lets the tap through to what is beneath", 210, 10, "back"},
        {"closed container takes its child's tap", 5, 305, "closed"},
        {"owner through its hit area", 610, 10, "owner"},
        {"owner's own shape no longer counts", 505, 5, "stage"},
        {"rotated and scaled: inside", 790, 130, "turnedChild"},
        {"rotated and scaled: outside", 810, 110, "stage"},
        {"empty space", 1000, 1000, "stage"},
    };
    for (auto& c : cases) {
        DisplayObject* t = hitTest(&st, {c.x, c.y});
        ASSERT_NE(nullptr, t) << c.what;
        EXPECT_EQ(c.expected, t->name()) << c.what;
    }
}

TEST(DisplayTreeHitTest, MouseUpGoesToObjectUnderReleaseAndEventsBubble) {
    test::TestPlatform tp;
    auto a = box("a", 0, 0, 50, 50), b = box("b", 100, 0, 50, 50);
    tp.stage().addChild(a);
    tp.stage().addChild(b);
    std::vector<std::string> log;
    for (auto* o : {a.get(), b.get()})
        for (auto* type : {events::MOUSE_DOWN, events::MOUSE_UP, events::MOUSE_OVER, events::MOUSE_OUT})
            o->addEventListener(type, [&log, o, type](Event&) { log.push_back(o->name() + ":" + type); });
    int stageUps = 0;
    tp.stage().addEventListener(events::MOUSE_UP, [&](Event&) { ++stageUps; });
    // The press reports the pointer arriving over a before the button goes down. The release 100
    // to the right first moves the pointer, so a gets its mouseOut and b its mouseOver before b
    // gets the mouseUp.
    App::instance().pointerDown(10, 10);
    App::instance().pointerUp(110, 10);
    EXPECT_EQ(
        (std::vector<std::string>{"a:mouseOver", "a:mouseDown", "a:mouseOut", "b:mouseOver", "b:mouseUp"}),
        log);
    // The stage has no mouse target of its own in this test; it hears b's mouseUp once, by
    // bubbling.
    EXPECT_EQ(1, stageUps);
}

TEST(DisplayTreeGeometry, BoundsScrollRectAndConversions) {
    test::TestPlatform tp;
    auto c = make<Sprite>();
    c->setX(10);
    c->setY(20);
    c->setScale(2);
    auto child = box("child", 5, 5, 10, 10);
    c->addChild(child);
    tp.stage().addChild(c);
    // With nullptr the bounds come in global coordinates: 10 + 2 * 5 = 20, 20 + 2 * 5 = 30, and 10
    // * 2 = 20 wide.
    Rect g = child->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(20, g.x);
    EXPECT_DOUBLE_EQ(30, g.y);
    EXPECT_DOUBLE_EQ(20, g.width);
    EXPECT_DOUBLE_EQ(20, c->width());
    Point p = child->globalToLocal(child->localToGlobal({3, 4}));
    EXPECT_NEAR(3, p.x, 1e-9);
    EXPECT_NEAR(4, p.y, 1e-9);
    // The size now comes from the scroll rectangle, 5 * 2 = 10, and no longer from the child.
    // Content shifts as well: global (12, 22) is (1, 1) in the window, which shows content point
    // (6, 6), inside the child at 5..15.
    c->setScrollRect(Rect{5, 5, 5, 5});
    EXPECT_DOUBLE_EQ(10, c->width());
    EXPECT_EQ(child.get(), hitTest(&tp.stage(), {12, 22}));
    // The window covers only 10..20 by 20..30 on the stage.
    EXPECT_EQ(&tp.stage(), hitTest(&tp.stage(), {31, 41})); // clipped away
}
