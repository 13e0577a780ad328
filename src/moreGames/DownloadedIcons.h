#pragma once
#include "moreGames/IconDirectory.h"

#include <string>
#include <vector>

namespace velmora {

// A newer catalogue and the images of its games, gathered before anything is written.
class DownloadedIcons {
  public:
    DownloadedIcons() = default;
    explicit DownloadedIcons(std::string xml);

    std::string xml; // the catalogue exactly as downloaded
    std::vector<IconDirectory> directories;
};

} // namespace velmora
