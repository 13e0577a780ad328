#pragma once
#include "export/ExporterSupportSound.h"

namespace velmora {

// The tutorial's sounds: lock clicks, footsteps between views, the guide's lines, the bag, box and pillow.
class SoundsRoom1 : public ExporterSupportSound {
public:
    SoundsRoom1();
};

} // namespace velmora
