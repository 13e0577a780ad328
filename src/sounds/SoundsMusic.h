#pragma once
#include "export/ExporterSupportSound.h"

namespace velmora {

// Registers the background music.
class SoundsMusic : public ExporterSupportSound {
  public:
    SoundsMusic();
};

} // namespace velmora
