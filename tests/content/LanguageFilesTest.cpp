/*
 * Checks the language files in the source tree and their copies beside the game. The files are
 * read from content/text, parsed with Language's YAML reader and compared with English, whose
 * expanded keys are the reference for the other languages. The texts are then looked up once more
 * through the shared Language object, as a caller would get them. That object outlives a single
 * test, so the fixture resets it on both sides.
 */
#include "language/Language.h"

#include "runtime/Files.h"

#include "support/SourceDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// The languages the game ships a file for.
const char* const kShipped[] = {"English", "Chinese",    "Croatian", "Japanese",
                                "Korean",  "Portuguese", "Russian"};

fs::path sourceTextDir() {
    return fs::path(velmora::test::sourceDir()) / "content" / "text";
}

// A file that can't be read gives an empty string, so callers have to check for emptiness where a
// missing file matters.
std::string readFile(const fs::path& path) {
    auto text = rt::Files::readText(path.string());
    return text ? *text : std::string();
}

// Every line key a file defines, after the line-key expansion.
std::set<std::string> expandedKeys(const std::map<std::string, std::string>& entries) {
    // One key in a file can stand for several lines. The set merges lines that more than one key
    // expands to.
    std::set<std::string> keys;
    for (const auto& [key, value] : entries)
        for (const std::string& line : Language::getLineCombinations(key))
            keys.insert(line);
    return keys;
}

class LanguageFiles : public ::testing::Test {
  protected:
    void SetUp() override { Language::shared().reset(); }
    void TearDown() override { Language::shared().reset(); }
};

TEST_F(LanguageFiles, ShippedFilesAreExactlyTheLanguagesOfTheCodeTable) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(sourceTextDir()))
        if (entry.path().extension() == ".yaml") files.insert(entry.path().stem().string());
    // Comparing sets catches both a shipped language without a file and a stray .yaml file nobody
    // listed.
    EXPECT_EQ(files, std::set<std::string>(std::begin(kShipped), std::end(kShipped)));

    std::set<std::string> tableNames;
    for (const auto& [code, name] : Language::names())
        tableNames.insert(name);
    // This goes one way only: the code table may name languages that have no file.
    for (const std::string& name : files)
        EXPECT_TRUE(tableNames.count(name)) << name << " is not in the code table";
}

TEST_F(LanguageFiles, EveryLanguageHasEveryEnglishKeyWithText) {
    const auto english = Language::parseSimpleYAML(readFile(sourceTextDir() / "English.yaml"));
    const std::set<std::string> englishKeys = expandedKeys(english);
    // The keys the shell's code asks for directly, beyond the captions of its screens.
    for (const char* key :
         {"fontSize", "mPlay", "mBack", "mHelpText", "tutorialTapToContinue", "feeedbackLoadSave",
          "feedbackWatch", "feedbackGift", "feedbackFinish", "feedbackFinishDiamonds", "feedbackRate"})
        EXPECT_TRUE(englishKeys.count(key)) << "English lacks " << key;

    for (const char* name : kShipped) {
        SCOPED_TRACE(name);
        const fs::path path = sourceTextDir() / (std::string(name) + ".yaml");
        const std::string data = readFile(path);
        // Stops here on a missing file, since an empty one would otherwise fail once for each
        // English key.
        ASSERT_FALSE(data.empty());
        const auto entries = Language::parseSimpleYAML(data);
        for (const auto& [key, value] : entries) {
            EXPECT_FALSE(value.empty()) << "empty text for " << key;
            EXPECT_FALSE(Language::getLineCombinations(key).empty()) << "key does not expand: " << key;
        }

        Language& lang = Language::shared();
        lang.loadLanguage(name, path.string());
        lang.setActiveLanguage(std::string(name));
        // The parsed entries above show only what the file holds. This pass asks for each English
        // key after loading and activating the language.
        for (const std::string& key : englishKeys) {
            EXPECT_TRUE(lang.lineExists(key)) << "missing " << key;
            EXPECT_FALSE(lang.getText(key).empty()) << "empty text for " << key;
        }
        // English recommends size 19, the other shipped languages 20.
        EXPECT_EQ(lang.recommendedFontSize(), std::string(name) == "English" ? 19 : 20);
    }
}

// The Russian texts address the player formally throughout: no informal pronoun or imperative.
TEST_F(LanguageFiles, RussianAddressesThePlayerFormally) {
    const auto entries = Language::parseSimpleYAML(readFile(sourceTextDir() / "Russian.yaml"));
    const char* const informal[] = {"ты",       "тебе",     "тебя",    "тобой",  "твой",     "твоя",
                                    "твои",     "Привет",   "нажми",   "Нажми",  "выбери",   "Выбери",
                                    "посмотри", "Посмотри", "возьми",  "Возьми", "попробуй", "запомни",
                                    "Запомни",  "вернись",  "Вернись", "собери", "Собери",   "открой"};
    // In UTF-8 each byte of a Cyrillic letter is 0x80 or above, so such bytes count as letters.
    // The unsigned parameter keeps them from reaching isalpha as negative values.
    auto isLetter = [](unsigned char c) { return c >= 0x80 || std::isalpha(c); };
    for (const auto& [key, value] : entries)
        for (const char* word : informal)
            for (std::size_t at = value.find(word); at != std::string::npos; at = value.find(word, at + 1)) {
                // Positions and sizes are in bytes. A match counts only when no letter touches it:
                // "ты" at the end of "мечты" follows a byte of "ч" and is passed over, while "ты"
                // between spaces fails the test.
                const std::size_t end = at + std::string(word).size();
                const bool whole =
                    (at == 0 || !isLetter(value[at - 1])) && (end == value.size() || !isLetter(value[end]));
                EXPECT_FALSE(whole) << key << " says \"" << word << "\"";
            }
}

TEST_F(LanguageFiles, BuildCopiesEachFileBesideTheGame) {
    // The tests run in the build directory, where the game reads "Data/Text/<Language>.yaml".
    for (const char* name : kShipped) {
        const std::string file = std::string(name) + ".yaml";
        // The path is relative, so the result depends on the directory the tests are started in.
        const fs::path copy = fs::path("Data") / "Text" / file;
        ASSERT_TRUE(fs::exists(copy)) << copy;
        EXPECT_EQ(readFile(copy), readFile(sourceTextDir() / file)) << name;
    }
}

} // namespace
