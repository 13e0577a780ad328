#pragma once
#include "escapes/Room.h"

namespace velmora {

// Level 7, the shore: open the hut's slider lock, dig up the hook, fish the cloth down and rig the boat.
class Room7 : public Room {
  public:
    Room7(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
