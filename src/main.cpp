#include "runtime/App.h"
#include "runtime/SnapshotScenes.h"
#include "runtime/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>

using namespace velmora::rt;

// The GL driver's allocations outlive its unloading and read as leaks in sanitizer builds; this
// program is short-lived and the tests keep leak checks for our own code.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

int main(int, char**) {
    SdlPlatform platform;
    if (!platform.init("Velm Escape", 1136, 720)) {
        std::fprintf(stderr, "velm_escape: cannot open the game window\n");
        return 1;
    }
    Stage& stage = App::instance().stage();
    DisplayObjectPtr scene;
    auto layout = [&] {
        if (scene) stage.removeChild(scene.get());
        scene = buildRuntimeTestScene(stage.stageWidth(), stage.stageHeight());
        stage.addChild(scene);
    };
    layout();
    stage.addEventListener(events::RESIZE, [&](Event&) { layout(); });
    platform.runMainLoop();
    stage.removeAllEventListeners();
    App::instance().reset();
    return 0;
}
