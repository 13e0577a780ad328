/*
 * Builds the walkthrough list and opens the video screens from it. The constructor wires the
 * screen's buttons, creates the level buttons, hands the screen to setView and then fills the
 * first page. Turning a page creates nothing: moveToPage gives the same buttons new levels and
 * states, and a tap uses the level its button holds at that moment. Whether diamonds are missing
 * is read once, in the constructor, and picks which of two button sets is shown.
 */
#include "view/walkthroughs/Walkthroughs.h"

#include "documents/Menu/WalkthroughsScreen.h"
#include "menu/Menu.h"
#include "save/Levels.h"
#include "save/Save.h"
#include "util/Platform.h"
#include "view/MoreGames.h"
#include "view/level/LevelButton.h"
#include "view/options/Bonus.h"
#include "view/walkthroughs/WalkthroughVideo.h"

namespace velmora {

namespace {
void show(const std::shared_ptr<InteractiveSprite>& object, bool shown) {
    if (object) object->setVisible(shown);
}
} // namespace

Walkthroughs::Walkthroughs(Menu& menu) : ViewManager(menu) {
    // The local shared pointer keeps the screen alive during construction, because _screen holds
    // it only weakly.
    auto screen = std::make_shared<WalkthroughsScreen>(menu.menuPackage());
    _screen = screen;
    auto& s = *screen;
    registerButton(s.backButton, [this] { removeMyView(); });
    registerButton(s.backButtonSpecial, [this] { removeMyView(); });
    registerButton(s.bonusButton, actionAddNewViewMenu<Bonus>());
    registerButton(s.bonusButtonSpecial, actionAddNewViewMenu<Bonus>());
    registerButton(s.moreGamesButton, actionAddNewViewMenu<MoreGames>());
    registerButton(s.moreGamesButtonSpecial, actionAddNewViewMenu<MoreGames>());
    registerButton(s.secretRoomButtonSpecial, [this] { showSecretRoomWalkthrough(); });

    const bool bonusBuild = Platform::isAppStore() || Platform::isGooglePlay();
    const bool allDiamonds = Save::diamondsMissing() == 0;
    // Exactly one of the two sets shows: with no diamond missing the "Special" buttons replace the
    // plain ones. Bonus and more-games buttons also depend on the build.
    show(s.backButton, !allDiamonds);
    show(s.bonusButton, !allDiamonds && bonusBuild);
    show(s.moreGamesButton, !allDiamonds && Platform::isAmazon());
    show(s.backButtonSpecial, allDiamonds);
    show(s.secretRoomButtonSpecial, allDiamonds);
    show(s.bonusButtonSpecial, allDiamonds && bonusBuild);
    show(s.moreGamesButtonSpecial, allDiamonds && Platform::isAmazon());

    registerButton(s.leftButton, [this] { moveToPage(_page - 1); });
    registerButton(s.rightButton, [this] { moveToPage(_page + 1); });

    for (std::size_t i = 0; i < _walkthroughLevelButtons.size(); ++i) {
        auto button = std::make_shared<LevelButton>(menu.menuPackage());
        button->setVideo(true);
        // A button without a matching position in the collection is still added, at its default
        // place.
        if (i < s.levelButtonPositionCollection.size()) {
            const auto& position = s.levelButtonPositionCollection[i];
            button->view()->setX(position->x());
            button->view()->setY(position->y());
        }
        s.addChild(button->view());
        _walkthroughLevelButtons[i] = button;
        // The raw pointer avoids a handler that holds its own button; _walkthroughLevelButtons
        // keeps the button alive.
        registerButton(button->view(), [this, b = button.get()] { actionAddWalkthroughVideo(*b); });
    }
    setView(screen);
    catchTaps(screen);
    moveToPage(1);
}

Walkthroughs::~Walkthroughs() = default;

// The page counts from 1 and is stored as given. The range is kept by hiding the left button on
// page 1 and the right one on the last page.
void Walkthroughs::moveToPage(int page) {
    _page = page;
    // With three levels to a page, page 2 has offset 3 and shows levels 4, 5 and 6.
    const int offset = (page - 1) * Levels::levelsPerPage;
    for (std::size_t i = 0; i < _walkthroughLevelButtons.size(); ++i) {
        auto& button = *_walkthroughLevelButtons[i];
        const int level = offset + static_cast<int>(i) + 1;
        const bool available = Save::isLevelAvailable(level);
        button.setLevel(level);
        button.setState(available ? LevelButton::STATE_AVAILABLE : LevelButton::STATE_DISABLED);
        button.view()->setMouseEnabled(available);
        button.view()->setMouseChildren(available);
    }
    if (auto screen = _screen.lock()) {
        show(screen->leftButton, _page > 1);
        show(screen->rightButton, _page < Levels::maximumPages());
    }
}

void Walkthroughs::showSecretRoomWalkthrough() {
    addNewViewMenu(std::make_shared<WalkthroughVideo>(*_menu, WalkthroughVideo::SECRET_ROOM_LEVEL)->view());
}

void Walkthroughs::actionAddWalkthroughVideo(const LevelButton& button) {
    addNewViewMenu(std::make_shared<WalkthroughVideo>(*_menu, button.level())->view());
}

} // namespace velmora
