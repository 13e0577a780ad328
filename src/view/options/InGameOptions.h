#pragma once
#include "view/options/Options.h"

namespace velmora {

// The options opened from inside a room: back to the title screen, and the rating button at the right.
class InGameOptions : public Options {
  public:
    explicit InGameOptions(Menu& menu);
};

} // namespace velmora
