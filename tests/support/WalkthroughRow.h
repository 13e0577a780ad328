#pragma once
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::test {

// One row of the walkthrough table, read from tests/levels/walkthroughs/RoomN.walk (format in that
// folder's README). A file that cannot be read keeps its problem in `error`, so its row fails by name.
struct WalkthroughRow {
    std::string name; // "Room1", "RoomSpecial1": the file's stem
    int level = 0;    // 666 for the secret room
    std::vector<int> diamonds;
    std::vector<std::string> steps;
    // Soft-lock explorer bounds.
    int stateLimit = 2000;
    double secondsLimit = 240;
    int workers = 1;            // processes exploring side by side
    bool exploreManual = false; // left out of the CI script's exploration

    std::string error;

    static WalkthroughRow parse(const std::string& name, const std::string& text);
    // Every *.walk file of the folder, sorted by name.
    static std::vector<WalkthroughRow> readFolder(const std::string& folder);
    // The table's folder in the source tree.
    static std::string folder();
    static std::optional<WalkthroughRow> read(const std::string& name);

    // "Room7" for level 7, "RoomSpecial1" for 666.
    static std::string nameOfLevel(int level);
    // The row's name as a test name: "Room1", "RoomSpecial1".
    template <class Info> static std::string testName(const Info& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

// GoogleTest names a row by its file.
inline void PrintTo(const WalkthroughRow& row, std::ostream* out) {
    *out << row.name << ".walk";
}

} // namespace velmora::test
