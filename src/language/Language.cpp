/*
 * Keeps one text table per language and switches the language-specific parts of sprites. Text
 * comes in as simple "key: value" lines; keys with {a|b} groups are expanded while loading, so a
 * lookup is a plain exact match. Tables are stored under a language name, and setActiveLanguage
 * picks the name that getText, lineExists and recommendedFontSize read from. Sprites register
 * through makeTranslatableSprite and are held weakly, so a language switch reaches those still
 * alive without prolonging their life.
 */
#include "language/Language.h"

#include "runtime/Trace.h"
#include "util/FileUtility.h"
#include "util/MathUtility.h"
#include "util/Utility.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace velmora {

namespace {

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return, so trimming also
// removes the CR of Windows line ends. Bytes of multi-byte UTF-8 characters never match.
bool isBlank(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

// The result is a view into the caller's text and must not outlive it; text of blanks alone gives
// an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Empty pieces are kept: "a||b" gives three pieces and an empty input gives one. The result
// therefore has at least one element, which the division in getLineCombinations relies on. The
// pieces are views into s.
std::vector<std::string_view> splitAt(std::string_view s, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) break;
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(s.substr(start));
    return out;
}

// Matches the marker anywhere in the name and goes on into the children even after a match.
// Objects without the marker keep their visibility. The cast depends on the isContainer test just
// before it.
void showTree(rt::DisplayObject& object, const std::string& marker, bool show) {
    if (object.name().find(marker) != std::string::npos) object.setVisible(show);
    if (!object.isContainer()) return;
    for (const auto& child : static_cast<rt::Sprite&>(object).children())
        showTree(*child, marker, show);
}

} // namespace

Language& Language::shared() {
    static Language instance;
    return instance;
}

const std::vector<std::pair<std::string, std::string>>& Language::names() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"en", "English"}, {"hr", "Croatian"}, {"fr", "French"},   {"de", "German"}, {"pt", "Portuguese"},
        {"ru", "Russian"}, {"es", "Spanish"},  {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"},
    };
    return table;
}

// The comparison is exact, so the code must be in lower case, as queryCurrentLanguageCode returns
// it.
std::optional<std::string> Language::nameForCode(const std::string& code) {
    for (const auto& [c, name] : names())
        if (c == code) return name;
    return std::nullopt;
}

std::string Language::queryCurrentLanguageCode() {
    // LANGUAGE is the list of preferred languages; the others name a single locale.
    std::string code;
    // The first variable that yields a code wins. "hr_HR:en" is cut at the colon to "hr_HR" and
    // ends as "hr"; ":en" leaves nothing before the colon, so the next variable is tried. With
    // none set the result is empty.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        code = std::string(value).substr(0, std::string_view(value).find(':'));
        if (!code.empty()) break;
    }
    // The cast to unsigned char is required, since tolower is undefined for negative values other
    // than EOF.
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code.substr(0, 2);
}

// Reads one pair per line and splits it at the first colon, so a value may contain colons but a
// key may not. A repeated key keeps its last value.
std::map<std::string, std::string> Language::parseSimpleYAML(const std::string& data) {
    std::map<std::string, std::string> out;
    for (std::string_view raw : splitAt(data, '\n')) {
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue; // neither a key nor a comment
        const std::string_view key = trim(line.substr(0, colon));
        if (key.empty()) continue;
        std::string_view value = trim(line.substr(colon + 1));
        // A value that starts with a quote loses its first and last characters, which preserves
        // blanks inside the quotes. Escape sequences are not interpreted, and a lone quote becomes
        // an empty value.
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            if (!value.empty()) value.remove_suffix(1);
        }
        out.insert_or_assign(std::string(key), std::string(value));
    }
    return out;
}

// Expands a key into all the lines it stands for: "{a|b} door{s|}" gives "a doors", "b doors", "a
// door", "b door". A key without braces gives itself, and a key over either limit gives an empty
// list.
std::vector<std::string> Language::getLineCombinations(const std::string& line) {
    // Text pieces alternate with braces; a piece right after "{" is a group split at "|".
    std::vector<std::vector<std::string_view>> groups;
    const std::string_view s(line);
    std::size_t start = 0;
    bool afterOpen = false;
    std::size_t count = 1;
    for (;;) {
        const std::size_t brace = s.find_first_of("{}", start);
        const std::string_view piece =
            s.substr(start, brace == std::string_view::npos ? s.npos : brace - start);
        if (afterOpen) {
            auto alternatives = splitAt(piece, '|');
            // Dividing the limit avoids an overflow that multiplying first could cause. Were the
            // limit 100 and count 30, three alternatives would pass with 90 keys and four would be
            // refused.
            if (alternatives.size() > MAX_LINE_COMBINATIONS / count) {
                rt::Trace::warning("language", "line key stands for more than ", MAX_LINE_COMBINATIONS,
                                   " keys, skipped: ", line.substr(0, 80));
                return {};
            }
            count *= alternatives.size();
            groups.push_back(std::move(alternatives));
        } else if (!piece.empty()) {
            groups.push_back({piece});
        }
        if (brace == std::string_view::npos) break;
        // Text after an unclosed "{" is treated as a group up to the end of the line, and "{}"
        // counts as a group with one empty alternative.
        afterOpen = s[brace] == '{';
        start = brace + 1;
    }
    // Each group's alternatives each appear in count / k of the keys.
    std::size_t bytes = 0;
    // The total is worked out before any key is built. For "{a|bc} door" count is 2: the group
    // adds 2 / 2 * 3 = 3 bytes and " door" adds 2 / 1 * 5 = 10, which matches the 6 + 7 bytes of
    // the two keys.
    for (const auto& alternatives : groups) {
        std::size_t length = 0;
        for (const auto& alternative : alternatives)
            length += alternative.size();
        bytes += count / alternatives.size() * length;
    }
    if (bytes > MAX_LINE_COMBINATION_BYTES) {
        rt::Trace::warning("language", "line key stands for ", count, " keys of ", bytes,
                           " bytes, skipped: ", line.substr(0, 80));
        return {};
    }
    // The single empty string is the seed that the groups extend; starting from an empty list
    // would produce nothing.
    std::vector<std::string> list{std::string()};
    list.reserve(count);
    for (const auto& alternatives : groups) {
        // A lone alternative does not multiply the list, so it is appended in place without
        // building a new one.
        if (alternatives.size() == 1) {
            for (auto& entry : list)
                entry.append(alternatives[0]);
            continue;
        }
        std::vector<std::string> next;
        next.reserve(list.size() * alternatives.size());
        for (const auto& alternative : alternatives)
            for (const auto& entry : list) {
                std::string text;
                text.reserve(entry.size() + alternative.size());
                text.append(entry).append(alternative);
                next.push_back(std::move(text));
            }
        list = std::move(next);
    }
    return list;
}

// Returns true only if the file was read, held text and has its quotes closed. The table is stored
// before the last two checks, so a false result can still leave the parsed lines in place.
bool Language::loadLanguage(const std::string& name, const std::string& path) {
    const auto data = FileUtility::readTextFromFile(path);
    if (!data) {
        rt::Trace::warning("language", "cannot read ", path);
        return false;
    }
    addLanguage(name, *data);
    if (_languageData[name].empty()) {
        rt::Trace::warning("language", path, " holds no text");
        return false;
    }
    // The raw text is scanned again because parsing has already stripped the quotes. The size test
    // catches a value that is one quote, which would otherwise pass as its own closing quote.
    for (std::string_view raw : splitAt(*data, '\n')) {
        const std::string_view line = trim(raw);
        const std::size_t colon = line.find(':');
        if (line.empty() || line.front() == '#' || colon == std::string_view::npos) continue;
        const std::string_view value = trim(line.substr(colon + 1));
        if (!value.empty() && value.front() == '"' && (value.size() < 2 || value.back() != '"')) {
            rt::Trace::warning("language", path, " is cut off at \"", line.substr(0, 40), "\"");
            return false;
        }
    }
    return true;
}

// An unknown reference gives an empty list, while an unknown name reports all the reference's
// lines as missing.
std::vector<std::string> Language::missingLines(const std::string& name, const std::string& reference) const {
    std::vector<std::string> missing;
    const auto table = _languageData.find(name);
    const auto ref = _languageData.find(reference);
    if (ref == _languageData.end()) return missing;
    for (const auto& [line, text] : ref->second)
        if (table == _languageData.end() || !table->second.count(line)) missing.push_back(line);
    return missing;
}

// Replaces the whole table for this name; nothing is merged. Keys arrive in sorted order, not file
// order, so if "a" and "{a|b}" both define "a", the second wins because "{" sorts after the
// letters.
void Language::addLanguage(const std::string& name, const std::string& data) {
    std::map<std::string, std::string> table;
    for (const auto& [key, value] : parseSimpleYAML(data))
        for (auto& line : getLineCombinations(key))
            table.insert_or_assign(std::move(line), value);
    _languageData.insert_or_assign(name, std::move(table));
}

// The old parts are hidden before the new ones are shown, so setting the same language again
// leaves them visible. An empty name only hides. The name is not checked against the loaded
// tables.
void Language::setActiveLanguage(const std::optional<std::string>& name) {
    if (_activeLanguage) showParts(*_activeLanguage, false);
    _activeLanguage = name;
    if (_activeLanguage) showParts(*_activeLanguage, true);
}

void Language::showParts(const std::string& language, bool show) {
    // Expired entries are dropped here, which keeps the list from growing with sprites that are
    // long gone.
    std::erase_if(_translatable, [](const auto& weak) { return weak.expired(); });
    const std::string marker = "Language" + language;
    for (const auto& weak : _translatable)
        if (auto sprite = weak.lock()) showTree(*sprite, marker, show);
}

// Failures come back as readable text in place of the line, so they show up on screen; lineExists
// tells a real line from such a message.
std::string Language::getText(const std::string& line) const {
    if (!_activeLanguage) return "[ERROR] Language not set.";
    const auto table = _languageData.find(*_activeLanguage);
    if (table == _languageData.end()) return "[Error] Language dictionary not defined.";
    const auto entry = table->second.find(line);
    if (entry == table->second.end()) return "[ERROR] Line does not exist in language: " + line;
    return entry->second;
}

bool Language::lineExists(const std::string& line) const {
    if (!_activeLanguage) return false;
    const auto table = _languageData.find(*_activeLanguage);
    return table != _languageData.end() && table->second.count(line) > 0;
}

// Only the first argument is expanded. A pattern over the expansion limits matches nothing.
bool Language::linesMatch(const std::string& regexLine, const std::string& concreteLine) const {
    const auto lines = getLineCombinations(regexLine);
    return std::find(lines.begin(), lines.end(), concreteLine) != lines.end();
}

// Shows the active language's parts at once but hides no others, so those must start out hidden. A
// null sprite is passed back without being registered.
rt::DisplayObjectPtr Language::makeTranslatableSprite(const rt::DisplayObjectPtr& sprite) {
    if (!sprite) return sprite;
    _translatable.push_back(sprite);
    if (_activeLanguage) showTree(*sprite, "Language" + *_activeLanguage, true);
    return sprite;
}

// The size is an ordinary entry named "fontSize" in the active table. Without a language, a table
// or the entry the result is 20; an entry that is not a number gives 0.
int Language::recommendedFontSize() const {
    if (!_activeLanguage) return 20;
    const auto table = _languageData.find(*_activeLanguage);
    if (table == _languageData.end()) return 20;
    const auto entry = table->second.find("fontSize");
    if (entry == table->second.end()) return 20;
    const auto number = Utility::parseNumber(entry->second);
    return number ? MathUtility::toInt32(*number) : 0;
}

// Sprites registered earlier stop following language switches, and their current visibility is
// left as it is.
void Language::reset() {
    _activeLanguage.reset();
    _languageData.clear();
    _translatable.clear();
}

} // namespace velmora
