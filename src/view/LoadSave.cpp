/*
 * Asks whether to load or reset and leaves the work to two actions supplied by the creator. Each
 * choice removes the dialog before running its action, so whatever the action opens comes after
 * this view is gone. The back button runs neither.
 */
#include "view/LoadSave.h"

#include "documents/Menu/LoadSaveScreen.h"
#include "escapes/Actor.h"
#include "language/Language.h"
#include "menu/Menu.h"
#include "util/Utility.h"

namespace velmora {

LoadSave::LoadSave(Menu& menu, Action onLoad, Action onReset)
    : ViewManager(menu), _onLoad(std::move(onLoad)), _onReset(std::move(onReset)) {
    auto document = std::make_shared<LoadSaveScreen>(menu.menuPackage());
    _screen = document.get();
    registerButton(_screen->backButton, [this] { removeMyView(); });
    registerButton(_screen->resetButton, [this] {
        removeMyView();
        Utility::execute(_onReset);
    });
    registerButton(_screen->loadButton, [this] {
        removeMyView();
        Utility::execute(_onLoad);
    });
    _screen->addChild(Menu::showActor(Language::shared().getText("feeedbackLoadSave")));
    setView(document);
    catchTaps(document);
}

} // namespace velmora
