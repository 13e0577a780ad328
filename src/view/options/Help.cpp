/*
 * Wires the help screen's two buttons, one closing the view and one opening the walkthrough list,
 * and hands the document to the base class.
 */
#include "view/options/Help.h"

#include "documents/Menu/HelpScreen.h"
#include "menu/Menu.h"
#include "view/walkthroughs/Walkthroughs.h"

namespace velmora {

Help::Help(Menu& menu) : ViewManager(menu) {
    auto screen = std::make_shared<HelpScreen>(menu.menuPackage());
    _screen = screen;
    registerButton(screen->backButton, [this] { removeMyView(); });
    registerButton(screen->walkthroughsButton, actionAddNewViewMenu<Walkthroughs>());
    setView(screen);
    catchTaps(screen);
}

} // namespace velmora
