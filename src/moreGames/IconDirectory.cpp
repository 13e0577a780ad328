/*
 * Takes over a game's directory name and icon bytes by move, leaving the title unset.
 */
#include "moreGames/IconDirectory.h"

namespace velmora {

IconDirectory::IconDirectory(std::string directoryName, std::vector<std::uint8_t> icon)
    : directoryName(std::move(directoryName)), icon(std::move(icon)) {}

} // namespace velmora
