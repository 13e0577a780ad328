/*
 * Requests a single game from the shared GameIconManager and fades its button in once the game is
 * there. The answer lands in a list shared with the callback, and taps read their link from that
 * same list.
 */
#include "view/MoreGames.h"

#include "documents/Menu/MoreGamesScreen.h"
#include "menu/Menu.h"
#include "moreGames/GameIconManager.h"
#include "runtime/Tweens.h"
#include "util/Publisher.h"
#include "util/Utility.h"

namespace velmora {

MoreGames::MoreGames(Menu& menu) : ViewManager(menu) {
    auto screen = std::make_shared<MoreGamesScreen>(menu.menuPackage());
    _screen = screen;
    auto& s = *screen;
    registerButton(s.backButton, [this] { removeMyView(); });
    registerLinkButton(s.rateNowButton, Publisher::rateGameLink());
    registerButton(s.featuredGameButton, [this] { openGameLink(); });
    // Invisible but tappable until the game arrives.
    if (s.featuredGameButton) s.featuredGameButton->setAlpha(0);
    setView(screen);
    catchTaps(screen);

    std::weak_ptr<MoreGamesScreen> weakScreen = _screen;
    GameIconManager::shared().getMoreGamesIcons(
        [weakScreen, games = _gameIcons](std::vector<GameIcon::Ptr> icons) {
            *games = std::move(icons);
            auto screen = weakScreen.lock();
            if (screen && !games->empty() && games->front()) showGame(*screen, *games->front());
        },
        1);
}

void MoreGames::showGame(MoreGamesScreen& s, const GameIcon& game) {
    if (!s.featuredGameButton) return;
    if (s.featuredGameButton_icon && game.icon) {
        // The icon becomes a child of the slot, so a position it was given elsewhere, as Cover
        // does, must be reset.
        game.icon->setX(0);
        game.icon->setY(0);
        s.featuredGameButton_icon->addChild(game.icon);
    }
    s.featuredGameButton->setBlendMode(rt::BlendMode::Layer);
    rt::Tweens::to(s.featuredGameButton, FADE_IN_SECONDS, {{"alpha", 1}});
}

void MoreGames::openGameLink() const {
    // The button can be tapped before the answer arrives, so an empty list or null entry does
    // nothing.
    if (_gameIcons->empty() || !_gameIcons->front()) return;
    Utility::openLink(_gameIcons->front()->link);
}

} // namespace velmora
