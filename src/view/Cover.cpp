/*
 * Builds the title screen, wires its buttons to the other menus and keeps a featured game on one
 * of them. A refresh hides that button, asks the shared GameIconManager for a game, stores the
 * answer in _gameIcon and fades the button back in. Refreshes run at construction, after a menu
 * button has opened its view, and once when the manager reports SYNC. Static initialisation also
 * installs the hooks through which Menu creates covers and asks for the current room.
 */
#include "view/Cover.h"

#include "documents/Menu/CoverScreen.h"
#include "menu/Menu.h"
#include "moreGames/GameIconManager.h"
#include "moreGames/GameIconManagerEvent.h"
#include "runtime/Tweens.h"
#include "util/Platform.h"
#include "util/Utility.h"
#include "view/MoreGames.h"
#include "view/level/LevelSelect.h"
#include "view/options/Bonus.h"
#include "view/options/MenuOptions.h"

namespace velmora {

namespace {
// The root view shows covers and follows the current room through these hooks.
const bool hooksInstalled = [] {
    Menu::makeCover = [](Menu& menu) -> rt::DisplayObjectPtr {
        auto cover = std::make_shared<Cover>(menu);
        auto view = cover->view();
        // Held by its view until the root view adds it; from then on the view's own hold takes over.
        view->addEventListener("keepCover", [cover](rt::Event&) {});
        return view;
    };
    Menu::currentRoom = [] { return LevelSelect::currentRoom(); };
    return true;
}();
} // namespace

Cover::Cover(Menu& menu) : ViewManager(menu) {
    auto document = std::make_shared<CoverScreen>(menu.menuPackage());
    _screen = document.get();
    _document = document;
    auto& s = *_screen;
    registerButton(s.playButton, thenRefresh(actionAddNewViewMenu<LevelSelect>()));
    registerButton(s.bonusButton, thenRefresh(actionAddNewViewMenu<Bonus>()));
    registerButton(s.moreGamesButton, thenRefresh(actionAddNewViewMenu<MoreGames>()));
    registerButton(s.optionsButton, thenRefresh(actionAddNewViewMenu<MenuOptions>()));
    registerButton(s.outNowButton, [this] { openFeaturedGame(); });
    if (s.bonusButton) s.bonusButton->setVisible(Platform::isAppStore() || Platform::isGooglePlay());
    if (s.moreGamesButton) s.moreGamesButton->setVisible(Platform::isAmazon());
    if (s.outNowButton_icon) s.outNowButton_icon->setVisible(false);
    setView(document);
    catchTaps(document);
    // Only the first cover fades in; the static flag is cleared here, so later ones skip the
    // listener.
    if (_first) {
        _first = false;
        std::weak_ptr<CoverScreen> weak = document;
        auto id = std::make_shared<rt::ListenerId>(0);
        *id = document->addEventListener(rt::events::ADDED_TO_STAGE, [weak, id](rt::Event&) {
            auto v = weak.lock();
            if (!v) return;
            // v is a strong local copy, so the fade below needs nothing from the closure once its
            // listener is removed.
            v->removeEventListener(*id);
            v->setAlpha(0);
            rt::Tweens::to(v, 0.5, {{"alpha", 1}});
        });
    }
    {
        std::weak_ptr<CoverScreen> weak = document;
        auto gameIcon = _gameIcon;
        auto id = std::make_shared<rt::ListenerId>(0);
        auto& manager = GameIconManager::shared();
        *id = manager.addEventListener(GameIconManagerEvent::SYNC, [weak, gameIcon, id](rt::Event&) {
            // Removing the listener destroys this closure: keep what it needs first.
            auto document = weak;
            auto slot = gameIcon;
            GameIconManager::shared().removeEventListener(*id);
            refreshFeaturedGame(document, slot);
        });
        _syncListener = *id;
    }
    refreshFeaturedGame();
}

Cover::~Cover() {
    // The cover may go before SYNC arrives, and its listener would otherwise stay on the shared
    // manager.
    GameIconManager::shared().removeEventListener(_syncListener);
}

// Runs the wrapped action first and then requests a featured game anew; an empty action still
// refreshes.
ViewManager::Action Cover::thenRefresh(Action open) {
    return [this, open = std::move(open)] {
        if (open) open();
        refreshFeaturedGame();
    };
}

void Cover::refreshFeaturedGame() {
    refreshFeaturedGame(_document, _gameIcon);
}

// Works on a weak screen and a shared slot instead of the cover, so neither the sync listener nor
// a late answer touches a destroyed Cover. The button goes to alpha 0 before the request and stays
// there until a game arrives.
void Cover::refreshFeaturedGame(const std::weak_ptr<CoverScreen>& document,
                                const std::shared_ptr<GameIcon::Ptr>& gameIcon) {
    auto screen = document.lock();
    if (!screen || !screen->outNowButton) return;
    // A fade still running from an earlier refresh would undo the reset.
    rt::Tweens::stop(screen->outNowButton.get(), {"alpha"});
    screen->outNowButton->setAlpha(0);
    GameIconManager::shared().getFeaturedGameIcon([document, gameIcon](GameIcon::Ptr game) {
        auto s = document.lock();
        if (!s || !game) return;
        *gameIcon = game;
        showFeaturedGame(*s, game);
    });
}

void Cover::showFeaturedGame(CoverScreen& s, const GameIcon::Ptr& game) {
    auto& button = *s.outNowButton;
    // Each refresh puts an icon on the same button, so the former one is found by its name and
    // removed first.
    if (auto* old = button.getChildByName(FEATURED_ICON_NAME)) button.removeChild(old);
    if (game->icon) {
        game->scaleIconForCoverScreen();
        game->icon->setName(FEATURED_ICON_NAME);
        if (s.outNowButton_icon) {
            // The placeholder icon, hidden in the constructor, still supplies the position.
            game->icon->setX(s.outNowButton_icon->x());
            game->icon->setY(s.outNowButton_icon->y());
        }
        button.addChild(game->icon);
    }
    if (s.outNowButton_title) s.outNowButton_title->setText(game->titleText);
    if (s.outNowButton_strip) s.outNowButton_strip->setVisible(!game->titleText.empty());
    button.setBlendMode(rt::BlendMode::Layer);
    rt::Tweens::to(s.outNowButton, FEATURED_FADE_SECONDS, {{"alpha", 1}});
}

void Cover::openFeaturedGame() const {
    // Until the first game arrives the slot holds null and a tap does nothing.
    if (*_gameIcon) Utility::openLink((*_gameIcon)->link);
}

} // namespace velmora
