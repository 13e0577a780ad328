#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Geometry.h"
#include "runtime/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::rt {

// Laid out like SDL_Vertex so the backend can hand the array over as it is.
struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// A pixel rectangle of the target; batches outside any scroll rectangle have none.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ClipRect&) const = default;
};

// Blend modes as drawn: "layer" never reaches a batch (its group becomes one layer quad).
enum class DrawBlend : std::uint8_t { Normal, Add, Multiply };

// Consecutive triangles that share texture, blend, smoothing and clip. Indices count from firstVertex.
struct Batch {
    TexturePtr texture; // none: filled shapes (or a layer)
    int layer = -1;     // >= 0: draws DrawList::layers[layer] as one quad
    DrawBlend blend = DrawBlend::Normal;
    bool smoothing = true;
    bool clipped = false;
    ClipRect clip;
    std::uint64_t textureVersion = 0; // the texture's version when the list was built
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

struct LayerEntry;

// Triangles in target pixels, in drawing order.
struct DrawList {
    DrawList();
    ~DrawList();
    DrawList(DrawList&&) noexcept;
    DrawList& operator=(DrawList&&) noexcept;

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Batch> batches;
    std::vector<std::unique_ptr<LayerEntry>> layers;

    void clear();
    bool empty() const { return batches.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

// A subtree drawn into its own transparent target (rect x, y, w, h of the parent target), then
// filtered and drawn once. Its content's coordinates start at the layer's corner.
struct LayerEntry {
    DrawList content;
    int x = 0, y = 0, w = 0, h = 0;
    bool filtered = false;
    ColorMatrix filter;        // all of the object's filters, combined
    const void* key = nullptr; // the object, for the backend's cache of finished layers
};

struct DrawOptions {
    // Target size for culling and for the extent of layers (<= 0: unbounded).
    double viewportWidth = 0, viewportHeight = 0;
    // Draw only the root's content: its own transform, alpha, visibility, blend mode, filters and
    // scroll rectangle are left out (pictures of an object drawn through a given matrix).
    bool contentOnly = false;
};

// Walks a display tree into `out` (cleared first). `rootMatrix` maps the root's parent space (its own
// space with contentOnly) to target pixels.
void buildDrawList(const DisplayObject& root, const Matrix& rootMatrix, DrawList& out,
                   const DrawOptions& options);

// The pixel rectangles of a width x height target where `after` may draw otherwise than `before`
// (both built for that target), a few disjoint ones at most; none when the lists draw alike, the whole
// target when they differ in their batches.
std::vector<ClipRect> changedAreas(const DrawList& before, const DrawList& after, int width, int height);

// Splits a simple polygon (either winding, possibly concave) into triangles by ear clipping; appends
// index triples into `points` to `out`. Degenerate leftovers are fanned.
void triangulatePolygon(const std::vector<Point>& points, std::vector<int>& out);

// Filters of an object combined into one matrix (the first filter applies first).
ColorMatrix combineFilters(const std::vector<ColorMatrix>& filters);

// Pixels of a layer target as read back (premultiplied by alpha) to straight alpha, then the matrix.
void finishLayerPixels(Image& image, const ColorMatrix* filter);

namespace detail {
// The list drawn into a transparent width x height picture, straight alpha, with no window needed;
// a blank picture when the backend cannot draw.
Image platformRenderToImage(const DrawList& list, int width, int height); // SDL software renderer
} // namespace detail

} // namespace velmora::rt
