#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The images of one game, downloaded and not yet stored.
class IconDirectory {
  public:
    IconDirectory() = default;
    IconDirectory(std::string directoryName, std::vector<std::uint8_t> icon);

    std::string directoryName; // the game id, already checked to be a plain name
    std::vector<std::uint8_t> icon;
    std::optional<std::vector<std::uint8_t>> title; // none when no title image was downloaded
};

} // namespace velmora
