/*
 * Keeps a table of named scenes and plays one of them on the shared App under a hand-driven clock,
 * so the time a scene sees comes from the steps and not from the machine. Registration can happen
 * from static objects before main. Staging then looks up the name, restarts App, builds, prepares,
 * plays the steps and settles, leaving the scene on App's stage for the caller to render. The
 * second half builds the "runtimeTest" picture: eight panels in a grid of four by two, put
 * together from small shape, texture and matrix helpers.
 */
#include "SnapshotScenes.h"

#include "runtime/App.h"
#include "runtime/Image.h"
#include "runtime/Timers.h"

#if __has_include("runtime/TextField.h")
#include "runtime/TextField.h"
// Without the header the test scene still builds; it just has no title.
#define VELMORA_HAS_TEXTFIELD 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

namespace snapshot {

using namespace velmora::rt;

namespace {

// The map lives inside a function so that it is created on first use. Registrars in other source
// files run during static initialisation, in an order that is not fixed between files, and a plain
// global might not exist yet.
std::map<std::string, SnapshotScene>& registry() {
    static std::map<std::string, SnapshotScene> scenes = [] {
        std::map<std::string, SnapshotScene> m;
        // Seeded with the map itself, so the name needs no registrar. A later registration under
        // the same name replaces it.
        m["runtimeTest"] = {"runtimeTest", &buildRuntimeTestScene, {}, 0};
        return m;
    }();
    return scenes;
}

} // namespace

// Assignment overwrites, so the last registration of a name wins. Between static objects in
// different files that order is not fixed, so names should be unique.
void registerSnapshotScene(const std::string& name, SnapshotBuilder build, SnapshotPrepare prepare,
                           double settleMs) {
    registry()[name] = {name, std::move(build), std::move(prepare), settleMs};
}

// The pointer leads into the map. Adding other names does not move it, while registering the same
// name again changes the scene it points to.
const SnapshotScene* findSnapshotScene(const std::string& name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

// The names come out sorted because the map is walked in key order.
std::vector<std::string> snapshotSceneNames() {
    std::vector<std::string> names;
    for (auto& [name, s] : registry())
        names.push_back(name);
    return names;
}

// The order here is fixed: a restarted App, one empty frame, build, one frame, prepare, steps,
// settle. Builders and prepare functions may count on it.
DisplayObjectPtr stageSnapshotScene(const std::string& name, double w, double h,
                                    const std::vector<SnapshotStep>& steps, double* clockMs) {
    const SnapshotScene* scene = findSnapshotScene(name);
    // A scene registered with an empty builder is treated as unknown, since calling an empty
    // std::function throws.
    if (!scene || !scene->build) {
        std::fprintf(stderr, "snapshot: no scene \"%s\"\n", name.c_str());
        return nullptr;
    }
    App& app = App::instance();
    app.reset();
    double now = 0;
    // The clock goes to 0 before the resize and the first frame, so that nothing in the run starts
    // from the time of an earlier one.
    setNow(0);
    app.resize(w, h);
    app.frame(0);
    // Runs frames 1000/60 ms apart and shortens the last one to land exactly on the end. From 0, a
    // wait of 40 ms gives frames at about 16.7, 33.3 and 40. A negative wait counts as 0 and runs
    // no frame.
    auto advance = [&](double ms) {
        double end = now + std::max(0.0, ms);
        while (now < end) {
            now = std::min(end, now + 1000.0 / 60.0);
            app.frame(now);
        }
    };
    DisplayObjectPtr obj = scene->build(w, h);
    if (!obj) {
        std::fprintf(stderr, "snapshot: scene \"%s\" built nothing\n", name.c_str());
        return nullptr;
    }
    app.stage().addChild(obj);
    // Gives the scene one frame on the stage before prepare touches it.
    advance(1000.0 / 60.0);
    if (scene->prepare) scene->prepare(*obj);
    for (const auto& s : steps) {
        if (s.kind == SnapshotStep::Kind::Tap) {
            // Press and release fall on the same clock time with no frame between them; the frame
            // afterwards lets the scene react before the next step.
            app.pointerDown(s.x, s.y);
            app.pointerUp(s.x, s.y);
            advance(1000.0 / 60.0);
        } else {
            advance(s.ms);
        }
    }
    advance(scene->settleMs);
    // Written only on success; the early returns leave the caller's value as it was.
    if (clockMs) *clockMs = now;
    return obj;
}

// ---- the runtime test scene

namespace {

// The first point lies to the right of the centre and the first point is not repeated at the end.
// With 40 points they are 9 degrees apart.
std::vector<Point> circle(double cx, double cy, double r, int n = 40) {
    std::vector<Point> p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// Alternates outer and inner radius, beginning with a tip at (cx, cy - outer). Five spikes give
// ten corners, 36 degrees apart.
std::vector<Point> star(double cx, double cy, double outer, double inner, int spikes) {
    std::vector<Point> p;
    for (int i = 0; i < spikes * 2; ++i) {
        double a = std::numbers::pi * i / spikes - std::numbers::pi / 2;
        double r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

TexturePtr gradientTexture(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.at(x, y);
            // Red grows from left to right and green from top to bottom, both from 0 to 255. The
            // max keeps a picture one pixel wide or high from dividing by zero.
            p[0] = static_cast<std::uint8_t>(255 * x / std::max(1, w - 1));
            p[1] = static_cast<std::uint8_t>(255 * y / std::max(1, h - 1));
            p[2] = 160;
            // A round picture: transparent outside, soft edge.
            double dx = x - w / 2.0 + 0.5, dy = y - h / 2.0 + 0.5, d = std::sqrt(dx * dx + dy * dy);
            // Alpha rises by 64 per pixel inwards from the edge. With w = 96 the radius is 48: a
            // distance of 47 gives 64, and 44 gives 256, clamped to 255. The radius comes from the
            // width alone, so the circle fits a square picture.
            p[3] = static_cast<std::uint8_t>(std::clamp((w / 2.0 - d) * 64, 0.0, 255.0));
        }
    return std::make_shared<Texture>(std::move(img));
}

TexturePtr checkerTexture(int n, std::uint32_t c0, std::uint32_t c1) {
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Colours are 0xRRGGBB, and the top left pixel gets c0.
            std::uint32_t c = (x + y) % 2 ? c1 : c0;
            auto* p = img.at(x, y);
            p[0] = (c >> 16) & 255;
            p[1] = (c >> 8) & 255;
            p[2] = c & 255;
            p[3] = 255;
        }
    return std::make_shared<Texture>(std::move(img));
}

SpritePtr rect(double x, double y, double w, double h, std::uint32_t color, double alpha = 1) {
    auto s = make<Sprite>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// Index 5 is column 1, row 1, so it sits at x = 24 + 278 = 302 and y = 84 + 312 = 396. The last
// panel ends at 1114 by 688, inside the 1136 by 720 design. The panel is already on its parent
// when it is returned.
SpritePtr panel(Sprite& parent, int index) {
    auto p = make<Sprite>();
    p->setName("panel" + std::to_string(index));
    p->setX(24 + (index % 4) * 278);
    p->setY(84 + (index / 4) * 312);
    p->graphics().beginFill(0xE8E2D4);
    p->graphics().drawRect(0, 0, 256, 292);
    parent.addChild(p);
    return p;
}

// Four rows of five for red, green, blue and alpha, the fifth number being added. A colour value
// of 100 becomes 112.5 + 5 = 117.5, and alpha is unchanged.
ColorMatrix highlightMatrix() {
    ColorMatrix m;
    double v[20] = {1.125, 0, 0, 0, 5, 0, 1.125, 0, 0, 5, 0, 0, 1.125, 0, 5, 0, 0, 0, 1, 0};
    std::copy(v, v + 20, m.m);
    return m;
}

// The three colour rows are equal, which is what makes the result grey. The weights add up to 0.9,
// so white comes out a little darker, at 229.5 of 255.
ColorMatrix greyMatrix() {
    ColorMatrix m;
    double v[20] = {0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0, 0, 0, 1, 0};
    std::copy(v, v + 20, m.m);
    return m;
}

// Plate, star and bar are fills of one sprite, so a filter set on it covers them together. Later
// fills lie over earlier ones.
SpritePtr buttonShape() {
    auto b = make<Sprite>();
    b->graphics().beginFill(0x2E5E8C);
    b->graphics().drawRect(0, 0, 200, 56);
    b->graphics().beginFill(0xD9A441);
    b->graphics().drawPolygon(star(36, 28, 22, 9, 5));
    b->graphics().beginFill(0x7FB2D9);
    b->graphics().drawRect(70, 18, 112, 20);
    return b;
}

} // namespace

DisplayObjectPtr buildRuntimeTestScene(double screenW, double screenH) {
    constexpr double W = 1136, H = 720;
    auto root = make<Sprite>();
    root->setName("runtimeTest");
    // Fits the fixed design into the screen without distorting it and centres the rest. A screen
    // of 1136 by 1440 gives a scale of 1 and a y offset of 360.
    double s = std::min(screenW / W, screenH / H);
    // Written as a negation so that NaN is caught along with zero and negative sizes.
    if (!(s > 0)) s = 1;
    root->setScale(s);
    root->setX((screenW - W * s) / 2);
    root->setY((screenH - H * s) / 2);
    root->graphics().beginFill(0x3B3A36);
    root->graphics().drawRect(0, 0, W, H);

#ifdef VELMORA_HAS_TEXTFIELD
    {
        auto title = make<TextField>();
        TextFormat f;
        f.size = 34;
        f.color = 0xF2EBDD;
        f.bold = true;
        title->setFormat(f);
        title->setAutoSize(true);
        title->setText("Velmora runtime");
        title->setX(24);
        title->setY(22);
        root->addChild(title);
    }
#endif

    // 0: filled shapes, concave ones too; an alpha-0 fill draws nothing.
    {
        auto p = panel(*root, 0);
        auto& g = p->graphics();
        g.beginFill(0xC0392B);
        g.drawRect(20, 20, 100, 70);
        g.beginFill(0x2471A3);
        g.drawPolygon(star(186, 60, 52, 20, 5));
        g.beginFill(0x1E8449);
        g.drawPolygon({{20, 130}, {120, 130}, {120, 160}, {50, 160}, {50, 260}, {20, 260}}); // an L
        g.beginFill(0x000000, 0);
        g.drawRect(130, 130, 100, 100);
        g.beginFill(0x8E44AD, 0.5);
        g.drawPolygon(circle(180, 200, 50));
    }
    // 1: bitmaps from an Image, smoothed and pixel-crisp.
    {
        auto p = panel(*root, 1);
        auto smooth = make<Bitmap>(gradientTexture(96, 96), true);
        smooth->setX(20);
        smooth->setY(20);
        smooth->setScale(1.5);
        p->addChild(smooth);
        // Eight texture pixels at scale 12 make 96, with smoothing off so that the squares keep
        // hard edges.
        auto crisp = make<Bitmap>(checkerTexture(8, 0x222222, 0xF4D03F), false);
        crisp->setX(20);
        crisp->setY(180);
        crisp->setScale(12);
        p->addChild(crisp);
        auto rotated = make<Bitmap>(checkerTexture(8, 0x922B21, 0xFDFEFE), true);
        // The pivot is the middle of the 8 by 8 texture, so the picture turns about its centre.
        rotated->setPivot(4, 4);
        rotated->setX(190);
        rotated->setY(226);
        rotated->setScale(8);
        rotated->setRotation(30);
        p->addChild(rotated);
    }
    // 2: nested rotated and scaled containers.
    {
        auto p = panel(*root, 2);
        // Each new square goes into the one before it. The local pointer c ends with each pass, so
        // this raw pointer relies on the display list keeping the child alive.
        Sprite* parent = p.get();
        const std::uint32_t colors[] = {0x1F618D, 0x2E86C1, 0x5DADE2, 0xAED6F1, 0xEBF5FB};
        for (int i = 0; i < 5; ++i) {
            auto c = make<Sprite>();
            c->graphics().beginFill(colors[i]);
            c->graphics().drawRect(-100, -100, 200, 200);
            c->setX(i == 0 ? 128 : 0);
            c->setY(i == 0 ? 146 : 0);
            // Rotation and scale add up through the nesting: the squares stand at 0, 15, 30, 45
            // and 60 degrees, with sides of about 200, 156, 122, 95 and 74.
            c->setRotation(i == 0 ? 0 : 15);
            c->setScale(i == 0 ? 1 : 0.78);
            parent->addChild(c);
            parent = c.get();
        }
    }
    // 3: scroll rectangles, one inside a rotated container.
    {
        auto p = panel(*root, 3);
        auto makeStripes = [] {
            auto c = make<Sprite>();
            for (int i = 0; i < 12; ++i) {
                c->graphics().beginFill(i % 2 ? 0xF5B041 : 0x6E2C00);
                c->graphics().drawRect(i * 30, 0, 30, 400);
            }
            c->graphics().beginFill(0x17A589);
            c->graphics().drawPolygon(circle(150, 150, 60));
            return c;
        };
        auto clip = makeStripes();
        // Shows a window of 216 by 120 out of stripes that measure 360 by 400.
        clip->setScrollRect(Rect{75, 75, 216, 120});
        clip->setX(20);
        clip->setY(20);
        p->addChild(clip);
        auto turn = make<Sprite>();
        turn->setX(128);
        turn->setY(220);
        turn->setRotation(-12);
        auto inner = makeStripes();
        inner->setScrollRect(Rect{100, 100, 160, 70});
        // Minus half of the 160 by 70 window, so it is centred on the origin of the container that
        // turns it.
        inner->setX(-80);
        inner->setY(-35);
        turn->addChild(inner);
        p->addChild(turn);
    }
    // 4: "add": light adds up to white.
    {
        auto p = panel(*root, 4);
        // A nearly black ground, because adding light to the pale panel would reach white almost
        // at once.
        p->addChild(rect(20, 20, 216, 252, 0x101018));
        const std::uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF};
        for (int i = 0; i < 3; ++i) {
            auto c = make<Sprite>();
            // The centres lie 36 from the middle at -90, 30 and 150 degrees. With a radius of 62
            // all three circles cover the middle, where red, green and blue meet.
            double a = 2 * std::numbers::pi * i / 3 - std::numbers::pi / 2;
            c->graphics().beginFill(colors[i]);
            c->graphics().drawPolygon(circle(128 + 36 * std::cos(a), 146 + 36 * std::sin(a), 62));
            c->setBlendMode(BlendMode::Add);
            p->addChild(c);
        }
    }
    // 5: "multiply": yellow and cyan make green.
    {
        auto p = panel(*root, 5);
        auto back = make<Bitmap>(checkerTexture(8, 0xFFFFFF, 0xB0B0B0), false);
        back->setX(20);
        back->setY(20);
        // 8 x 27 = 216 and 8 x 31.5 = 252, which leaves a margin of 20 on each side of the panel.
        back->setScaleX(27);
        back->setScaleY(31.5);
        p->addChild(back);
        // Where the two rectangles overlap on white, red and blue are multiplied by 0 and green
        // becomes 224 x 224 / 255, about 197.
        auto y = rect(40, 50, 120, 180, 0xFFE000);
        y->setBlendMode(BlendMode::Multiply);
        p->addChild(y);
        auto c = rect(100, 90, 120, 150, 0x00E0FF);
        c->setBlendMode(BlendMode::Multiply);
        p->addChild(c);
    }
    // 6: alpha 0.5 on a plain group (the overlap shows) and on a "layer" group (it does not).
    {
        auto p = panel(*root, 6);
        for (int i = 0; i < 2; ++i) {
            auto g = make<Sprite>();
            // Both squares have the same colour, so a visible overlap can only come from alpha.
            // Drawn one by one at 0.5 the shared part reaches 0.75; as one layer it stays at 0.5.
            g->addChild(rect(0, 0, 90, 90, 0x943126));
            g->addChild(rect(40, 40, 90, 90, 0x943126));
            g->setX(20 + i * 100);
            g->setY(20 + i * 130);
            g->setAlpha(0.5);
            if (i == 1) g->setBlendMode(BlendMode::Layer);
            p->addChild(g);
        }
    }
    // 7: colour matrix filters: plain, highlighted, grey.
    {
        auto p = panel(*root, 7);
        for (int i = 0; i < 3; ++i) {
            auto b = buttonShape();
            b->setX(28);
            b->setY(28 + i * 86);
            if (i == 1) b->setFilters({highlightMatrix()});
            if (i == 2) b->setFilters({greyMatrix()});
            p->addChild(b);
        }
    }
    return root;
}

} // namespace snapshot
