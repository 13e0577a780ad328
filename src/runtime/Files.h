#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::rt {

// The file system as the game sees it. Paths are plain UTF-8 strings.
class Files {
  public:
    // The directory of the running executable.
    static std::string applicationDirectory();
    // $XDG_DATA_HOME/velm_escape, else ~/.local/share/velm_escape; created when missing.
    static std::string storageDirectory();
    // $HOME (the password database when it is unset); empty when neither knows.
    static std::string homeDirectory();

    static std::optional<std::string> readText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);
    // Replace the whole file atomically: a reader sees the old contents or the new, never a mix.
    // The directory must exist.
    static bool writeText(const std::string& path, std::string_view text);
    static bool writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
    static bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Entry names (not paths), sorted; empty when the directory cannot be read.
    static std::vector<std::string> listDirectory(const std::string& path);
    static bool createDirectories(const std::string& path);
    // Removes a file (not a directory); false when there was nothing to remove.
    static bool removeFile(const std::string& path);
};

} // namespace velmora::rt
