/*
 * Keeps the tree of drawable objects and works out where each one lies and what it covers. A
 * parent holds shared pointers to its children, while a child points back with a plain pointer, so
 * the add and remove methods must keep both sides in step. Positions come from multiplying local
 * matrices up the parent chain, and bounds and point tests go down through the children with the
 * same matrices. Tree changes dispatch events midway, and listeners may change the tree again, so
 * the code checks parents and indexes anew after a dispatch. Textures at the end decode their
 * pixels on first use.
 */
#include "runtime/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::rt {

BlendMode blendModeFromName(const std::string& name) {
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "layer") return BlendMode::Layer;
    return BlendMode::Normal;
}

const char* blendModeName(BlendMode mode) {
    switch (mode) {
    case BlendMode::Add:
        return "add";
    case BlendMode::Multiply:
        return "multiply";
    case BlendMode::Layer:
        return "layer";
    default:
        return "normal";
    }
}

// ---- Graphics

void Graphics::drawRect(double x, double y, double w, double h) {
    _shapes.push_back({_color, _alpha, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}});
    ++_version;
}

// Fewer than three points enclose no area, so they add no shape and leave the version as it was.
void Graphics::drawPolygon(const std::vector<Point>& points) {
    if (points.size() < 3) return;
    _shapes.push_back({_color, _alpha, points});
    ++_version;
}

Rect Graphics::bounds() const {
    Rect r;
    for (auto& s : _shapes) {
        if (s.points.empty()) continue;
        double l = s.points[0].x, t = s.points[0].y, rr = l, b = t;
        for (auto& p : s.points) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            rr = std::max(rr, p.x);
            b = std::max(b, p.y);
        }
        r = r.united({l, t, rr - l, b - t});
    }
    return r;
}

// Even-odd test: a ray runs from p towards larger x, and each edge it crosses flips the answer.
// For the square (0,0) to (10,10) and p = (5,5), only the edge at x = 10 lies to the right, so one
// flip gives true.
static bool polygonContains(const std::vector<Point>& pts, Point p) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the polygon.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point& a = pts[i];
        const Point& b = pts[j];
        // The first condition also rules out horizontal edges, so the division by b.y - a.y can't
        // be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Shapes are tested one by one, so overlapping shapes don't cancel each other out as they would in
// a single even-odd test.
bool Graphics::contains(Point local) const {
    for (auto& s : _shapes)
        if (polygonContains(s.points, local)) return true;
    return false;
}

// ---- DisplayObject

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

DisplayObject* DisplayObject::root() {
    DisplayObject* r = this;
    while (r->_parent)
        r = r->_parent;
    return r;
}

// An unknown name answers false and leaves `out` untouched.
bool DisplayObject::getProperty(const std::string& n, double& out) const {
    if (n == "x")
        out = _x;
    else if (n == "y")
        out = _y;
    else if (n == "alpha")
        out = _alpha;
    else if (n == "scaleX")
        out = _scaleX;
    else if (n == "scaleY")
        out = _scaleY;
    else if (n == "rotation")
        out = rotation();
    else if (n == "pivotX")
        out = _pivotX;
    else if (n == "pivotY")
        out = _pivotY;
    else if (n == "width")
        out = width();
    else if (n == "height")
        out = height();
    else
        return false;
    return true;
}

// Rotation goes through the virtual setter so that subclasses can react; width and height are not
// stored but turned into a scale.
bool DisplayObject::setProperty(const std::string& n, double v) {
    if (n == "x")
        _x = v;
    else if (n == "y")
        _y = v;
    else if (n == "alpha")
        _alpha = v;
    else if (n == "scaleX")
        _scaleX = v;
    else if (n == "scaleY")
        _scaleY = v;
    else if (n == "rotation")
        setRotation(v);
    else if (n == "pivotX")
        _pivotX = v;
    else if (n == "pivotY")
        _pivotY = v;
    else if (n == "width")
        setWidth(v);
    else if (n == "height")
        setHeight(v);
    else
        return false;
    return true;
}

Matrix DisplayObject::localMatrix() const {
    double rad = _rotation * std::numbers::pi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    // Exact quarter turns keep pixel-aligned art crisp.
    double r = std::fmod(_rotation, 90.0);
    if (r == 0) {
        // Brings negative angles and full turns into 0 to 3 quarters: -90 becomes 270, so q = 3,
        // with cosine 0 and sine -1.
        long q = std::lround(std::fmod(std::fmod(_rotation, 360.0) + 360.0, 360.0) / 90.0) % 4;
        static const double C[4] = {1, 0, -1, 0}, S[4] = {0, 1, 0, -1};
        cs = C[q];
        sn = S[q];
    }
    Matrix m;
    m.a = cs * _scaleX;
    m.b = sn * _scaleX;
    m.c = -sn * _scaleY;
    m.d = cs * _scaleY;
    // The pivot is the point of own space that sits at (x, y).
    m.tx = _x - (m.a * _pivotX + m.c * _pivotY);
    m.ty = _y - (m.b * _pivotX + m.d * _pivotY);
    // Shifts the content so that the rectangle's corner takes the place of own point (0,0). With x
    // = 30 and scaleX = 2, unrotated, tx drops by 60, which cancels the 2 * 30 of that corner.
    if (_scrollRect) {
        m.tx -= m.a * _scrollRect->x + m.c * _scrollRect->y;
        m.ty -= m.b * _scrollRect->x + m.d * _scrollRect->y;
    }
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // The parent's matrix goes on the left, so the object's own transform applies first and the
    // root's last.
    for (const DisplayObject* p = _parent; p; p = p->_parent)
        m = p->localMatrix() * m;
    return m;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect local = contentBounds();
    if (_scrollRect) local = local.intersected(*_scrollRect);
    // Without content there is still a position: a zero-size rectangle at the place of own point
    // (0,0).
    if (local.isEmpty()) {
        Point o = concatenatedMatrix().apply({0, 0});
        if (space) o = space->globalToLocal(o);
        return {o.x, o.y, 0, 0};
    }
    Matrix m = concatenatedMatrix();
    if (space) m = space->concatenatedMatrix().inverted() * m;
    return m.transformRect(local);
}

// Measured after scale and rotation: content of 100 x 20 turned by 90 degrees has a width of 20.
double DisplayObject::width() const {
    Rect b = contentBounds();
    if (_scrollRect) b = b.intersected(*_scrollRect);
    return localMatrix().transformRect(b).width;
}

double DisplayObject::height() const {
    Rect b = contentBounds();
    if (_scrollRect) b = b.intersected(*_scrollRect);
    return localMatrix().transformRect(b).height;
}

// Works relative to the current scale: an unrotated object 50 wide at scaleX 1 goes to scaleX 2
// for v = 100. At zero width there is no ratio to take, so the scale stays.
void DisplayObject::setWidth(double v) {
    double w = width();
    if (w > 0) _scaleX *= v / w;
}

void DisplayObject::setHeight(double v) {
    double h = height();
    if (h > 0) _scaleY *= v / h;
}

void DisplayObject::dispatchEvent(Event& event) {
    auto self = weak_from_this().lock(); // keep alive through the dispatch
    event._target = this;
    invokeListeners(event);
    if (!event.bubbles() || event.propagationStopped()) return;
    // The ancestors are collected after the target's own listeners have run and before any
    // ancestor's do. The shared pointers keep them alive, and a listener that moves objects can't
    // change the path. An ancestor not owned by a shared pointer is left out.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (Sprite* p = _parent; p; p = p->_parent) {
        auto sp = p->weak_from_this().lock();
        if (sp) chain.push_back(sp);
    }
    for (auto& p : chain) {
        p->invokeListeners(event);
        // Stopping takes effect between objects; the remaining listeners of the current object
        // still run.
        if (event.propagationStopped()) break;
    }
}

// The new stage is set before the event, so listeners of the removal event already see a null
// stage. The base dispatch is called directly: this event concerns one object and doesn't bubble.
void DisplayObject::setStageRecursive(Stage* stage) {
    if (_stage == stage) return;
    Stage* old = _stage;
    _stage = stage;
    Event e(stage ? events::ADDED_TO_STAGE : events::REMOVED_FROM_STAGE);
    (void)old;
    EventDispatcher::dispatchEvent(e);
}

// ---- Sprite

Sprite::~Sprite() {
    // Children may outlive the sprite through other shared pointers, so their plain back pointer
    // must not stay behind.
    for (auto& c : _children)
        c->_parent = nullptr;
}

DisplayObject* Sprite::addChild(const DisplayObjectPtr& child) {
    return addChildAt(child, numChildren());
}

DisplayObject* Sprite::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child || child.get() == this) return nullptr;
    DisplayObjectPtr keep = child;
    // A child already here is only reordered, without events. The index is capped at the last
    // place: with three children, 3 becomes 2.
    if (child->_parent == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child.get();
    }
    if (child->_parent) child->_parent->removeChild(child.get());
    // Clamped only now, because listeners called by the removal above may have changed this list.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    // Sent once the parent is set, so it bubbles through this sprite, but before the child gets
    // its stage.
    Event added(events::ADDED, true);
    child->dispatchEvent(added);
    // A listener of the event may have taken the child away again; then it must not get this
    // stage.
    if (_stage && child->_parent == this) child->setStageRecursive(_stage);
    return child.get();
}

DisplayObjectPtr Sprite::removeChild(DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

DisplayObjectPtr Sprite::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObjectPtr child = _children[index];
    // Sent while the child is still attached, as bubbling needs its parent link.
    Event removed(events::REMOVED, true);
    child->dispatchEvent(removed);
    // A listener may have moved it already.
    int now = getChildIndex(child.get());
    if (now < 0) return child;
    _children.erase(_children.begin() + now);
    child->_parent = nullptr;
    if (child->_stage) child->setStageRecursive(nullptr);
    return child;
}

// Each child goes through the full removal with its events. The list is looked at anew each time,
// so children that listeners add or remove meanwhile are handled too.
void Sprite::removeChildren() {
    while (!_children.empty())
        removeChildAt(numChildren() - 1);
}

DisplayObject* Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index].get();
}

DisplayObjectPtr Sprite::childPtrAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index];
}

DisplayObject* Sprite::getChildByName(const std::string& n) const {
    for (auto& c : _children)
        if (c->name() == n) return c.get();
    return nullptr;
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    int i = getChildIndex(child);
    if (i < 0) return;
    DisplayObjectPtr keep = _children[i];
    _children.erase(_children.begin() + i);
    // The index counts places with the child already taken out: moving A to 2 in A, B, C leaves B,
    // C and then gives B, C, A.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, keep);
}

bool Sprite::contains(const DisplayObject* other) const {
    for (const DisplayObject* p = other; p; p = p->parent())
        if (p == this) return true;
    return false;
}

// The own scroll rectangle is not applied here; callers clip with it. Visibility plays no part,
// and empty children are skipped so that their position doesn't stretch the result.
Rect Sprite::contentBounds() const {
    Rect r = _graphics.bounds();
    for (auto& c : _children) {
        Rect cb = c->contentBounds();
        if (c->scrollRect()) cb = cb.intersected(*c->scrollRect());
        if (cb.isEmpty()) continue;
        r = r.united(c->localMatrix().transformRect(cb));
    }
    return r;
}

bool Sprite::containsLocal(Point local) const {
    if (_scrollRect && !_scrollRect->contains(local.x, local.y)) return false;
    for (auto& c : _children) {
        // The inverse matrix takes the point from this sprite's coordinates into the child's.
        Point p = c->localMatrix().inverted().apply(local);
        if (c->containsLocal(p)) return true;
    }
    return _graphics.contains(local);
}

void Sprite::setStageRecursive(Stage* stage) {
    if (_stage == stage) return;
    DisplayObject::setStageRecursive(stage);
    // Listeners may change the child list during the walk, so it runs over a copy and passes over
    // children that have left.
    auto kids = _children;
    for (auto& c : kids)
        if (c->_parent == this) c->setStageRecursive(stage);
}

// ---- Bitmap

bool Bitmap::hasPixels() const {
    const TexturePtr& t = texture();
    return t && !t->disposed() && !t->empty();
}

Rect Bitmap::contentBounds() const {
    const TexturePtr& t = texture();
    if (!t || t->disposed()) return {};
    return {_textureOffset.x, _textureOffset.y, double(t->width()), double(t->height())};
}

// The whole picture rectangle counts, transparent pixels included.
bool Bitmap::containsLocal(Point local) const {
    return contentBounds().contains(local.x, local.y);
}

// ---- Stage

Stage::Stage() {
    // The stage is its own stage, which is how children added to it receive theirs.
    _stage = this;
    setName("stage");
}

Stage::~Stage() = default;

void Stage::resize(double w, double h) {
    _stageWidth = w;
    _stageHeight = h;
    Event e(events::RESIZE);
    dispatchEvent(e);
}

// ---- Texture

Texture::~Texture() {
    if (releaseBackend) releaseBackend(*this);
}

void Texture::dispose() {
    // Must run before the handle is cleared. Dropping the callback afterwards keeps the destructor
    // from releasing a second time.
    if (releaseBackend) releaseBackend(*this);
    releaseBackend = nullptr;
    backendHandle = nullptr;
    _image = Image();
    _decode = nullptr;
    _disposed = true;
    ++_version;
}

// Decodes on first use, and again after releasePixels().
const Image& Texture::image() const {
    if (_image.pixels.empty() && _decode && !_disposed) {
        _image = _decode();
        // A picture whose data turns out damaged draws nothing rather than a wrong size.
        _width = _image.width;
        _height = _image.height;
        if (_image.pixels.empty()) _decode = nullptr; // its trace is given once
    }
    return _image;
}

Image& Texture::mutableImage() {
    // The pixels must be decoded before the decoder is dropped.
    image();
    _decode = nullptr; // changed pixels can't be decoded again
    ++_version;
    return _image;
}

void Texture::releasePixels() {
    // Frees pixels only while a decoder can bring them back. The swap gives up the memory itself,
    // which clear() would not.
    if (_decode) std::vector<std::uint8_t>().swap(_image.pixels);
}

std::uint64_t Texture::nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

} // namespace velmora::rt
