/*
 * Shows the companion's lines and holds back their completions until the player releases on the
 * dialog. deliverLine queues a completion or runs it at once; a release on the background, real or
 * simulated, reaches onRelease, which empties the queue.
 */
#include "escapes/Actor.h"

#include "escapes/ActorEvent.h"
#include "util/Utility.h"

namespace velmora {

Actor::Actor()
    : _background(rt::make<rt::Sprite>()), _portrait(rt::make<rt::Sprite>()),
      _dialogText(rt::make<rt::TextField>()), _dialogContinue(rt::make<rt::TextField>()) {
    setName("#actor");
    setMouseEnabled(false);

    _background->setName("background");
    _background->setMouseChildren(false);
    _background->setButtonMode(true);
    _dialogText->setName("dialogText");
    _dialogText->setSelectable(false);
    _dialogContinue->setName("dialogContinue");
    _dialogContinue->setSelectable(false);
    _background->addChild(_dialogText);
    _background->addChild(_dialogContinue);
    addChild(_background);

    _portrait->setName("portrait");
    _portrait->setMouseEnabled(false);
    _portrait->setMouseChildren(false);
    addChild(_portrait);

    // The listener lives in a child of this actor, so it cannot outlive it.
    _background->addEventListener(rt::events::MOUSE_UP, [this](rt::Event&) { onRelease(); });
}

// A new line replaces the text on show, but completions already waiting stay queued. Without
// tapToContinue the completion runs before this returns, ahead of those.
void Actor::deliverLine(const std::string& line, bool tapToContinue, std::function<void()> onComplete) {
    setTapToContinue(tapToContinue);
    setVisible(true);
    setLine(line);
    if (tapToContinue)
        _waiting.push_back(std::move(onComplete));
    else
        Utility::execute(onComplete);
}

void Actor::simulateClick() {
    rt::Event release(rt::events::MOUSE_UP);
    _background->dispatchEvent(release);
}

void Actor::onRelease() {
    if (_waiting.empty()) return;
    rt::ScopeGuard guard(_owner);
    // Lines delivered by these completions wait for the next release.
    auto completing = std::move(_waiting);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before
    // completions can add to it.
    _waiting.clear();
    ++_releaseCount;
    // Two waiting lines and one release give two ACTOR_CLICKED events, each just before its
    // completion, but raise the count by one.
    for (auto& onComplete : completing) {
        ActorEvent clicked(ActorEvent::ACTOR_CLICKED);
        dispatchEvent(clicked);
        Utility::execute(onComplete);
    }
}

} // namespace velmora
