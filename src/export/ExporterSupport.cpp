/*
 * Builds the display objects of a scene document: a builder makes the object, gives it its
 * identity, start state and click flags, appends it to the target and returns it. Pictures and
 * drawn texts hang one level below as a child named "bitmap", shifted by the pivot, while quads
 * and polygons draw into the object's own graphics. Embedded pictures pass through a cache that
 * keeps no texture alive by itself. Texts redraw on a CHANGE event and find their style in the
 * registry filled by registerFont. dispose takes down a whole document view again.
 */
#include "export/ExporterSupport.h"

#include "runtime/TextField.h"
#include "runtime/Trace.h"
#include "util/packageFormats/IPackage.h"
#include "util/packageFormats/MaskedBitmapData.h"

#include <cmath>
#include <map>

namespace velmora {

namespace {

// The index is stored as given and not checked here; IDocument relies on it being the object's
// place in allObjects().
void setIdentity(InteractiveSprite& o, const std::string& documentName, int index, const std::string& name) {
    o.setDocumentName(documentName);
    o.setIndex(index);
    o.setName(name);
}

// Button mode also serves as the memory of interactive: InteractiveSprite::changeEnabledState
// reads it when the object is shown again, so an object built with false does not become clickable
// by being enabled.
void setClickFlags(InteractiveSprite& o, bool interactive) {
    o.setMouseChildren(false);
    o.setButtonMode(interactive);
    o.setMouseEnabled(interactive);
}

// Identity, position, alpha, shown state, blend mode, click flags, correct flag, append: the order
// the picture and text builders share.
void setUpPicture(InteractiveSprite& o, const std::string& documentName, int index, rt::Sprite& target,
                  const std::string& name, const std::string& blendMode, double x, double y, double pivotX,
                  double pivotY, double alpha, bool visible, bool interactive, bool correct,
                  const std::shared_ptr<InteractiveSprite>& self) {
    // x and y name the unpivoted corner, so the pivot is added here and taken off again in the
    // child. With x = 100 and pivotX = 20 the object sits at 120 and its bitmap at -20, which
    // leaves the picture's left edge at 100 while rotation and scaling turn about 120.
    setIdentity(o, documentName, index, name);
    o.setX(x + pivotX);
    o.setY(y + pivotY);
    // Sets the current alpha too, and is the value that later fades return to.
    o.setStartAlpha(alpha);
    o.setEnabledStartState(visible);
    o.setBlendMode(rt::blendModeFromName(blendMode));
    setClickFlags(o, interactive);
    o.setIsCorrect(correct);
    // self must own o; it is passed along because the display list takes a shared pointer. The
    // object joins the target before its picture or text exists.
    target.addChild(self);
}

// A null bitmap is replaced by an empty one, so a picture object has its "bitmap" child even when
// the picture could not be had.
void appendBitmap(InteractiveSprite& o, std::shared_ptr<rt::Bitmap> bitmap, double pivotX, double pivotY) {
    if (!bitmap) bitmap = rt::make<rt::Bitmap>();
    bitmap->setName("bitmap");
    bitmap->setSmoothing(true);
    bitmap->setX(-pivotX);
    bitmap->setY(-pivotY);
    o.addChild(bitmap);
}

// AssetId accepts both the string ids of the SWF builder and the integer ids of the VEP builder. A
// null result is allowed, since appendBitmap handles it.
std::shared_ptr<rt::Bitmap> bitmapFromPackage(const std::shared_ptr<IPackage>& package,
                                              const AssetId& assetId, const std::string& name) {
    if (!package) {
        // Built without a package (its file was missing): the object stays, without a picture.
        rt::Trace::warning("scene", "NOTE(Brannoc): no package for the picture of ", name);
        return nullptr;
    }
    return package->createBitmap(assetId);
}

// Colour alone is used as it is, colour with mask is combined, and a mask alone goes to
// MaskedBitmapData with a null colour. At least one of the two must be given, because without a
// colour the mask is dereferenced unchecked; embeddedTexture makes sure of that. A picture that
// fails to decode gives nullptr, even if the other one is good.
rt::TexturePtr decodeEmbedded(const EmbeddedImage* bitmapClass, const EmbeddedImage* maskClass,
                              const std::string& name) {
    rt::Image color;
    if (bitmapClass) {
        color = rt::decodeImage(bitmapClass->data, bitmapClass->size, name + "_embed");
        if (color.empty()) return nullptr;
        if (!maskClass) return std::make_shared<rt::Texture>(std::move(color));
    }
    rt::Image mask = rt::decodeImage(maskClass->data, maskClass->size, name + "_mask_embed");
    if (mask.empty()) return nullptr;
    MaskedBitmapData masked(bitmapClass ? &color : nullptr, mask);
    if (masked.empty()) return nullptr;
    return std::make_shared<rt::Texture>(rt::Image(std::move(masked)));
}

// Rectangles and polygons: (x, y) is the pivot itself; their fill is added by the caller.
InteractiveSpritePtr makeShape(const std::string& documentName, int index, const std::string& name, double x,
                               double y, bool visible, bool interactive, bool correct) {
    // Unlike setUpPicture this neither adds the pivot nor sets alpha or blend mode, and it leaves
    // addChild to the caller, who draws the outline first.
    auto o = rt::make<InteractiveSprite>();
    setIdentity(*o, documentName, index, name);
    o->setX(x);
    o->setY(y);
    o->setEnabledStartState(visible);
    setClickFlags(*o, interactive);
    o->setIsCorrect(correct);
    return o;
}

// Every room builds the same built-in views again; while one of them lives, the next reuses its pictures.
rt::TexturePtr embeddedTexture(const EmbeddedImage* bitmapClass, const EmbeddedImage* maskClass,
                               const std::string& name) {
    // Neither picture given: the caller gets a bitmap without a texture, and decodeEmbedded is
    // kept from dereferencing null.
    if (!bitmapClass && !maskClass) return nullptr;
    // The key is the pair of addresses, not the bytes, so the EmbeddedImage objects must stay in
    // place for the program's run. The name is not part of the key and matters just for decoding.
    // Weak pointers let a texture go with its last user.
    static std::map<std::pair<const EmbeddedImage*, const EmbeddedImage*>, std::weak_ptr<rt::Texture>> cache;
    auto& slot = cache[{bitmapClass, maskClass}];
    // A texture may still be held by someone after InteractiveSprite::dispose has disposed it, so
    // being alive is not enough for reuse.
    if (auto texture = slot.lock(); texture && !texture->disposed()) return texture;
    rt::TexturePtr texture = decodeEmbedded(bitmapClass, maskClass, name);
    // A failed decode stores an empty pointer, so the next request tries again.
    slot = texture;
    return texture;
}

} // namespace

InteractiveSpritePtr ExporterSupport::addSpriteFromSWF(const std::string& documentName, int index,
                                                       const std::shared_ptr<IPackage>& swfBacking,
                                                       rt::Sprite& target, const std::string& name,
                                                       const std::string& assetId,
                                                       const std::string& blendMode, double x, double y,
                                                       double pivotX, double pivotY, double alpha,
                                                       bool visible, bool interactive, bool correct) {
    auto o = rt::make<InteractiveSprite>();
    setUpPicture(*o, documentName, index, target, name, blendMode, x, y, pivotX, pivotY, alpha, visible,
                 interactive, correct, o);
    // Appended after the set-up, when the object already stands in the target; without a package
    // this adds an empty bitmap.
    appendBitmap(*o, bitmapFromPackage(swfBacking, assetId, name), pivotX, pivotY);
    return o;
}

InteractiveSpritePtr ExporterSupport::addSpriteFromVEP(const std::string& documentName, int index,
                                                       const std::shared_ptr<IPackage>& vepBacking,
                                                       rt::Sprite& target, const std::string& name,
                                                       int assetId, const std::string& blendMode, double x,
                                                       double y, double pivotX, double pivotY, double alpha,
                                                       bool visible, bool interactive, bool correct) {
    auto o = rt::make<InteractiveSprite>();
    setUpPicture(*o, documentName, index, target, name, blendMode, x, y, pivotX, pivotY, alpha, visible,
                 interactive, correct, o);
    appendBitmap(*o, bitmapFromPackage(vepBacking, assetId, name), pivotX, pivotY);
    return o;
}

InteractiveSpritePtr ExporterSupport::addSprite(const std::string& documentName, int index,
                                                rt::Sprite& target, const std::string& name,
                                                const EmbeddedImage* bitmapClass,
                                                const EmbeddedImage* maskClass, const std::string& blendMode,
                                                double x, double y, double pivotX, double pivotY,
                                                double alpha, bool visible, bool interactive, bool correct) {
    auto o = rt::make<InteractiveSprite>();
    setUpPicture(*o, documentName, index, target, name, blendMode, x, y, pivotX, pivotY, alpha, visible,
                 interactive, correct, o);
    // The texture may be shared with other objects built from the same two pictures, but the
    // bitmap is new on each call, so position and name stay private to this object.
    auto bitmap = rt::make<rt::Bitmap>(embeddedTexture(bitmapClass, maskClass, name), true);
    appendBitmap(*o, bitmap, pivotX, pivotY);
    return o;
}

// Here (x, y) is where the pivot lies, so the rectangle starts at minus the pivot: x = 100, pivotX
// = 20 and width = 50 cover 80 to 130, where the picture builders would start at 100.
InteractiveSpritePtr ExporterSupport::addQuad(const std::string& documentName, int index, rt::Sprite& target,
                                              const std::string& name, double x, double y, double width,
                                              double height, double pivotX, double pivotY, bool visible,
                                              bool interactive, bool correct) {
    auto o = makeShape(documentName, index, name, x, y, visible, interactive, correct);
    // Zero alpha in the fill: the rectangle gives the object an extent without showing a colour.
    o->graphics().beginFill(0xFFFFFF, 0);
    o->graphics().drawRect(-pivotX, -pivotY, width, height);
    o->graphics().endFill();
    target.addChild(o);
    return o;
}

InteractiveSpritePtr ExporterSupport::addPolygon(const std::string& documentName, int index,
                                                 rt::Sprite& target, const std::string& name, double x,
                                                 double y, const std::vector<double>& points, double pivotX,
                                                 double pivotY, bool visible, bool interactive,
                                                 bool correct) {
    // The object is created and appended whatever the points are like, so a bad outline does not
    // shift the indices of the objects after it.
    auto o = makeShape(documentName, index, name, x, y, visible, interactive, correct);
    if (points.size() % 2 != 0)
        rt::Trace::warning("scene", "NOTE(Brannoc): polygon ", name, " has an odd number of coordinates");
    std::vector<rt::Point> shape;
    // Writing i + 1 < size avoids the unsigned wrap of size - 1 on an empty list and drops an
    // unpaired last value: five values give the points (0, 1) and (2, 3), which is then too few
    // for an outline.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        shape.push_back({points[i] - pivotX, points[i + 1] - pivotY});
    if (shape.size() >= 3) {
        o->graphics().beginFill(0xFFFFFF, 0);
        o->graphics().drawPolygon(shape);
        o->graphics().endFill();
    } else {
        rt::Trace::warning("scene", "NOTE(Brannoc): polygon ", name, " has fewer than three points");
    }
    target.addChild(o);
    return o;
}

// A dummy has no picture, alpha, blend mode or correct flag of its own. It is always built as a
// button, and mouseChildren decides whether objects placed inside it get mouse events themselves.
InteractiveSpritePtr ExporterSupport::addDummy(const std::string& documentName, int index, rt::Sprite& target,
                                               const std::string& name, bool visible, double x, double y,
                                               bool mouseChildren) {
    auto o = rt::make<InteractiveSprite>();
    setIdentity(*o, documentName, index, name);
    o->setX(x);
    o->setY(y);
    o->setEnabledStartState(visible);
    o->setMouseChildren(mouseChildren);
    o->setButtonMode(true);
    o->setMouseEnabled(true);
    o->setIsDummy(true);
    target.addChild(o);
    return o;
}

ExporterTextFieldPtr ExporterSupport::addText(const std::string& documentName, int index, rt::Sprite& target,
                                              const std::string& name, const std::string& text,
                                              const std::string& font, double x, double y, double width,
                                              double height, double pivotX, double pivotY,
                                              const std::string& blendMode, double alpha, bool visible,
                                              bool interactive, bool correct) {
    auto o = rt::make<ExporterTextField>();
    setUpPicture(*o, documentName, index, target, name, blendMode, x, y, pivotX, pivotY, alpha, visible,
                 interactive, correct, o);
    // The listener lives in the field itself, so the raw pointer cannot outlive it.
    ExporterTextField* field = o.get();
    // Font, box and pivot are captured by value because the arguments are gone when later changes
    // arrive. The old drawing is removed before the new one is made, so a style that returns null
    // leaves the field empty.
    o->addEventListener(rt::events::CHANGE, [field, font, width, height, pivotX, pivotY](rt::Event&) {
        field->removeChildren();
        // Looked up at every redraw, so a style registered later applies from the next change.
        rt::DisplayObjectPtr drawn = getFont(font)(field->text(), width, height);
        if (!drawn) {
            rt::Trace::warning("scene", "NOTE(Brannoc): text style ", font, " drew nothing for ",
                               field->name());
            return;
        }
        drawn->setName("bitmap");
        // The pivot is subtracted from the position the renderer chose, not put in its place, so
        // any offset it used for centring survives.
        drawn->setX(drawn->x() - pivotX);
        drawn->setY(drawn->y() - pivotY);
        field->addChild(drawn);
    });
    // Must come after the listener is added: the CHANGE event sent from here draws the first text.
    o->setText(text);
    return o;
}

// A static inside the function exists from the first call on, so styles can be registered during
// static initialisation in any file.
std::map<std::string, ExporterSupport::FontRenderer>& ExporterSupport::_fontBacking() {
    static std::map<std::string, FontRenderer> styles;
    return styles;
}

// A second registration under the same name replaces the first; fields already drawn keep their
// look until their text changes.
void ExporterSupport::registerFont(const std::string& name, FontRenderer fontRenderer) {
    _fontBacking()[name] = std::move(fontRenderer);
}

ExporterSupport::FontRenderer ExporterSupport::getFont(const std::string& font) {
    // find rather than operator[], so asking for an unknown style adds no entry. A name registered
    // with an empty function also falls back to the default, and the result can therefore always
    // be called.
    auto it = _fontBacking().find(font);
    if (it != _fontBacking().end() && it->second) return it->second;
    return &ExporterSupport::defaultFontRenderer;
}

rt::DisplayObjectPtr ExporterSupport::defaultFontRenderer(const std::string& text, double width,
                                                          double height) {
    auto field = rt::make<rt::TextField>();
    rt::TextFormat format;
    format.color = 0xDF008B;
    field->setFormat(format);
    field->setBoxSize(width, height);
    field->setSelectable(false);
    field->setBorder(true);
    field->setBorderColor(0xFFFFFF);
    field->setText(text);
    return field;
}

// Nothing is cached here, and the result is never null: if the colour does not decode, the texture
// wraps an empty image unless a mask supplies one. A mask without data counts as no mask, and one
// that fails to decode leaves the colour as it is.
rt::TexturePtr ExporterSupport::decodeBuiltin(const EmbeddedImage& color, const EmbeddedImage* mask) {
    rt::Image image = rt::decodeImage(color.data, color.size, "built-in picture");
    if (mask && mask->data) {
        const rt::Image maskImage = rt::decodeImage(mask->data, mask->size, "built-in mask");
        if (!maskImage.empty()) image = MaskedBitmapData(image.empty() ? nullptr : &image, maskImage);
    }
    return std::make_shared<rt::Texture>(std::move(image));
}

void ExporterSupport::dispose(IDocument& document) {
    rt::Sprite& view = document.view();
    // A copy of the list, so that disposing objects cannot disturb the loop.
    const auto children = view.children();
    for (const auto& child : children)
        if (auto* object = dynamic_cast<InteractiveSprite*>(child.get())) object->dispose();
    view.removeChildren();
}

// The sine is brought from -1..1 to 0..1 and then to min..max: with min 0.2 and max 1, a sine of 0
// gives 0.6. offset is a phase in radians that lets objects pulse out of step. An unknown ease
// returns 0, which may lie outside min..max.
double ExporterSupport::pulseAnimation(const std::string& ease, double time, double min, double max,
                                       double speed, double offset) {
    if (ease == "sin") return (std::sin(time * speed + offset) * 0.5 + 0.5) * (max - min) + min;
    rt::Trace::warning("scene", "NOTE(Brannoc): animation ease not found : ", ease);
    return 0;
}

} // namespace velmora
