#pragma once
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace velmora {

// Base of the sound sets: dotted message patterns, each mapped to a list of sound ids.
// A part "$" matches any one part, "button$" any part starting with button, "!open" any part but open.
class ExporterSupportSound {
  public:
    ExporterSupportSound() = default;
    virtual ~ExporterSupportSound() = default;

    // The sounds of the first pattern matching the message (the very list given to defineSounds);
    // nullptr when none matches.
    const std::vector<std::string>* match(const std::string& test) const;

  protected:
    // Every expansion of the pattern's {a|b} groups is appended, in expansion order, with these sounds.
    void defineSounds(const std::string& pattern, std::vector<std::string> sounds);

  private:
    struct Expression {
        // Most parts are a literal with at most one wildcard; others keep their regular-expression meaning.
        std::string prefix;
        std::string suffix;
        bool wildcard = false;
        bool never = false; // a literal after an end anchor
        std::unique_ptr<std::regex> regex;
        bool match = true; // false for a negated part

        bool passes(const std::string& part) const;
    };
    struct Combination {
        std::shared_ptr<const std::vector<std::string>> sounds;
        std::vector<Expression> expressions;
    };

    static bool compile(const std::string& part, Expression& out);

    std::vector<Combination> _soundPatterns;
};

} // namespace velmora
