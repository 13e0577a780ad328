/*
 * Offers the walkthrough video of a level; later just closes the prompt, while watch opens the
 * video view over it.
 */
#include "view/Watch.h"

#include "documents/Menu/WalkthroughVideoScreen.h"
#include "documents/Menu/WatchScreen.h"
#include "escapes/Actor.h"
#include "language/Language.h"
#include "menu/Menu.h"
#include "view/walkthroughs/WalkthroughVideo.h"

namespace velmora {

Watch::Watch(Menu& menu, int level) : ViewManager(menu), _level(level) {
    auto document = std::make_shared<WatchScreen>(menu.menuPackage());
    _screen = document.get();
    registerButton(_screen->watchButton, [this] {
        // this-> is needed because the constructor's parameter hides the menu() method.
        auto video = std::make_shared<WalkthroughVideo>(this->menu(), _level);
        // Closing the video closes the prompt too: the player goes straight back to the room.
        if (auto screen = video->screen()) registerButton(screen->closeButton, [this] { removeMyView(); });
        addNewViewMenu(video->view());
    });
    // A level without a video keeps the prompt, but the watch button is hidden and later remains.
    if (_screen->watchButton && !WalkthroughVideo::hasVideo(level)) _screen->watchButton->setVisible(false);
    registerButton(_screen->laterButton, [this] { removeMyView(); });
    _screen->addChild(Menu::showActor(Language::shared().getText("feedbackWatch")));
    setView(document);
    catchTaps(document);
}

} // namespace velmora
