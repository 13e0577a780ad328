/*
 * Feeds short texts to Language::parseSimpleYAML and compares the whole returned map, so a surplus
 * entry fails a case just as a missing one does. A table covers trimming, quoting, comments and
 * duplicates, and Windows line ends have a test of their own.
 */
#include "language/Language.h"

#include <gtest/gtest.h>

using namespace velmora;
using Map = std::map<std::string, std::string>;

namespace {

TEST(SimpleYaml, Lines) {
    struct Case {
        const char* data;
        Map expected;
    };
    const Case cases[] = {
        {"a: b", {{"a", "b"}}},
        {"  key  :   value  ", {{"key", "value"}}},
        {"q: \"say \"hi\" now\"", {{"q", "say \"hi\" now"}}}, // only the outer quotes go
        {"q: \"unclosed", {{"q", "unclose"}}},                // the last character goes anyway
        {"q: \"", {{"q", ""}}},
        {"url: http://x:80", {{"url", "http://x:80"}}}, // split at the first colon
        {"   # a: comment\n#b: c", {}},
        {": no key\n  :x", {}},
        {"\n\n   \n", {}},
        {"no colon here", {}},
        {"k: 1\nk: 2", {{"k", "2"}}}, // later line wins
        {"empty:", {{"empty", ""}}},
        {"\tk\t:\tv\x0b\x0c", {{"k", "v"}}},
        {"m{A|B}x: text", {{"m{A|B}x", "text"}}}, // keys are not expanded here
        {"k: \xc3\xa9t\xc3\xa9", {{"k", "\xc3\xa9t\xc3\xa9"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Language::parseSimpleYAML(c.data), c.expected) << c.data;
}

TEST(SimpleYaml, CarriageReturnsAreTrimmed) {
    EXPECT_EQ(Language::parseSimpleYAML("a: 1\r\nb: \"2\"\r\n# c\r\n"),
              Language::parseSimpleYAML("a: 1\nb: \"2\"\n# c\n"));
    // Trimming has to come before the quotes go: dropping the first and last character of "2"\r
    // would leave 2" instead of 2.
    EXPECT_EQ(Language::parseSimpleYAML("b: \"2\"\r\n").at("b"), "2");
}

} // namespace
