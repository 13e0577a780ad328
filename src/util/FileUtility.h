#pragma once
#include "runtime/DisplayObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The game's way to the file system. Files are named by native path.
class FileUtility {
  public:
    static constexpr const char* FILE_MODE_READ = "read";
    static constexpr const char* FILE_MODE_WRITE = "write";
    static constexpr const char* FILE_MODE_UPDATE = "update";
    static constexpr const char* FILE_MODE_APPEND = "append";

    // The whole file as UTF-8 text; none (with a trace) when it cannot be read.
    static std::optional<std::string> readTextFromFile(const std::string& file);
    // Replace the whole file; false (with a trace) when it cannot be written.
    static bool writeTextToFile(const std::string& text, const std::string& file);
    static bool writeBytesToFile(const std::vector<std::uint8_t>& bytes, const std::string& file);

    // Read on the next frame, then onComplete(bytes). A file that cannot be read never calls back.
    static void readBytesFromFile(const std::string& filePath,
                                  std::function<void(const std::vector<std::uint8_t>&)> onComplete);
    // Decode on the next frame, then onComplete(bitmap). An unreadable picture never calls back.
    static void readBitmapFromFile(const std::string& file,
                                   std::function<void(std::shared_ptr<rt::Bitmap>)> onComplete);

    static std::string storageDirectory();
    static std::string applicationDirectory();
    static std::string homeDirectory();
    // This runtime always has a file system.
    static bool isSupported() { return true; }
};

} // namespace velmora
