#pragma once
#include "runtime/App.h"
#include "runtime/Timers.h"
#include "runtime/Tweens.h"

namespace velmora::test {

// Drives the frame loop from a manual clock. Each test starts from a fresh stage at time 0.
class TestPlatform {
  public:
    TestPlatform() {
        rt::App::instance().reset();
        rt::setNow(0);
        _now = 0;
        rt::App::instance().frame(0);
    }
    ~TestPlatform() { rt::App::instance().reset(); }

    rt::Stage& stage() { return rt::App::instance().stage(); }
    double now() const { return _now; }

    // Advances the clock by `ms`, one frame per `stepMs`.
    void advance(double ms, double stepMs = 1000.0 / 60.0) {
        double end = _now + ms;
        while (_now < end) {
            _now = std::min(end, _now + stepMs);
            rt::App::instance().frame(_now);
        }
    }
    void frame() { advance(1000.0 / 60.0); }

    // A press and release at a stage point, as the pointer does it.
    void click(double x, double y) {
        rt::App::instance().pointerDown(x, y);
        rt::App::instance().pointerUp(x, y);
    }
    // A release dispatched on the object itself, as replays and solvers do it.
    static void tap(rt::DisplayObject& o) {
        rt::MouseEvent e(rt::events::MOUSE_UP, 0, 0);
        o.dispatchEvent(e);
    }

  private:
    double _now = 0;
};

} // namespace velmora::test
