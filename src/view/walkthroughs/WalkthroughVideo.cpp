/*
 * Shows the walkthrough video screen for one level and builds the link to its video from the
 * publisher settings. The link has a watch form on Android and an embed form elsewhere. While the
 * screen is on the stage it listens for resizes and moves the close button to match; the listener
 * is dropped on removal and again on destruction.
 */
#include "view/walkthroughs/WalkthroughVideo.h"

#include "core/Configuration.h"
#include "documents/Menu/WalkthroughVideoScreen.h"
#include "escapes/Skin.h"
#include "menu/Menu.h"
#include "util/Platform.h"
#include "util/Publisher.h"

#include <cstdio>

namespace velmora {

namespace {

// Ids come from a settings file: anything beyond the characters of a URL path segment is escaped,
// so an id cannot reach into the query or onto another page.
std::string escapeSegment(const std::string& text) {
    std::string out;
    // The unsigned type matters: a negative char would be widened to int and print more than two
    // hex digits. As an example, "a/b?c" becomes "a%2Fb%3Fc".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

std::string videoSite() {
    std::string site = Publisher::setting("videoSite");
    if (site.empty()) site = WalkthroughVideo::DEFAULT_VIDEO_SITE;
    // linkFor appends a path that starts with a slash, so trailing ones are removed to avoid
    // doubling it.
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site;
}

} // namespace

// Returns "-" for no video, which covers an unset id and a level out of range. Levels count from
// 1, so level 1 reads ids[0]. The secret room is checked first because its id is kept outside the
// list.
std::string WalkthroughVideo::videoId(int level) {
    // A level whose id the deployment left unset has no video, as one marked "-".
    auto orNone = [](std::string id) { return id.empty() ? std::string("-") : id; };
    if (level == SECRET_ROOM_LEVEL) return orNone(Publisher::YOUTUBE_SPECIAL_ID());
    const auto ids = Publisher::YOUTUBE_IDS();
    if (level < 1 || static_cast<std::size_t>(level) > ids.size()) return "-";
    return orNone(ids[static_cast<std::size_t>(level - 1)]);
}

std::string WalkthroughVideo::linkFor(int level) {
    const std::string id = escapeSegment(videoId(level));
    return videoSite() + (Platform::isAndroid() ? "/watch?v=" : "/embed/") + id;
}

WalkthroughVideo::WalkthroughVideo(Menu& menu, int level) : ViewManager(menu) {
    _videoLink = linkFor(level);
    auto screen = std::make_shared<WalkthroughVideoScreen>(menu.menuPackage());
    _screen = screen;
    auto& s = *screen;
    // The screen is captured as a raw pointer because the listener is stored on the screen itself,
    // and a shared one would keep it alive. The target check ignores events that belong to other
    // objects.
    s.addEventListener(rt::events::ADDED_TO_STAGE, [this, raw = screen.get()](rt::Event& e) {
        if (e.target() == raw) onViewAddedToStage();
    });
    s.addEventListener(rt::events::REMOVED_FROM_STAGE, [this, raw = screen.get()](rt::Event& e) {
        if (e.target() == raw) onViewRemovedFromStage();
    });
    registerButton(s.closeButton, [this] { removeMyView(); });
    registerButton(s.watchVideoButton, actionOpenLink(_videoLink));
    if (s.closeButton) {
        // Taken once, before any resize, so each later position is worked out from the same base
        // and shifts never add up.
        _originalCloseButtonX = s.closeButton->x();
        _originalCloseButtonY = s.closeButton->y();
    }
    if (s.watchVideoButton) s.watchVideoButton->setVisible(Platform::isAndroid() && hasVideo(level));
    setView(screen);
    catchTaps(screen);
}

// The stage can outlive this object, and its resize listener captures this, so it has to be
// removed here too.
WalkthroughVideo::~WalkthroughVideo() {
    onViewRemovedFromStage();
}

void WalkthroughVideo::onViewAddedToStage() {
    // Dropping any earlier listener first means that being added again leaves just one registered.
    onViewRemovedFromStage();
    auto screen = _screen.lock();
    if (!screen) return;
    if (auto* stage = screen->stage()) {
        _stage = stage->weak_from_this();
        _resizeListener =
            stage->addEventListener(rt::events::RESIZE, [this](rt::Event&) { handleResizing(); });
    }
    handleResizing();
}

// Can be called repeatedly: after the first call the stage pointer is empty and nothing more is
// removed.
void WalkthroughVideo::onViewRemovedFromStage() {
    if (auto stage = _stage.lock()) stage->removeEventListener(_resizeListener);
    _stage.reset();
    _resizeListener = 0;
}

// Keeps the close button in the top-right corner of whatever part of the menu canvas shows.
void WalkthroughVideo::handleResizing() {
    auto screen = _screen.lock();
    if (!screen || !screen->closeButton) return;
    // Without a scroll rectangle the game size is used, so the horizontal shift is zero. Half the
    // difference is applied: a window 100 wider than the game moves the button 50 right, and one
    // 100 taller with an ad height of 20 moves it (100 - 20) / 2 = 40 up.
    const auto& window = _menu->viewMenu()->scrollRect();
    const double visibleWidth = window ? window->width : Configuration::gameWidth;
    const double visibleHeight = window ? window->height : Configuration::gameHeight;
    screen->closeButton->setX(_originalCloseButtonX + (visibleWidth - Configuration::gameWidth) * 0.5);
    screen->closeButton->setY(_originalCloseButtonY -
                              (visibleHeight - Configuration::gameHeight - Skin::adsSizeNoScale()) * 0.5);
}

} // namespace velmora
