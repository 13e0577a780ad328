/*
 * Level 15: the exit needs the cargo moved and a parachute.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class Room15 : public Room {
  public:
    Room15(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
