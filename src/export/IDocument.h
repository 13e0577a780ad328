#pragma once
#include "runtime/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

class InteractiveSprite;
class IPackage;

using InteractiveSpritePtr = std::shared_ptr<InteractiveSprite>;
using SpriteList = std::vector<InteractiveSpritePtr>;

// A generated scene document: a display container whose constructor builds its objects in order.
class IDocument {
  public:
    virtual ~IDocument() = default;
    virtual const std::string& name() const = 0;
    // A new list on every call, possibly empty.
    virtual SpriteList sharedSprites() const = 0;
    // Every object in creation order: allObjects()[i]->index() == i.
    virtual const SpriteList& allObjects() const = 0;
    virtual void update(double time, double dt) {}
    // The document's own display container.
    virtual rt::Sprite& view() = 0;
    virtual std::shared_ptr<IPackage> package() const = 0;
};

using IDocumentPtr = std::shared_ptr<IDocument>;

} // namespace velmora
