/*
 * Finds the display object under a pointer and drives the application frame by frame. The tree
 * search walks children from last to first, and the pointer handlers send mouse events to what it
 * returns, with _over remembering the object last entered. frame advances the clock, then runs
 * input, timers, tweens, frame listeners and rendering in that order. Timers, tweens and listeners
 * can belong to a scope, so one call cancels a scope in all three.
 */
#include "runtime/App.h"

#include "runtime/Timers.h"
#include "runtime/Tweens.h"

#include <algorithm>

namespace velmora::rt {

void cancelScopeEverywhere(ScopeId id) {
    Timers::cancelScope(id);
    Tweens::cancelScope(id);
    App::instance().cancelScope(id);
}

namespace {
// A hit without a target means something drawn lies under the point but no object there takes the
// tap.
struct Hit {
    bool hit = false;
    DisplayObject* target = nullptr;
};

Hit hitObject(DisplayObject* o, Point global) {
    if (!o->visible()) return {};
    Point local = o->globalToLocal(global);
    if (o->scrollRect() && !o->scrollRect()->contains(local.x, local.y)) return {};
    if (!o->isContainer()) return {o->containsLocal(local), nullptr};
    auto* s = static_cast<Sprite*>(o);
    DisplayObject* self = s->mouseEnabled() ? s : nullptr;
    if (DisplayObject* area = s->hitArea()) {
        // The area's shape counts, whether or not it is shown.
        if (area->containsLocal(area->globalToLocal(global))) return {true, self};
        // A hit area replaces the children and the drawing, so a miss here ends the search of this
        // container.
        return {};
    }
    // An object that takes no taps lets them through to what lies beneath it; the drawing of a
    // touchable container (its bitmaps, text, fills) counts for that container.
    bool any = false;
    const auto& kids = s->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = hitObject(it->get(), global);
        if (!h.hit) continue;
        if (!s->mouseChildren()) return {true, self};
        if (h.target) return h;
        // The child was struck but takes no tap, so the loop may go on: a button covered by a
        // disabled sprite is still found.
        any = true;
        if (self && !(*it)->isContainer()) return {true, self};
    }
    if (s->graphics().contains(local)) any = true;
    return {any, any ? self : nullptr};
}
} // namespace

DisplayObject* hitTest(DisplayObject* root, Point global) {
    Hit h = hitObject(root, global);
    if (h.target) return h.target;
    if (auto* st = dynamic_cast<Stage*>(root)) return st;
    return nullptr;
}

App& App::instance() {
    static App app;
    return app;
}

App::App() : _stage(std::make_shared<Stage>()) {}

void App::reset() {
    Timers::clearAll();
    Tweens::clearAll();
    _frameListeners.clear();
    _stage = std::make_shared<Stage>();
    _over.reset();
    _firstFrame = true;
    _active = true;
    pumpInput = nullptr;
    render = nullptr;
}

ListenerId App::onEnterFrame(FrameListener fn, ScopeId owner) {
    ListenerId id = nextListenerId();
    _frameListeners.push_back({id, std::make_shared<FrameListener>(std::move(fn)), owner});
    return id;
}

void App::removeEnterFrame(ListenerId id) {
    std::erase_if(_frameListeners, [&](FrameEntry& e) {
        // Frame snapshots share this function object, so emptying it also stops a listener removed
        // in mid-frame.
        if (e.id != id) return false;
        *e.fn = nullptr;
        return true;
    });
}

void App::cancelScope(ScopeId owner) {
    std::erase_if(_frameListeners, [&](FrameEntry& e) {
        if (e.owner != owner) return false;
        *e.fn = nullptr;
        return true;
    });
}

void App::frame(double nowMs) {
    // Frames at 1000 and 1016 ms give listeners 1.016 and 0.016 seconds; a first frame or a clock
    // running backwards gives a step of 0.
    double dt = _firstFrame ? 0 : std::max(0.0, nowMs - _lastFrameMs);
    _firstFrame = false;
    _lastFrameMs = nowMs;
    setNow(nowMs);
    if (pumpInput) pumpInput();
    Timers::runDue(nowMs);
    Tweens::update(nowMs);
    auto snapshot = _frameListeners;
    for (auto& e : snapshot) {
        if (!*e.fn) continue;
        ScopeGuard g(e.owner);
        (*e.fn)(nowMs / 1000.0, dt / 1000.0);
    }
    if (render) render();
}

void App::dispatchMouse(DisplayObject* target, const char* type, double x, double y) {
    if (!target) return;
    // Holds the target alive should a handler drop the last other reference to it.
    auto keep = target->weak_from_this().lock();
    MouseEvent e(type, x, y);
    target->dispatchEvent(e);
}

void App::pointerMove(double x, double y) {
    DisplayObject* t = hitTest(_stage.get(), {x, y});
    DisplayObject* old = _over.lock().get();
    if (t == old) return;
    if (old) dispatchMouse(old, events::MOUSE_OUT, x, y);
    _over = t ? t->weak_from_this() : std::weak_ptr<DisplayObject>();
    if (t) dispatchMouse(t, events::MOUSE_OVER, x, y);
}

void App::pointerDown(double x, double y) {
    pointerMove(x, y);
    // Tested afresh, because handlers run by pointerMove may have changed the display tree.
    dispatchMouse(hitTest(_stage.get(), {x, y}), events::MOUSE_DOWN, x, y);
}

void App::pointerUp(double x, double y) {
    pointerMove(x, y);
    dispatchMouse(hitTest(_stage.get(), {x, y}), events::MOUSE_UP, x, y);
}

void App::rightClick(double x, double y) {
    dispatchMouse(hitTest(_stage.get(), {x, y}), events::RIGHT_CLICK, x, y);
}

void App::keyDown(int keyCode) {
    KeyboardEvent e(events::KEY_DOWN, keyCode);
    _stage->dispatchEvent(e);
}

void App::setActive(bool active) {
    // Repeated reports of one state send no second event.
    if (active == _active) return;
    _active = active;
    Event e(active ? events::ACTIVATE : events::DEACTIVATE);
    _stage->dispatchEvent(e);
}

void App::resize(double w, double h) {
    _stage->resize(w, h);
}

} // namespace velmora::rt
