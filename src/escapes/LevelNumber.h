#pragma once
#include "export/IDocument.h"

namespace velmora {

// The level display: one number image shown at a time over its background.
class LevelNumber {
  public:
    static constexpr int LEVEL_NONE = -2;
    static constexpr int LEVEL_SPECIAL = 666;

    LevelNumber();

    int level() const { return _level; }
    void setLevel(int level);
    const IDocumentPtr& view() const { return _view; }

  private:
    InteractiveSpritePtr imageFor(int level) const;

    int _level = LEVEL_NONE;
    IDocumentPtr _view;
};

} // namespace velmora
