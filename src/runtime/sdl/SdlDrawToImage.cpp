#include "runtime/Renderer.h"
#include "runtime/sdl/SdlRenderer.h"

namespace velmora::rt {

namespace {

// Software drawing, whether or not a window exists: no GPU read-back stalls the frame, and the
// uploaded textures stay cached here between calls. Kept for the life of the process.
SdlRenderer* offscreen() {
    static SdlRenderer* r = SdlRenderer::createSoftware(1, 1).release();
    return r;
}

} // namespace

Image detail::platformRenderToImage(const DrawList& list, int width, int height) {
    SdlRenderer* r = offscreen();
    if (!r) return Image(width, height);
    return r->renderToImage(list, width, height);
}

} // namespace velmora::rt
