#include "view/Watch.h"

#include "documents/Menu/WatchScreen.h"
#include "escapes/Actor.h"
#include "language/Language.h"
#include "menu/Menu.h"

namespace velmora {

Watch::Watch(Menu& menu, int level) : ViewManager(menu), _level(level) {
    auto document = std::make_shared<WatchScreen>(menu.menuPackage());
    _screen = document.get();
    registerButton(_screen->watchButton);
    registerButton(_screen->laterButton, [this] { removeMyView(); });
    _screen->addChild(Menu::showActor(Language::shared().getText("feedbackWatch")));
    setView(document);
    catchTaps(document);
}

} // namespace velmora
