#pragma once

namespace velmora {

// Platform specifics of a store build; the default has none.
class Specifics {
  public:
    virtual ~Specifics() = default;
    // Immersive full-screen mode (system bars hidden).
    virtual void goToFullscreen() {}
};

} // namespace velmora
