/*
 * Checks the limits on the keys derived from one line: their number, each one's length and their
 * total size. The same bytes then go through the language table as a whole file.
 */
#include "language/Language.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto keys = velmora::Language::getLineCombinations(line);
    if (keys.size() > velmora::Language::MAX_LINE_COMBINATIONS) __builtin_trap();
    std::size_t total = 0;
    for (const auto& key : keys) {
        // A key may drop text from the line but never outgrow it.
        if (key.size() > size) __builtin_trap();
        total += key.size();
    }
    if (total > velmora::Language::MAX_LINE_COMBINATION_BYTES) __builtin_trap();

    // The same text as a language file: every line a key.
    auto& language = velmora::Language::shared();
    language.addLanguage("Fuzz", line);
    language.setActiveLanguage("Fuzz");
    if (!keys.empty()) (void)language.getText(keys.front());
    (void)language.recommendedFontSize();
    // The language object is shared by all runs, so it is cleared before the next input.
    language.reset();
    return 0;
}
