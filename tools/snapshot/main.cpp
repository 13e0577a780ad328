// Renders a registered scene headless and writes a PNG.
#include "SnapshotScenes.h"
#include "runtime/App.h"
#include "runtime/Image.h"
#include "runtime/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace velmora::rt;
using namespace snapshot;

// The GL driver's allocations outlive its unloading and read as leaks in sanitizer builds; this
// program is short-lived and the tests keep leak checks for our own code.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: snapshot <scene> [--size WxH] [--out file.png] [--tap X,Y]... [--wait MS]... [--software]\n"
        "       snapshot --list\n");
    // Exit code 2 means a bad command line; 1 means that rendering or writing failed.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string scene, out;
    int w = 1136, h = 720;
    bool software = false;
    std::vector<SnapshotStep> steps;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option missing its value fails the "&& more" tests, falls through to the last branch
        // and prints the usage.
        bool more = i + 1 < argc;
        if (a == "--list") {
            for (auto& n : snapshotSceneNames())
                std::puts(n.c_str());
            return 0;
        } else if (a == "--size" && more) {
            // Both numbers must be read and lie from 1 to 8192, before they are used as the size
            // of the renderer and the stage.
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "snapshot: bad size \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (a == "--out" && more) {
            out = argv[++i];
        } else if (a == "--tap" && more) {
            SnapshotStep s;
            s.kind = SnapshotStep::Kind::Tap;
            if (std::sscanf(argv[++i], "%lf,%lf", &s.x, &s.y) != 2) {
                std::fprintf(stderr, "snapshot: bad tap \"%s\"\n", argv[i]);
                return 2;
            }
            steps.push_back(s);
        } else if (a == "--wait" && more) {
            SnapshotStep s;
            // The kind stays at its default, Wait. Taps and waits share one list, so they play in
            // the order they were typed.
            s.ms = std::atof(argv[++i]);
            steps.push_back(s);
        } else if (a == "--software") {
            software = true;
        } else if (!a.empty() && a[0] != '-' && scene.empty()) {
            // Takes the first bare word as the scene; a second one ends in the usage text.
            scene = a;
        } else {
            return usage();
        }
    }
    if (scene.empty()) return usage();
    if (out.empty()) out = scene + ".png";

    auto renderer = SdlRenderer::createHeadless(w, h, software);
    if (!renderer) {
        std::fprintf(stderr, "snapshot: no renderer\n");
        return 1;
    }
    // The returned pointer is not kept, since the scene stays on App's stage for the renderer.
    if (!stageSnapshotScene(scene, w, h, steps)) return 1;
    renderer->renderStage(App::instance().stage(), false);
    Image img = renderer->readPixels();
    // The shot is of a screen: opaque.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4)
        img.pixels[i] = 255;
    bool ok = savePng(img, out);
    // The stage is reset while the renderer still exists, and SDL is shut down last, after the
    // renderer has gone.
    App::instance().reset();
    // Copied into a string because the renderer is destroyed before the name is printed.
    const std::string used = renderer->name();
    renderer.reset();
    SDL_Quit();
    if (!ok) {
        std::fprintf(stderr, "snapshot: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %s, %dx%d, %s\n", out.c_str(), scene.c_str(), w, h, used.c_str());
    return 0;
}
