/*
 * Matches dotted messages against sound patterns. defineSounds expands a pattern, splits each
 * expansion at its dots and compiles the parts; match splits a message the same way and compares
 * part by part. Plain and single-wildcard parts are checked by string comparison, and a regular
 * expression is built just for parts with other special characters. The patterns form an ordered
 * list in which the first hit wins, so specific patterns must be defined before general ones.
 */
#include "export/ExporterSupportSound.h"

#include "language/Language.h"
#include "runtime/Trace.h"

#include <cctype>

namespace velmora {

namespace {

// Applies to the regular-expression path; literal and single-wildcard parts may be longer.
constexpr std::size_t MAX_EXPRESSION_LENGTH = 256;
// The regex parser reads back-reference numbers and repeat counts into an int unchecked.
constexpr std::size_t MAX_COUNT_DIGITS = 4;

// Counts the digits directly after each backslash, brace or comma. In "a{1,12345}" the brace is
// followed by one digit and the comma by five, so the part is refused; four digits still pass.
bool countTooLong(const std::string& expression) {
    for (std::size_t i = 0; i < expression.size(); ++i) {
        if (expression[i] != '\\' && expression[i] != '{' && expression[i] != ',') continue;
        std::size_t digits = 0;
        while (i + 1 + digits < expression.size() &&
               std::isdigit(static_cast<unsigned char>(expression[i + 1 + digits])))
            ++digits;
        if (digits > MAX_COUNT_DIGITS) return true;
    }
    return false;
}

// Yields one part more than there are dots, and keeps empty ones: "a..b" gives "a", "" and "b",
// and an empty string gives one empty part.
std::vector<std::string> splitDots(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find('.', start);
        if (at == std::string::npos) break;
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(s.substr(start));
    return out;
}

} // namespace

bool ExporterSupportSound::compile(const std::string& part, Expression& out) {
    const std::size_t dollar = part.find('$');
    // A dot needs no test here, because splitDots has already cut the part at every dot.
    if (part.find_first_of("^*+?()[]{}\\|") == std::string::npos) {
        if (dollar == std::string::npos) {
            out.prefix = part;
            return true;
        }
        out.wildcard = true;
        out.prefix = part.substr(0, dollar);
        // Further "$" are end anchors: nothing may follow them.
        const std::string rest = part.substr(dollar + 1);
        // "a$b$" leaves "b$" after the wildcard, so the suffix is "b" and the anchor changes
        // nothing. "a$b$c" has text after the anchor and can match no part.
        const std::size_t anchor = rest.find('$');
        out.suffix = rest.substr(0, anchor);
        if (anchor != std::string::npos && rest.find_first_not_of('$', anchor) != std::string::npos)
            out.never = true;
        return true;
    }
    // Sound sets are authored data; a long expression is a typo, not a pattern.
    if (part.size() > MAX_EXPRESSION_LENGTH || countTooLong(part)) return false;
    std::string expression = part;
    // Just the first "$" becomes the wildcard; later ones keep their meaning as end anchors, as in
    // the literal branch.
    if (dollar != std::string::npos) expression.replace(dollar, 1, ".*");
    try {
        // The polynomial executor: no back-tracking blow-up, no recursion over the message.
        out.regex = std::make_unique<std::regex>("^" + expression + "$",
                                                 std::regex::ECMAScript | std::regex_constants::__polynomial);
    } catch (const std::regex_error&) {
        return false;
    }
    return true;
}

bool ExporterSupportSound::Expression::passes(const std::string& part) const {
    bool hit;
    if (regex) {
        hit = std::regex_search(part, *regex);
    } else if (never) {
        hit = false;
    } else if (!wildcard) {
        hit = part == prefix;
    } else {
        // The length test comes first: it keeps the subtraction from wrapping and prefix and
        // suffix from sharing characters. "ab$ba" needs at least four, so "aba" fails.
        hit = part.size() >= prefix.size() + suffix.size() && part.compare(0, prefix.size(), prefix) == 0 &&
              part.compare(part.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    // Turns the result round for a negated part: with "!open", "open" hits and fails, while "door"
    // misses and passes.
    return hit == match;
}

void ExporterSupportSound::defineSounds(const std::string& pattern, std::vector<std::string> sounds) {
    // One list is shared by all expansions, so each of them returns the same vector.
    auto shared = std::make_shared<const std::vector<std::string>>(std::move(sounds));
    for (const std::string& expansion : Language::getLineCombinations(pattern)) {
        Combination combination;
        combination.sounds = shared;
        bool valid = true;
        for (std::string part : splitDots(expansion)) {
            Expression expression;
            // The mark is cut off before compiling. A lone "!" leaves an empty literal and so
            // accepts any part that is not empty.
            if (!part.empty() && part.front() == '!') {
                expression.match = false;
                part.erase(0, 1);
            }
            if (!compile(part, expression)) {
                valid = false;
                break;
            }
            combination.expressions.push_back(std::move(expression));
        }
        if (!valid) {
            rt::Trace::warning("sound", "sound pattern \"", expansion, "\" is no valid expression, skipped");
            // Drops this expansion alone; the others of the same pattern stay in use.
            continue;
        }
        _soundPatterns.push_back(std::move(combination));
    }
}

const std::vector<std::string>* ExporterSupportSound::match(const std::string& test) const {
    const std::vector<std::string> parts = splitDots(test);
    for (const auto& combination : _soundPatterns) {
        // A wildcard stands for exactly one part, so patterns with another number of parts cannot
        // match.
        if (combination.expressions.size() != parts.size()) continue;
        bool all = true;
        for (std::size_t i = 0; i < parts.size() && all; ++i)
            all = combination.expressions[i].passes(parts[i]);
        // The list is owned by this object, and the pointer holds as long as the object does, even
        // if more patterns are added.
        if (all) return combination.sounds.get();
    }
    return nullptr;
}

} // namespace velmora
