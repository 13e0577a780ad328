/*
 * Feeds arbitrary bytes to the asset library reader. Rejected input is a normal outcome; an
 * accepted library must hold no entry above maxEntrySize.
 */
#include "util/packageFormats/AssetLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto library = velmora::AssetLibrary::read(data, size, error, "fuzz");
    if (library) {
        for (const auto& [name, bytes] : library->entries())
            if (bytes.size() > velmora::AssetLibrary::maxEntrySize) __builtin_trap();
    }
    return 0;
}
