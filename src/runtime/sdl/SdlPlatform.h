#pragma once
#include "runtime/sdl/SdlRenderer.h"

#include <memory>
#include <string>

union SDL_Event;

namespace velmora::rt {

// The game window: SDL video and events, a resizable window with SDL's OpenGL renderer (vsync),
// and the event pump and render hooks of App. The stage is the window's size in pixels.
class SdlPlatform {
  public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // SIGTERM and SIGINT end the main loop. Call before any thread starts: the signals are blocked in
    // every thread and read by the loop itself, so none can land inside the GL driver's threads.
    static void catchTerminationSignals();
    // Opens the window and hooks App up; false with a trace when no window can be had.
    bool init(const std::string& title, int width, int height);
    // Frames at SDL's clock until the window closes or quit() is called.
    void runMainLoop();
    void quit() { _quit = true; }
    bool quitRequested() const { return _quit; }

    SdlRenderer* renderer() const { return _renderer.get(); }
    // Headless (the offscreen driver): the software GL's teardown there can hang, so the program
    // leaves without it once its own state is closed.
    bool headless() const;
    // Feeds one SDL event to App (public for the pump's own tests).
    void handleEvent(const SDL_Event& event);

  private:
    void pumpEvents();
    void syncStageSize();
    double toPixelsX(double x) const { return x * _pixelScaleX; }
    double toPixelsY(double y) const { return y * _pixelScaleY; }

    SDL_Window* _window = nullptr;
    bool _framePresented = true;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _quit = false;
    bool _vsync = false;
    bool _fingerDown = false;
    long long _finger = 0;
    double _pixelScaleX = 1, _pixelScaleY = 1;
    bool _initedVideo = false;
};

} // namespace velmora::rt
