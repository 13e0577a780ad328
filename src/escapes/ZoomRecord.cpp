/*
 * Computes the offset and scale that place a scene for a zoom.
 */
#include "escapes/ZoomRecord.h"

#include "util/MathUtility.h"

namespace velmora {

rt::PropertyList ZoomRecord::displayProperties() const {
    return {{"x", centerX}, {"y", centerY}, {"scaleX", scale}, {"scaleY", scale}, {"alpha", alpha}};
}

ZoomRecord ZoomRecord::makeCenteredRecord(double centerX, double centerY, double scale, int sceneWidth,
                                          int sceneHeight) {
    double x = sceneWidth / 2.0 - centerX * scale;
    double y = sceneHeight / 2.0 - centerY * scale;
    // Needs a scale of at least 1. For width 860, scale 2 and centerX 800, x is 430 - 1600 =
    // -1170, raised to -860 so that no gap opens on the right.
    x = MathUtility::clamp(x, (1 - scale) * sceneWidth, 0);
    y = MathUtility::clamp(y, (1 - scale) * sceneHeight, 0);
    return ZoomRecord(x, y, scale, 1);
}

} // namespace velmora
