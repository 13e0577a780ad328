/*
 * Lets a test write a scene document by hand: a subclass builds its objects in its constructor
 * through quad and dummy, which pass them to the ExporterSupport builders and record them in
 * creation order. The document is its own view, so the objects are built onto it directly.
 */
#pragma once
#include "export/ExporterSupport.h"
#include "export/IDocument.h"
#include "runtime/DisplayObject.h"
#include "util/packageFormats/IPackage.h"

#include <string>

namespace velmora::test {

// A hand-written scene document following the generated convention: objects in creation order,
// each built by the ExporterSupport builders with its index.
class TestDocument : public rt::Sprite, public IDocument {
  public:
    explicit TestDocument(const std::string& name, IPackagePtr packageBacking = nullptr)
        : _package(std::move(packageBacking)) {
        // Has to come before any object is built, because quad and dummy hand name() to the
        // builders.
        setName(name);
    }

    // Both base classes have a name; this makes the sprite's the only one.
    const std::string& name() const override { return rt::Sprite::name(); }
    SpriteList sharedSprites() const override { return _shared; }
    const SpriteList& allObjects() const override { return _all; }
    rt::Sprite& view() override { return *this; }
    std::shared_ptr<IPackage> package() const override { return _package; }

    int updates = 0;
    void update(double, double) override { ++updates; }

    // A clickable rectangle (a stand-in for a picture).
    InteractiveSpritePtr quad(const std::string& objectName, double x, double y, double w, double h,
                              bool visible = true, bool interactive = true, bool correct = false) {
        return keep(ExporterSupport::addQuad(name(), next(), *this, objectName, x, y, w, h, 0, 0, visible,
                                             interactive, correct));
    }
    InteractiveSpritePtr dummy(const std::string& objectName, bool visible = true, double x = 0,
                               double y = 0) {
        return keep(ExporterSupport::addDummy(name(), next(), *this, objectName, visible, x, y));
    }
    // Adds an object already built to the shared list; it stays in allObjects as well.
    void share(const InteractiveSpritePtr& object) { _shared.push_back(object); }

  private:
    // The index of the object about to be built. It is read before keep appends, so the first
    // object gets 0 and the second 1.
    int next() const { return static_cast<int>(_all.size()); }
    InteractiveSpritePtr keep(InteractiveSpritePtr o) {
        _all.push_back(o);
        return o;
    }

    IPackagePtr _package;
    SpriteList _all;
    SpriteList _shared;
};

} // namespace velmora::test
