/*
 * Splits an image package into encoded blobs, decodes them into textures and hands out bitmaps by
 * index. load drops the previous content, lets parse check and cut up the bytes, then keeps one
 * slot per asset in _bitmapDataArray, which createBitmap reads. COMPLETE is dispatched directly
 * for an empty package and through a timer otherwise; dispose cancels that timer and drops the
 * textures.
 */
#include "util/packageFormats/VelmEscapePackage.h"

#include "runtime/Files.h"
#include "runtime/Trace.h"
#include "util/packageFormats/MaskedBitmapData.h"

#include <cmath>
#include <cstdlib>

namespace velmora {

namespace {

std::uint32_t readU32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The whole text as a number, truncated toward zero; anything else is 0.
int indexOf(const AssetId& id) {
    if (const int* n = std::get_if<int>(&id)) return *n;
    const std::string& text = std::get<std::string>(id);
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // Trailing blanks are skipped by now, so any other leftover makes the whole text 0: "3.9 "
    // gives 3, "7abc" gives 0. The magnitude check comes before the cast because converting an
    // out-of-range double to int is undefined.
    if (*end != '\0' || !std::isfinite(value) || std::fabs(value) >= 2147483648.0) return 0;
    return static_cast<int>(value);
}

} // namespace

std::vector<VelmEscapePackage::AssetInfo> VelmEscapePackage::parse(const std::uint8_t* data,
                                                                   std::size_t size) {
    if (size < 4) throw EndOfFileError();
    if (data[0] != 'V' || data[1] != 'E' || data[2] != 'P' || data[3] != '0')
        throw std::runtime_error("Can't read this file");
    if (size < 8) throw EndOfFileError();
    const std::uint64_t count = readU32(data + 4);
    // 64-bit arithmetic keeps a huge count from wrapping. With two assets the blobs start at 8 + 8
    // * 2 = 24; blob sizes of 100, 0, 50 and 10 then need a file of at least 184 bytes.
    std::uint64_t offset = 8 + 8 * count;
    if (offset > size) throw EndOfFileError();
    // The blobs must fit too before any buffer is made.
    std::uint64_t end = offset;
    for (std::uint64_t i = 0; i < count; ++i) {
        end += readU32(data + 8 + 8 * i);
        end += readU32(data + 12 + 8 * i);
    }
    if (end > size) throw EndOfFileError();

    std::vector<AssetInfo> assets(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        AssetInfo& a = assets[i];
        a.compressedImageSize = readU32(data + 8 + 8 * i);
        a.compressedMaskSize = readU32(data + 12 + 8 * i);
        a.color_data.assign(data + offset, data + offset + a.compressedImageSize);
        offset += a.compressedImageSize;
        a.mask_data.assign(data + offset, data + offset + a.compressedMaskSize);
        offset += a.compressedMaskSize;
    }
    return assets;
}

VelmEscapePackage::~VelmEscapePackage() {
    if (_completeTimer) rt::Timers::clear(_completeTimer);
}

void VelmEscapePackage::complete() {
    rt::Event event(rt::events::COMPLETE);
    dispatchEvent(event);
}

void VelmEscapePackage::load(const std::string& path) {
    dispose();
    const auto bytes = rt::Files::readBytes(path);
    std::vector<AssetInfo> assets;
    if (bytes) {
        assets = parse(bytes->data(), bytes->size());
    } else {
        rt::Trace::warning("packages", "cannot read image package ", path);
    }
    if (bytes && assets.empty()) {
        complete();
        return;
    }

    // A picture that fails to decode leaves its slot null, so later assets keep the index they
    // have in the file.
    _bitmapDataArray.assign(assets.size(), nullptr);
    for (std::size_t i = 0; i < assets.size(); ++i) {
        AssetInfo& a = assets[i];
        const std::string what = path + " asset " + std::to_string(i);
        rt::Image image = rt::decodeImage(a.color_data.data(), a.color_data.size(), what);
        // Swapping with an empty vector gives up the encoded bytes at once; clear() would keep the
        // capacity.
        std::vector<std::uint8_t>().swap(a.color_data);
        if (image.empty()) continue;
        if (a.compressedMaskSize != 0) {
            rt::Image mask = rt::decodeImage(a.mask_data.data(), a.mask_data.size(), what + " mask");
            std::vector<std::uint8_t>().swap(a.mask_data);
            // A mask that cannot be decoded is ignored and the picture stays unmasked.
            if (!mask.empty()) image = MaskedBitmapData(&image, mask);
        }
        _bitmapDataArray[i] = std::make_shared<rt::Texture>(std::move(image));
    }

    std::weak_ptr<bool> alive = _alive;
    _completeTimer = rt::Timers::callLater([this, alive] {
        if (alive.expired()) return;
        // The id is zeroed before the dispatch: a listener may call load again, and the id of the
        // timer started there must survive.
        _completeTimer = 0;
        complete();
    });
}

std::shared_ptr<rt::Bitmap> VelmEscapePackage::createBitmap(const AssetId& assetId) {
    const int index = indexOf(assetId);
    if (index >= 0 && static_cast<std::size_t>(index) < _bitmapDataArray.size() && _bitmapDataArray[index])
        return std::make_shared<rt::Bitmap>(_bitmapDataArray[index]);
    return std::make_shared<rt::Bitmap>();
}

// Disposes the texture objects themselves, which bitmaps from createBitmap share, rather than just
// dropping the references.
void VelmEscapePackage::dispose() {
    if (_completeTimer) rt::Timers::clear(_completeTimer);
    _completeTimer = 0;
    for (auto& texture : _bitmapDataArray)
        if (texture) texture->dispose();
    _bitmapDataArray.clear();
}

} // namespace velmora
