#pragma once
#include "escapes/Room.h"
#include "runtime/Geometry.h"
#include "support/TestPlatform.h"

#include <optional>
#include <string>

namespace velmora::test {

// A player's taps on the screen: a step ("Document.object", "#back", "#actor") becomes a press and
// release at the centre of what the player sees of it, through the stage's hit test.
class ScreenTaps {
  public:
    explicit ScreenTaps(TestPlatform& platform) : _platform(platform) {}

    // The object a step's tap must reach: its hit area or itself; the back button; the dialog box.
    static rt::DisplayObject* targetOf(Room& room, const std::string& step);
    // The screen point of a step, or why it has none.
    static std::optional<rt::Point> pointOf(Room& room, const std::string& step, std::string* why = nullptr);
    // Empty when the step's point reaches the step's object, else what takes the tap there.
    static std::string coverAt(Room& room, const std::string& step, rt::Point point);
    // ".#room.#inventory.#item": names from the stage down.
    static std::string pathOf(const rt::DisplayObject* object);

    // Taps the step; empty on success, else why the tap failed (it missed, or nothing was recorded).
    std::string tap(Room& room, const std::string& step);
    // Taps a menu button or any shown object at the centre of its hit area (or of itself); empty when
    // the tap reached it, else what took it. Nothing is tapped then.
    std::string tapOn(const rt::DisplayObject* object, const std::string& what);

  private:
    TestPlatform& _platform;
};

} // namespace velmora::test
