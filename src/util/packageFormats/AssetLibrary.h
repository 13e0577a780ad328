#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The pictures of an asset-library archive: a zip whose entries are named "<assetId>.png" or
// "<assetId>.jpg". Reads the archive only; decoding is the package's job.
class AssetLibrary {
  public:
    // Limits that keep a hostile archive from allocating without bound.
    static constexpr std::size_t maxEntries = 16384;
    static constexpr std::size_t maxEntrySize = 64u << 20;
    static constexpr std::size_t maxTotalSize = 512u << 20;

    // Nothing when the bytes are not a readable zip archive (with the reason in `error`).
    // Entries that cannot be read, are too large or are no pictures are skipped with a trace.
    static std::optional<AssetLibrary> read(const std::uint8_t* data, std::size_t size, std::string& error,
                                            const std::string& what = {});

    // Entry name ("Room2Safe_missingPiece.png") → encoded picture.
    const std::map<std::string, std::vector<std::uint8_t>>& entries() const { return _entries; }
    std::map<std::string, std::vector<std::uint8_t>>& entries() { return _entries; }

  private:
    std::map<std::string, std::vector<std::uint8_t>> _entries;
};

} // namespace velmora
