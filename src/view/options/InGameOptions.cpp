#include "view/options/InGameOptions.h"

#include "documents/Menu/OptionsScreen.h"
#include "util/Publisher.h"
#include "view/Cover.h"

namespace velmora {

InGameOptions::InGameOptions(Menu& menu) : Options(menu) {
    auto screen = _screen.lock();
    auto& s = *screen;
    // The room only leaves the display: the level flow keeps it, and its stored replay, until the next room.
    registerButton(s.mainMenuButton, [this] {
        removeAllViews();
        addNewViewMenu(std::make_shared<Cover>(*_menu)->view());
    });
    registerLinkButton(s.rateNowButton, Publisher::rateGameLink());
    if (s.rateNowCenterButton) s.rateNowCenterButton->setVisible(false);
}

} // namespace velmora
