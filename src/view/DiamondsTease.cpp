/*
 * Shows the collected diamonds as enabled sockets, read from Save once at construction, and closes
 * on the back button; with three diamonds, sockets 0 to 2 are enabled and the rest disabled.
 */
#include "view/DiamondsTease.h"

#include "documents/Menu/DiamondTeaseScreen.h"
#include "menu/Menu.h"
#include "save/Save.h"

namespace velmora {

DiamondsTease::DiamondsTease(Menu& menu) : ViewManager(menu) {
    auto document = std::make_shared<DiamondTeaseScreen>(menu.menuPackage());
    _screen = document.get();
    registerArea(_screen->backButton, [this] { removeMyView(); });
    const int n = Save::diamondsCollected();
    const auto& sockets = _screen->diamondCollection;
    for (std::size_t i = 0; i < sockets.size(); ++i)
        sockets[i]->setEnabled(static_cast<int>(i) < n);
    setView(document);
    catchTaps(document);
}

} // namespace velmora
