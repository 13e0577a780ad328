#pragma once
#include "runtime/Texture.h"
#include "runtime/Timers.h"
#include "util/packageFormats/IPackage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// An asset-library package: one zip archive of pictures named by asset id.
class SwfPackage : public IPackage {
  public:
    // The pictures of one archive, by entry name ("<assetId>.png"), each decoded when first asked for:
    // a package holds far more pictures than its first screen shows.
    struct Asset {
        std::vector<std::uint8_t> encoded;
        rt::TexturePtr texture;
        bool decoded = false;
    };
    using Library = std::map<std::string, Asset>;

    SwfPackage() = default;
    ~SwfPackage() override;

    // Reads and decodes the archive and dispatches "complete" on the next frame. An archive that
    // cannot be read still completes, empty, with a trace, so nobody waits for it forever.
    void load(const std::string& path) override;
    // Bitmaps of one asset share its texture; an unknown id gives a bitmap without pixel data.
    std::shared_ptr<rt::Bitmap> createBitmap(const AssetId& assetId) override;
    // Frees the pictures, except on the App Store build, which keeps them for a later load.
    void dispose() override;

    // On the App Store build: every library loaded so far, by path, for the whole run.
    static std::map<std::string, std::shared_ptr<Library>>& swfRepositoryIOS();

  private:
    void completeLater();

    std::shared_ptr<Library> _loader;
    rt::TimerId _completeTimer = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace velmora
