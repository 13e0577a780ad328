#pragma once
#include "util/Specifics.h"

namespace velmora {

// Immersive mode where the device's full-screen extension offers it; the desktop has none.
class SpecificsGooglePlay : public Specifics {
  public:
    static constexpr double REPEAT_MS = 500;
    void goToFullscreen() override;

  protected:
    virtual bool immersiveModeSupported() const { return false; }
    virtual void applyImmersiveMode() {}
};

} // namespace velmora
