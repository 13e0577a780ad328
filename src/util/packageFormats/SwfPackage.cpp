/*
 * Loads a zip of pictures as still-encoded entries and turns each into a texture when a bitmap of
 * it is first requested. load reads the file at once but announces completion from a later timer
 * call, so a listener added right after load still hears it. On the App Store build packages
 * loading the same path share one library, textures included, which is why dispose leaves it
 * intact there.
 */
#include "util/packageFormats/SwfPackage.h"

#include "core/Configuration.h"
#include "runtime/Files.h"
#include "runtime/Trace.h"
#include "util/Platform.h"
#include "util/packageFormats/AssetLibrary.h"

namespace velmora {

namespace {

std::string assetText(const AssetId& id) {
    if (const auto* s = std::get_if<std::string>(&id)) return *s;
    return std::to_string(std::get<int>(id));
}

// Null means the file could not be read or opened; an archive without pictures gives an empty
// library instead. load relies on the difference to keep failures out of the repository.
std::shared_ptr<SwfPackage::Library> readLibrary(const std::string& path) {
    auto library = std::make_shared<SwfPackage::Library>();
    const auto bytes = rt::Files::readBytes(path);
    if (!bytes) {
        rt::Trace::warning("packages", "cannot read asset library ", path);
        return nullptr;
    }
    std::string error;
    auto archive = AssetLibrary::read(bytes->data(), bytes->size(), error, path);
    if (!archive) {
        rt::Trace::warning("packages", "cannot open asset library ", path, ": ", error);
        return nullptr;
    }
    for (auto& [name, encoded] : archive->entries())
        (*library)[name].encoded = std::move(encoded);
    if (library->empty()) rt::Trace::warning("packages", "asset library ", path, " holds no pictures");
    return library;
}

} // namespace

std::map<std::string, std::shared_ptr<SwfPackage::Library>>& SwfPackage::swfRepositoryIOS() {
    static std::map<std::string, std::shared_ptr<Library>> repository;
    return repository;
}

SwfPackage::~SwfPackage() {
    if (_completeTimer) rt::Timers::clear(_completeTimer);
}

void SwfPackage::completeLater() {
    // A second load before the timer fires replaces the pending call, so "complete" is dispatched
    // once for both.
    if (_completeTimer) rt::Timers::clear(_completeTimer);
    std::weak_ptr<bool> alive = _alive;
    _completeTimer = rt::Timers::callLater([this, alive] {
        if (alive.expired()) return;
        // Cleared before dispatching, so a listener that calls load or dispose does not clear a
        // timer that has already fired.
        _completeTimer = 0;
        rt::Event complete(rt::events::COMPLETE);
        dispatchEvent(complete);
    });
}

void SwfPackage::load(const std::string& path) {
    const bool cache = Platform::isAppStore();
    if (cache) {
        auto it = swfRepositoryIOS().find(path);
        if (it != swfRepositoryIOS().end()) {
            _loader = it->second;
            completeLater();
            return;
        }
    }
    _loader = readLibrary(path);
    if (_loader) {
        // Failed reads are not stored, so a later load of the path tries the file again.
        if (cache) swfRepositoryIOS()[path] = _loader;
        if (Configuration::debugShowLoadMessages) rt::Trace::debug("packages", "Loaded ", path);
    } else {
        _loader = std::make_shared<Library>();
    }
    completeLater();
}

std::shared_ptr<rt::Bitmap> SwfPackage::createBitmap(const AssetId& assetId) {
    if (_loader) {
        const std::string id = assetText(assetId);
        // The id 12 looks for "12.png", then "12.jpg"; the second also serves when the first
        // exists but gave no texture.
        for (const char* kind : {".png", ".jpg"}) {
            auto it = _loader->find(id + kind);
            if (it == _loader->end()) continue;
            Asset& asset = it->second;
            if (!asset.decoded) {
                // Set before the attempt, so a picture that fails to decode is not tried again.
                asset.decoded = true;
                const rt::ImageFormat format = rt::imageFormatOfName(it->first);
                const auto header = rt::readImageHeader(asset.encoded.data(), asset.encoded.size());
                // Decoding can wait only if the header agrees with the format in the name and
                // gives a usable size, which the texture needs up front. Anything else is decoded
                // right away, and an empty result leaves the asset without a texture.
                if (header && header->format == format && header->width > 0 && header->height > 0 &&
                    header->width <= rt::MAX_DECODED_SIDE && header->height <= rt::MAX_DECODED_SIDE) {
                    // Decoded when first drawn, so a room is built without waiting for its pictures.
                    auto encoded =
                        std::make_shared<const std::vector<std::uint8_t>>(std::move(asset.encoded));
                    asset.texture = std::make_shared<rt::Texture>(
                        int(header->width), int(header->height), [encoded, what = it->first, format] {
                            return rt::decodeImage(encoded->data(), encoded->size(), what, format);
                        });
                } else {
                    rt::Image image =
                        rt::decodeImage(asset.encoded.data(), asset.encoded.size(), it->first, format);
                    if (!image.empty()) asset.texture = std::make_shared<rt::Texture>(std::move(image));
                }
                // Swapping with an empty vector gives the memory back, which clear() need not do.
                std::vector<std::uint8_t>().swap(asset.encoded);
            }
            if (asset.texture) return std::make_shared<rt::Bitmap>(asset.texture);
        }
    }
    return std::make_shared<rt::Bitmap>();
}

void SwfPackage::dispose() {
    // A package disposed before its timer fires never announces that load.
    if (_completeTimer) rt::Timers::clear(_completeTimer);
    _completeTimer = 0;
    if (Platform::isAppStore() || !_loader) return;
    // Bitmaps already handed out share these textures and would keep them alive, so they are
    // disposed explicitly rather than just released.
    for (auto& [name, asset] : *_loader)
        if (asset.texture) asset.texture->dispose();
    _loader.reset();
}

} // namespace velmora
