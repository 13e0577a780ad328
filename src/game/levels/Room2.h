#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 2, the study: the safe's dial opens to the code the projector throws on the screen.
class Room2 : public Room {
  public:
    Room2(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
