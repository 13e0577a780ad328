/*
 * Wires the bonus screen's buttons to other views, to the rating link and to two pages of the
 * level select. The bottom row is laid out again once its buttons are registered, because
 * registering can hide one of them.
 */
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

#include <algorithm>
#include <iterator>
#include <vector>

namespace velmora {

Bonus::Bonus(Menu& menu) : ViewManager(menu) {
    auto screen = std::make_shared<BonusScreen>(menu.menuPackage());
    _screen = screen;
    auto& s = *screen;
    registerButton(s.backButton, [this] { removeMyView(); });
    registerButton(s.moreGamesButton, actionAddNewViewMenu<MoreGames>());
    registerButton(s.walkthroughsButton, actionAddNewViewMenu<Walkthroughs>());
    registerLinkButton(s.rateNowButton, Publisher::rateGameLink());
    // Must follow the registration of the rating button, whose visibility decides the layout. All
    // four buttons have to exist, since the row is dereferenced without checks.
    closeUpBottomRow(
        {s.backButton.get(), s.walkthroughsButton.get(), s.rateNowButton.get(), s.moreGamesButton.get()});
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

// Needs at least two buttons, as the spacing is taken from the two leftmost. With buttons at 100,
// 200, 300 and 400 and one hidden, the pitch is 100 and the middle 250, so the first x is 250 -
// 100 * 2 / 2 = 150 and the three land on 150, 250 and 350.
void Bonus::closeUpBottomRow(std::vector<rt::DisplayObject*> row) {
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    const double pitch = row[1]->x() - row[0]->x();
    const double middle = (row.front()->x() + row.back()->x()) / 2;
    std::vector<rt::DisplayObject*> shown;
    std::copy_if(row.begin(), row.end(), std::back_inserter(shown), [](auto* b) { return b->visible(); });
    if (shown.size() == row.size()) return;
    double x = middle - pitch * double(shown.size() - 1) / 2;
    for (auto* b : shown) {
        b->setX(x);
        x += pitch;
    }
}

void Bonus::moveToLevelSelectScreen(int page) {
    Menu& menu = *_menu;
    removeAllViews();
    // The cover goes in first so that the level select lies above it.
    addNewViewMenu(std::make_shared<Cover>(menu)->view());
    addNewViewMenu(std::make_shared<LevelSelect>(menu, page)->view());
}

} // namespace velmora
