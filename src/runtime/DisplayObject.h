#pragma once
#include "runtime/Event.h"
#include "runtime/Geometry.h"
#include "runtime/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::rt {

class Sprite;
class Stage;

enum class BlendMode { Normal, Add, Multiply, Layer };
BlendMode blendModeFromName(const std::string& name); // unknown names are "normal"
const char* blendModeName(BlendMode mode);

// A filled polygon in an object's own coordinates (rectangles are four-point polygons).
// A fill at alpha 0 draws nothing but still takes taps.
struct FillShape {
    std::uint32_t color = 0xFFFFFF;
    double alpha = 1;
    std::vector<Point> points;
};

class Graphics {
  public:
    void beginFill(std::uint32_t color, double alpha = 1) {
        _color = color;
        _alpha = alpha;
    }
    void endFill() {}
    void drawRect(double x, double y, double w, double h);
    void drawPolygon(const std::vector<Point>& points);
    void clear() {
        _shapes.clear();
        ++_version;
    }
    const std::vector<FillShape>& shapes() const { return _shapes; }
    bool empty() const { return _shapes.empty(); }
    Rect bounds() const;
    bool contains(Point local) const;
    std::uint64_t version() const { return _version; }

  private:
    std::vector<FillShape> _shapes;
    std::uint32_t _color = 0xFFFFFF;
    double _alpha = 1;
    std::uint64_t _version = 0;
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    Sprite* parent() const { return _parent; }
    Stage* stage() const { return _stage; }
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* root();

    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double v) { _x = v; }
    void setY(double v) { _y = v; }
    double pivotX() const { return _pivotX; }
    double pivotY() const { return _pivotY; }
    void setPivot(double px, double py) {
        _pivotX = px;
        _pivotY = py;
    }
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double v) { _scaleX = v; }
    void setScaleY(double v) { _scaleY = v; }
    void setScale(double v) { _scaleX = _scaleY = v; }
    virtual double rotation() const { return _rotation; }
    virtual void setRotation(double degrees) { _rotation = degrees; }
    double alpha() const { return _alpha; }
    void setAlpha(double v) { _alpha = v; }
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }

    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode m) { _blendMode = m; }

    // Colour matrix filters, applied in order. Empty means none.
    const std::vector<ColorMatrix>& filters() const { return _filters; }
    void setFilters(std::vector<ColorMatrix> f) { _filters = std::move(f); }

    // Touch flags. Leaves (bitmaps, text) never become tap targets themselves: they give
    // their shape to the nearest container.
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool v) { _mouseEnabled = v; }
    bool buttonMode() const { return _buttonMode; }
    void setButtonMode(bool v) { _buttonMode = v; }

    // Another object whose shape takes this object's taps. Observed, not owned.
    DisplayObject* hitArea() const { return _hitArea.lock().get(); }
    void setHitArea(const std::shared_ptr<DisplayObject>& area) { _hitArea = area; }

    // Only this rectangle of the object's own coordinates is drawn, its corner at the object's origin.
    const std::optional<Rect>& scrollRect() const { return _scrollRect; }
    void setScrollRect(std::optional<Rect> r) { _scrollRect = r; }

    // Tweens address numeric properties by name: x, y, scaleX, scaleY, rotation, alpha, pivotX, pivotY.
    virtual bool getProperty(const std::string& name, double& out) const;
    virtual bool setProperty(const std::string& name, double value);

    // Transform from own coordinates to the parent's.
    Matrix localMatrix() const;
    // Transform from own coordinates to the root's (the stage's when on stage).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

    // Extent of the content in own coordinates, children included (empty when nothing).
    virtual Rect contentBounds() const { return {}; }
    // Bounds in the coordinates of `space` (nullptr: global).
    Rect getBounds(const DisplayObject* space) const;
    double width() const; // in the parent's coordinates
    double height() const;
    // Scales so that the width or height in the parent's coordinates becomes v.
    void setWidth(double v);
    void setHeight(double v);

    // Geometric test of a point in own coordinates against the drawn content (no visibility or flags).
    virtual bool containsLocal(Point local) const { return false; }

    // Dispatches with bubbling through the ancestors for events that bubble.
    void dispatchEvent(Event& event) override;

    virtual bool isContainer() const { return false; }

  protected:
    friend class Sprite;
    virtual void setStageRecursive(Stage* stage);

    std::string _name;
    Sprite* _parent = nullptr;
    Stage* _stage = nullptr;
    double _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true;
    BlendMode _blendMode = BlendMode::Normal;
    std::vector<ColorMatrix> _filters;
    bool _mouseEnabled = true;
    bool _buttonMode = false;
    std::weak_ptr<DisplayObject> _hitArea;
    std::optional<Rect> _scrollRect;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A container with its own vector drawing beneath its children.
class Sprite : public DisplayObject {
  public:
    Sprite() = default;
    ~Sprite() override;

    DisplayObject* addChild(const DisplayObjectPtr& child);
    DisplayObject* addChildAt(const DisplayObjectPtr& child, int index);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    int numChildren() const { return static_cast<int>(_children.size()); }
    DisplayObject* getChildAt(int index) const;
    DisplayObjectPtr childPtrAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    bool contains(const DisplayObject* other) const; // itself or a descendant
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool v) { _mouseChildren = v; }

    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }

    Rect contentBounds() const override;
    bool containsLocal(Point local) const override;
    bool isContainer() const override { return true; }

  protected:
    void setStageRecursive(Stage* stage) override;

  private:
    std::vector<DisplayObjectPtr> _children;
    bool _mouseChildren = true;
    Graphics _graphics;
};

using SpritePtr = std::shared_ptr<Sprite>;

// Draws a shared texture at its own origin. No texture (or a disposed one): draws nothing, has no extent.
class Bitmap : public DisplayObject {
  public:
    Bitmap() = default;
    explicit Bitmap(TexturePtr texture, bool smoothing = true)
        : _texture(std::move(texture)), _smoothing(smoothing) {}

    virtual const TexturePtr& texture() const { return _texture; }
    void setTexture(TexturePtr t) { _texture = std::move(t); }
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool v) { _smoothing = v; }
    // Offset of the picture within the object (text uses it to place glyph effects).
    Point textureOffset() const { return _textureOffset; }
    void setTextureOffset(Point p) { _textureOffset = p; }
    bool hasPixels() const;

    Rect contentBounds() const override;
    bool containsLocal(Point local) const override;

  protected:
    mutable TexturePtr _texture;
    bool _smoothing = true;
    Point _textureOffset;
};

class Stage : public Sprite {
  public:
    Stage();
    ~Stage() override;
    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    // Sets the size and dispatches "resize".
    void resize(double w, double h);
    std::uint32_t color = 0x000000;

  private:
    double _stageWidth = 0, _stageHeight = 0;
};

template <class T, class... Args> std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace velmora::rt
