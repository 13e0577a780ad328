#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Scope.h"
#include "util/Quad.h"
#include "util/packageFormats/IPackage.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora {

class Actor;
class Room;

// The root view: the game, menu and overlay layers and the ad-strip quad, the layout for any
// screen size, the menu package, the music, and the Back and Delete keys.
class Menu : public rt::Sprite {
  public:
    // The menu layer's design frame is cut by this much at its limiting edges.
    static constexpr double LAYOUT_SCALE_FACTOR = 1.002;
    static constexpr const char* MENU_PACKAGE_SWF = "Menu/Menu";
    static constexpr const char* MENU_PACKAGE_VEP = "Menu/Menu.vep";
    static constexpr const char* COVER_DOCUMENT = "CoverScreen";
    static constexpr const char* CATALOGUE_FILE = "moregames.xml";

    // Makes the cover screen for a root view and answers its view; set by the screens. Without it no
    // cover is shown.
    static inline std::function<rt::DisplayObjectPtr(Menu&)> makeCover;
    // The level flow's current room, whose skin follows every layout.
    static inline std::function<std::shared_ptr<Room>()> currentRoom;

    Menu();
    ~Menu() override;

    const rt::SpritePtr& viewGame() const { return _viewGame; }
    const rt::SpritePtr& viewMenu() const { return _viewMenu; }
    const rt::SpritePtr& viewOverlay() const { return _viewOverlay; }
    const std::shared_ptr<Quad>& adsOverlay() const { return _adsOverlay; }
    const IPackagePtr& menuPackage() const { return _package; }

    void syncLayout(bool refreshValues = true);
    void removeAllViews();

    // A dialog actor showing one line, for menu dialogs: place it in a screen document.
    static std::shared_ptr<Actor> showActor(const std::string& text);

    // The menu layer's scale and scroll rectangle for a screen (pure; what syncLayout applies).
    struct Layout {
        double scale = 1;
        rt::Rect window;
    };
    static Layout computeLayout(double screenWidth, double screenHeight);

  private:
    void onArrival();
    void onRemoval();
    void startUp();
    void loadMenuPackage();
    void showCover();
    void onBackKey(rt::Event& event);
    void onDeleteKey(rt::Event& event);

    rt::SpritePtr _viewGame;
    rt::SpritePtr _viewMenu;
    rt::SpritePtr _viewOverlay;
    std::shared_ptr<Quad> _adsOverlay;
    IPackagePtr _package;

    rt::Scope _scope;
    bool _started = false;
    std::weak_ptr<rt::DisplayObject> _stage;
    std::vector<rt::ListenerId> _stageListeners;
};

} // namespace velmora
