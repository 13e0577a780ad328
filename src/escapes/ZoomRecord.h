#pragma once
#include "runtime/Tweens.h"

namespace velmora {

// How a scene is placed for a zoom. centerX and centerY are the scene's top-left offset, not a centre.
class ZoomRecord {
  public:
    explicit ZoomRecord(double centerX = 0, double centerY = 0, double scale = 1, double alpha = 1)
        : centerX(centerX), centerY(centerY), scale(scale), alpha(alpha) {}

    rt::PropertyList displayProperties() const;

    // Enlarges the scene `scale` times around (centerX, centerY), clamped so that it still covers the view.
    static ZoomRecord makeCenteredRecord(double centerX, double centerY, double scale, int sceneWidth,
                                         int sceneHeight);

    double centerX;
    double centerY;
    double scale;
    double alpha;
};

} // namespace velmora
