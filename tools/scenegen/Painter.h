#pragma once
#include "scenegen/Layout.h"
#include "scenegen/PictureScope.h"
#include "scenegen/Step.h"

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

namespace scenegen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Draws picture recipes with cairo into transparent images.
class Painter {
  public:
    Painter(const Content& content, const Document* document);

    // The picture named `picture` drawn at width x height; `args` override the recipe's defaults.
    Surface render(const std::string& picture, const std::map<std::string, std::string>& args, int width,
                   int height, const Where& usedAt) const;

    // Draws the picture into cr's current user space, scaled to width x height.
    void draw(cairo_t* cr, const std::string& picture, const std::map<std::string, std::string>& args,
              double width, double height, const Where& usedAt, int depth = 0) const;

  private:
    void paint(cairo_t* cr, const Step& step, int depth) const;

    PictureScope _scope;
};

} // namespace scenegen
