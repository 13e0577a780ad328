/*
 * Writes each input as the downloaded catalogue, asks the manager for its games, and traps if an
 * icon or title file resolves outside the two permitted directories. Setup happens once per
 * process, while the catalogue file is replaced on every run.
 */
#include "moreGames/GameIconManager.h"
#include "util/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The downloaded catalogue in force is whatever the fuzzer wrote; whatever it says, the files it names
// for a game stay inside the cache or the asset directory.
bool inside(const std::string& file, const std::string& dir) {
    // An empty name refers to no file, so there is nothing to check.
    if (file.empty()) return true;
    // Resolves dot-dot parts and links before comparing, and accepts files that do not exist.
    const auto f = fs::weakly_canonical(file).string();
    const auto d = fs::weakly_canonical(dir).string();
    return f.rfind(d, 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string storage = [] {
        char pattern[] = "/tmp/velm-fuzz-catalogue-XXXXXX";
        const char* dir = mkdtemp(pattern);
        // Set before the platform and manager are initialised, so the data directory is in place
        // when they start.
        setenv("XDG_DATA_HOME", dir ? dir : "/tmp", 1);
        velmora::Platform::init(velmora::Platform::GOOGLE_PLAY);
        velmora::GameIconManager::shared().init("moregames.xml");
        return std::string(dir ? dir : "/tmp");
    }();
    auto& manager = velmora::GameIconManager::shared();
    const std::string path = velmora::GameIconManager::downloadedCataloguePath();
    fs::create_directories(fs::path(path).parent_path());
    {
        // The inner scope closes the stream, flushing the bytes before the manager is queried.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto ids = manager.moreGamesCandidates();
    for (const auto& id : manager.featuredCandidates())
        ids.push_back(id);
    // Ensures at least one lookup even when the catalogue yields no ids.
    ids.push_back("loading");
    for (const auto& id : ids) {
        const auto game = manager.gameData(id);
        for (const auto& file : {game.iconFile, game.titleFile})
            if (!inside(file, storage) && !inside(file, velmora::Platform::resolvePath(""))) __builtin_trap();
    }
    return 0;
}
