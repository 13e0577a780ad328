/*
 * Turns asset names into full paths under one asset directory. That directory is worked out at the
 * first query and cached, so init must run before any path is asked for. setApplicationDirectory
 * clears both cached results, and the next query works them out again.
 */
#include "util/Platform.h"

#include "runtime/Files.h"
#include "util/Assert.h"
#include "util/FileUtility.h"

namespace velmora {

void Platform::init(const std::string& platform, const std::string& relativeTestAssetPath,
                    const std::string& assetDirectory) {
    // Checked before anything is stored, so a refused name leaves the earlier settings in place.
    Assert(platform == GOOGLE_PLAY || platform == AMAZON || platform == APP_STORE || platform == TEST,
           "Platform is not correct.");
    _platform = platform;
    _relativeTestAssetPath = relativeTestAssetPath;
    _assetDirectory = assetDirectory;
}

std::string Platform::applicationDirectory() {
    return _applicationDirectoryOverride.empty() ? FileUtility::applicationDirectory()
                                                 : _applicationDirectoryOverride;
}

bool Platform::isDevelopmentEnvironment() {
    // -1 means undecided, 1 that the asset directory was found beside the executable, 2 that it
    // was not.
    if (_isDevelopmentEnvironment == -1)
        _isDevelopmentEnvironment =
            rt::Files::isDirectory(applicationDirectory() + "/" + _assetDirectory) ? 1 : 2;
    return _isDevelopmentEnvironment == 2;
}

const std::string& Platform::virtualApplicationDirectory() {
    if (_virtualApplicationDirectory.empty()) {
        const std::string app = applicationDirectory();
        // The relative path must bring its own closing slash. With the defaults and "/game" as
        // application directory, this gives "/game/../../Assets/Data" in development and
        // "/game/Data" otherwise.
        _virtualApplicationDirectory = isDevelopmentEnvironment()
                                           ? app + "/" + _relativeTestAssetPath + _assetDirectory
                                           : app + "/" + _assetDirectory;
    }
    return _virtualApplicationDirectory;
}

std::string Platform::resolvePath(const std::string& path) {
    return virtualApplicationDirectory() + "/" + path;
}

bool Platform::fileExists(const std::string& path) {
    return rt::Files::exists(resolvePath(path));
}

void Platform::setApplicationDirectory(const std::string& directory) {
    _applicationDirectoryOverride = directory;
    // Both results derive from the application directory, so keeping either would leave paths
    // pointing at the old one.
    _isDevelopmentEnvironment = -1;
    _virtualApplicationDirectory.clear();
}

} // namespace velmora
