/*
 * Opens the game window, connects it to App and runs the frame loop. init creates the window and
 * renderer, then installs two hooks on App: one drains SDL's events into App calls, the other
 * renders the stage and notes whether a frame was presented. runMainLoop uses that note to pace
 * itself. Pointer positions are converted to stage pixels before App sees them, with scales that
 * syncStageSize refreshes when the window changes size.
 */
#include "runtime/sdl/SdlPlatform.h"

#include "runtime/App.h"
#include "runtime/Event.h"
#include "runtime/Trace.h"

#include <SDL.h>

#include <csignal>
#include <cstring>

#include <pthread.h>

namespace velmora::rt {

namespace {
// The index is SDL's own driver number; -1 for an unknown name makes SDL_CreateRenderer pick the
// first driver that fits the flags.
int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}
} // namespace

// The hooks capture this object, so they are cleared first. The renderer goes before the window it
// draws to, and video is shut down only if init started it.
SdlPlatform::~SdlPlatform() {
    App& app = App::instance();
    app.pumpInput = nullptr;
    app.render = nullptr;
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_initedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::init(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Trace::error("platform", "video: ", SDL_GetError());
            return false;
        }
        _initedVideo = true;
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!_window) {
        Trace::error("platform", "window: ", SDL_GetError());
        return false;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
    // SDL's own hint (SDL_RENDER_DRIVER) chooses the driver when set; else OpenGL.
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A set hint passes -1, which leaves the choice to SDL; otherwise the OpenGL driver is asked
    // for by index.
    SDL_Renderer* r = SDL_CreateRenderer(_window, wanted && *wanted ? -1 : driverIndex("opengl"), flags);
    if (!r) {
        Trace::error("platform", "OpenGL renderer: ", SDL_GetError());
        r = SDL_CreateRenderer(_window, -1, flags);
    }
    // Last resort, without vsync or acceleration.
    if (!r) r = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Trace::error("platform", "renderer: ", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // Read from the renderer that was really created, as a fallback may lack vsync; runMainLoop
    // then does the waiting.
    _vsync = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    _renderer = std::make_unique<SdlRenderer>(r, true);

    App& app = App::instance();
    app.pumpInput = [this] { pumpEvents(); };
    app.render = [this] { _framePresented = _renderer->renderStage(App::instance().stage()); };
    syncStageSize();
    return true;
}

// Mouse events come in window units while the stage is in output pixels. An 800 wide window with a
// 1600 pixel output gives a scale of 2, so a click at x 100 reaches the stage at 200. A window
// size of zero falls back to 1 and avoids the division.
void SdlPlatform::syncStageSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    _renderer->outputSize(pw, ph);
    SDL_GetWindowSize(_window, &ww, &wh);
    _pixelScaleX = ww > 0 ? double(pw) / ww : 1;
    _pixelScaleY = wh > 0 ? double(ph) / wh : 1;
    Stage& s = App::instance().stage();
    if (s.stageWidth() != pw || s.stageHeight() != ph) App::instance().resize(pw, ph);
}

void SdlPlatform::catchTerminationSignals() {
    // Without this hint SDL installs its own SIGINT and SIGTERM handlers when its events start, so
    // it has to be set before init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SdlPlatform::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    // Blocked signals stay pending, and sigpending looks at them without taking them off, so no
    // handler is needed.
    sigset_t pending;
    if (sigpending(&pending) == 0 &&
        (sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGINT) == 1))
        _quit = true;
}

void SdlPlatform::handleEvent(const SDL_Event& e) {
    App& app = App::instance();
    switch (e.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // the finger events carry touches
        double x = toPixelsX(e.button.x), y = toPixelsY(e.button.y);
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (e.type == SDL_MOUSEBUTTONDOWN)
                app.pointerDown(x, y);
            else
                app.pointerUp(x, y);
        } else if (e.button.button == SDL_BUTTON_RIGHT && e.type == SDL_MOUSEBUTTONDOWN) {
            app.rightClick(x, y);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        app.pointerMove(toPixelsX(e.motion.x), toPixelsY(e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto& f = e.tfinger;
        // The first finger down claims the pointer until it lifts; events from other fingers are
        // dropped meanwhile.
        if (e.type == SDL_FINGERDOWN && !_fingerDown) {
            _fingerDown = true;
            _finger = f.fingerId;
        } else if (!_fingerDown || f.fingerId != _finger) {
            break; // only the first finger points
        }
        // Finger positions run from 0 to 1 across the window: 0.5 on a 1600 pixel stage is 800.
        double x = f.x * app.stage().stageWidth(), y = f.y * app.stage().stageHeight();
        if (e.type == SDL_FINGERDOWN)
            app.pointerDown(x, y);
        else if (e.type == SDL_FINGERMOTION)
            app.pointerMove(x, y);
        else {
            _fingerDown = false;
            app.pointerUp(x, y);
        }
        break;
    }
    case SDL_KEYDOWN: {
        // A held key sends repeats; App gets one keyDown for each press.
        if (e.key.repeat) break;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
            app.keyDown(keys::BACK);
        else if (k == SDLK_DELETE)
            app.keyDown(keys::DELETE);
        else if (k == SDLK_END)
            app.keyDown(keys::END);
        else
            app.keyDown(k);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            app.setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.setActive(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (_renderer) syncStageSize();
            if (_renderer) _renderer->invalidate();
            break;
        // The window system may have lost the picture, and renderStage skips a stage that has not
        // changed, so the renderer must be told.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            if (_renderer) _renderer->invalidate();
            break;
        default:
            break;
        }
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        app.setActive(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        app.setActive(true);
        break;
    default:
        break;
    }
}

// Only "offscreen" counts, not "dummy"; with video not started the driver is null and the answer
// is false.
bool SdlPlatform::headless() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

void SdlPlatform::runMainLoop() {
    App& app = App::instance();
    while (!_quit) {
        Uint64 start = SDL_GetTicks64();
        app.frame(static_cast<double>(start));
        // Vsync holds the loop back only when a frame is presented, so a still screen needs the
        // delay too. A frame that took 5 ms sleeps 11; one that took 16 or more does not sleep.
        if (!_vsync || !_framePresented) {
            // Without vsync the loop would spin; hold it near 60 frames a second.
            Uint64 spent = SDL_GetTicks64() - start;
            if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
        }
    }
}

} // namespace velmora::rt
