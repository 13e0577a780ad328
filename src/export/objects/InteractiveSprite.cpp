/*
 * Switches scene objects between shown and hidden, with or without a fade, and passes the change
 * on to their followers. The text field variant announces new text through a CHANGE event, on
 * which its drawing depends.
 */
#include "export/objects/InteractiveSprite.h"

#include "util/Duration.h"
#include "util/Transition.h"

namespace velmora {

// An object already in the wanted state skips its own change but still brings its followers into
// line.
void InteractiveSprite::changeEnabledState(bool value, bool animated) {
    if (value != _enabled) {
        _enabled = value;
        setMouseEnabled(value && buttonMode());

        // An object nobody owns through a shared_ptr cannot be tweened: show the end state.
        std::shared_ptr<InteractiveSprite> self =
            std::dynamic_pointer_cast<InteractiveSprite>(weak_from_this().lock());
        if (animated && self) {
            // The running fade must stop first, or it would go on writing alpha and its end
            // callback could still fire.
            Transition::stop(self);
            setAlpha(value ? 0 : _startAlpha);
            setVisible(true);
            std::weak_ptr<InteractiveSprite> weak = self;
            Transition::to(self, Duration::spriteFade(), {{"alpha", value ? _startAlpha : 0.0}}, [weak] {
                // Reads the state at the end of the fade, not the value it began with.
                if (auto o = weak.lock()) o->setVisible(o->_enabled);
            });
        } else {
            setAlpha(_startAlpha);
            setVisible(value);
        }
    }

    // Copied: a follower's own override may change this list.
    const auto followers = _followers;
    for (const auto& follower : followers) {
        // Skipping followers already in the state also ends cycles, since _enabled is set before
        // this loop.
        if (!follower || follower->enabled() == value) continue;
        if (animated)
            follower->setEnabled(value);
        else
            follower->changeEnabledState(value, false);
    }
}

// Sets the state without fade, followers or mouse flag.
void InteractiveSprite::setEnabledStartState(bool enabled) {
    _enabled = enabled;
    setVisible(enabled);
}

void InteractiveSprite::setStartAlpha(double alpha) {
    _startAlpha = alpha;
    setAlpha(alpha);
}

void InteractiveSprite::setRotation(double degrees) {
    rt::Sprite::setRotation(degrees);
    // Keeps the angle exactly as given.
    _realRotation = degrees;
}

void InteractiveSprite::dispose() {
    // Frees the textures of direct Bitmap children; deeper ones are not reached.
    for (const auto& child : children()) {
        auto* bitmap = dynamic_cast<rt::Bitmap*>(child.get());
        if (bitmap && bitmap->hasPixels()) bitmap->texture()->dispose();
    }
    removeChildren();
    _followers.clear();
}

void ExporterTextField::setText(const std::string& text) {
    if (text == _text) return;
    // Stored before the event, so listeners read the new text; setting an equal text sends
    // nothing.
    _text = text;
    rt::Event change(rt::events::CHANGE);
    dispatchEvent(change);
}

} // namespace velmora
