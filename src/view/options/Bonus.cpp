#include "view/options/Bonus.h"

#include "documents/Menu/BonusScreen.h"
#include "menu/Menu.h"
#include "save/Save.h"
#include "util/Platform.h"
#include "util/Publisher.h"
#include "view/Cover.h"
#include "view/DiamondsTease.h"
#include "view/MoreGames.h"
#include "view/SecretRoom.h"
#include "view/level/LevelSelect.h"
#include "view/walkthroughs/Walkthroughs.h"

namespace velmora {

Bonus::Bonus(Menu& menu) : ViewManager(menu) {
    auto screen = std::make_shared<BonusScreen>(menu.menuPackage());
    _screen = screen;
    auto& s = *screen;
    registerButton(s.backButton, [this] { removeMyView(); });
    registerButton(s.moreGamesButton, actionAddNewViewMenu<MoreGames>());
    registerButton(s.walkthroughsButton, actionAddNewViewMenu<Walkthroughs>());
    registerLinkButton(s.rateNowButton, Publisher::rateGameLink());
    registerButton(s.unlockBonus1Button, [this] { moveToLevelSelectScreen(4); });
    registerButton(s.unlockBonus2Button, [this] { moveToLevelSelectScreen(5); });
    // Chosen now, not at the tap.
    if (Platform::isAmazon() && !Save::isLastLevelFinished())
        registerButton(s.secretButton, actionAddNewViewMenu<DiamondsTease>());
    else
        registerButton(s.secretButton, actionAddNewViewMenu<SecretRoom>());
    setView(screen);
    catchTaps(screen);
}

void Bonus::moveToLevelSelectScreen(int page) {
    Menu& menu = *_menu;
    removeAllViews();
    addNewViewMenu(std::make_shared<Cover>(menu)->view());
    addNewViewMenu(std::make_shared<LevelSelect>(menu, page)->view());
}

} // namespace velmora
