#include "Main.h"
#include "documents/Menu/CoverScreen.h"
#include "runtime/App.h"
#include "runtime/LocalStore.h"
#include "runtime/Trace.h"
#include "runtime/sdl/SdlMessageBox.h"
#include "runtime/sdl/SdlPlatform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace velmora;

// The GL driver's allocations outlive its unloading and read as leaks in sanitizer builds; this
// program is short-lived and the tests keep leak checks for our own code.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

bool holdsCover(const rt::DisplayObject& o) {
    if (dynamic_cast<const CoverScreen*>(&o)) return true;
    if (!o.isContainer()) return false;
    for (const auto& child : static_cast<const rt::Sprite&>(o).children())
        if (holdsCover(*child)) return true;
    return false;
}

// For the whole-process benchmarks: VELM_ESCAPE_PROBE=cover leaves at the first frame drawn with the
// cover, printing the steady clock then; =window opens the window and renderer with no game in them.
void leaveAtFirstCoverFrame() {
    auto& app = rt::App::instance();
    app.render = [draw = app.render] {
        const bool cover = holdsCover(rt::App::instance().stage());
        if (draw) draw();
        if (!cover) return;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::printf("first cover frame at %lld ns\n", static_cast<long long>(ns.count()));
        std::fflush(nullptr);
        std::_Exit(0);
    };
}

} // namespace

int main(int, char**) {
    // A second copy on the same storage folder would write over the first one's progress: it leaves at
    // once, having opened and written nothing.
    if (!rt::LocalStore::lockShared()) {
        rt::Trace::error("store", "Another copy of the game is using ", rt::LocalStore::lockPath(),
                         "; this one leaves without touching the player's progress.");
        rt::SdlMessageBox::show("Velm Escape", "Velm Escape is already running.\n\nClose the other window "
                                               "first: two copies at once would lose progress.");
        return 1;
    }
    rt::SdlPlatform::catchTerminationSignals();
    rt::SdlPlatform platform;
    if (!platform.init("Velm Escape", 1136, 720)) {
        rt::Trace::error("platform", "cannot open the game window");
        return 1;
    }
    const char* probe = std::getenv("VELM_ESCAPE_PROBE");
    const bool emptyWindow = probe && std::strcmp(probe, "window") == 0;
    if (probe && std::strcmp(probe, "cover") == 0) leaveAtFirstCoverFrame();
    auto game = emptyWindow ? nullptr : Main::start(rt::App::instance().stage());
    platform.runMainLoop(); // until the window closes, SIGTERM or SIGINT
    game.reset();
    rt::App::instance().reset();
    rt::LocalStore::closeShared();
    if (platform.headless()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
