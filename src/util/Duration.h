#pragma once

namespace velmora {

// Every engine animation's length in seconds, by name; 0 while its class is switched off.
// Read when an animation starts, never cached.
class Duration {
  public:
    static bool essentialAnimationEnabled();
    static bool lowCostAnimationEnabled();
    static bool expensiveAnimationEnabled();

    // expensive
    static double sceneZoom();
    static double sceneFade();
    static double sceneZoomFade();
    static double sceneFadeBack();
    static double outro();
    static double intro();
    // low-cost
    static double itemPickup();
    static double itemPickupBlink();
    static double itemRemove();
    // essential
    static double spriteFade();
    static double sequenceBlink();
    static double memoryFlip();
    static double levelButtonMove();
    static double consoleBlink();
    static double puzzleRotation();
    static double puzzleSwap();
};

} // namespace velmora
