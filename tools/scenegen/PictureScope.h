#pragma once
#include "scenegen/Layout.h"
#include "scenegen/Step.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace scenegen {

// The pictures and colours a document sees: its own first, then the shared props and colours.
class PictureScope {
  public:
    PictureScope(const Content& content, const Document* document);

    const Picture& find(const std::string& name, const Where& usedAt) const;
    Rgba color(const ColorRef& ref, const Where& where) const;

    // The picture's parameter values: its defaults, overridden by `args` (which must name its parameters).
    std::map<std::string, std::string>
    values(const Picture& picture, const std::map<std::string, std::string>& args, const Where& usedAt) const;

    // The step as read with its layout, or, when it names parameters, read now with their values.
    std::shared_ptr<const Step> step(const Op& op, const std::map<std::string, std::string>& values) const;

    // Goes through the picture as painting would, without drawing: every step read with these values,
    // every colour and every prop found. Throws LayoutError at the line at fault.
    void check(const std::string& picture, const std::map<std::string, std::string>& args,
               const Where& usedAt, int depth = 0) const;

  private:
    const Content& _content;
    const Document* _document;
    mutable std::set<std::string> _checked; // picture and values already gone through
};

} // namespace scenegen
