#pragma once
#include "view/options/Options.h"

namespace velmora {

// The options opened from the cover: one rating button in the middle of the bottom row.
class MenuOptions : public Options {
  public:
    explicit MenuOptions(Menu& menu);
};

} // namespace velmora
