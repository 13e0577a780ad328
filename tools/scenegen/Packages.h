#pragma once
#include "scenegen/Painter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace scenegen {

using Bytes = std::vector<std::uint8_t>;

Bytes encodePng(cairo_surface_t* surface);
// The picture's colours without transparency (transparent pixels white), as JPEG.
Bytes encodeColorJpeg(cairo_surface_t* surface);
// The picture's opacity as a grey PNG: the red channel carries the alpha.
Bytes encodeMaskPng(cairo_surface_t* surface);

// A zip archive of "<assetId>.png" entries with fixed dates, so equal pictures give equal files.
Bytes zipArchive(const std::vector<std::pair<std::string, Bytes>>& entries);

struct VepAsset {
    Bytes image;
    Bytes mask; // empty: no mask
};
// The "VEP0" package: magic, count, size pairs, then the blobs in order.
Bytes vepPackage(const std::vector<VepAsset>& assets);

// Writes only when the bytes differ, so unchanged outputs keep their dates.
bool writeIfChanged(const std::filesystem::path& path, const Bytes& bytes);
bool writeIfChanged(const std::filesystem::path& path, const std::string& text);

} // namespace scenegen
