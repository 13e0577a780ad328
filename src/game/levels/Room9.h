/*
 * Level 9: melt the ice, float the key and light the page.
 */
#pragma once
#include "escapes/Room.h"

namespace velmora {

class Room9 : public Room {
  public:
    Room9(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
