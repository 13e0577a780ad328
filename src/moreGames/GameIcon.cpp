/*
 * Starts a game's entry with placeholder pictures and fits its icon to the small square of the
 * cover screen.
 */
#include "moreGames/GameIcon.h"

#include "moreGames/GameIconManager.h"

namespace velmora {

GameIcon::GameIcon()
    : title(GameIconManager::placeholder(GameIconManager::TITLE_WIDTH, GameIconManager::TITLE_HEIGHT)),
      icon(GameIconManager::placeholder(GameIconManager::ICON_SIZE_LARGE, GameIconManager::ICON_SIZE_LARGE)) {
}

void GameIcon::scaleIconForCoverScreen() {
    if (!icon) return;
    icon->setSmoothing(true);
    const auto& texture = icon->texture();
    // A missing or empty texture counts as ICON_SIZE_LARGE, which avoids dividing by zero. Each
    // axis is scaled separately, so an oblong icon is stretched square.
    const double width =
        texture && texture->width() > 0 ? texture->width() : GameIconManager::ICON_SIZE_LARGE;
    const double height =
        texture && texture->height() > 0 ? texture->height() : GameIconManager::ICON_SIZE_LARGE;
    icon->setScaleX(GameIconManager::ICON_SIZE_SMALL / width);
    icon->setScaleY(GameIconManager::ICON_SIZE_SMALL / height);
}

} // namespace velmora
