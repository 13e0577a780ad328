/*
 * Completes the bottom row that the base constructor left open, linking the centre rating button
 * and hiding the two buttons this variant doesn't use.
 */
#include "view/options/MenuOptions.h"

#include "documents/Menu/OptionsScreen.h"
#include "util/Publisher.h"

namespace velmora {

MenuOptions::MenuOptions(Menu& menu) : Options(menu) {
    auto screen = _screen.lock();
    auto& s = *screen;
    registerLinkButton(s.rateNowCenterButton, Publisher::rateGameLink());
    if (s.mainMenuButton) s.mainMenuButton->setVisible(false);
    if (s.rateNowButton) s.rateNowButton->setVisible(false);
}

} // namespace velmora
