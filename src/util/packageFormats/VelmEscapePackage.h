#pragma once
#include "runtime/Texture.h"
#include "runtime/Timers.h"
#include "util/packageFormats/IPackage.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

// Raised when a package file ends before its table says it should.
class EndOfFileError : public std::runtime_error {
  public:
    EndOfFileError() : std::runtime_error("End of file was encountered.") {}
};

// The own image package: "VEP0", an asset count, a table of blob sizes, then per asset its
// encoded picture and optionally an encoded mask. All integers unsigned 32-bit big-endian.
class VelmEscapePackage : public IPackage {
  public:
    struct AssetInfo {
        std::uint32_t compressedImageSize = 0;
        std::uint32_t compressedMaskSize = 0;
        std::vector<std::uint8_t> color_data;
        std::vector<std::uint8_t> mask_data;
    };

    VelmEscapePackage() = default;
    ~VelmEscapePackage() override;

    // Splits a package file into its assets. Throws std::runtime_error("Can't read this file") on a
    // wrong magic and EndOfFileError when the file is shorter than its table, before allocating.
    static std::vector<AssetInfo> parse(const std::uint8_t* data, std::size_t size);

    // Reads the file at path and decodes every asset. An empty package completes during the call,
    // any other on the next frame; a file that cannot be read completes empty with a trace.
    void load(const std::string& path) override;
    // The id as an index (a text that is no number is 0); bitmaps of one asset share its texture.
    std::shared_ptr<rt::Bitmap> createBitmap(const AssetId& assetId) override;
    void dispose() override;

  private:
    void complete();

    std::vector<rt::TexturePtr> _bitmapDataArray;
    rt::TimerId _completeTimer = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace velmora
