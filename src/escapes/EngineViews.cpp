/*
 * Builds the inventory and level number views. At compile time each maker picks the generated
 * document if its header can be included, and otherwise assembles a PlainView from quads and
 * dummies. Callers get an IDocument either way and reach its parts by name through findObject, so
 * the object names must match those of the generated documents.
 */
#include "escapes/EngineViews.h"

#include "export/ExporterSupport.h"

#if __has_include("documents/Views/InventoryView.h")
#include "documents/Views/InventoryView.h"
#define VELMORA_HAS_INVENTORY_VIEW 1
#endif
#if __has_include("documents/Views/LevelNumberView.h")
#include "documents/Views/LevelNumberView.h"
#define VELMORA_HAS_LEVEL_NUMBER_VIEW 1
#endif

#include <string>

namespace velmora {

namespace {

// Both the sprite and its document: view() returns the object itself, and it has no package and no
// shared sprites.
class PlainView : public rt::Sprite, public IDocument {
  public:
    explicit PlainView(const std::string& name) { setName(name); }
    const std::string& name() const override { return rt::Sprite::name(); }
    SpriteList sharedSprites() const override { return {}; }
    const SpriteList& allObjects() const override { return _all; }
    rt::Sprite& view() override { return *this; }
    std::shared_ptr<IPackage> package() const override { return nullptr; }

    // The number passed on is the list's size before the object is added, so the first gets 0 and
    // the order of calls fixes the rest.
    void quad(const std::string& objectName, double x, double y, double w, double h, bool visible) {
        _all.push_back(ExporterSupport::addQuad(name(), int(_all.size()), *this, objectName, x, y, w, h, 0, 0,
                                                visible, false, false));
    }
    void dummy(const std::string& objectName) {
        _all.push_back(
            ExporterSupport::addDummy(name(), int(_all.size()), *this, objectName, true, 0, 0, true));
    }

  private:
    SpriteList _all;
};

} // namespace

// Skips null entries; if a name occurs twice, the first one wins.
InteractiveSpritePtr findObject(const IDocument& document, const std::string& name) {
    for (const auto& o : document.allObjects())
        if (o && o->name() == name) return o;
    return nullptr;
}

IDocumentPtr makeInventoryView() {
#ifdef VELMORA_HAS_INVENTORY_VIEW
    return std::make_shared<InventoryView>(nullptr);
#else
    auto v = std::make_shared<PlainView>("InventoryView");
    v->quad("background12", 0, 0, 100, 720, true);
    // Rows are 84 high and added from the bottom up: row 6 at 117 + 5 * 84 = 537, row 1 at 117.
    // The container is added after these and before the foregrounds.
    for (int n = 6; n >= 1; --n)
        v->quad("selectedItemBackground" + std::to_string(n), 0, 117 + (n - 1) * 84, 100, 84, false);
    v->dummy("container");
    v->quad("foreground", 0, 116, 100, 508, true);
    for (int n = 6; n >= 1; --n)
        v->quad("selectedItemForeground" + std::to_string(n), 1, 118 + (n - 1) * 84, 100, 84, false);
    return v;
#endif
}

IDocumentPtr makeLevelNumberView() {
#ifdef VELMORA_HAS_LEVEL_NUMBER_VIEW
    return std::make_shared<LevelNumberView>(nullptr);
#else
    auto v = std::make_shared<PlainView>("LevelNumberView");
    v->quad("background", 0, 0, 100, 40, true);
    // All the numbers lie on the same spot and start hidden, so they would cover each other if
    // several were visible.
    for (int n = 15; n >= 1; --n)
        v->quad("n" + std::to_string(n), 0, 0, 100, 40, false);
    v->quad("nSpecial", 0, 0, 100, 40, false);
    return v;
#endif
}

} // namespace velmora
