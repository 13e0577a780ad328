/*
 * Takes over the catalogue text and starts with no directories.
 */
#include "moreGames/DownloadedIcons.h"

namespace velmora {

DownloadedIcons::DownloadedIcons(std::string xml) : xml(std::move(xml)) {}

} // namespace velmora
