/*
 * Level 8: get the fountain running, water the flowers and open the gate.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class Room8 : public Room {
  public:
    Room8(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
