/*
 * Offers static builders that turn the flat argument lists of scene documents into
 * InteractiveSprite objects, plus a registry of text styles shared by the whole program. A
 * document passes its own name, a running index and the container to fill; the builder appends the
 * object there and returns it for the document to keep. Call order is therefore both index order
 * and stacking order. Styles are looked up by name at each redraw of a text, not when it is built.
 */
#pragma once
#include "export/EmbeddedImage.h"
#include "export/IDocument.h"
#include "export/objects/InteractiveSprite.h"
#include "runtime/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// Declared only, since this header does no more than pass shared pointers to it.
class IPackage;

// The builders scene documents call, one per object, and the registry of text styles.
class ExporterSupport {
  public:
    // (text, width, height) -> a new display object showing the text centred in that box.
    using FontRenderer =
        std::function<rt::DisplayObjectPtr(const std::string& text, double width, double height)>;

    // x and y are the picture's corner before the pivot is added. A null package is allowed and
    // gives an object without a picture.
    static InteractiveSpritePtr addSpriteFromSWF(const std::string& documentName, int index,
                                                 const std::shared_ptr<IPackage>& swfBacking,
                                                 rt::Sprite& target, const std::string& name,
                                                 const std::string& assetId, const std::string& blendMode,
                                                 double x, double y, double pivotX, double pivotY,
                                                 double alpha, bool visible, bool interactive, bool correct);
    // Same as addSpriteFromSWF except for the integer asset id.
    static InteractiveSpritePtr addSpriteFromVEP(const std::string& documentName, int index,
                                                 const std::shared_ptr<IPackage>& vepBacking,
                                                 rt::Sprite& target, const std::string& name, int assetId,
                                                 const std::string& blendMode, double x, double y,
                                                 double pivotX, double pivotY, double alpha, bool visible,
                                                 bool interactive, bool correct);
    // bitmapClass: the colour picture (JPEG); maskClass: the mask picture (PNG, red channel = alpha).
    static InteractiveSpritePtr addSprite(const std::string& documentName, int index, rt::Sprite& target,
                                          const std::string& name, const EmbeddedImage* bitmapClass,
                                          const EmbeddedImage* maskClass, const std::string& blendMode,
                                          double x, double y, double pivotX, double pivotY, double alpha,
                                          bool visible, bool interactive, bool correct);
    // x and y are the pivot's position here, not the corner as in the sprite builders.
    static InteractiveSpritePtr addQuad(const std::string& documentName, int index, rt::Sprite& target,
                                        const std::string& name, double x, double y, double width,
                                        double height, double pivotX, double pivotY, bool visible,
                                        bool interactive, bool correct);
    // points: x0, y0, x1, y1, ...
    static InteractiveSpritePtr addPolygon(const std::string& documentName, int index, rt::Sprite& target,
                                           const std::string& name, double x, double y,
                                           const std::vector<double>& points, double pivotX, double pivotY,
                                           bool visible, bool interactive, bool correct);
    // Note the argument order: visible comes before x and y, and a number passed in its place
    // would convert to bool silently.
    static InteractiveSpritePtr addDummy(const std::string& documentName, int index, rt::Sprite& target,
                                         const std::string& name, bool visible = true, double x = 0,
                                         double y = 0, bool mouseChildren = false);
    // Positioned like a sprite, by corner plus pivot. width and height are handed to the font
    // renderer as its box and do not scale the field.
    static ExporterTextFieldPtr addText(const std::string& documentName, int index, rt::Sprite& target,
                                        const std::string& name, const std::string& text,
                                        const std::string& font, double x, double y, double width,
                                        double height, double pivotX, double pivotY,
                                        const std::string& blendMode, double alpha, bool visible,
                                        bool interactive, bool correct);

    // An empty function is accepted and makes getFont return the default for that name.
    static void registerFont(const std::string& name, FontRenderer fontRenderer);
    // Returns a copy, so a renderer in use is unaffected if its name is registered again.
    static FontRenderer getFont(const std::string& font);
    // Stands in for styles with no renderer: a bordered, unselectable text field of the given box
    // size.
    static rt::DisplayObjectPtr defaultFontRenderer(const std::string& text, double width, double height);

    // A built-in picture: the colour image, shaped by its mask when it has one.
    static rt::TexturePtr decodeBuiltin(const EmbeddedImage& color, const EmbeddedImage* mask = nullptr);

    // Disposes the textures of the view's direct InteractiveSprite children and empties the view;
    // the document object itself remains.
    static void dispose(IDocument& document);
    // "sin" is the one ease known; other names log a warning on every call.
    static double pulseAnimation(const std::string& ease, double time, double min, double max, double speed,
                                 double offset);

  private:
    // Reached through a function so that the map is built before its first use.
    static std::map<std::string, FontRenderer>& _fontBacking();
};

} // namespace velmora
