#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Scope.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora::rt {

// Finds the object that takes a tap at a global point: topmost first, through hit areas and touch flags.
// Answers the stage itself when nothing else takes it, nullptr when the point misses a root that is no stage.
DisplayObject* hitTest(DisplayObject* root, Point global);

// The one-thread frame loop: input, timers due, tweens, per-frame listeners, render.
class App {
  public:
    static App& instance();

    Stage& stage() { return *_stage; }
    const std::shared_ptr<Stage>& stagePtr() { return _stage; }

    // Runs one frame at clock time `nowMs`.
    void frame(double nowMs);
    double frameTime() const { return _lastFrameMs; }

    using FrameListener = std::function<void(double timeSeconds, double dtSeconds)>;
    ListenerId onEnterFrame(FrameListener fn, ScopeId owner = Scope::current());
    void removeEnterFrame(ListenerId id);
    void cancelScope(ScopeId owner);

    // Pointer, keys and window state, fed by the backend or by tests, in stage coordinates.
    void pointerMove(double x, double y);
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    void rightClick(double x, double y);
    void keyDown(int keyCode);
    void setActive(bool active);
    bool active() const { return _active; }
    void resize(double w, double h);
    DisplayObject* overTarget() const { return _over.lock().get(); }

    // Hooks the backend sets: pump input at frame start, draw at frame end.
    std::function<void()> pumpInput;
    std::function<void()> render;

    // Debugging runtime (debug build or setting): enables debug keys and aids.
    bool debugRuntime = false;

    // Fresh stage and no listeners, timers or tweens (tests).
    void reset();

  private:
    App();
    void dispatchMouse(DisplayObject* target, const char* type, double x, double y);

    std::shared_ptr<Stage> _stage;
    struct FrameEntry {
        ListenerId id;
        std::shared_ptr<FrameListener> fn;
        ScopeId owner;
    };
    std::vector<FrameEntry> _frameListeners;
    std::weak_ptr<DisplayObject> _over;
    double _lastFrameMs = 0;
    bool _firstFrame = true;
    bool _active = true;
};

} // namespace velmora::rt
