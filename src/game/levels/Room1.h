#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 1, the tutorial: the guide leads the player from the bag to the window, the stand and the bed.
class Room1 : public Room {
  public:
    Room1(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
