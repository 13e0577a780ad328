#pragma once
#include "export/ExporterSupportSound.h"

namespace velmora {

// The sound set every room asks last: item pick-ups and selections, diamonds, the level's end.
class SoundsCommon : public ExporterSupportSound {
  public:
    SoundsCommon();
};

} // namespace velmora
