#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 4: the break-in through the radio shop's window to the key hidden in the radio.
class Room4 : public Room {
  public:
    Room4(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
