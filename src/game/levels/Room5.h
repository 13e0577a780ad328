#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 5, the camp: the car's strongbox, the axe made in two steps, the pine and the steam lift.
class Room5 : public Room {
  public:
    Room5(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
