#pragma once
#include "util/packageFormats/IPackage.h"

namespace velmora::test {

// A package that hands out no pictures, quietly: rooms built on it take no time decoding pictures and
// trace nothing for the pictures they lack.
class NoPictures : public IPackage {
  public:
    std::shared_ptr<rt::Bitmap> createBitmap(const AssetId&) override { return nullptr; }
    void dispose() override {}
    void load(const std::string&) override {}
};

} // namespace velmora::test
