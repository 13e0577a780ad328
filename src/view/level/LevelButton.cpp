/*
 * Shows one level of the level select by switching parts of a menu document on and off. The level
 * number picks the picture and the text, while the state picks the grey filter and the finished
 * mark. The padlock depends on both the state and the video mark, so the setters for both end in
 * the same sync step. Parts the document lacks are skipped.
 */
#include "view/level/LevelButton.h"

#include "documents/Menu/LevelButtonView.h"
#include "runtime/Tweens.h"
#include "util/Utility.h"

namespace velmora {

// The three colour rows use equal weights, so red, green and blue come out the same, and the
// fourth row passes alpha through. A pure red of 200 becomes 0.3 * 200 = 60 in each channel. The
// matrix is built on the first call and shared by later ones.
const rt::ColorMatrix& LevelButton::greyFilter() {
    static const rt::ColorMatrix filter = [] {
        rt::ColorMatrix f;
        const double g = 0.3;
        const double m[20] = {g, g, g, 0, 0, g, g, g, 0, 0, g, g, g, 0, 0, 0, 0, 0, 1, 0};
        std::copy(m, m + 20, f.m);
        return f;
    }();
    return filter;
}

LevelButton::LevelButton(const IPackagePtr& menuPackage)
    : _levelButtonView(std::make_shared<LevelButtonView>(menuPackage)),
      _view(std::make_shared<rt::Sprite>()) {
    _view->addChild(_levelButtonView);
}

// Levels count from 1 and the collection from 0. The initial level of -1 falls out of range and
// yields null, which setLevel accepts.
std::shared_ptr<rt::DisplayObject> LevelButton::icon(int level) const {
    const auto& icons = _levelButtonView->icons_levelCollection;
    if (level < 1 || level > static_cast<int>(icons.size())) return nullptr;
    return icons[level - 1];
}

void LevelButton::setLevel(int level) {
    // The old picture must be hidden before _level changes, since _level is the only record of
    // which one is showing.
    if (auto old = icon(_level)) old->setVisible(false);
    _level = level;
    if (auto now = icon(_level)) now->setVisible(true);
    if (_levelButtonView->number) _levelButtonView->number->setText(std::to_string(level));
}

void LevelButton::setState(const std::string& state) {
    // The state starts as an empty string, which equals none of the three constants, so the first
    // real state is applied in full.
    if (state == _state) return;
    _state = state;
    if (state == STATE_DISABLED)
        _levelButtonView->setFilters({greyFilter()});
    else
        _levelButtonView->setFilters({});
    if (_levelButtonView->finished) _levelButtonView->finished->setVisible(state == STATE_FINISHED);
    syncLock();
}

void LevelButton::syncLock() {
    // The walkthrough list greys the levels it cannot show yet, but locks nothing.
    if (_levelButtonView->lock) _levelButtonView->lock->setVisible(_state == STATE_DISABLED && !video());
}

void LevelButton::shakeLock() {
    const auto& lock = _levelButtonView->lock;
    if (!lock || !lock->visible()) return;
    rt::TweenOptions swing;
    swing.linear = true;
    swing.repeat = 3;
    swing.reflect = true;
    swing.onComplete = [weak = std::weak_ptr<rt::DisplayObject>(lock)] {
        if (auto l = weak.lock()) l->setRotation(0);
    };
    // The swing runs between the two extremes, so it starts at one of them and the completion
    // callback has to bring the lock upright again.
    lock->setRotation(-LOCK_SWING);
    rt::Tweens::to(lock, LOCK_SWING_SECONDS, {{"rotation", LOCK_SWING}}, swing);
}

bool LevelButton::video() const {
    return _levelButtonView->video && _levelButtonView->video->visible();
}

void LevelButton::setVideo(bool shown) {
    if (_levelButtonView->video) _levelButtonView->video->setVisible(shown);
    syncLock();
}

} // namespace velmora
