#include "SpecificsGooglePlay.h"

#include "runtime/Timers.h"

namespace velmora {

void SpecificsGooglePlay::goToFullscreen() {
    if (!immersiveModeSupported()) return;
    applyImmersiveMode();
    // The system may bring its bars back while the window settles: ask once more.
    rt::Timers::setTimeout(
        REPEAT_MS, [this] { applyImmersiveMode(); }, 0);
}

} // namespace velmora
