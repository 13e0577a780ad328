/*
 * Draws a rectangle as vector graphics; each resize clears the old shape and fills a new one in
 * the colour kept from construction.
 */
#include "util/Quad.h"

namespace velmora {

Quad::Quad(double width, double height, std::uint32_t color) : _color(color) {
    setMouseEnabled(false);
    setMouseChildren(false);
    resize(0, 0, width, height);
}

void Quad::resize(double x, double y, double w, double h) {
    graphics().clear();
    graphics().beginFill(_color, 1);
    graphics().drawRect(x, y, w, h);
    graphics().endFill();
}

} // namespace velmora
