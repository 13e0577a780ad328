/*
 * Checks the path from a display tree to pixels. buildDrawList flattens a tree into vertices and
 * batches, and a software renderer draws that list into a buffer that can be read back, so no
 * window is needed. Some tests stop at the list, others compare pixels or count the work a
 * renderer repeats. Later tests cover drawing into images, staged scenes, the skipping of
 * unchanged frames and the translation of SDL events into app events.
 */
#include "runtime/DrawToImage.h"
#include "runtime/Renderer.h"
#include "runtime/sdl/SdlPlatform.h"
#include "runtime/sdl/SdlRenderer.h"
#include "snapshot/SnapshotScenes.h"
#include "support/TestPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora;
using namespace velmora::rt;
using namespace snapshot;

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba px(const Image& img, int x, int y) {
    const auto* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The tolerance leaves room for rounding in blending; tests pass 0 where a colour must come
// through unchanged.
void expectNear(Rgba got, Rgba want, int tol = 2, const char* what = "") {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
    EXPECT_NEAR(got.a, want.a, tol) << what;
}

// Drawn from the local origin and moved by x and y, so a scroll rectangle or a rotation set later
// refers to the shape's own corner.
SpritePtr fill(double x, double y, double w, double h, std::uint32_t color, double alpha = 1) {
    auto s = make<Sprite>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// Splits 0xRRGGBB into bytes: 0x643214 gives 100, 50, 20.
TexturePtr solid(int w, int h, std::uint32_t rgb, int alpha = 255) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.at(x, y);
            p[0] = (rgb >> 16) & 255;
            p[1] = (rgb >> 8) & 255;
            p[2] = rgb & 255;
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    return std::make_shared<Texture>(std::move(img));
}

// Draws `root` over an opaque background through the software renderer.
Image render(SdlRenderer& r, const DisplayObject& root, int w, int h, std::uint32_t bg = 0x000000) {
    DrawList list;
    DrawOptions opt;
    opt.viewportWidth = w;
    opt.viewportHeight = h;
    // The identity matrix leaves the root's own position and alpha in force, and the viewport size
    // lets the builder drop what lies outside.
    buildDrawList(root, Matrix{}, list, opt);
    // The clear must come first, because a renderer reused between calls still holds the previous
    // picture.
    r.clear(bg);
    r.draw(list);
    return r.readPixels();
}

// Makes a new renderer per call, so nothing is cached from one picture to the next. Tests about
// caching pass their own renderer to the other overload.
Image render(const DisplayObject& root, int w, int h, std::uint32_t bg = 0x000000) {
    auto r = SdlRenderer::createSoftware(w, h);
    EXPECT_TRUE(r);
    return render(*r, root, w, h, bg);
}

// Takes four rows of five values, one row per output channel, the fifth being an offset on the
// 0..255 scale. std::copy checks no bounds, so the list must not be longer than m.
ColorMatrix matrixOf(std::initializer_list<double> v) {
    ColorMatrix m;
    std::copy(v.begin(), v.end(), m.m);
    return m;
}

// Shoelace formula. j trails i and starts at the last point, which includes the closing edge; the
// absolute value makes the winding direction irrelevant. For the 10 x 10 square the terms sum to
// 200, giving 100.
double polygonArea(const std::vector<Point>& p) {
    double a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].x * p[i].y - p[i].x * p[j].y;
    return std::abs(a) / 2;
}

} // namespace

// ---- the draw list

TEST(RenderDrawList, TrianglesCoverConcavePolygonsExactly) {
    std::vector<std::vector<Point>> polygons = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},                                 // square
        {{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}},                 // L
        {{0, 10}, {0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}}, // U, clockwise on screen
        {{5, 0}, {6, 4}, {10, 4}, {7, 6}, {8, 10}, {5, 7}, {2, 10}, {3, 6}, {0, 4}, {4, 4}}, // star
        {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, // a collinear point
    };
    for (const auto& poly : polygons) {
        std::vector<int> tris;
        triangulatePolygon(poly, tris);
        // A polygon of n points needs n - 2 triangles: the ten-point star gives 8, or 24 indices.
        // The collinear point is not dropped either, so five points give 9 indices.
        ASSERT_EQ(tris.size(), (poly.size() - 2) * 3);
        // Unsigned areas cannot cancel, so a triangle that overlaps another or covers a notch
        // makes the sum too large. The L, for example, must give exactly 30 + 21 = 51.
        double sum = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3)
            sum += polygonArea({poly[tris[i]], poly[tris[i + 1]], poly[tris[i + 2]]});
        EXPECT_NEAR(sum, polygonArea(poly), 1e-9) << poly.size() << " points";
    }
    std::vector<int> none;
    // Fewer than three points enclose nothing and must produce no indices.
    triangulatePolygon({{0, 0}, {1, 1}}, none);
    EXPECT_TRUE(none.empty());
}

TEST(RenderDrawList, BatchesMergeOnlyWhileStateMatches) {
    auto shared = solid(4, 4, 0xFF0000), other = solid(4, 4, 0x00FF00);
    auto root = make<Sprite>();
    for (int c = 0; c < 3; ++c) {
        auto box = make<Sprite>();
        for (int i = 0; i < 4; ++i) {
            auto b = make<Bitmap>(shared);
            b->setX(i * 5);
            box->addChild(b);
        }
        root->addChild(box);
    }
    DrawList list;
    DrawOptions opt{100, 100};
    buildDrawList(*root, {}, list, opt);
    EXPECT_EQ(list.batches.size(), 1u); // twelve bitmaps of one texture, across containers
    // 3 * 4 bitmaps with two triangles each.
    EXPECT_EQ(list.triangleCount(), 24u);

    auto alt = make<Bitmap>(other);
    root->addChild(alt);
    auto back = make<Bitmap>(shared);
    back->setSmoothing(false);
    root->addChild(back);
    auto added = make<Bitmap>(shared);
    added->setBlendMode(BlendMode::Add);
    root->addChild(added);
    buildDrawList(*root, {}, list, opt);
    // Drawing order has to hold, so back cannot join the first batch again although it uses the
    // same texture. It comes after alt and differs in smoothing, and added differs in its blend
    // mode, which makes 1 + 3 batches.
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(list.batches[1].texture, other);
    EXPECT_FALSE(list.batches[2].smoothing);
    EXPECT_EQ(list.batches[3].blend, DrawBlend::Add);
}

TEST(RenderDrawList, WhatCannotBeSeenDrawsNothing) {
    auto tex = solid(4, 4, 0xFFFFFF);
    auto disposed = solid(4, 4, 0xFFFFFF);
    // Disposed before it is ever drawn; a bitmap holding such a texture must be skipped like one
    // without a texture.
    disposed->dispose();
    auto root = make<Sprite>();
    auto hidden = make<Bitmap>(tex);
    hidden->setVisible(false);
    auto clear = make<Bitmap>(tex);
    clear->setAlpha(0);
    auto outside = make<Bitmap>(tex);
    outside->setX(500);
    auto broken = make<Bitmap>(tex);
    // NaN compares false with everything, so a position like this can slip through a test that
    // only asks whether an object is outside.
    broken->setX(std::numeric_limits<double>::quiet_NaN());
    auto emptyClip = fill(0, 0, 10, 10, 0xFF0000);
    // Zero width makes the clip empty although its height is 10.
    emptyClip->setScrollRect(Rect{0, 0, 0, 10});
    auto tapsOnly = fill(0, 0, 10, 10, 0xFF0000, 0);
    // The element type is spelled out because sprites and bitmaps come as different pointer types,
    // from which no common type could be deduced.
    for (DisplayObjectPtr o : std::initializer_list<DisplayObjectPtr>{
             hidden, clear, outside, broken, emptyClip, tapsOnly, make<Bitmap>(disposed), make<Bitmap>()})
        root->addChild(o);
    DrawList list;
    buildDrawList(*root, {}, list, {100, 100});
    EXPECT_TRUE(list.empty());
    // No leftover vertices either, so the objects are dropped before they add geometry.
    EXPECT_TRUE(list.vertices.empty());
}

TEST(RenderDrawList, ScrollRectsIntersectAndOffsetContent) {
    auto outer = make<Sprite>();
    outer->setX(10);
    outer->setY(10);
    outer->setScrollRect(Rect{0, 0, 50, 50});
    auto inner = fill(0, 0, 100, 100, 0xFF0000);
    inner->setX(30);
    inner->setScrollRect(Rect{20, 0, 40, 30}); // reaches 20 beyond the outer clip
    outer->addChild(inner);
    DrawList list;
    buildDrawList(*outer, {}, list, {200, 200});
    ASSERT_EQ(list.batches.size(), 1u);
    const Batch& b = list.batches[0];
    ASSERT_TRUE(b.clipped);
    // The outer clip spans 10..60 on both axes. The inner one starts at 10 + 30 = 40 and would
    // reach 80 by 40, so the overlap is 40..60 by 10..40, stored as {40, 10, 20, 30}.
    EXPECT_EQ(b.clip, (ClipRect{40, 10, 20, 30}));
    // The content moves by the scroll offset: local x 20 sits at the inner origin.
    float minX = 1e9f;
    for (auto& v : list.vertices)
        minX = std::min(minX, v.x);
    // Vertices are not cut to the clip: the left edge of the content, local x 0, stays at 20
    // although nothing left of 40 is shown.
    EXPECT_FLOAT_EQ(minX, 20.f); // 10 + 30 - 20
}

// ---- pixels through the software renderer

TEST(RenderPixels, BlendModes) {
    struct Case {
        const char* name;
        BlendMode mode;
        bool bitmap;
        std::uint32_t color;
        double alpha;
        std::uint32_t under;
        Rgba want;
    };
    // Expected values follow from the blend formulas. Normal at half alpha: 255 * 0.5 is about
    // 128. Add scales the source by alpha first: 32 + 64 * 0.5 = 64. Multiply: 200 * 128 / 255 is
    // about 100. Fills and bitmaps are both listed so that untextured and textured drawing must
    // agree.
    const Case cases[] = {
        {"normal fill", BlendMode::Normal, false, 0xFF0000, 0.5, 0x0000FF, {128, 0, 127, 255}},
        {"normal bitmap", BlendMode::Normal, true, 0xFF0000, 0.5, 0x0000FF, {128, 0, 127, 255}},
        {"add fill", BlendMode::Add, false, 0x00C000, 1, 0x800040, {128, 192, 64, 255}},
        {"add bitmap", BlendMode::Add, true, 0x404040, 0.5, 0x202020, {64, 64, 64, 255}},
        {"multiply fill", BlendMode::Multiply, false, 0xFFFF00, 1, 0xC8C8C8, {200, 200, 0, 255}},
        {"multiply bitmap", BlendMode::Multiply, true, 0x808080, 1, 0xC86432, {100, 50, 25, 255}},
    };
    // One renderer serves all cases, so a blend mode left set by one case would show in the next.
    auto r = SdlRenderer::createSoftware(40, 40);
    for (const Case& c : cases) {
        auto root = make<Sprite>();
        root->addChild(fill(0, 0, 40, 40, c.under));
        DisplayObjectPtr top;
        if (c.bitmap)
            top = make<Bitmap>(solid(20, 20, c.color));
        else
            top = fill(0, 0, 20, 20, c.color);
        top->setX(10);
        top->setY(10);
        top->setAlpha(c.alpha);
        top->setBlendMode(c.mode);
        root->addChild(top);
        Image img = render(*r, *root, 40, 40);
        expectNear(px(img, 20, 20), c.want, 2, c.name);
        // Outside the top square, which covers 10..30, the background must be untouched, hence the
        // tolerance of 0.
        expectNear(px(img, 5, 5), {int(c.under >> 16), int((c.under >> 8) & 255), int(c.under & 255), 255}, 0,
                   c.name);
    }
}

TEST(RenderPixels, ScrollRectClipsAndScrolls) {
    auto content = make<Sprite>();
    content->graphics().beginFill(0xFF0000);
    content->graphics().drawRect(0, 0, 20, 40);
    content->graphics().beginFill(0x00FF00);
    content->graphics().drawRect(20, 0, 20, 40);
    // The window shows local 10..30 at screen 30..50, so screen x equals local x + 20 and the
    // red-green border at local 20 falls on screen 40. Pixels 29 and 50 are the first ones outside
    // on either side.
    content->setScrollRect(Rect{10, 10, 20, 20});
    content->setX(30);
    content->setY(30);
    Image img = render(*content, 80, 80);
    expectNear(px(img, 32, 35), {255, 0, 0, 255}, 0, "local x 12");
    expectNear(px(img, 47, 35), {0, 255, 0, 255}, 0, "local x 27");
    expectNear(px(img, 29, 35), {0, 0, 0, 255}, 0, "left of the clip");
    expectNear(px(img, 50, 35), {0, 0, 0, 255}, 0, "right of the clip");
    expectNear(px(img, 35, 50), {0, 0, 0, 255}, 0, "below the clip");
}

TEST(RenderPixels, RotationByQuarterTurnMovesPixelsWhereExpected) {
    // Filled shapes: the software renderer samples textures on turned triangles only roughly.
    auto s = make<Sprite>();
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, 4, 2);
    s->graphics().beginFill(0xFF0000);
    // The small red corner breaks the symmetry, so a turn in the wrong direction or a mirrored
    // picture would fail.
    s->graphics().drawRect(2, 0, 2, 1);
    s->setX(10);
    s->setY(10);
    s->setScale(4);
    s->setRotation(90);
    Image img = render(*s, 30, 30);
    // Own (x, y) goes to (10 - 4y, 10 + 4x).
    expectNear(px(img, 8, 21), {255, 0, 0, 255}, 0, "own (2.75, 0.5)");
    expectNear(px(img, 8, 13), {0, 0, 255, 255}, 0, "own (0.75, 0.5)");
    expectNear(px(img, 4, 21), {0, 0, 255, 255}, 0, "own (2.75, 1.5)");
    expectNear(px(img, 12, 14), {0, 0, 0, 255}, 0, "right of the origin stays empty");
}

TEST(RenderPixels, LayerAlphaAppliesToTheGroupOnce) {
    auto r = SdlRenderer::createSoftware(60, 60);
    for (bool layer : {false, true}) {
        auto group = make<Sprite>();
        group->addChild(fill(0, 0, 30, 30, 0xFFFFFF));
        group->addChild(fill(15, 15, 30, 30, 0xFFFFFF));
        group->setX(5);
        group->setY(5);
        group->setAlpha(0.5);
        if (layer) group->setBlendMode(BlendMode::Layer);
        Image img = render(*r, *group, 60, 60);
        // The squares cover 5..35 and 20..50 on screen, so (10, 10) lies in one and (27, 27) in
        // both. Drawn separately, the overlap goes from 128 to about 191; as a layer the group is
        // put together opaque and faded once, so it stays at 128.
        Rgba single = px(img, 10, 10), overlap = px(img, 27, 27);
        EXPECT_NEAR(single.r, 128, 2);
        if (layer)
            expectNear(overlap, single, 1, "layer");
        else
            EXPECT_GT(overlap.r, single.r + 40); // without a layer each square blends by itself
    }
}

TEST(RenderPixels, ColorMatrixFiltersAndTheirCache) {
    auto r = SdlRenderer::createSoftware(40, 20);
    auto root = make<Sprite>();
    auto lit = fill(0, 0, 20, 20, 0x646464);
    lit->setFilters({matrixOf({1.125, 0, 0, 0, 5, 0, 1.125, 0, 0, 5, 0, 0, 1.125, 0, 5, 0, 0, 0, 1, 0})});
    auto grey = fill(20, 0, 20, 20, 0xFF0000);
    grey->setFilters(
        {matrixOf({0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0, 0, 0, 1, 0})});
    root->addChild(lit);
    root->addChild(grey);
    Image img = render(*r, *root, 40, 20, 0x000000);
    // 100 * 1.125 + 5 = 117.5 for the highlight, and 255 * 0.3 = 76.5 for the grey.
    expectNear(px(img, 10, 10), {118, 118, 118, 255}, 1, "highlight");
    expectNear(px(img, 30, 10), {77, 77, 77, 255}, 1, "grey");
    // The count covers the latest render only: one layer per filtered object here, and 0 after the
    // unchanged render below.
    EXPECT_EQ(r->layersRendered(), 2);

    // Unchanged subtrees reuse their filtered pictures; a changed one is drawn again.
    render(*r, *root, 40, 20);
    EXPECT_EQ(r->layersRendered(), 0);
    grey->graphics().clear();
    grey->graphics().beginFill(0x0000FF);
    grey->graphics().drawRect(0, 0, 20, 20);
    img = render(*r, *root, 40, 20);
    // All three weights are 0.3, so blue gives the same grey as red did. The pixel cannot tell a
    // fresh layer from a stale one; the count of 1 can, and it also shows that lit was left alone.
    EXPECT_EQ(r->layersRendered(), 1);
    expectNear(px(img, 30, 10), {77, 77, 77, 255}, 1, "grey of blue");
    // Only the alpha of a layer changing needs no new picture.
    lit->setAlpha(0.5);
    img = render(*r, *root, 40, 20);
    EXPECT_EQ(r->layersRendered(), 0);
    // The cached 118 is blended at half alpha over black, giving 59.
    EXPECT_NEAR(px(img, 10, 10).r, 59, 2);
}

TEST(RenderPixels, TexturesFollowTheirVersionAndLifetime) {
    auto tex = solid(8, 8, 0xFF0000);
    auto b = make<Bitmap>(tex);
    auto one = SdlRenderer::createSoftware(8, 8);
    {
        auto two = SdlRenderer::createSoftware(8, 8);
        expectNear(px(render(*one, *b, 8, 8), 4, 4), {255, 0, 0, 255}, 0);
        expectNear(px(render(*two, *b, 8, 8), 4, 4), {255, 0, 0, 255}, 0);
        // Taking the mutable image marks the texture as changed, so a renderer that already holds
        // a copy uploads it again.
        auto* p = tex->mutableImage().at(4, 4);
        p[0] = 0;
        p[1] = 255;
        expectNear(px(render(*one, *b, 8, 8), 4, 4), {0, 255, 0, 255}, 0, "uploaded again");
    } // the second renderer goes first: the texture forgets its copy there
    expectNear(px(render(*one, *b, 8, 8), 4, 4), {0, 255, 0, 255}, 0);
    // The bitmap shares ownership, so it must let go first; only then does the reset below destroy
    // the texture while renderer one still has a copy of it.
    b->setTexture(nullptr);
    tex.reset(); // and the texture goes before the first renderer
    expectNear(px(render(*one, *b, 8, 8), 4, 4), {0, 0, 0, 255}, 0);
}

TEST(RenderPixels, ADecodablePictureLetsItsPixelsGoOnceUploaded) {
    int decodes = 0;
    // The size is given up front and the function supplies the pixels on demand; the counter shows
    // when that happens.
    auto tex = std::make_shared<Texture>(8, 8, [&decodes] {
        ++decodes;
        return solid(8, 8, 0x0000FF)->image();
    });
    auto b = make<Bitmap>(tex);
    auto r = SdlRenderer::createSoftware(8, 8);
    EXPECT_EQ(b->getBounds(nullptr).width, 8) << "sized before it is decoded";
    EXPECT_EQ(decodes, 0);
    expectNear(px(render(*r, *b, 8, 8), 4, 4), {0, 0, 255, 255}, 0);
    // Once the renderer has its copy, the decoded pixels are released from memory, yet the next
    // render must not decode again.
    EXPECT_FALSE(tex->pixelsInMemory());
    expectNear(px(render(*r, *b, 8, 8), 4, 4), {0, 0, 255, 255}, 0, "drawn from the renderer's copy");
    EXPECT_EQ(decodes, 1);
    // Damaged data: nothing drawn, no size, and no second attempt.
    auto damaged = std::make_shared<Texture>(8, 8, [&decodes] {
        ++decodes;
        return Image();
    });
    // The failed decode gives an empty image, so the black background shows through.
    expectNear(px(render(*r, *make<Bitmap>(damaged), 8, 8), 4, 4), {0, 0, 0, 255}, 0);
    EXPECT_TRUE(damaged->image().empty());
    // The declared width of 8 gives way to 0 once decoding has failed.
    EXPECT_EQ(damaged->width(), 0);
    // One decode for the good picture and one for the damaged one: the calls to image() and
    // width() did not try again.
    EXPECT_EQ(decodes, 2);
}

TEST(RenderDrawToImage, DrawsContentThroughTheMatrixIntoTransparentPixels) {
    auto tree = make<Sprite>();
    tree->setX(100); // the object's own placement is not part of its picture
    tree->setAlpha(0.2);
    tree->addChild(fill(2, 2, 4, 4, 0xFF0000));
    tree->addChild(fill(6, 2, 2, 2, 0x0000FF, 0.5));
    Matrix m;
    // Content point p lands at 2p + 1, so the red box at 2..6 covers 5..13 and the blue one covers
    // 13..17 by 5..9.
    m.a = m.d = 2;
    m.tx = m.ty = 1;
    Image img = drawToImage(*tree, 20, 20, m);
    ASSERT_EQ(img.width, 20);
    expectNear(px(img, 8, 8), {255, 0, 0, 255}, 0, "red box at 5..13");
    expectNear(px(img, 3, 3), {0, 0, 0, 0}, 0, "transparent around");
    // Colour is stored unmultiplied: blue stays 255 with alpha 128 beside it.
    expectNear(px(img, 14, 6), {0, 0, 255, 128}, 2, "half-transparent keeps its colour");

    ColorMatrix bright = matrixOf({1.5, 0, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 0, 1, 0});
    auto dim = make<Sprite>();
    dim->addChild(fill(0, 0, 4, 4, 0x643214));
    // The optional colour matrix is applied to the finished copy: 100, 50, 20 times 1.5 gives 150,
    // 75, 30.
    TexturePtr t = drawToTexture(*dim, 4, 4, {}, &bright);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    expectNear(px(t->image(), 1, 1), {150, 75, 30, 255}, 0, "highlight copy");

    // A side of zero yields an empty image, not an error.
    EXPECT_TRUE(drawToImage(*dim, 0, 10).empty());
}

TEST(RenderSnapshot, RuntimeSceneBuildsAndStages) {
    auto names = snapshotSceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "runtimeTest"), names.end());
    EXPECT_FALSE(stageSnapshotScene("noSuchScene", 100, 100));
    int taps = 0;
    registerSnapshotScene("tapProbe", [&](double w, double h) {
        auto s = fill(0, 0, w, h, 0x123456);
        s->addEventListener(events::MOUSE_UP, [&](Event&) { ++taps; });
        return s;
    });
    double clock = 0;
    // Steps run while the scene is being staged, so the tap has already been counted when the call
    // returns. The wait moves the clock passed in by at least its 500.
    auto scene = stageSnapshotScene(
        "tapProbe", 64, 48, {{SnapshotStep::Kind::Tap, 10, 10, 0}, {SnapshotStep::Kind::Wait, 0, 0, 500}},
        &clock);
    ASSERT_TRUE(scene);
    EXPECT_EQ(taps, 1);
    EXPECT_GE(clock, 500);
    EXPECT_EQ(App::instance().stage().stageWidth(), 64);

    auto r = SdlRenderer::createSoftware(64, 48);
    // Passing false asks for a draw whose pixels are to be read, which happens whether or not the
    // frame changed.
    r->renderStage(App::instance().stage(), false);
    expectNear(px(r->readPixels(), 30, 30), {0x12, 0x34, 0x56, 255}, 0);
    // The App is one shared instance, so the staged scene must not remain for the next test.
    App::instance().reset();
}

// A still screen is presented once: a frame equal to the last one draws nothing until the picture changes
// or the window asks for it.
TEST(RenderStill, UnchangedFramesAreNotDrawnAgain) {
    test::TestPlatform tp;
    tp.stage().resize(64, 48);
    auto box = fill(0, 0, 20, 20, 0x336699);
    tp.stage().addChild(box);
    auto r = SdlRenderer::createSoftware(64, 48);
    ASSERT_TRUE(r);
    // The result tells whether anything was drawn. The first frame has nothing to be compared with
    // and always draws.
    EXPECT_TRUE(r->renderStage(tp.stage()));
    EXPECT_FALSE(r->renderStage(tp.stage()));
    box->setX(5);
    EXPECT_TRUE(r->renderStage(tp.stage()));
    // The moved picture has become the new reference, so repeating it draws nothing.
    EXPECT_FALSE(r->renderStage(tp.stage()));
    box->setAlpha(0.5);
    EXPECT_TRUE(r->renderStage(tp.stage()));
    // The picture is the same as before; only the request makes this frame draw.
    r->invalidate();
    EXPECT_TRUE(r->renderStage(tp.stage()));
    EXPECT_TRUE(r->renderStage(tp.stage(), false)) << "a draw for reading pixels always draws";
}

// What a change can touch: where the changed object was and is, and only there; a change in the batches
// themselves means the whole frame.
TEST(RenderStill, ChangedAreasCoverWhatMovedOrRecoloured) {
    Sprite root;
    auto tex = solid(10, 10, 0x808080);
    auto still = fill(50, 50, 10, 10, 0x00FF00);
    auto box = fill(0, 0, 20, 20, 0x336699);
    auto pic = make<Bitmap>(tex);
    pic->setX(30);
    root.addChild(still);
    root.addChild(box);
    root.addChild(pic);
    DrawOptions opt{100, 80};
    // Builds a fresh list from the current state of the tree, so a list kept in before stays as a
    // record of the earlier frame.
    auto listOf = [&] {
        DrawList list;
        buildDrawList(root, Matrix{}, list, opt);
        return list;
    };
    // Areas are half-open: the right and bottom edges belong to the neighbouring pixel.
    auto covers = [](const std::vector<ClipRect>& areas, int x, int y) {
        for (const auto& a : areas)
            if (x >= a.x && y >= a.y && x < a.x + a.w && y < a.y + a.h) return true;
        return false;
    };
    DrawList before = listOf();
    EXPECT_TRUE(changedAreas(before, listOf(), 100, 80).empty());

    box->setX(10);
    auto moved = changedAreas(before, listOf(), 100, 80);
    // The box went from 0..20 to 10..30, so (0, 0) lies only in the old place and (29, 19) only in
    // the new one.
    EXPECT_TRUE(covers(moved, 0, 0) && covers(moved, 29, 19)) << "where it was and where it is";
    EXPECT_FALSE(covers(moved, 55, 55)) << "not what stood still";

    box->setX(0);
    // The box is put back and a new reference taken, so that only the bitmap at 30..40 differs in
    // the next comparison.
    before = listOf();
    pic->setAlpha(0.5);
    auto faded = changedAreas(before, listOf(), 100, 80);
    EXPECT_TRUE(covers(faded, 35, 5));
    EXPECT_FALSE(covers(faded, 10, 10));

    pic->setAlpha(1);
    before = listOf();
    // The geometry and the texture object stay the same and only the content changes, so the lists
    // must record more than the texture's address to tell the two frames apart.
    tex->mutableImage().at(0, 0)[0] = 1;
    auto repainted = changedAreas(before, listOf(), 100, 80);
    EXPECT_TRUE(covers(repainted, 35, 5));
    EXPECT_FALSE(covers(repainted, 55, 55));

    before = listOf();
    // The batch state changes but the number of batches does not, so the change stays confined to
    // the bitmap's area.
    pic->setBlendMode(BlendMode::Add);
    auto added = changedAreas(before, listOf(), 100, 80);
    EXPECT_TRUE(covers(added, 35, 5));
    EXPECT_FALSE(covers(added, 55, 55));
    // A new texture adds a batch, after which batches can no longer be matched one to one and the
    // full 100 x 80 viewport is reported.
    root.addChild(make<Bitmap>(solid(4, 4, 0xFFFFFF)));
    auto whole = changedAreas(before, listOf(), 100, 80);
    ASSERT_EQ(whole.size(), 1u) << "a batch more";
    EXPECT_EQ(whole[0], (ClipRect{0, 0, 100, 80}));
}

// ---- the event pump

TEST(RenderPlatformEvents, MapsMouseTouchKeysAndFocus) {
    test::TestPlatform tp;
    tp.stage().resize(200, 100);
    auto target = fill(0, 0, 200, 100, 0xFFFFFF);
    tp.stage().addChild(target);
    std::vector<std::string> log;
    for (const char* type : {events::MOUSE_DOWN, events::MOUSE_UP, events::RIGHT_CLICK})
        target->addEventListener(type, [&, type](Event& e) {
            // The cast is valid because these three event types are sent as MouseEvent.
            auto& m = static_cast<MouseEvent&>(e);
            log.push_back(std::string(type) + " " + std::to_string(int(m.stageX)) + "," +
                          std::to_string(int(m.stageY)));
        });
    std::vector<int> keysSeen;
    tp.stage().addEventListener(
        events::KEY_DOWN, [&](Event& e) { keysSeen.push_back(static_cast<KeyboardEvent&>(e).keyCode); });

    SdlPlatform platform;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    platform.handleEvent(e);
    // Reuses the event with its button and position, so the release lands on the pressed point.
    e.type = SDL_MOUSEBUTTONUP;
    platform.handleEvent(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    // A right press alone yields the rightClick; no release is sent, and no mouseDown is logged
    // for it.
    e.button.button = SDL_BUTTON_RIGHT;
    platform.handleEvent(e);
    e.button.which = SDL_TOUCH_MOUSEID; // mouse events made from touches are not counted twice
    e.button.button = SDL_BUTTON_LEFT;
    platform.handleEvent(e);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so on the 200 x 100 stage (0.5, 0.5)
    // becomes 100,50 and the later x of 0.25 becomes 50.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    platform.handleEvent(f);
    SDL_Event second = f;
    second.tfinger.fingerId = 8;
    platform.handleEvent(second); // a second finger is ignored
    second.type = SDL_FINGERUP;
    // Lifting the ignored finger must not end the touch of finger 7, whose own release is still to
    // come.
    platform.handleEvent(second);
    f.type = SDL_FINGERUP;
    f.tfinger.x = 0.25f;
    platform.handleEvent(f);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 10,20", "mouseUp 10,20", "rightClick 10,20",
                                             "mouseDown 100,50", "mouseUp 50,50"}));

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // Escape and the Android back key both arrive as BACK, Delete and End get the app's own codes,
    // and other keys such as the letter a pass through with their SDL code.
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_DELETE, SDLK_END, SDLK_a}) {
        k.key.keysym.sym = code;
        platform.handleEvent(k);
    }
    // Marks the last key as an automatic repeat. It is dropped, so five codes are seen and not
    // six.
    k.key.repeat = 1;
    platform.handleEvent(k);
    EXPECT_EQ(keysSeen, (std::vector<int>{keys::BACK, keys::BACK, keys::DELETE, keys::END, SDLK_a}));

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    platform.handleEvent(w);
    // Losing the window focus makes the App inactive, and regaining it makes it active again.
    EXPECT_FALSE(App::instance().active());
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    platform.handleEvent(w);
    EXPECT_TRUE(App::instance().active());

    SDL_Event q{};
    q.type = SDL_QUIT;
    platform.handleEvent(q);
    // Quitting is only recorded as a flag for the caller to read; handleEvent itself returns
    // normally.
    EXPECT_TRUE(platform.quitRequested());
}
