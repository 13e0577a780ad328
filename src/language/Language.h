#pragma once
#include "runtime/DisplayObject.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// The active language's texts, and the line-file reader shared with the configuration files.
class Language {
  public:
    // A line key that would stand for more keys than this is skipped.
    static constexpr std::size_t MAX_LINE_COMBINATIONS = 4096;
    // ... or whose keys would together be longer than this.
    static constexpr std::size_t MAX_LINE_COMBINATION_BYTES = 1 << 20;

    static Language& shared();
    // Device language code -> language name (also the language file's name), in table order.
    static const std::vector<std::pair<std::string, std::string>>& names();
    // The name for a code, none when the code is not in the table.
    static std::optional<std::string> nameForCode(const std::string& code);
    // The device's language: lower-cased, its first two characters.
    static std::string queryCurrentLanguageCode();

    // One key and its text per line; "#" starts a comment line; a later key wins.
    static std::map<std::string, std::string> parseSimpleYAML(const std::string& data);
    // Every line key a line stands for: {a|b}{c|d} gives ac, bc, ad, bd. Empty (with a trace)
    // when the line would stand for more than MAX_LINE_COMBINATIONS keys or bytes.
    static std::vector<std::string> getLineCombinations(const std::string& line);

    // Reads a language file into the table of that name. False (traced) when it cannot be read, holds
    // no text, or a quoted text runs unclosed to the end of its line, as in a file cut off; the table
    // of a file that was read is kept all the same.
    bool loadLanguage(const std::string& name, const std::string& path);
    // The line keys of the reference table that the named table lacks, in order.
    std::vector<std::string> missingLines(const std::string& name, const std::string& reference) const;
    // Replaces any table of that name.
    void addLanguage(const std::string& name, const std::string& data);

    const std::optional<std::string>& activeLanguage() const { return _activeLanguage; }
    void setActiveLanguage(const std::optional<std::string>& name);

    std::string getText(const std::string& line) const;
    bool lineExists(const std::string& line) const;
    bool linesMatch(const std::string& regexLine, const std::string& concreteLine) const;
    // Registers the sprite (weakly) and shows its parts of the active language.
    rt::DisplayObjectPtr makeTranslatableSprite(const rt::DisplayObjectPtr& sprite);
    // The active language's "fontSize"; 20 without one.
    int recommendedFontSize() const;

    // Forgets every table and the active language (tests).
    void reset();

  private:
    Language() = default;
    void showParts(const std::string& language, bool show);

    std::optional<std::string> _activeLanguage;
    std::map<std::string, std::map<std::string, std::string>> _languageData;
    std::vector<std::weak_ptr<rt::DisplayObject>> _translatable;
};

} // namespace velmora
