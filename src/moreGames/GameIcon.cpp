#include "moreGames/GameIcon.h"

#include "moreGames/GameIconManager.h"
#include "util/Utility.h"

#include <cmath>

namespace velmora {

namespace {

// Takes one id out of the candidates, uniformly at random.
std::string takeRandom(std::vector<std::string>& candidates) {
    const double r = Utility::random();
    auto index = static_cast<std::size_t>(std::floor(r * static_cast<double>(candidates.size())));
    if (index >= candidates.size()) index = candidates.size() - 1;
    std::string id = candidates[index];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    return id;
}

} // namespace

GameIcon::GameIcon()
    : title(GameIconManager::placeholder(GameIconManager::TITLE_WIDTH, GameIconManager::TITLE_HEIGHT)),
      icon(GameIconManager::placeholder(GameIconManager::ICON_SIZE_LARGE, GameIconManager::ICON_SIZE_LARGE)) {}

void GameIcon::scaleIconForCoverScreen() {
    if (!icon) return;
    icon->setSmoothing(true);
    const auto& texture = icon->texture();
    const double width = texture && texture->width() > 0 ? texture->width() : GameIconManager::ICON_SIZE_LARGE;
    const double height = texture && texture->height() > 0 ? texture->height() : GameIconManager::ICON_SIZE_LARGE;
    icon->setScaleX(GameIconManager::ICON_SIZE_SMALL / width);
    icon->setScaleY(GameIconManager::ICON_SIZE_SMALL / height);
}

void GameIcon::getGameIcon(const std::string& id, Callback onComplete) {
    auto entry = std::make_shared<GameIcon>();
    const auto data = GameIconManager::shared().gameData(id);
    entry->link = data.link;
    entry->titleText = data.titleText;
    if (data.iconFile.empty()) {
        Utility::execute(onComplete, entry);
        return;
    }
    GameIconManager::decodeStoredImage(
        data.iconFile, GameIconManager::ICON_SIZE_LARGE, GameIconManager::ICON_SIZE_LARGE,
        [entry, onComplete = std::move(onComplete)](std::shared_ptr<rt::Bitmap> bitmap) {
            if (bitmap) {
                bitmap->setSmoothing(true);
                entry->icon = std::move(bitmap);
            }
            Utility::execute(onComplete, entry);
        });
}

void GameIcon::getMoreGamesIcons(ListCallback callback, int quantity) {
    if (quantity <= 0) return;
    auto candidates = GameIconManager::shared().moreGamesCandidates();
    auto result = std::make_shared<std::vector<Ptr>>();
    const auto wanted = static_cast<std::size_t>(quantity);
    auto add = [result, wanted, callback](Ptr entry) {
        result->push_back(std::move(entry));
        if (result->size() == wanted) Utility::execute(callback, *result);
    };
    for (int i = 0; i < quantity; ++i) {
        if (candidates.empty())
            add(std::make_shared<GameIcon>());
        else
            getGameIcon(takeRandom(candidates), add);
    }
}

void GameIcon::getFeaturedGameIcon(Callback callback) {
    auto candidates = GameIconManager::shared().featuredCandidates();
    if (candidates.empty()) return;
    const std::string id = takeRandom(candidates);
    getGameIcon(id, [id, callback = std::move(callback)](Ptr entry) {
        const auto data = GameIconManager::shared().gameData(id);
        if (data.titleFile.empty()) {
            Utility::execute(callback, entry);
            return;
        }
        GameIconManager::decodeStoredImage(
            data.titleFile, GameIconManager::TITLE_WIDTH, GameIconManager::TITLE_HEIGHT,
            [entry, callback](std::shared_ptr<rt::Bitmap> bitmap) {
                if (bitmap) {
                    bitmap->setSmoothing(true);
                    entry->title = std::move(bitmap);
                }
                Utility::execute(callback, entry);
            });
    });
}

} // namespace velmora
