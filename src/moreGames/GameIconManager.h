#pragma once
#include "moreGames/DownloadedIcons.h"
#include "moreGames/GameIcon.h"
#include "runtime/DisplayObject.h"
#include "runtime/Event.h"
#include "runtime/Http.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The cross-promotion catalogue: the preinstalled copy in the asset directory, the downloaded copy
// and its images in the storage directory, and the download of a newer one ("sync" when stored).
class GameIconManager : public rt::EventDispatcher {
  public:
    static constexpr const char* ICONS_DOWNLOAD_DIRECTORY_NAME = "IconsForOtherGames";
    static constexpr const char* ICONS_DIRECTORY_NAME = "IconsForOtherGames";
    static constexpr const char* ICON_FILE_NAME = "Icon.jpg";
    static constexpr const char* TITLE_FILE_NAME = "Title.png";
    static constexpr int ICON_SIZE_LARGE = 256;
    static constexpr int ICON_SIZE_SMALL = 180;
    static constexpr int TITLE_WIDTH = 300;
    static constexpr int TITLE_HEIGHT = 90;

    // The catalogue comes from outside: these bound what it can make us fetch and store.
    static constexpr std::size_t MAX_CATALOGUE_BYTES = 1024 * 1024;
    static constexpr std::size_t MAX_IMAGE_BYTES = 2 * 1024 * 1024;
    static constexpr int MAX_IMAGE_SIDE = 2048;
    static constexpr std::size_t MAX_GAMES = 64;
    static constexpr std::size_t MAX_ID_LENGTH = 64;

    static inline long connectTimeoutMs = 10000;
    static inline long requestTimeoutMs = 30000;

    static GameIconManager& shared();

    void init(const std::string& xmlName);
    // Fails with "Call init before sync!" before init.
    void sync(const std::string& url, const std::string& gameId);

    bool initialised() const { return _initialised; }
    bool synchronising() const { return static_cast<bool>(_run); }
    const std::string& baseUrl() const { return _baseUrl; }
    const std::string& gameId() const { return _gameId; }
    static const std::string& fileName() { return _fileName; }

    // A game id names a directory only when it is letters, digits, "-" and "_", at most 64 of them.
    static bool isPlainName(const std::string& id);
    // `link` resolved against `base`, when the result stays on the base's scheme, host and port and
    // under its path; none otherwise.
    static std::optional<std::string> resolveLink(const std::string& base, const std::string& link);

    static std::string downloadDirectory();
    static std::string downloadedCataloguePath();
    static std::string preinstalledCataloguePath();

    // The entry of one game of the catalogue in force; complete once its icon is decoded, which may
    // be a later frame.
    void getGameIcon(const std::string& id, GameIcon::Callback onComplete) const;
    // `quantity` games of the store build's more-games list without this game, none twice, placeholders
    // once the list runs out; called back in order of completion. Never called for a quantity below 1.
    void getMoreGamesIcons(GameIcon::ListCallback callback, int quantity = 2) const;
    // One game of the store build's featured list with its title picture, where one exists; never
    // called back when the list is empty.
    void getFeaturedGameIcon(GameIcon::Callback callback) const;

    // What a screen shows for one game of the catalogue in force, defaults applied; the image
    // files are empty when neither the cache nor the asset directory has them.
    struct GameData {
        std::string link = "#";
        std::string titleText = " ";
        std::string iconFile;
        std::string titleFile;
    };
    GameData gameData(const std::string& id) const;
    // The store build's more-games list without this game's own id, and its featured list.
    std::vector<std::string> moreGamesCandidates() const;
    std::vector<std::string> featuredCandidates() const;

    // Decodes a stored image on a later frame, smoothed. A file that is missing, too large or
    // undecodable completes with an opaque white picture of the given size.
    static void decodeStoredImage(const std::string& file, int placeholderWidth, int placeholderHeight,
                                  std::function<void(std::shared_ptr<rt::Bitmap>)> onComplete);
    static std::shared_ptr<rt::Bitmap> placeholder(int width, int height);

    // Forgets init and drops a running synchronisation (tests).
    void reset();

  private:
    struct Run;

    GameIconManager() = default;
    void onCatalogue(const std::shared_ptr<Run>& run, const rt::HttpResponse& response);
    void downloadNext(const std::shared_ptr<Run>& run);
    void fail(const std::string& why);
    void finish(const std::shared_ptr<Run>& run);
    void removeOldCache();
    bool saveNewCache(const DownloadedIcons& icons);
    rt::HttpOptions requestOptions(std::size_t maxBytes) const;

    static inline std::string _fileName;
    bool _initialised = false;
    std::string _baseUrl;
    std::string _gameId;
    std::shared_ptr<Run> _run;
};

} // namespace velmora
