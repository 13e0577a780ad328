/*
 * Offers the diamonds with a take and a later button; both close the view, but only take changes
 * the save and announces it.
 */
#include "view/GiftDiamonds.h"

#include "documents/Menu/GiftDiamondsScreen.h"
#include "escapes/Actor.h"
#include "language/Language.h"
#include "menu/Menu.h"
#include "save/Save.h"

namespace velmora {

GiftDiamonds::GiftDiamonds(Menu& menu) : ViewManager(menu) {
    auto document = std::make_shared<GiftDiamondsScreen>(menu.menuPackage());
    _screen = document.get();
    registerButton(_screen->takeButton, [this] {
        removeMyView();
        // Saving comes before the event because SecretRoom's listener reads the new count from
        // Save.
        Save::enableAllDiamonds();
        rt::Event taken(DIAMONDS_TAKEN);
        dispatchEvent(taken);
    });
    registerButton(_screen->laterButton, [this] { removeMyView(); });
    _screen->addChild(Menu::showActor(Language::shared().getText("feedbackGift")));
    setView(document);
    catchTaps(document);
}

} // namespace velmora
