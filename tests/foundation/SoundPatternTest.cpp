/*
 * Checks how ExporterSupportSound finds the sounds for a dotted message such as Room1.door.show.
 * defineSounds adds a wildcard pattern with its list, and match() answers the list of the first
 * defined pattern that fits, or null. Patterns that cannot be used are left out with a trace, and
 * the others keep working.
 */
#include "export/ExporterSupportSound.h"
#include "runtime/TraceCapture.h"

#include <gtest/gtest.h>

using namespace velmora;
using List = std::vector<std::string>;

namespace {

class TestSounds : public ExporterSupportSound {
  public:
    void define(const std::string& pattern, List sounds) { defineSounds(pattern, std::move(sounds)); }
};

TEST(SoundPattern, PatternsAgainstMessages) {
    struct Case {
        const char* pattern;
        const char* message;
        bool matches;
    };
    // Pattern and message are compared part by part between the dots, and the number of parts has
    // to agree. For Room1.button$.used.$ the part button12 fits, with $ standing for 12, while
    // abutton fails because button has to begin the part.
    const Case cases[] = {
        {"Inventory.add.$", "Inventory.add.key", true},
        {"Inventory.add.$", "Inventory.add", false},
        {"Inventory.add.$", "Inventory.add.key.red", false},
        {"Inventory.add.$", "Inventory.add.", true}, // "$" also matches an empty part
        {"Room1.button$.used.$", "Room1.button.used.emptyHanded", true},
        {"Room1.button$.used.$", "Room1.button12.used.key", true},
        {"Room1.button$.used.$", "Room1.abutton.used.key", false},
        {"Room1.$Door.show", "Room1.bigDoor.show", true},
        {"Room1.$Door.show", "Room1.bigDoorX.show", false},
        {"a$b.x", "ab.x", true},
        {"a$b.x", "a.x", false}, // prefix and suffix may not overlap
        {"Room1.!open.show", "Room1.closed.show", true},
        {"Room1.!open.show", "Room1.open.show", false},
        {"Room1.!open$.show", "Room1.opened.show", false},
        {"Room1.door.show", "Room1.door.show", true},
        {"Room1.door.show", "Room1.door.showx", false},
        {"Room1.{door|lid}.show", "Room1.lid.show", true},
        {"a$$.x", "abc.x", true},    // a second "$" anchors the end
        {"a$b$c.x", "abc.x", false}, // nothing can follow an end anchor
        {"[ab]x.y", "bx.y", true},   // other characters keep their expression meaning
        {"[ab]x.y", "cx.y", false},
        {"a+$.y", "aaab.y", true},
        {"x|y.z", "x.z", true}, // "^x|y$": either alternative
        {"x|y.z", "qy.z", true},
        {"x|y.z", "q.z", false},
        {"$", "anything", true},
        {"$", "a.b", false},
    };
    for (const auto& c : cases) {
        // A new table for each case, since a pattern left from an earlier row could answer
        // instead.
        TestSounds sounds;
        sounds.define(c.pattern, {"s"});
        EXPECT_EQ(sounds.match(c.message) != nullptr, c.matches) << c.pattern << " ~ " << c.message;
    }
}

TEST(SoundPattern, FirstDefinedPatternWinsAndAnswersItsOwnList) {
    TestSounds specificFirst;
    specificFirst.define("Room10Outside.weight{1|2}Placed.show", {"A"});
    specificFirst.define("$.$.$", {"B"});
    const List* a = specificFirst.match("Room10Outside.weight2Placed.show");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, List{"A"});
    // Compares addresses, not contents: weight1 and weight2 come from one definition and share its
    // list.
    EXPECT_EQ(specificFirst.match("Room10Outside.weight1Placed.show"), a); // one list for every expansion
    EXPECT_EQ(*specificFirst.match("Room10Main.ladder.show"), List{"B"});
    EXPECT_EQ(specificFirst.match("Room10Main.ladder.show.more"), nullptr);
    EXPECT_EQ(specificFirst.match(""), nullptr);

    TestSounds genericFirst;
    genericFirst.define("$.$.$", {"B"});
    genericFirst.define("Room10Outside.weight{1|2}Placed.show", {"A"});
    EXPECT_EQ(*genericFirst.match("Room10Outside.weight2Placed.show"), List{"B"});
}

TEST(SoundPattern, BadPatternsAreSkippedWithATrace) {
    TestSounds sounds;
    std::string huge;
    // Thirteen groups of two alternatives would expand to 2^13 = 8192 patterns.
    for (int i = 0; i < 13; ++i)
        huge += "{a|b}";
    // Has to exist before the definitions, because the traces are written while define() runs.
    rt::TraceCapture traces;
    sounds.define("Room1.(open.show", {"bad"}); // no valid expression
    sounds.define(huge, {"bad"});
    sounds.define("a$\\66666666666666666666a", {"bad"}); // a count past what the regex parser holds
    sounds.define("Room1.$.show", {"good"});
    EXPECT_TRUE(traces.contains("skipped")) << traces.text();
    // The bracket is plain text in a message, so $ takes the whole part "(open".
    EXPECT_EQ(*sounds.match("Room1.(open.show"), List{"good"});
    // Thirteen a's would be one expansion of huge, so null shows that it was not stored.
    EXPECT_EQ(sounds.match(std::string(13, 'a')), nullptr);
}

} // namespace
