/*
 * Shows the closing screen in one of two forms, chosen by whether Save says the secret room has
 * been opened. That flag, read once, picks the actor's text and which button is visible: proceed
 * when opened, secret room when not.
 */
#include "view/Finish.h"

#include "documents/Menu/FinishScreen.h"
#include "escapes/Actor.h"
#include "language/Language.h"
#include "menu/Menu.h"
#include "save/Save.h"
#include "view/Cover.h"
#include "view/MoreGames.h"
#include "view/SecretRoom.h"

namespace velmora {

Finish::Finish(Menu& menu) : ViewManager(menu) {
    const bool opened = Save::getSecretRoomOpened();
    auto document = std::make_shared<FinishScreen>(menu.menuPackage());
    _screen = document.get();
    registerButton(_screen->proceedButton, [this] {
        // The order builds the stack: this view leaves, the cover comes next, and the further menu
        // is added after it.
        removeMyView();
        actionAddNewViewMenu<Cover>()();
        actionAddNewViewMenu<MoreGames>()();
    });
    registerButton(_screen->secretRoomButton, [this] {
        removeMyView();
        actionAddNewViewMenu<Cover>()();
        actionAddNewViewMenu<SecretRoom>()();
    });
    _screen->addChild(
        Menu::showActor(Language::shared().getText(opened ? "feedbackFinish" : "feedbackFinishDiamonds")));
    _screen->proceedButton->setVisible(opened);
    _screen->wellDone->setVisible(opened);
    _screen->secretRoomButton->setVisible(!opened);
    setView(document);
    catchTaps(document);
}

} // namespace velmora
