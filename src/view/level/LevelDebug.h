#pragma once
#include "runtime/DisplayObject.h"

#include <memory>

namespace velmora {

class Room;

// Two plain debug buttons over a room: "Skip level" and "Delete save".
class LevelDebug : public rt::Sprite {
  public:
    explicit LevelDebug(const std::shared_ptr<Room>& room);

  private:
    std::weak_ptr<Room> _room;
};

} // namespace velmora
