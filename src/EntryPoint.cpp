#include "Main.h"
#include "runtime/App.h"
#include "runtime/LocalStore.h"
#include "runtime/Trace.h"
#include "runtime/sdl/SdlPlatform.h"

#include <cstdlib>

using namespace velmora;

// The GL driver's allocations outlive its unloading and read as leaks in sanitizer builds; this
// program is short-lived and the tests keep leak checks for our own code.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

int main(int, char**) {
    rt::SdlPlatform::catchTerminationSignals();
    rt::SdlPlatform platform;
    if (!platform.init("Velm Escape", 1136, 720)) {
        rt::Trace::error("platform", "cannot open the game window");
        return 1;
    }
    auto game = Main::start(rt::App::instance().stage());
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
