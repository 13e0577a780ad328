/*
 * Stores listeners by type and runs them when an event is dispatched. Removal and dispatch work
 * together through shared function objects: a dispatch walks its own copy of the pointers, and
 * clearing a function empties it for that copy too.
 */
#include "runtime/Event.h"

#include <algorithm>

namespace velmora::rt {

// Ids start at 1 and are unique across dispatchers, not just within one.
ListenerId nextListenerId() {
    static ListenerId next = 0;
    return ++next;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    ListenerId id = nextListenerId();
    _listeners.push_back({id, type, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        if (it->id == id) {
            *it->fn = nullptr; // a dispatch in progress skips it
            _listeners.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    std::erase_if(_listeners, [&](Entry& e) {
        if (e.type != type) return false;
        *e.fn = nullptr;
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& e : _listeners)
        *e.fn = nullptr;
    _listeners.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::dispatchEvent(Event& event) {
    // The target stays the same while an event bubbles; the current target changes with each
    // object whose listeners run.
    event._target = this;
    invokeListeners(event);
}

void EventDispatcher::invokeListeners(Event& event) {
    std::vector<std::shared_ptr<Listener>> snapshot;
    for (auto& e : _listeners)
        if (e.type == event.type()) snapshot.push_back(e.fn);
    event._currentTarget = this;
    for (auto& fn : snapshot) {
        if (*fn) (*fn)(event);
    }
}

} // namespace velmora::rt
