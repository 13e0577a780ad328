/*
 * Turns *.walk text files into rows of level number, diamond ids, explorer bounds and steps.
 * read() searches what readFolder() returns, readFolder() hands the text of each file to parse(),
 * and parse() splits lines with wordsOf() and picks a case by the first word. A malformed file
 * neither throws nor drops its row: the first problem is kept in `error`, next to whatever else
 * was understood.
 */
#include "support/WalkthroughRow.h"
#include "support/SourceDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::test {

namespace {

bool isNumber(const std::string& word) {
    // At most eight digits and no sign, so the largest value is 99999999 and std::stoi can't
    // overflow a 32-bit int.
    return !word.empty() && word.size() < 9 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Words of a line up to its comment; "#back" and "#actor" are steps, any other word from '#' on is a comment.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        // Only the first character is tested, so a '#' further inside a word doesn't start a
        // comment.
        if (word[0] == '#' && word != "#back" && word != "#actor") break;
        words.push_back(word);
    }
    return words;
}

} // namespace

std::string WalkthroughRow::nameOfLevel(int level) {
    return level == 666 ? "RoomSpecial1" : "Room" + std::to_string(level);
}

WalkthroughRow WalkthroughRow::parse(const std::string& name, const std::string& text) {
    WalkthroughRow row;
    row.name = name;
    bool sawDiamonds = false;
    std::istringstream in(text);
    int lineNumber = 0;
    // The first problem wins. lineNumber is captured by reference, so the message carries the line
    // being read at the time of the call.
    auto fail = [&](const std::string& why) {
        if (row.error.empty()) row.error = name + ".walk line " + std::to_string(lineNumber) + ": " + why;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const auto words = wordsOf(line);
        if (words.empty()) continue;
        const std::string& key = words[0];
        if (key == "level") {
            if (words.size() != 2 || !isNumber(words[1]))
                fail("\"level\" takes one number");
            else
                row.level = std::stoi(words[1]);
        } else if (key == "diamonds") {
            // Noted apart from the list, because "diamonds none" leaves the list empty too, while
            // a file without the line is an error.
            sawDiamonds = true;
            if (words.size() == 2 && words[1] == "none") continue;
            if (words.size() < 2) fail("\"diamonds\" takes ids or \"none\"");
            for (std::size_t k = 1; k < words.size(); ++k) {
                if (!isNumber(words[k]))
                    fail("diamond id \"" + words[k] + "\" is no number");
                else
                    row.diamonds.push_back(std::stoi(words[k]));
            }
        } else if (key == "states") {
            if (words.size() != 2 || !isNumber(words[1]))
                fail("\"states\" takes one number");
            else
                row.stateLimit = std::stoi(words[1]);
        } else if (key == "explore") {
            // "explore manual": the explorer runs for this row only when asked, not in the CI script.
            if (words.size() != 2 || words[1] != "manual")
                fail("\"explore\" takes \"manual\"");
            else
                row.exploreManual = true;
        } else if (key == "workers") {
            // The order of the tests matters: std::stoi throws on a word like "two", so it runs
            // only after isNumber() has passed.
            if (words.size() != 2 || !isNumber(words[1]) || std::stoi(words[1]) < 1)
                fail("\"workers\" takes a number from 1");
            else
                row.workers = std::stoi(words[1]);
        } else if (key == "seconds") {
            if (words.size() != 2 || !isNumber(words[1]))
                fail("\"seconds\" takes one number");
            else
                row.secondsLimit = std::stoi(words[1]);
        } else if (words.size() != 1) {
            // The keywords are matched above, so a misspelt one with a value, such as "worker 2",
            // ends here.
            fail("a step is one word (Document.object, #back or #actor), not \"" + line + "\"");
        } else if (key != "#back" && key != "#actor" &&
                   (key.find('.') == std::string::npos || key.front() == '.' || key.back() == '.')) {
            // The dot has to stand between two names: "Door", ".door" and "Room1." are all
            // refused.
            fail("step \"" + key + "\" is not Document.object, #back or #actor");
        } else {
            row.steps.push_back(key);
        }
    }
    lineNumber = 0;
    if (row.level <= 0)
        fail("no \"level\" line");
    else if (nameOfLevel(row.level) != name)
        fail("level " + std::to_string(row.level) + " belongs in " + nameOfLevel(row.level) + ".walk");
    if (!sawDiamonds) fail("no \"diamonds\" line");
    return row;
}

std::vector<WalkthroughRow> WalkthroughRow::readFolder(const std::string& folder) {
    std::vector<WalkthroughRow> rows;
    std::error_code ec;
    // With `ec`, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".walk") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        if (file.is_open()) text << file.rdbuf();
        rows.push_back(parse(entry.path().stem().string(), text.str()));
        // Parsing the empty text has already complained about a missing "level" line; the real
        // cause replaces that message.
        if (!file.is_open()) rows.back().error = entry.path().filename().string() + " can't be read";
    }
    // Directory order is unspecified. Names compare as text, so Room10 comes before Room2.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return rows;
}

std::string WalkthroughRow::folder() {
    return sourceDir() + "/tests/levels/walkthroughs";
}

std::optional<WalkthroughRow> WalkthroughRow::read(const std::string& name) {
    // An unreadable file still has its row, with `error` set; nullopt means that no file has this
    // name.
    for (auto& row : readFolder(folder()))
        if (row.name == name) return row;
    return std::nullopt;
}

} // namespace velmora::test
