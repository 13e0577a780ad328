/*
 * Level 10, which adds only its own constructor to Room.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class Room10 : public Room {
  public:
    Room10(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
