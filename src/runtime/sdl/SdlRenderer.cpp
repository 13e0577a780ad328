/*
 * Draws lists of textured triangles through an SDL renderer, for the window, for hidden windows
 * and for images in memory. A draw first renders the list's layers into cached textures, then
 * sends the batches, then drops layers gone unused. Layers are reused while a hash of their
 * content stays the same, and pictures are uploaded again only when their version changes.
 * renderStage goes further: it compares the new list with the last presented one and redraws
 * nothing, the changed areas or the whole screen. Cached textures belong to one SDL renderer and
 * must be destroyed before it.
 */
#include "runtime/sdl/SdlRenderer.h"

#include "runtime/Trace.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace velmora::rt {

// drawBatches hands Vertex arrays to SDL by a cast, with no copying, so size and field offsets
// must match SDL_Vertex exactly.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

SDL_BlendMode sdlBlend(DrawBlend b) {
    switch (b) {
    case DrawBlend::Add:
        return SDL_BLENDMODE_ADD;
    case DrawBlend::Multiply:
        return SDL_BLENDMODE_MUL;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

// FNV-1a over raw bytes: each byte is xored in and then multiplied, so the order of the data
// counts. With n of 0 the hash comes back unchanged.
std::uint64_t mix(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

// Hashes the bytes of the object itself, so T should have no padding: stray bytes there could make
// equal values hash differently.
template <class T> std::uint64_t mixValue(std::uint64_t h, const T& v) {
    return mix(h, &v, sizeof v);
}

// Declared ahead because lists and layers hash each other in turn.
std::uint64_t signature(const LayerEntry& layer);

// Changes whenever what the list would draw changes.
std::uint64_t signature(const DrawList& c, std::uint64_t h = 0xcbf29ce484222325ULL) {
    h = mix(h, c.vertices.data(), c.vertices.size() * sizeof(Vertex));
    h = mix(h, c.indices.data(), c.indices.size() * sizeof(int));
    for (const Batch& b : c.batches) {
        const Texture* t = b.texture.get();
        // An address can be used again by a later texture, so version and serial are hashed with
        // it.
        h = mixValue(h, t);
        if (t) {
            h = mixValue(h, t->version());
            h = mixValue(h, t->serial());
        }
        // The nested layer's whole content is folded in, so a change deep inside alters the
        // signature of each layer around it.
        if (b.layer >= 0) h = mixValue(h, signature(*c.layers[b.layer]));
        // The blend value must stay below 16 to keep clear of the two flags: blend 1, smoothed and
        // clipped, gives 1 + 16 + 32 = 49.
        std::uint32_t bits =
            static_cast<std::uint32_t>(b.blend) | (b.smoothing ? 16u : 0u) | (b.clipped ? 32u : 0u);
        h = mixValue(h, bits);
        if (b.clipped) h = mixValue(h, b.clip);
        h = mixValue(h, b.vertexCount);
        h = mixValue(h, b.indexCount);
    }
    return h;
}

// Changes whenever what the layer would draw changes.
std::uint64_t signature(const LayerEntry& layer) {
    std::uint64_t h = signature(layer.content);
    h = mixValue(h, layer.w);
    h = mixValue(h, layer.h);
    h = mixValue(h, layer.filtered);
    if (layer.filtered) h = mix(h, layer.filter.m, sizeof layer.filter.m);
    return h;
}

} // namespace

// One GPU copy of a texture, in a list hanging off Texture::backendHandle (one per renderer).
struct SdlRenderer::BackendEntry {
    SdlRenderer* owner = nullptr;
    SDL_Texture* texture = nullptr;
    // Texture version last uploaded, or last tried when the SDL texture could not be created.
    std::uint64_t version = 0;
    // Size the SDL texture was created with, compared with the picture to see whether it can be
    // reused.
    int w = 0, h = 0;
    BackendEntry* next = nullptr;
};

// Frees the copies held by every renderer, not just one. Each owner also forgets the texture, or
// its destructor would later walk a list inside a Texture that is gone.
void SdlRenderer::releaseTexture(Texture& t) {
    auto* e = static_cast<BackendEntry*>(t.backendHandle);
    while (e) {
        BackendEntry* next = e->next;
        e->owner->_uploaded.erase(&t);
        if (e->texture) SDL_DestroyTexture(e->texture);
        delete e;
        e = next;
    }
    t.backendHandle = nullptr;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool owned, SDL_Window* window, SDL_Surface* surface)
    : _renderer(renderer), _window(window), _surface(surface), _owned(owned) {
    SDL_RendererInfo info;
    // Asked of SDL rather than inferred from the surface, so a window that fell back to software
    // rendering is recognised too.
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0)
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (Texture* t : _uploaded) {
        // link points at the pointer that leads to the current entry, beginning with the handle
        // itself, so the first entry is unlinked like any other. Entries of other renderers stay
        // in the list.
        auto** link = reinterpret_cast<BackendEntry**>(&t->backendHandle);
        while (*link) {
            BackendEntry* e = *link;
            if (e->owner == this) {
                *link = e->next;
                if (e->texture) SDL_DestroyTexture(e->texture);
                delete e;
            } else {
                link = &e->next;
            }
        }
    }
    _uploaded.clear();
    for (auto& [key, c] : _layers)
        if (c.texture) SDL_DestroyTexture(c.texture);
    _layers.clear();
    if (_white) SDL_DestroyTexture(_white);
    if (_frame) SDL_DestroyTexture(_frame);
    // The renderer goes before the window or surface it draws to. When not owned, all three are
    // left to the caller.
    if (_owned) {
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        if (_surface) SDL_FreeSurface(_surface);
    }
}

// Sizes below 1 are raised to 1. The surface is the renderer's output and must live as long as it
// does, so both pass to the new object; if the renderer cannot be made, the surface is freed here.
std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Trace::warning("renderer", "surface: ", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Trace::warning("renderer", "software renderer: ", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, true, nullptr, surface);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreenGl(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The driver can be chosen only before video starts, and one set in the environment is
        // left to win.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Trace::warning("renderer", "video: ", SDL_GetError());
            return nullptr;
        }
    }
    SDL_Window* window = SDL_CreateWindow("offscreen", 0, 0, std::max(1, width), std::max(1, height),
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) {
        Trace::warning("renderer", "offscreen window: ", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = nullptr;
    // Goes through all drivers for "opengl" before trying "opengles2"; one that is listed but
    // fails to create a renderer does not end the search.
    for (const char* want : {"opengl", "opengles2"}) {
        for (int i = 0; i < SDL_GetNumRenderDrivers() && !r; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, want) == 0)
                r = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
        if (r) break;
    }
    if (!r) {
        Trace::warning("renderer", "offscreen GL renderer: ", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, true, window, nullptr);
}

// Can still return null, when the software renderer cannot be made either.
std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height, bool softwareOnly) {
    if (!softwareOnly) {
        if (auto gl = createOffscreenGl(width, height)) return gl;
        Trace::info("renderer", "headless: offscreen GL unavailable, using the software renderer");
    }
    return createSoftware(width, height);
}

const char* SdlRenderer::name() const {
    SDL_RendererInfo info;
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) return info.name;
    return "none";
}

void SdlRenderer::outputSize(int& w, int& h) const {
    w = h = 0;
    if (_surface) {
        w = _surface->w;
        h = _surface->h;
    } else if (_renderer) {
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    }
}

// Finds this renderer's entry in the texture's list, or adds one at the head, and uploads when the
// version differs. Returns null when no SDL texture could be created.
SDL_Texture* SdlRenderer::textureFor(Texture& t) {
    auto* e = static_cast<BackendEntry*>(t.backendHandle);
    while (e && e->owner != this)
        e = e->next;
    // An up-to-date copy returns before image() is touched, which matters because the pixels may
    // have been released after the upload.
    if (e && e->version == t.version()) return e->texture;
    if (!e) {
        e = new BackendEntry;
        e->owner = this;
        e->next = static_cast<BackendEntry*>(t.backendHandle);
        t.backendHandle = e;
        t.releaseBackend = &SdlRenderer::releaseTexture;
        _uploaded.insert(&t);
    }
    // Set before the upload is tried, so after a failed creation the check above finds a matching
    // version and returns the null texture.
    e->version = t.version();
    const Image& img = t.image();
    // An SDL texture cannot change size, so a picture of another size needs a new one; the same
    // size is updated in place.
    if (e->texture && (e->w != img.width || e->h != img.height)) {
        SDL_DestroyTexture(e->texture);
        e->texture = nullptr;
    }
    if (!e->texture) {
        e->texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width,
                                       img.height);
        if (!e->texture) {
            // Tried again only when the picture changes.
            Trace::warning("renderer", "texture upload: ", SDL_GetError());
            return nullptr;
        }
        e->w = img.width;
        e->h = img.height;
    }
    if (SDL_UpdateTexture(e->texture, nullptr, img.pixels.data(), img.width * 4) != 0)
        Trace::warning("renderer", "texture update: ", SDL_GetError());
    else
        t.releasePixels(); // the renderer holds its copy; a decodable picture is decoded again if asked
    return e->texture;
}

// Made on first use and kept. If creation fails the result is null, and drawBatches then draws the
// batch untextured.
SDL_Texture* SdlRenderer::whiteTexture() {
    constexpr int kSide = 256;
    if (!_white) {
        _white = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        std::vector<std::uint32_t> white(kSide * kSide, 0xFFFFFFFFu);
        if (_white) SDL_UpdateTexture(_white, nullptr, white.data(), kSide * 4);
        if (_white) SDL_SetTextureScaleMode(_white, SDL_ScaleModeNearest);
    }
    return _white;
}

void SdlRenderer::beginDraw() {
    // Serves as the clock for layer use: prepareLayers stamps each layer with it and endDraw
    // compares the stamps.
    ++_drawCount;
    _layersRendered = 0;
    _batchesDrawn = 0;
}

void SdlRenderer::endDraw() {
    // Layers not drawn by this or the previous draw belong to objects gone from view.
    for (auto it = _layers.begin(); it != _layers.end();) {
        // In draw 7 a layer last used in draw 5 is dropped, since 5 + 1 < 7, while one used in
        // draw 6 stays.
        if (it->second.used + 1 < _drawCount) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _layers.erase(it);
        } else {
            ++it;
        }
    }
}

// Works from the inside out: nested layers are brought up to date first, because rendering the
// outer one looks them up in the cache. Must run before drawBatches on the same list.
void SdlRenderer::prepareLayers(const DrawList& list) {
    for (const auto& layer : list.layers) {
        prepareLayers(layer->content);
        LayerCache& c = _layers[layer->key];
        std::uint64_t sig = signature(*layer);
        c.used = _drawCount;
        // A layer without a texture is rendered again even if its signature matches, so a failed
        // creation is retried at the next draw.
        if (c.texture && c.signature == sig) continue;
        renderLayer(*layer, c);
        c.signature = sig;
    }
}

// Renders the layer into a temporary target, reads it back, finishes the pixels on the CPU and
// uploads them to the cached static texture. The read-back is costly, which is why unchanged
// layers skip this.
void SdlRenderer::renderLayer(const LayerEntry& layer, LayerCache& c) {
    ++_layersRendered;
    SDL_Texture* target =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, layer.w, layer.h);
    if (!target) {
        Trace::warning("renderer", "layer target: ", SDL_GetError());
        return;
    }
    // Put back below on success and failure alike, so the caller's target survives.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    Image img(layer.w, layer.h);
    bool ok = SDL_SetRenderTarget(_renderer, target) == 0;
    if (ok) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        drawBatches(layer.content);
        ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(),
                                  layer.w * 4) == 0;
    }
    if (!ok) Trace::warning("renderer", "layer: ", SDL_GetError());
    SDL_SetRenderTarget(_renderer, previous);
    SDL_DestroyTexture(target);
    if (!ok) return;

    finishLayerPixels(img, layer.filtered ? &layer.filter : nullptr);
    // As with pictures, a cached texture of another size cannot be reused.
    if (c.texture && (c.w != layer.w || c.h != layer.h)) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, layer.w, layer.h);
        if (!c.texture) {
            Trace::warning("renderer", "layer texture: ", SDL_GetError());
            return;
        }
        c.w = layer.w;
        c.h = layer.h;
        SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(c.texture, nullptr, img.pixels.data(), layer.w * 4);
}

// Draws to the current target in list order. With within set, each batch is also cut to that area,
// which lets renderStage repaint one part of the screen.
void SdlRenderer::drawBatches(const DrawList& list, const ClipRect* within) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    bool clipped = false;
    ClipRect clip;
    for (const Batch& b : list.batches) {
        bool wantClip = b.clipped;
        ClipRect want = b.clip;
        if (within) {
            if (wantClip) {
                // Intersects the two rectangles by their edges. Clip 10,10 sized 50x50 within 40,0
                // sized 100x30 has edges 40, 10, 60 and 30, giving 40,10 sized 20x20. Rectangles
                // that do not meet give a width or height of zero or less, and the batch is
                // skipped below.
                const int l = std::max(want.x, within->x), t = std::max(want.y, within->y);
                const int r = std::min(want.x + want.w, within->x + within->w);
                const int bt = std::min(want.y + want.h, within->y + within->h);
                want = {l, t, r - l, bt - t};
            } else {
                want = *within;
            }
            wantClip = true;
            if (want.w <= 0 || want.h <= 0) continue;
        }
        SDL_Texture* tex = nullptr;
        if (b.layer >= 0) {
            auto it = _layers.find(list.layers[b.layer]->key);
            // A layer that could not be rendered is left out and the rest of the list is still
            // drawn.
            if (it == _layers.end() || !it->second.texture) continue;
            tex = it->second.texture;
        } else if (b.texture) {
            tex = textureFor(*b.texture);
            if (!tex) continue;
            // Set for each batch, as one texture may be drawn smoothed in one and not in another.
            SDL_SetTextureScaleMode(tex, b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        } else if (_software && b.blend != DrawBlend::Normal) {
            // The software renderer ignores "add" and "multiply" on untextured rectangles: fill through a
            // white texture, large enough that clipping its scaled copy keeps some pixels.
            tex = whiteTexture();
        }
        // SDL takes the blend mode from the texture when there is one, and from the renderer's
        // draw state otherwise.
        if (tex)
            SDL_SetTextureBlendMode(tex, sdlBlend(b.blend));
        else
            SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(b.blend));
        // The clip is sent to SDL only when it differs from the one in force; clipped and clip
        // mirror SDL's state, starting from the reset above.
        if (wantClip != clipped || (wantClip && !(want == clip))) {
            clipped = wantClip;
            clip = want;
            SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
            SDL_RenderSetClipRect(_renderer, clipped ? &r : nullptr);
        }
        // The vertex pointer is moved to the batch's first vertex, so the indices count from 0
        // within the batch, not from the start of the list.
        SDL_RenderGeometry(_renderer, tex,
                           reinterpret_cast<const SDL_Vertex*>(list.vertices.data() + b.firstVertex),
                           static_cast<int>(b.vertexCount), list.indices.data() + b.firstIndex,
                           static_cast<int>(b.indexCount));
        ++_batchesDrawn;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// Draws over whatever the current target holds; clearing is up to the caller.
void SdlRenderer::draw(const DrawList& list) {
    beginDraw();
    prepareLayers(list);
    drawBatches(list);
    endDraw();
}

void SdlRenderer::clear(std::uint32_t rgb, std::uint8_t alpha) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Colours are 0xRRGGBB: 0x336699 gives 51, 102 and 153.
    SDL_SetRenderDrawColor(_renderer, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, alpha);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::present() {
    SDL_RenderPresent(_renderer);
}

// Makes sure the kept picture of the last frame has this size. A new texture has no content yet,
// so _frameValid is cleared.
bool SdlRenderer::prepareFrame(int w, int h) {
    if (_frame && _frameW == w && _frameH == h) return true;
    if (_frame) SDL_DestroyTexture(_frame);
    _frameValid = false;
    _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    // Sizes of 0 after a failure keep the fields in step with the null texture; the next call
    // tries again.
    _frameW = _frame ? w : 0;
    _frameH = _frame ? h : 0;
    if (!_frame) return false;
    // The picture replaces the output's pixels when copied; blending would mix them with what was
    // there.
    SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_frame, SDL_ScaleModeNearest);
    return true;
}

void SdlRenderer::drawStageList(const Stage& stage) {
    beginDraw();
    prepareLayers(_stageList);
    SDL_SetRenderTarget(_renderer, nullptr);
    clear(stage.color);
    drawBatches(_stageList);
    endDraw();
}

// Returns false only when nothing changed and nothing was presented. The platform loop relies on
// this, as without a present there is no vsync wait.
bool SdlRenderer::renderStage(const Stage& stage, bool doPresent) {
    int w, h;
    outputSize(w, h);
    DrawOptions opt;
    opt.viewportWidth = w;
    opt.viewportHeight = h;
    buildDrawList(stage, Matrix{}, _stageList, opt);
    // Drawn whole and not presented, so the kept picture no longer counts as current, while the
    // list last presented stays the one to compare with.
    if (!doPresent) {
        drawStageList(stage);
        _frameValid = false;
        return true;
    }
    std::vector<ClipRect> areas;
    // Starts as the whole screen, so the first frame or a new background colour leads to a full
    // redraw. Widened to long long before multiplying to avoid int overflow.
    long long changed = static_cast<long long>(w) * h;
    if (_presentedValid && stage.color == _presentedColor) {
        // A still screen is not drawn again: what was presented last still stands.
        areas = changedAreas(_presentedList, _stageList, w, h);
        if (areas.empty()) return false;
        changed = 0;
        for (const ClipRect& a : areas)
            changed += static_cast<long long>(a.w) * a.h;
    }
    // Where most of the screen changes it is drawn whole. Where little does, the last frame is copied
    // from its kept picture and only the changed areas are drawn over it; what they now show is read
    // back into the picture. Both draw straight onto the output, so a pixel comes out as a whole
    // redraw gives it (a target texture rounds some edges the other way). The software renderer
    // always draws whole: its clipped scaled copies pick their source pixels otherwise.
    const bool small = !_software && 2 * changed < static_cast<long long>(w) * h;
    beginDraw();
    prepareLayers(_stageList);
    SDL_SetRenderTarget(_renderer, nullptr);
    if (small && prepareFrame(w, h)) {
        // The first small change after a full redraw finds no valid picture: it draws everything
        // once and reads it all back, so that the next small change can start from the copy.
        if (_frameValid) {
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
            for (const ClipRect& a : areas) {
                SDL_Rect r{a.x, a.y, a.w, a.h};
                SDL_RenderSetClipRect(_renderer, &r);
                // The background is filled in without blending first, or see-through batches would
                // be laid over the previous frame's pixels.
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, (stage.color >> 16) & 255, (stage.color >> 8) & 255,
                                       stage.color & 255, 255);
                SDL_RenderFillRect(_renderer, &r);
                drawBatches(_stageList, &a);
            }
        } else {
            // Makes the loop below read the whole screen into the picture.
            areas = {ClipRect{0, 0, w, h}};
            clear(stage.color);
            drawBatches(_stageList);
        }
        _frameValid = true;
        _pixelsRedrawn = 0;
        // Has to happen before present(), after which the contents of the back buffer are
        // undefined.
        for (const ClipRect& a : areas) {
            SDL_Rect r{a.x, a.y, a.w, a.h};
            _readBack.resize(static_cast<std::size_t>(a.w) * a.h * 4);
            if (SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, _readBack.data(), a.w * 4) != 0 ||
                SDL_UpdateTexture(_frame, &r, _readBack.data(), a.w * 4) != 0) {
                Trace::warning("renderer", "frame picture: ", SDL_GetError());
                // A picture with a missing part must not be built on; the next small change then
                // draws the screen whole.
                _frameValid = false;
            }
            _pixelsRedrawn += static_cast<long long>(a.w) * a.h;
        }
    } else {
        clear(stage.color);
        drawBatches(_stageList);
        _pixelsRedrawn = static_cast<long long>(w) * h;
        // Big changes skip the read-back, so the picture is out of date from here.
        _frameValid = false;
    }
    endDraw();
    present();
    // The list just shown becomes the one to compare with, and the old one is handed back to be
    // filled by the next buildDrawList.
    std::swap(_presentedList, _stageList);
    _presentedColor = stage.color;
    _presentedValid = true;
    return true;
}

// Gives an empty image unless the last frame went through the kept picture; after a full redraw of
// a large change there is nothing to read.
Image SdlRenderer::readPresentedFrame() {
    if (!_frameValid) return {};
    Image img(_frameW, _frameH);
    if (!_frame || img.empty()) return img;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, _frame) != 0 ||
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), _frameW * 4) != 0)
        Trace::warning("renderer", "read frame: ", SDL_GetError());
    SDL_SetRenderTarget(_renderer, previous);
    return img;
}

Image SdlRenderer::readPixels() {
    int w, h;
    outputSize(w, h);
    Image img(w, h);
    if (img.empty()) return img;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4) != 0) {
        Trace::warning("renderer", "read pixels: ", SDL_GetError());
        // A fresh image is returned so that a failed read leaves no partly filled pixels in the
        // result.
        return Image(w, h);
    }
    return img;
}

// Draws into a temporary target, so the output is untouched. Negative sizes count as 0 and give an
// empty image at once.
Image SdlRenderer::renderToImage(const DrawList& list, int width, int height) {
    Image img(std::max(0, width), std::max(0, height));
    if (img.empty()) return img;
    beginDraw();
    prepareLayers(list);
    SDL_Texture* target =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        Trace::warning("renderer", "image target: ", SDL_GetError());
        // Each beginDraw is paired with an endDraw, on this early return too, so that unused
        // layers are still dropped.
        endDraw();
        return img;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, target) == 0) {
        // Starts from fully transparent black, so places the list does not cover stay see-through.
        clear(0, 0);
        drawBatches(list);
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), width * 4) !=
            0)
            Trace::warning("renderer", "read pixels: ", SDL_GetError());
    } else {
        Trace::warning("renderer", "image target: ", SDL_GetError());
    }
    SDL_SetRenderTarget(_renderer, previous);
    SDL_DestroyTexture(target);
    endDraw();
    finishLayerPixels(img, nullptr);
    return img;
}

} // namespace velmora::rt
