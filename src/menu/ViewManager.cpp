/*
 * Gives menu screens their shared behaviour: ownership between screen and view, placing views in
 * the layers of the Menu, and turning display objects into buttons. setView lets the screen hold
 * its view until a parent takes it, then reverses the hold. Areas and link buttons go through
 * registerButton with another animation or action. Screens must be owned by a shared pointer,
 * because the hand-over and the click handlers lock a weak pointer to the screen.
 */
#include "menu/ViewManager.h"

#include "core/Configuration.h"
#include "menu/Menu.h"
#include "runtime/SoundLibrary.h"
#include "util/Utility.h"

namespace velmora {

namespace {
constexpr const char* KEEP_SCREEN = "keepScreen";
} // namespace

// Four rows of five factors, for red, green, blue and alpha, with the offset last. A colour value
// of 100 becomes 100 * 1.125 + 5 = 117.5; alpha is unchanged.
const rt::ColorMatrix& ViewManager::highlightFilter() {
    static const rt::ColorMatrix filter = [] {
        rt::ColorMatrix f;
        const double k = BUTTON_BRIGHTNESS_MULTIPLIER, o = BUTTON_BRIGHTNESS_OFFSET;
        const double m[20] = {k, 0, 0, 0, o, 0, k, 0, 0, o, 0, 0, k, 0, o, 0, 0, 0, 1, 0};
        std::copy(m, m + 20, f.m);
        return f;
    }();
    return filter;
}

ViewManager::ViewManager(Menu& menu) : _menu(&menu) {}

ViewManager::~ViewManager() = default;

// Null once the view is gone or when none was set.
std::shared_ptr<rt::Sprite> ViewManager::view() const {
    return _view.lock();
}

void ViewManager::setView(const std::shared_ptr<rt::Sprite>& view) {
    _viewStrong = view;
    _view = view;
    if (!view) return;
    // Once a parent holds the view, the view holds the screen (its buttons call into it) and the
    // screen only observes the view: no cycle, and the screen goes with its view.
    view->addEventListener(rt::events::ADDED, [this, raw = view.get()](rt::Event& e) {
        // Ignores children added inside the view, and later moves to another parent, when the
        // hand-over is already done.
        if (e.target() != raw || !_viewStrong) return;
        auto self = weak_from_this().lock();
        if (!self) return;
        // The listener does nothing when called; its capture is what keeps the screen alive. It
        // must be in place before the strong pointer is dropped.
        raw->addEventListener(KEEP_SCREEN, [self](rt::Event&) {});
        _viewStrong.reset();
    });
}

void ViewManager::removeAllViews() {
    _menu->removeAllViews();
}

// Static because an action from actionAddNewViewMenu holds only the Menu and may run after the
// screen that made it is gone.
void ViewManager::addToMenuLayer(Menu& menu, const rt::DisplayObjectPtr& view) {
    if (view) menu.viewMenu()->addChild(view);
}

void ViewManager::addNewViewMenu(const rt::DisplayObjectPtr& view) {
    addToMenuLayer(*_menu, view);
}

void ViewManager::addNewViewGame(const rt::DisplayObjectPtr& view) {
    if (view) _menu->viewGame()->addChild(view);
}

void ViewManager::addNewViewOverlay(const rt::DisplayObjectPtr& view) {
    if (view) _menu->viewOverlay()->addChild(view);
}

// Acts only on a view directly in the menu layer; one placed in the game or overlay layer stays.
void ViewManager::removeMyView() {
    auto v = view();
    if (!v) return;
    auto layer = _menu->viewMenu();
    if (v->parent() == layer.get()) layer->removeChild(v.get());
}

ViewManager::Action ViewManager::actionOpenLink(const std::string& url) {
    return [url] { Utility::openLink(url); };
}

void ViewManager::registerLinkButton(const std::shared_ptr<rt::DisplayObject>& button, const std::string& url,
                                     Action alsoOnClick) {
    if (!button) return;
    if (!isLinkSet(url)) {
        button->setVisible(false);
        return;
    }
    // The extra action runs before the link is opened.
    registerButton(button, actionMultiple({std::move(alsoOnClick), actionOpenLink(url)}));
}

ViewManager::Action ViewManager::actionMultiple(std::vector<Action> actions) {
    return [actions = std::move(actions)] {
        for (const auto& a : actions)
            Utility::execute(a);
    };
}

void ViewManager::registerButton(const std::shared_ptr<rt::DisplayObject>& button, Action onClick,
                                 const std::string& animation) {
    if (!button) return;
    // The listeners belong to the button, so they capture a plain pointer; a shared one would make
    // the button own itself.
    rt::DisplayObject* b = button.get();
    b->setMouseEnabled(true);
    b->setButtonMode(true);
    b->addEventListener(rt::events::MOUSE_UP, [this, b, onClick = std::move(onClick)](rt::Event&) {
        // An action that closes the screen must not pull the screen away from under itself.
        auto keepScreen = weak_from_this().lock();
        auto keepView = view();
        // A release clears the highlight even when no MOUSE_OUT follows.
        b->setFilters({});
        if (rt::SoundLibrary::groupVolume(Configuration::soundGroup) != 0)
            rt::SoundLibrary::play("Menu_ButtonClick", Configuration::soundGroup);
        Utility::execute(onClick);
    });
    if (animation != BUTTON_ANIMATION_DEFAULT) return;
    auto on = [b](rt::Event&) { b->setFilters({highlightFilter()}); };
    b->addEventListener(rt::events::MOUSE_DOWN, on);
    b->addEventListener(rt::events::MOUSE_OVER, on);
    b->addEventListener(rt::events::MOUSE_OUT, [b](rt::Event&) { b->setFilters({}); });
}

// Clicks and sounds like a button but shows no highlight.
void ViewManager::registerArea(const std::shared_ptr<rt::DisplayObject>& area, Action onClick) {
    registerButton(area, std::move(onClick), BUTTON_ANIMATION_NONE);
}

void ViewManager::catchTaps(const std::shared_ptr<rt::DisplayObject>& view) {
    auto* s = dynamic_cast<rt::Sprite*>(view.get());
    if (!s) return;
    s->setMouseEnabled(true);
    // An invisible fill far beyond the canvas: every tap lands on the screen, none passes beneath.
    s->graphics().beginFill(0x000000, 0);
    // Covers x from -4000 to 5136 and y from -4000 to 4720 in the view's own units.
    s->graphics().drawRect(-4000, -4000, 9136, 8720);
    // Buttons inside the view still work, since an event reaches them before it bubbles up to
    // here.
    auto stop = [](rt::Event& e) { e.stopPropagation(); };
    for (const char* type :
         {rt::events::MOUSE_DOWN, rt::events::MOUSE_UP, rt::events::MOUSE_OVER, rt::events::MOUSE_OUT})
        s->addEventListener(type, stop);
}

} // namespace velmora
