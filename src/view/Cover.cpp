#include "view/Cover.h"

#include "documents/Menu/CoverScreen.h"
#include "menu/Menu.h"
#include "runtime/Tweens.h"
#include "util/Platform.h"
#include "view/level/LevelSelect.h"
#include "moreGames/MoreGames.h"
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
    auto& s = *_screen;
    registerButton(s.playButton, thenRefresh(actionAddNewViewMenu<LevelSelect>()));
    registerButton(s.bonusButton, thenRefresh(actionAddNewViewMenu<Bonus>()));
    registerButton(s.moreGamesButton, thenRefresh(actionAddNewViewMenu<MoreGames>()));
    registerButton(s.optionsButton, thenRefresh(actionAddNewViewMenu<MenuOptions>()));
    // No featured game arrives without the catalogue: the button stays invisible and opens nothing.
    registerButton(s.outNowButton);
    if (s.bonusButton) s.bonusButton->setVisible(Platform::isAppStore() || Platform::isGooglePlay());
    if (s.moreGamesButton) s.moreGamesButton->setVisible(Platform::isAmazon());
    if (s.outNowButton_icon) s.outNowButton_icon->setVisible(false);
    setView(document);
    catchTaps(document);
    if (_first) {
        _first = false;
        std::weak_ptr<CoverScreen> weak = document;
        auto id = std::make_shared<rt::ListenerId>(0);
        *id = document->addEventListener(rt::events::ADDED_TO_STAGE, [weak, id](rt::Event&) {
            auto v = weak.lock();
            if (!v) return;
            v->removeEventListener(*id);
            v->setAlpha(0);
            rt::Tweens::to(v, 0.5, {{"alpha", 1}});
        });
    }
    refreshFeaturedGame();
}

ViewManager::Action Cover::thenRefresh(Action open) {
    return [this, open = std::move(open)] {
        if (open) open();
        refreshFeaturedGame();
    };
}

void Cover::refreshFeaturedGame() {
    if (_screen->outNowButton) _screen->outNowButton->setAlpha(0);
}

} // namespace velmora
