#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 6, the dark computer room: the light switch, the wiring panel, the tile screen and the matrix disc.
class Room6 : public Room {
  public:
    Room6(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
