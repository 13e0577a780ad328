/*
 * Prompts for a rating with a link button and a skip button, each given an action that removes the
 * view; isOffered tells callers beforehand whether the rating link is set.
 */
#include "view/Rate.h"

#include "documents/Menu/RateScreen.h"
#include "escapes/Actor.h"
#include "language/Language.h"
#include "menu/Menu.h"
#include "util/Publisher.h"

namespace velmora {

bool Rate::isOffered() {
    return isLinkSet(Publisher::rateGameLink());
}

Rate::Rate(Menu& menu) : ViewManager(menu) {
    auto document = std::make_shared<RateScreen>(menu.menuPackage());
    _screen = document.get();
    registerLinkButton(_screen->rateButton, Publisher::rateGameLink(), [this] { removeMyView(); });
    registerButton(_screen->skipButton, [this] { removeMyView(); });
    _screen->addChild(Menu::showActor(Language::shared().getText("feedbackRate")));
    setView(document);
    catchTaps(document);
}

} // namespace velmora
