/*
 * Wraps the runtime's file calls and adds a trace for each failed read or write. Text reads and
 * both kinds of write finish before returning and report failure in their result. Byte and bitmap
 * reads are queued on the timers instead and report success only through their callback.
 */
#include "util/FileUtility.h"

#include "runtime/Files.h"
#include "runtime/Image.h"
#include "runtime/Texture.h"
#include "runtime/Timers.h"
#include "runtime/Trace.h"

namespace velmora {

std::optional<std::string> FileUtility::readTextFromFile(const std::string& file) {
    auto text = rt::Files::readText(file);
    if (!text) rt::Trace::warning("files", "cannot read ", file);
    return text;
}

bool FileUtility::writeTextToFile(const std::string& text, const std::string& file) {
    if (rt::Files::writeText(file, text)) return true;
    rt::Trace::error("files", "cannot write ", file);
    return false;
}

bool FileUtility::writeBytesToFile(const std::vector<std::uint8_t>& bytes, const std::string& file) {
    if (rt::Files::writeBytes(file, bytes)) return true;
    rt::Trace::error("files", "cannot write ", file);
    return false;
}

void FileUtility::readBytesFromFile(const std::string& filePath,
                                    std::function<void(const std::vector<std::uint8_t>&)> onComplete) {
    // The lambda owns its copy of the path and the callback, as the caller's arguments may be gone
    // when it runs. Whatever the callback itself refers to must still be alive then.
    rt::Timers::callLater([filePath, onComplete = std::move(onComplete)] {
        auto bytes = rt::Files::readBytes(filePath);
        if (!bytes) {
            rt::Trace::warning("files", "cannot read ", filePath);
            return;
        }
        // The bytes are lent for the length of the call; a callback that needs them later must
        // copy them.
        if (onComplete) onComplete(*bytes);
    });
}

void FileUtility::readBitmapFromFile(const std::string& file,
                                     std::function<void(std::shared_ptr<rt::Bitmap>)> onComplete) {
    rt::Timers::callLater([file, onComplete = std::move(onComplete)] {
        rt::Image image = rt::loadImageFile(file);
        // An empty image is the sign of a failed load, so no texture is made from it.
        if (image.empty()) {
            rt::Trace::warning("files", "cannot decode ", file);
            return;
        }
        // The pixels are moved into the texture, so image must not be used after this line.
        auto bitmap = std::make_shared<rt::Bitmap>(std::make_shared<rt::Texture>(std::move(image)));
        if (onComplete) onComplete(std::move(bitmap));
    });
}

std::string FileUtility::storageDirectory() {
    return rt::Files::storageDirectory();
}
std::string FileUtility::applicationDirectory() {
    return rt::Files::applicationDirectory();
}
std::string FileUtility::homeDirectory() {
    return rt::Files::homeDirectory();
}

} // namespace velmora
