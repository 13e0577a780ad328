/*
 * Shows a level by turning the old number's image off before the new one's on; a level other than
 * 1 to 15 or LEVEL_SPECIAL has no image, so none stays on.
 */
#include "escapes/LevelNumber.h"

#include "escapes/EngineViews.h"
#include "export/objects/InteractiveSprite.h"

#include <string>

namespace velmora {

LevelNumber::LevelNumber() : _view(makeLevelNumberView()) {}

InteractiveSpritePtr LevelNumber::imageFor(int level) const {
    if (level == LEVEL_SPECIAL) return findObject(*_view, "nSpecial");
    if (level >= 1 && level <= 15) return findObject(*_view, std::string("n").append(std::to_string(level)));
    return nullptr;
}

void LevelNumber::setLevel(int level) {
    if (auto old = imageFor(_level)) old->setEnabled(false);
    _level = level;
    if (auto now = imageFor(_level)) now->setEnabled(true);
}

} // namespace velmora
