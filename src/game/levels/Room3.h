#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 3: the yard. The workshop's padlock gives the battery, the boot the distributor and the petrol;
// the engine's four plug caps go back on their own seats, and the car door opens once it has fuel too.
class Room3 : public Room {
  public:
    Room3(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
