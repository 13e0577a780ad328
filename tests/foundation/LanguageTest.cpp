/*
 * Checks how language tables are parsed, looked up and applied to sprites. A table is text with
 * one "key: value" per line, and a key may hold groups in braces that expand to several keys.
 * Tables are added from a string or a file, and a lookup uses the table of the active language, so
 * both steps are needed before a text is found. The tests share a single Language object and reset
 * it around their work.
 */
#include "language/Language.h"
#include "support/TempPath.h"

#include "runtime/Files.h"
#include "runtime/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora;
using List = std::vector<std::string>;

namespace {

class LanguageTest : public ::testing::Test {
  protected:
    // The object outlives a test, so it is reset both before and after, which keeps tables and the
    // active language from leaking into other tests.
    void SetUp() override { Language::shared().reset(); }
    void TearDown() override { Language::shared().reset(); }
    Language& lang = Language::shared();
};

TEST(LineKeys, Expansions) {
    struct Case {
        const char* line;
        List expected;
    };
    // The first group varies fastest: "{a|b}{c|d}" runs through a and b with c before it moves on
    // to d. An empty line or an empty group still gives one key, the empty text.
    const Case cases[] = {
        {"{a|b}{c|d}", {"ac", "bc", "ad", "bd"}},
        {"m{A|B}x", {"mAx", "mBx"}},
        {"plain", {"plain"}},
        {"", {""}},
        {"{}", {""}},
        {"a{|b}", {"a", "ab"}},
        {"a|b", {"a|b"}},          // outside a group "|" is ordinary
        {"a}b", {"ab"}},           // a stray "}" is dropped
        {"{a{b|c}", {"ab", "ac"}}, // groups do not nest: "{" ends at the next brace
        {"{a|b", {"a", "b"}},
        {"x{", {"x"}},
        {"{x|y}.{1|2|3}", {"x.1", "y.1", "x.2", "y.2", "x.3", "y.3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Language::getLineCombinations(c.line), c.expected) << c.line;
}

TEST(LineKeys, TooManyKeysSkipTheLine) {
    // Twelve groups of two give 2^12 = 4096 keys, which is still accepted. A thirteenth would
    // double that to 8192, and the result is then an empty list.
    std::string twelve, thirteen;
    for (int i = 0; i < 12; ++i)
        twelve += "{a|b}";
    thirteen = twelve + "{a|b}";
    EXPECT_EQ(Language::getLineCombinations(twelve).size(), 4096u);
    {
        rt::TraceCapture traces;
        EXPECT_TRUE(Language::getLineCombinations(thirteen).empty());
        // Few keys but each very long: the total size is bounded too.
        EXPECT_TRUE(Language::getLineCombinations(twelve + std::string(1000, 'x')).empty());
        EXPECT_TRUE(traces.contains("skipped")) << traces.text();
    }

    Language& lang = Language::shared();
    // This test does not use the fixture, so it has to clear the shared object itself, here and at
    // the end.
    lang.reset();
    lang.addLanguage("English", thirteen + ": many\nok: fine\n");
    lang.setActiveLanguage("English");
    // Skipping the oversized line must not cost the lines after it.
    EXPECT_TRUE(lang.lineExists("ok"));
    EXPECT_FALSE(lang.lineExists("aaaaaaaaaaaaa"));
    lang.reset();
}

TEST_F(LanguageTest, LookupAndErrors) {
    // The three failing lookups have different messages: no language chosen, a language without a
    // table, and a table without the key. lineExists is false in all of them.
    EXPECT_EQ(lang.getText("mPlay"), "[ERROR] Language not set.");
    EXPECT_FALSE(lang.lineExists("mPlay"));
    EXPECT_EQ(lang.recommendedFontSize(), 20);

    lang.setActiveLanguage("French");
    EXPECT_EQ(lang.getText("mPlay"), "[Error] Language dictionary not defined.");
    EXPECT_FALSE(lang.lineExists("mPlay"));
    EXPECT_EQ(lang.recommendedFontSize(), 20);

    lang.addLanguage("English", "m{A|B}x: shared\nmEmpty: \"\"\nfontSize: 19.8\n");
    lang.setActiveLanguage("English");
    EXPECT_EQ(lang.getText("mAx"), "shared");
    EXPECT_EQ(lang.getText("mBx"), "shared");
    EXPECT_TRUE(lang.lineExists("mEmpty"));
    EXPECT_EQ(lang.getText("mEmpty"), "");
    EXPECT_EQ(lang.getText("mNone"), "[ERROR] Line does not exist in language: mNone");
    // The fraction is cut off, not rounded: 19.8 gives 19.
    EXPECT_EQ(lang.recommendedFontSize(), 19);
    EXPECT_TRUE(lang.linesMatch("m{A|B}x", "mBx"));
    EXPECT_FALSE(lang.linesMatch("m{A|B}x", "mCx"));

    lang.addLanguage("English", "fontSize: big\n"); // replaces the whole table
    EXPECT_FALSE(lang.lineExists("mAx"));
    // A font size that is no number gives 0, while a missing table gives the default of 20.
    EXPECT_EQ(lang.recommendedFontSize(), 0);
}

TEST_F(LanguageTest, CodesAndFiles) {
    EXPECT_EQ(Language::names().size(), 10u);
    EXPECT_EQ(Language::names().front().second, "English");
    EXPECT_EQ(Language::nameForCode("zh"), "Chinese");
    EXPECT_EQ(Language::nameForCode("it"), std::nullopt);

    const char* old = std::getenv("LANGUAGE");
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards. Later the pointer is only compared with null, to choose between restoring
    // and removing the variable.
    const std::string saved = old ? old : "";
    // From "PT_br:en" the first entry counts, cut at the underscore and put in lower case, hence
    // "pt".
    setenv("LANGUAGE", "PT_br:en", 1);
    EXPECT_EQ(Language::queryCurrentLanguageCode(), "pt");
    if (old)
        setenv("LANGUAGE", saved.c_str(), 1);
    else
        unsetenv("LANGUAGE");

    const test::ScratchDirectory dir("velm_lang");
    // The Windows line ending must not end up in the text, which is compared with plain "Play"
    // below.
    ASSERT_TRUE(rt::Files::writeText(dir.at("English.yaml"), "mPlay: Play\r\n"));
    lang.loadLanguage("English", dir.at("English.yaml"));
    {
        rt::TraceCapture quiet;
        lang.loadLanguage("German", dir.at("German.yaml")); // missing: no table
    }
    lang.setActiveLanguage("English");
    EXPECT_EQ(lang.getText("mPlay"), "Play");
    lang.setActiveLanguage("German");
    EXPECT_EQ(lang.getText("mPlay"), "[Error] Language dictionary not defined.");
}

TEST_F(LanguageTest, TranslatableSpritesShowOnlyTheActiveLanguage) {
    auto root = rt::make<rt::Sprite>();
    auto en = rt::make<rt::Sprite>();
    en->setName("titleLanguageEnglish");
    auto hr = rt::make<rt::Sprite>();
    hr->setName("titleLanguageCroatian");
    auto deep = rt::make<rt::Sprite>();
    deep->setName("LanguageCroatian_inner");
    hr->addChild(deep);
    root->addChild(en);
    root->addChild(hr);
    en->setVisible(false);

    lang.setActiveLanguage("English");
    // The same sprite is returned and the active language is applied at once, so the hidden
    // English child appears without another language change.
    EXPECT_EQ(lang.makeTranslatableSprite(root), root);
    EXPECT_TRUE(en->visible());
    EXPECT_TRUE(hr->visible()); // other languages are left as they are

    lang.setActiveLanguage("Croatian");
    // The registered tree follows later language changes, so no second call is needed to hide the
    // English child.
    EXPECT_FALSE(en->visible());
    EXPECT_TRUE(hr->visible());
    EXPECT_TRUE(deep->visible());

    root.reset(); // held weakly
    en.reset();
    hr.reset();
    deep.reset();
    // There is nothing left to inspect: the step passes if changing the language copes with
    // sprites that are gone.
    lang.setActiveLanguage("English");
}

} // namespace
