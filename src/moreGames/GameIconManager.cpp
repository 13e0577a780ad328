/*
 * Keeps a catalogue of other games current and turns its entries into icons for the screens. sync
 * fetches the catalogue, onCatalogue compares versions, and downloadNext collects the images one
 * request at a time in a Run; the stored catalogue is replaced only in finish, after the last
 * image has arrived. The getters read the catalogue in force from disk, pick ids from its lists
 * and decode image files through decodeStoredImage. _run marks the synchronisation in progress,
 * and responses belonging to another run are ignored. init has to come before sync, since the file
 * name it sets is part of the paths.
 */
#include "moreGames/GameIconManager.h"

#include "moreGames/GameIconManagerEvent.h"
#include "runtime/Files.h"
#include "runtime/Image.h"
#include "runtime/Texture.h"
#include "runtime/Timers.h"
#include "runtime/Trace.h"
#include "util/Assert.h"
#include "util/Platform.h"
#include "util/Utility.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <utility>

namespace velmora {

namespace fs = std::filesystem;

// State of one synchronisation, shared by its successive callbacks; nothing in it reaches the disk
// before finish.
struct GameIconManager::Run {
    std::string base;
    rt::HttpRequestId request = 0;
    // Owns the tree that the handles in games point into, so it must stay unchanged and alive as
    // long as they are used.
    pugi::xml_document fresh;
    int apiVersion = 1;
    std::vector<pugi::xml_node> games;
    // Index of the game being fetched; it moves on only once that game's images are in, or its id
    // was rejected.
    std::size_t next = 0;
    DownloadedIcons downloaded;
};

namespace {

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Accepts a whole number and nothing else: " 7 " gives 7, while "7a", "+7", blank text and values
// beyond long long give none.
std::optional<long long> number(pugi::xml_node node) {
    if (!node) return std::nullopt;
    const std::string text = trim(node.text().get());
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// A missing or unreadable version counts as 1. Clamping to 0..1000 before the cast keeps the value
// within int: 5000 becomes 1000, -3 becomes 0.
int apiVersionOf(pugi::xml_node root) {
    const auto v = number(root.child("APIVersion"));
    return v ? static_cast<int>(std::clamp<long long>(*v, 0, 1000)) : 1;
}

// load_buffer works on its own copy, so the caller's bytes may go once this returns. On failure
// why, when given, receives the reason.
bool parse(pugi::xml_document& doc, const void* data, std::size_t size, std::string* why = nullptr) {
    const pugi::xml_parse_result result = doc.load_buffer(data, size);
    if (!result) {
        if (why) *why = result.description();
        return false;
    }
    if (!doc.document_element()) {
        if (why) *why = "no root element";
        return false;
    }
    return true;
}

// A stored catalogue counts only when it is readable XML with a numeric version; anything else
// would be a version no download could ever beat.
bool loadStored(pugi::xml_document& doc, const std::string& path) {
    auto bytes = rt::Files::readBytes(path);
    if (!bytes || bytes->size() > GameIconManager::MAX_CATALOGUE_BYTES) return false;
    return parse(doc, bytes->data(), bytes->size()) && number(doc.document_element().child("Version"));
}

// The catalogue in force: the downloaded copy when it is sound, else the preinstalled one when it is;
// a damaged preinstalled copy counts for nothing, as a damaged download would.
void loadInForce(pugi::xml_document& doc) {
    const std::string downloaded = GameIconManager::downloadedCataloguePath();
    if (rt::Files::exists(downloaded)) {
        if (loadStored(doc, downloaded)) return;
        rt::Trace::warning("catalogue", "Stored ", GameIconManager::fileName(),
                           " is damaged; the preinstalled catalogue is used.");
        // A file can parse and still fail for want of a numeric version; its tree must go, or it
        // would be used when no preinstalled file exists.
        doc.reset();
    }
    const std::string preinstalled = GameIconManager::preinstalledCataloguePath();
    // A missing preinstalled file is no error: the document stays empty, and lookups in it yield
    // null nodes and empty strings.
    if (!rt::Files::exists(preinstalled) || loadStored(doc, preinstalled)) return;
    rt::Trace::warning("catalogue", "Preinstalled ", GameIconManager::fileName(),
                       " is damaged; no other games are shown.");
    doc.reset();
}

pugi::xml_node findGame(pugi::xml_node root, const std::string& id) {
    for (pugi::xml_node g : root.child("Games").children("Game"))
        if (id == g.attribute("Id").value()) return g;
    return {};
}

// From API version 2 the list is chosen by platform: prefix MoreGames on a platform "abc" reads
// MoreGames_abc. The test platform and an empty platform string then give no ids. Lower versions
// read the bare prefix.
std::vector<std::string> listIds(pugi::xml_node root, const std::string& prefix) {
    std::vector<std::string> ids;
    std::string name = prefix;
    if (apiVersionOf(root) >= 2) {
        if (Platform::platform() == Platform::TEST || Platform::platform().empty()) return ids;
        name += "_" + Platform::platform();
    }
    for (pugi::xml_node g : root.child(name.c_str()).children("Game")) {
        std::string id = trim(g.text().get());
        if (!id.empty()) ids.push_back(std::move(id));
    }
    return ids;
}

std::string existingFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path : std::string();
}

// The header as the decoder will read it: a PNG or JPEG within the icon limit, or nothing.
std::optional<rt::ImageHeader> iconHeader(const std::vector<std::uint8_t>& b) {
    auto header = rt::readImageHeader(b.data(), b.size());
    const auto max = static_cast<std::uint32_t>(GameIconManager::MAX_IMAGE_SIDE);
    // The limit is inclusive: 2048 x 2048 passes, 2049 x 1 does not. Only the header has been read
    // here, so oversized pictures are refused before decoding.
    if (!header || header->width == 0 || header->height == 0 || header->width > max || header->height > max)
        return std::nullopt;
    return header;
}

// Takes one id out of the candidates, uniformly at random.
std::string takeRandom(std::vector<std::string>& candidates) {
    // The list must not be empty, as the clamp below would then wrap around. With three candidates
    // r = 0.5 gives 1.5 and so index 1; r = 1 would give 3 and is pulled back to 2.
    const double r = Utility::random();
    auto index = static_cast<std::size_t>(std::floor(r * static_cast<double>(candidates.size())));
    if (index >= candidates.size()) index = candidates.size() - 1;
    std::string id = candidates[index];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    return id;
}

} // namespace

GameIconManager& GameIconManager::shared() {
    static GameIconManager instance;
    return instance;
}

// The name is static state, because the static path functions and the file-local loaders build
// their paths from it.
void GameIconManager::init(const std::string& xmlName) {
    _fileName = xmlName;
    _initialised = true;
}

void GameIconManager::reset() {
    if (_run) rt::Http::cancel(_run->request);
    _run.reset();
    _initialised = false;
    _baseUrl.clear();
    _gameId.clear();
    _fileName.clear();
    removeAllEventListeners();
}

// With no dot or slash allowed, an id such as ".." cannot name a place outside its parent
// directory. Explicit ranges keep the test independent of the locale.
bool GameIconManager::isPlainName(const std::string& id) {
    if (id.empty() || id.size() > MAX_ID_LENGTH) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> GameIconManager::resolveLink(const std::string& base, const std::string& link) {
    if (link.empty()) return std::nullopt;
    const auto b = rt::Http::parseUrl(base);
    const auto u = rt::Http::parseUrl(link, base);
    if (!b || !u) return std::nullopt;
    // The directory part of the base, final slash included: "/a/list.xml" gives "/a/", so
    // "/a/x/i.png" matches and "/ab/i.png" does not. A path without a slash gives an empty string,
    // which is refused below.
    const std::string basePath = b->path.substr(0, b->path.rfind('/') + 1);
    // The prefix test alone would let "/a/../b" through, hence the separate look for parent steps;
    // a link with a user name is refused too.
    const bool same = u->scheme == b->scheme && u->host == b->host && u->port == b->port && u->user.empty() &&
                      !basePath.empty() && u->path.compare(0, basePath.size(), basePath) == 0 &&
                      u->path.find("/../") == std::string::npos;
    if (!same) return std::nullopt;
    return u->url;
}

std::string GameIconManager::downloadDirectory() {
    return rt::Files::storageDirectory() + "/" + ICONS_DOWNLOAD_DIRECTORY_NAME;
}
std::string GameIconManager::downloadedCataloguePath() {
    return downloadDirectory() + "/" + _fileName;
}
std::string GameIconManager::preinstalledCataloguePath() {
    return Platform::resolvePath(std::string(ICONS_DIRECTORY_NAME) + "/" + _fileName);
}

// Reads the catalogue afresh, so a finished sync shows at the next call. Link and title are filled
// before the unknown-game return; the image lookup follows it, and a downloaded file goes before
// the preinstalled one.
GameIconManager::GameData GameIconManager::gameData(const std::string& id) const {
    GameData data;
    pugi::xml_document doc;
    loadInForce(doc);
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node game = findGame(root, id);
    // The default "#" survives only on the test platform; elsewhere a missing game or platform
    // element leaves an empty link.
    if (Platform::platform() != Platform::TEST)
        data.link = Platform::platform().empty()
                        ? ""
                        : game.child(Platform::platform().c_str()).attribute("link").value();
    if (apiVersionOf(root) >= 2) data.titleText = game.child("Title").attribute("text").value();
    if (!game) return data;
    // The id becomes part of a path below, so one that is not a plain name must stop here.
    if (!isPlainName(id)) {
        rt::Trace::warning("catalogue", "Game id \"", id,
                           "\" is not a plain name; no image is looked up for it.");
        return data;
    }
    const std::string cached = downloadDirectory() + "/" + id + "/";
    const std::string preinstalled = std::string(ICONS_DIRECTORY_NAME) + "/" + id + "/";
    data.iconFile = existingFile(cached + ICON_FILE_NAME);
    if (data.iconFile.empty())
        data.iconFile = existingFile(Platform::resolvePath(preinstalled + ICON_FILE_NAME));
    data.titleFile = existingFile(cached + TITLE_FILE_NAME);
    if (data.titleFile.empty())
        data.titleFile = existingFile(Platform::resolvePath(preinstalled + TITLE_FILE_NAME));
    return data;
}

// _gameId is set by sync; until then it is empty and matches no entry, because listIds drops blank
// ids.
std::vector<std::string> GameIconManager::moreGamesCandidates() const {
    pugi::xml_document doc;
    loadInForce(doc);
    std::vector<std::string> ids = listIds(doc.document_element(), "MoreGames");
    // Only the first mention: the list holds each game once.
    if (auto it = std::find(ids.begin(), ids.end(), _gameId); it != ids.end()) ids.erase(it);
    return ids;
}

std::vector<std::string> GameIconManager::featuredCandidates() const {
    pugi::xml_document doc;
    loadInForce(doc);
    return listIds(doc.document_element(), "FeaturedGames");
}

std::shared_ptr<rt::Bitmap> GameIconManager::placeholder(int width, int height) {
    rt::Image image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{255});
    return std::make_shared<rt::Bitmap>(std::make_shared<rt::Texture>(std::move(image)), true);
}

void GameIconManager::decodeStoredImage(const std::string& file, int placeholderWidth, int placeholderHeight,
                                        std::function<void(std::shared_ptr<rt::Bitmap>)> onComplete) {
    rt::Timers::callLater(
        [file, placeholderWidth, placeholderHeight, onComplete = std::move(onComplete)] {
            rt::Image image;
            // A downloaded icon that cannot be shown would fail again at every start; a file of the
            // installation is never touched.
            const bool cached = file.rfind(downloadDirectory() + "/", 0) == 0;
            auto drop = [&file, cached](const std::string& why) {
                if (!cached) {
                    rt::Trace::warning("catalogue", file, why, "; the placeholder is shown.");
                    return;
                }
                rt::Trace::warning("catalogue", file, why, "; it is removed and the placeholder is shown.");
                std::error_code ec;
                fs::remove(file, ec);
            };
            auto bytes = rt::Files::readBytes(file);
            if (!bytes || bytes->size() > MAX_IMAGE_BYTES) {
                rt::Trace::warning("catalogue", "Cannot read ", file, "; the placeholder is shown.");
            } else if (auto header = iconHeader(*bytes); !header) {
                drop(" is no PNG or JPEG image of at most 2048 x 2048 pixels");
            } else {
                // The format is taken from the bytes, not the name, as a PNG may be stored under
                // Icon.jpg.
                image = rt::decodeImage(bytes->data(), bytes->size(), file, header->format);
                if (image.empty()) drop(" cannot be decoded");
            }
            // The image is still empty after any failure above, which selects the placeholder; the
            // callback thus gets a bitmap either way.
            auto bitmap =
                image.empty()
                    ? placeholder(placeholderWidth, placeholderHeight)
                    : std::make_shared<rt::Bitmap>(std::make_shared<rt::Texture>(std::move(image)), true);
            if (onComplete) onComplete(std::move(bitmap));
        },
        0);
}

rt::HttpOptions GameIconManager::requestOptions(std::size_t maxBytes) const {
    rt::HttpOptions options;
    options.maxBytes = maxBytes;
    options.connectTimeoutMs = connectTimeoutMs;
    options.timeoutMs = requestTimeoutMs;
    // Redirects obey the same rule as links. The base is copied, so a later sync that changes
    // _baseUrl does not affect a request under way.
    const std::string base = _baseUrl;
    options.allowRedirect = [base](const std::string& url) {
        const auto resolved = resolveLink(base, url);
        return resolved.has_value();
    };
    return options;
}

void GameIconManager::sync(const std::string& url, const std::string& gameId) {
    Assert(_initialised, "Call init before sync!");
    _baseUrl = url;
    _gameId = gameId;
    if (_run) rt::Http::cancel(_run->request);
    if (url.empty()) {
        // Nothing to ask: the catalogue in force stands, as one that is up to date.
        _run.reset();
        rt::Trace::info("catalogue", "No catalogue host is set; the catalogue in force stays.");
        return;
    }
    auto run = std::make_shared<Run>();
    run->base = url;
    // Set before the request starts, because the callback compares its run with _run.
    _run = run;
    std::weak_ptr<Run> weak = run;
    // The file name is appended without a separator, so the url has to bring its own final slash.
    run->request = rt::Http::get(
        url + _fileName, requestOptions(MAX_CATALOGUE_BYTES),
        [this, weak](const rt::HttpResponse& response) {
            // The lambda holds the run weakly; a response for a dropped or replaced run finds no
            // match and is ignored. The local pointer keeps the run alive when fail clears _run.
            auto run = weak.lock();
            if (run && run == _run) onCatalogue(run, response);
        },
        std::weak_ptr<void>(run));
}

// Ends the run without touching the stored files: its callers all come before finish, so the
// catalogue in force stays.
void GameIconManager::fail(const std::string& why) {
    rt::Trace::warning("catalogue", why);
    _run.reset();
}

void GameIconManager::onCatalogue(const std::shared_ptr<Run>& run, const rt::HttpResponse& response) {
    if (!response.ok) return fail(response.error);
    std::string why;
    if (!parse(run->fresh, response.body.data(), response.body.size(), &why))
        return fail("Downloaded " + _fileName + " is not well-formed XML: " + why);
    const pugi::xml_node root = run->fresh.document_element();
    for (pugi::xml_node g : root.child("Games").children("Game"))
        run->games.push_back(g);
    if (run->games.size() > MAX_GAMES)
        return fail("Downloaded " + _fileName + " lists more than " + std::to_string(MAX_GAMES) + " games.");
    run->apiVersion = apiVersionOf(root);

    pugi::xml_document current;
    loadInForce(current);
    const auto oldVersion = number(current.document_element().child("Version"));
    const auto newVersion = number(root.child("Version"));
    // Only a strictly higher number counts: stored 7 and downloaded 7 ends here, 8 goes on. A
    // version missing or unreadable on either side also ends the run.
    if (!oldVersion || !newVersion || *newVersion <= *oldVersion) {
        rt::Trace::info("catalogue", "XML is up to date.");
        _run.reset();
        return;
    }
    rt::Trace::info("catalogue", "New version of XML available.");
    rt::Trace::info("catalogue", "Old version: ", *oldVersion);
    rt::Trace::info("catalogue", "New version: ", *newVersion);
    rt::Trace::info("catalogue", "Downloading new content...");
    run->downloaded.xml = response.text();
    downloadNext(run);
}

// Handles one game per pass and is called again from the image callbacks, so requests follow one
// another. One failed image ends the whole run through fail.
void GameIconManager::downloadNext(const std::shared_ptr<Run>& run) {
    while (run->next < run->games.size() && !isPlainName(run->games[run->next].attribute("Id").value())) {
        rt::Trace::warning("catalogue", "Skipped game \"", run->games[run->next].attribute("Id").value(),
                           "\": its id is not a plain name.");
        ++run->next;
    }
    if (run->next >= run->games.size()) return finish(run);

    const pugi::xml_node game = run->games[run->next];
    // A title image belongs to version 1 exactly; from version 2 gameData takes the title as text
    // from the catalogue.
    const bool wantTitle = run->apiVersion == 1 && game.child("Title");
    using Then = std::function<void(const std::shared_ptr<Run>&, std::vector<std::uint8_t>)>;
    // Fetches one image of the current game; `then` receives its bytes. Only the request owns the run weakly.
    auto fetch = [this](const std::shared_ptr<Run>& run, const std::string& link, Then then) {
        const auto url = resolveLink(run->base, link);
        if (!url) return fail("Refused link \"" + link + "\": not under " + run->base);
        std::weak_ptr<Run> weak = run;
        // Storing each new id lets sync and reset cancel the request now running.
        run->request = rt::Http::get(
            *url, requestOptions(MAX_IMAGE_BYTES),
            [this, weak, address = *url, then = std::move(then)](const rt::HttpResponse& response) {
                auto run = weak.lock();
                if (!run || run != _run) return;
                if (!response.ok) return fail(response.error);
                // Checked before storing, so a picture decodeStoredImage would refuse for its
                // header never reaches the cache.
                if (!iconHeader(response.body))
                    return fail("Image at " + address +
                                " is no PNG or JPEG image of at most 2048 x 2048 pixels.");
                rt::Trace::info("catalogue", "Downloaded ", address, ".");
                then(run, response.body);
            },
            std::weak_ptr<void>(run));
    };
    // The icon is required: without a link the value is empty, resolveLink refuses it and the run
    // fails.
    fetch(run, game.child("Icon").attribute("link").value(),
          [this, game, wantTitle, fetch](const std::shared_ptr<Run>& run, std::vector<std::uint8_t> icon) {
              run->downloaded.directories.emplace_back(game.attribute("Id").value(), std::move(icon));
              if (!wantTitle) {
                  ++run->next;
                  return downloadNext(run);
              }
              // fetch was captured by copy, since downloadNext may have returned before the icon
              // arrived.
              fetch(run, game.child("Title").attribute("link").value(),
                    [this](const std::shared_ptr<Run>& run, std::vector<std::uint8_t> title) {
                        // back() is still this game, because nothing is appended between its icon
                        // and its title.
                        run->downloaded.directories.back().title = std::move(title);
                        ++run->next;
                        downloadNext(run);
                    });
          });
}

void GameIconManager::finish(const std::shared_ptr<Run>& run) {
    rt::Trace::info("catalogue", "Downloading complete!");
    rt::Trace::info("catalogue", "---");
    // Old directories are listed in the old catalogue, so they are removed before the new one
    // overwrites it.
    removeOldCache();
    const bool saved = saveNewCache(run->downloaded);
    // Cleared before the event, so that a listener sees synchronising() as false and may start a
    // new sync.
    _run.reset();
    if (!saved) return;
    GameIconManagerEvent event(GameIconManagerEvent::SYNC);
    dispatchEvent(event);
}

void GameIconManager::removeOldCache() {
    const std::string catalogue = downloadedCataloguePath();
    std::error_code ec;
    // Without a stored catalogue there is no list of directories to clear. symlink_status looks at
    // the entry itself, so a dangling link counts as present.
    if (!fs::exists(fs::symlink_status(catalogue, ec))) return;
    rt::Trace::info("catalogue", "Removing old content...");
    pugi::xml_document old;
    auto bytes = rt::Files::readBytes(catalogue);
    // A catalogue that cannot be parsed names no directories; then only the catalogue file is
    // removed.
    if (bytes && bytes->size() <= MAX_CATALOGUE_BYTES && parse(old, bytes->data(), bytes->size())) {
        for (pugi::xml_node g : old.document_element().child("Games").children("Game")) {
            const std::string id = g.attribute("Id").value();
            if (!isPlainName(id)) {
                rt::Trace::warning("catalogue", "Skipped game \"", id, "\": its id is not a plain name.");
                continue;
            }
            const fs::path dir = fs::path(downloadDirectory()) / id;
            const fs::file_status st = fs::symlink_status(dir, ec);
            if (!fs::exists(st)) continue;
            // A link is removed as a link: nothing outside the cache is touched.
            if (fs::is_symlink(st))
                fs::remove(dir, ec);
            else if (fs::is_directory(st))
                fs::remove_all(dir, ec);
            else
                continue;
            if (ec)
                rt::Trace::warning("catalogue", "Cannot remove ", dir.string(), ": ", ec.message());
            else
                rt::Trace::info("catalogue", "Removed contents of ", id, " directory.");
        }
    }
    fs::remove(catalogue, ec);
    rt::Trace::info("catalogue", "Removed ", _fileName, ".");
    rt::Trace::info("catalogue", "Removing complete!");
    rt::Trace::info("catalogue", "---");
}

bool GameIconManager::saveNewCache(const DownloadedIcons& icons) {
    rt::Trace::info("catalogue", "Saving downloaded content...");
    const std::string root = downloadDirectory();
    rt::Files::createDirectories(root);
    auto save = [&](const std::string& id, const char* name, const std::vector<std::uint8_t>& bytes) {
        const fs::path dir = fs::path(root) / id;
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(dir, ec);
        // A link or file in the place of the game's directory is removed first, so that a real
        // directory can be created there.
        if (fs::exists(st) && (fs::is_symlink(st) || !fs::is_directory(st))) fs::remove(dir, ec);
        if (!rt::Files::createDirectories(dir.string()) ||
            !rt::Files::writeBytes((dir / name).string(), bytes)) {
            rt::Trace::warning("catalogue", "Cannot save ", id, "/", name, "; the catalogue is not stored.");
            return false;
        }
        rt::Trace::info("catalogue", "Saved ", id, "/", name, ".");
        return true;
    };
    for (const IconDirectory& d : icons.directories) {
        if (!isPlainName(d.directoryName)) continue;
        if (!save(d.directoryName, ICON_FILE_NAME, d.icon)) return false;
        if (d.title && !save(d.directoryName, TITLE_FILE_NAME, *d.title)) return false;
    }
    // Written last: a catalogue stored here has had its images saved before it, and a failed image
    // returns before this point.
    if (!rt::Files::writeText(downloadedCataloguePath(), icons.xml)) {
        rt::Trace::warning("catalogue", "Cannot save ", _fileName, ".");
        return false;
    }
    rt::Trace::info("catalogue", "Saved ", _fileName, ".");
    rt::Trace::info("catalogue", "Saving complete!");
    rt::Trace::info("catalogue", "---");
    return true;
}

void GameIconManager::getGameIcon(const std::string& id, GameIcon::Callback onComplete) const {
    auto entry = std::make_shared<GameIcon>();
    const auto data = gameData(id);
    entry->link = data.link;
    entry->titleText = data.titleText;
    // No image file means no decoding: the entry goes to Utility::execute within this call, with
    // its default icon.
    if (data.iconFile.empty()) {
        Utility::execute(onComplete, entry);
        return;
    }
    decodeStoredImage(data.iconFile, ICON_SIZE_LARGE, ICON_SIZE_LARGE,
                      [entry, onComplete = std::move(onComplete)](std::shared_ptr<rt::Bitmap> bitmap) {
                          if (bitmap) {
                              bitmap->setSmoothing(true);
                              entry->icon = std::move(bitmap);
                          }
                          Utility::execute(onComplete, entry);
                      });
}

void GameIconManager::getMoreGamesIcons(GameIcon::ListCallback callback, int quantity) const {
    if (quantity <= 0) return;
    auto candidates = moreGamesCandidates();
    auto result = std::make_shared<std::vector<GameIcon::Ptr>>();
    const auto wanted = static_cast<std::size_t>(quantity);
    auto add = [result, wanted, callback](GameIcon::Ptr entry) {
        result->push_back(std::move(entry));
        // Equality holds once, when the last entry arrives: with quantity 3 and two candidates,
        // two picks and one placeholder make the third push fire the callback.
        if (result->size() == wanted) Utility::execute(callback, *result);
    };
    for (int i = 0; i < quantity; ++i) {
        if (candidates.empty())
            add(std::make_shared<GameIcon>());
        else
            getGameIcon(takeRandom(candidates), add);
    }
}

void GameIconManager::getFeaturedGameIcon(GameIcon::Callback callback) const {
    auto candidates = featuredCandidates();
    if (candidates.empty()) return;
    const std::string id = takeRandom(candidates);
    // The title is decoded after the icon, so the callback runs once, with both steps done. The
    // second gameData call is needed because GameIcon carries no file paths.
    getGameIcon(id, [this, id, callback = std::move(callback)](GameIcon::Ptr entry) {
        const auto data = gameData(id);
        if (data.titleFile.empty()) {
            Utility::execute(callback, entry);
            return;
        }
        decodeStoredImage(data.titleFile, TITLE_WIDTH, TITLE_HEIGHT,
                          [entry, callback](std::shared_ptr<rt::Bitmap> bitmap) {
                              if (bitmap) {
                                  bitmap->setSmoothing(true);
                                  entry->title = std::move(bitmap);
                              }
                              Utility::execute(callback, entry);
                          });
    });
}

} // namespace velmora
