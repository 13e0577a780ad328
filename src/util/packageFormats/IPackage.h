#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Event.h"

#include <memory>
#include <string>
#include <variant>

namespace velmora {

// Asset ids are texts for asset libraries and numbers for the own package format.
using AssetId = std::variant<std::string, int>;

// An asset package: loads from one file, dispatches "complete", then hands out bitmaps by asset id.
class IPackage : public rt::EventDispatcher {
  public:
    // A new bitmap showing the asset's picture; without pixel data when the id is unknown.
    virtual std::shared_ptr<rt::Bitmap> createBitmap(const AssetId& assetId) = 0;
    virtual void dispose() = 0;
    virtual void load(const std::string& path) = 0;
};

using IPackagePtr = std::shared_ptr<IPackage>;

} // namespace velmora
