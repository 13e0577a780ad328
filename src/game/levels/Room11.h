#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 11, the server room: three tasks wake the mainframe, which opens the hatch in the floor.
class Room11 : public Room {
  public:
    Room11(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
