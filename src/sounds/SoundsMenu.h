#pragma once
#include "export/ExporterSupportSound.h"

namespace velmora {

// Registers the menu sounds: the vault door and the button click.
class SoundsMenu : public ExporterSupportSound {
  public:
    SoundsMenu();
};

} // namespace velmora
