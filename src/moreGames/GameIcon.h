#pragma once
#include "runtime/DisplayObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// One game of the cross-promotion catalogue as the screens show it. The defaults make a complete
// placeholder: a white square that opens "#".
class GameIcon {
public:
    using Ptr = std::shared_ptr<GameIcon>;
    using Callback = std::function<void(Ptr)>;
    using ListCallback = std::function<void(std::vector<Ptr>)>;

    GameIcon();

    std::shared_ptr<rt::Bitmap> title;
    std::string titleText = " ";
    std::shared_ptr<rt::Bitmap> icon;
    std::string link = "#";

    // Shows the icon at 180 x 180, smoothed.
    void scaleIconForCoverScreen();

    // The entry of one game of the catalogue in force; complete once its icon is decoded, which may
    // be a later frame.
    static void getGameIcon(const std::string& id, Callback onComplete);
    // `quantity` games of the store build's more-games list without this game, none twice, placeholders
    // once the list runs out; called back in order of completion. Never called for a quantity below 1.
    static void getMoreGamesIcons(ListCallback callback, int quantity = 2);
    // One game of the store build's featured list with its title picture, where one exists; never
    // called back when the list is empty.
    static void getFeaturedGameIcon(Callback callback);
};

} // namespace velmora
