#include "export/ExporterSupportSound.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
class FuzzSounds : public velmora::ExporterSupportSound {
  public:
    void define(const std::string& pattern) { defineSounds(pattern, {pattern}); }
};
} // namespace

// Every line but the last is a pattern; the last is the message matched against them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzSounds sounds;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        sounds.define(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string message = text.substr(start);
    if (const auto* list = sounds.match(message)) {
        if (list->size() != 1) __builtin_trap();
    }
    return 0;
}
