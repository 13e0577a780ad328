/*
 * Level 14: two pieces complete the books, which give up the key.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class Room14 : public Room {
  public:
    Room14(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
