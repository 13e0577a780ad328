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
};

} // namespace velmora
