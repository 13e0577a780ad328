#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Event.h"
#include "runtime/Geometry.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

class Menu;

// Base of every menu screen and dialog. Make screens with std::make_shared.
// A screen lives as long as its view once the view has been added somewhere; until then the
// screen itself keeps the view.
class ViewManager : public rt::EventDispatcher, public std::enable_shared_from_this<ViewManager> {
  public:
    using Action = std::function<void()>;

    static constexpr const char* BUTTON_ANIMATION_DEFAULT = "default";
    static constexpr const char* BUTTON_ANIMATION_NONE = "none";
    static constexpr double BUTTON_BRIGHTNESS_MULTIPLIER = 1.125;
    static constexpr double BUTTON_BRIGHTNESS_OFFSET = 5;
    static const rt::ColorMatrix& highlightFilter();

    explicit ViewManager(Menu& menu);
    ~ViewManager() override;

    std::shared_ptr<rt::Sprite> view() const;
    Menu& menu() const { return *_menu; }

    void removeAllViews();
    void addNewViewMenu(const rt::DisplayObjectPtr& view);
    void addNewViewGame(const rt::DisplayObjectPtr& view);
    void addNewViewOverlay(const rt::DisplayObjectPtr& view);

    static Action actionMultiple(std::vector<Action> actions);

    // A new screen of ViewClass with the root view and at most one further argument, its view on
    // top of the menu layer, each time the action runs.
    template <class ViewClass, class... Args> Action actionAddNewViewMenu(Args... args) {
        Menu* m = _menu;
        return [m, args...]() {
            if constexpr (sizeof...(Args) >= 2) {
                throw std::runtime_error("Missing constructor with that many arguments?");
            } else {
                auto screen = std::make_shared<ViewClass>(*m, args...);
                addToMenuLayer(*m, screen->view());
            }
        };
    }

  protected:
    void setView(const std::shared_ptr<rt::Sprite>& view);
    void removeMyView();
    Action actionOpenLink(const std::string& url);
    void registerButton(const std::shared_ptr<rt::DisplayObject>& button, Action onClick = {},
                        const std::string& animation = BUTTON_ANIMATION_DEFAULT);
    void registerArea(const std::shared_ptr<rt::DisplayObject>& area, Action onClick = {});
    // Whether the deployment set a link: an empty one and the placeholder "-" open nothing.
    static bool isLinkSet(const std::string& url) { return !url.empty() && url != "-"; }
    // A button that opens a link, or, when the deployment set no link, a button not offered at all.
    void registerLinkButton(const std::shared_ptr<rt::DisplayObject>& button, const std::string& url,
                            Action alsoOnClick = {});

    static void addToMenuLayer(Menu& menu, const rt::DisplayObjectPtr& view);
    // A view that stops every tap: nothing beneath a full-screen screen or dialog reacts.
    static void catchTaps(const std::shared_ptr<rt::DisplayObject>& view);

    Menu* _menu;

  private:
    std::shared_ptr<rt::Sprite> _viewStrong;
    std::weak_ptr<rt::Sprite> _view;
};

} // namespace velmora
