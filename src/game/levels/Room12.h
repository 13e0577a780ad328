/*
 * Level 12: two rotation puzzles and a listed order lead to the exit key.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class Room12 : public Room {
  public:
    Room12(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
