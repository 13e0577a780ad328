/*
 * Parses the input bytes as simple YAML, applies the pairs as settings and traps on an empty key,
 * a key starting with '#', or more parsed text than input.
 */
#include "core/Configuration.h"
#include "language/Language.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto map = velmora::Language::parseSimpleYAML(text);
    std::size_t total = 0;
    for (const auto& [key, value] : map) {
        if (key.empty() || key.front() == '#') __builtin_trap();
        total += key.size() + value.size();
    }
    if (total > size) __builtin_trap();
    velmora::Configuration::apply(map);
    // The settings are static, so without this one input would change the start of the next.
    velmora::Configuration::resetToDefaults();
    return 0;
}
