/*
 * Level 13: the exit needs both the broken rock and the finished wires.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class Room13 : public Room {
  public:
    Room13(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
