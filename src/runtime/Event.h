#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::rt {

class EventDispatcher;

class Event {
  public:
    explicit Event(std::string type, bool bubbles = false) : _type(std::move(type)), _bubbles(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }
    void stopPropagation() { _stopped = true; }
    bool propagationStopped() const { return _stopped; }

  private:
    friend class EventDispatcher;
    friend class DisplayObject;
    std::string _type;
    bool _bubbles;
    bool _stopped = false;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
};

namespace events {
inline constexpr const char* ADDED = "added";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* RIGHT_CLICK = "rightClick";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* RESIZE = "resize";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* CHANGE = "change";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* ENTER_FRAME = "enterFrame";
} // namespace events

class MouseEvent : public Event {
  public:
    MouseEvent(std::string type, double stageX, double stageY, bool bubbles = true)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}
    double stageX, stageY;
};

// Key codes the game reacts to; others pass through as SDL keycodes.
namespace keys {
inline constexpr int BACK = 0x1B; // Escape on the desktop
inline constexpr int DELETE = 0x7F;
inline constexpr int END = 0x4000004D;
} // namespace keys

class KeyboardEvent : public Event {
  public:
    KeyboardEvent(std::string type, int keyCode) : Event(std::move(type)), keyCode(keyCode) {}
    int keyCode;
};

using ListenerId = std::uint64_t;

// Listeners run in the order they were added. The list is copied when a dispatch starts,
// so a listener added during a dispatch first hears the next one, and one removed is skipped.
class EventDispatcher {
  public:
    using Listener = std::function<void(Event&)>;
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const std::string& type, Listener listener);
    void removeEventListener(ListenerId id);
    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Runs this object's listeners only (no bubbling); the display tree adds bubbling.
    virtual void dispatchEvent(Event& event);

  protected:
    void invokeListeners(Event& event);

  private:
    struct Entry {
        ListenerId id;
        std::string type;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> _listeners;
};

ListenerId nextListenerId();

} // namespace velmora::rt
