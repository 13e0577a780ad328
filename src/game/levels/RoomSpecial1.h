/*
 * Special level 1: develop the photos, make a rope and leave by the window.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class RoomSpecial1 : public Room {
  public:
    RoomSpecial1(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
