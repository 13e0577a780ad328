#pragma once
#include "runtime/Renderer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace velmora::rt {

// Draws draw lists with SDL_RenderGeometry. Keeps a GPU copy of every texture it drew (in the
// texture's backend handle, shared with other SdlRenderers) and the finished pictures of layers.
class SdlRenderer {
  public:
    // Wraps `renderer`; with `owned` it is destroyed (and `window`, `surface` with it) by this object.
    SdlRenderer(SDL_Renderer* renderer, bool owned, SDL_Window* window = nullptr,
                SDL_Surface* surface = nullptr);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The software renderer drawing into a surface of its own; needs no video subsystem.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height);
    // A hidden window of the offscreen video driver with a GL renderer (EGL); nullptr with a trace
    // when the driver or GL is unavailable. Initialises the video subsystem on the offscreen driver
    // when it is not running yet.
    static std::unique_ptr<SdlRenderer> createOffscreenGl(int width, int height);
    // Offscreen GL unless `softwareOnly`, else (or when that fails) the software renderer.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height, bool softwareOnly = false);

    SDL_Renderer* sdl() const { return _renderer; }
    bool isSoftware() const { return _software; }
    const char* name() const;
    // Pixel size of the window or surface drawn into.
    void outputSize(int& w, int& h) const;

    // Draws the stage, cleared to its colour, at the output size; presents when asked. A presenting call
    // whose draw list equals the last presented one draws nothing and answers false. One that changes
    // little of it copies the last frame from a picture kept of it and draws only where it changed.
    bool renderStage(const Stage& stage, bool present = true);
    // The window needs drawing again (exposed), whatever the draw list.
    void invalidate() { _presentedValid = false; }
    // Draws a list onto the output as it stands (no clear, no present).
    void draw(const DrawList& list);
    void clear(std::uint32_t rgb, std::uint8_t alpha = 255);
    void present();
    // The output's pixels (read before presenting: GL back buffers are undefined after).
    Image readPixels();
    // The last frame that renderStage presented, when it keeps a picture of it; else empty.
    Image readPresentedFrame();
    // The list drawn into a transparent width x height picture, straight alpha.
    Image renderToImage(const DrawList& list, int width, int height);

    // Layers drawn anew (not taken from the cache) by the last draw.
    int layersRendered() const { return _layersRendered; }
    std::size_t batchesDrawn() const { return _batchesDrawn; }
    // Pixels that the last presenting renderStage drew anew.
    long long pixelsRedrawn() const { return _pixelsRedrawn; }

  private:
    struct LayerCache {
        std::uint64_t signature = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t used = 0;
    };
    struct BackendEntry;
    friend struct BackendEntry;
    static void releaseTexture(Texture& texture);

    SDL_Texture* textureFor(Texture& texture);
    void beginDraw();
    void endDraw();
    void prepareLayers(const DrawList& list);
    void renderLayer(const LayerEntry& layer, LayerCache& cache);
    // Within the rectangle when one is given.
    void drawBatches(const DrawList& list, const ClipRect* within = nullptr);
    bool prepareFrame(int w, int h);
    void drawStageList(const Stage& stage);
    SDL_Texture* whiteTexture();

    SDL_Renderer* _renderer = nullptr;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _owned = false;
    bool _software = false;
    SDL_Texture* _white = nullptr;
    std::unordered_set<Texture*> _uploaded;
    std::unordered_map<const void*, LayerCache> _layers;
    std::uint64_t _drawCount = 0;
    int _layersRendered = 0;
    std::size_t _batchesDrawn = 0;
    DrawList _stageList;
    // The presented frame: its list, and a picture of its pixels while small changes follow.
    DrawList _presentedList;
    SDL_Texture* _frame = nullptr;
    int _frameW = 0, _frameH = 0;
    bool _frameValid = false;
    std::vector<std::uint8_t> _readBack;
    std::uint32_t _presentedColor = 0;
    bool _presentedValid = false;
    long long _pixelsRedrawn = 0;
};

} // namespace velmora::rt
