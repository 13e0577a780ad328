#pragma once
#include <string>

namespace velmora {

// The store build and the asset directory every data file is named against.
class Platform {
  public:
    static constexpr const char* GOOGLE_PLAY = "GooglePlay";
    static constexpr const char* AMAZON = "Amazon";
    static constexpr const char* APP_STORE = "AppStore";
    static constexpr const char* TEST = "Test";

    // Fails with "Platform is not correct." for anything but the four store builds.
    static void init(const std::string& platform, const std::string& relativeTestAssetPath = "../../Assets/",
                     const std::string& assetDirectory = "Data");
    static const std::string& platform() { return _platform; }
    static bool isGooglePlay() { return _platform == GOOGLE_PLAY; }
    static bool isAmazon() { return _platform == AMAZON; }
    static bool isAppStore() { return _platform == APP_STORE; }
    static bool isAndroid() { return isGooglePlay() || isAmazon(); }
    static void swapPlatform(const std::string& newPlatform) { _platform = newPlatform; }

    // True when the application directory has no asset directory beside the executable. Decided once.
    static bool isDevelopmentEnvironment();
    // The asset directory ("Data" beside the executable, else the development tree). Decided once.
    static const std::string& virtualApplicationDirectory();
    static std::string resolvePath(const std::string& path);
    static bool fileExists(const std::string& path);

    // Replaces the executable's directory (tools, tests); empty restores it. Forgets the asset directory.
    static void setApplicationDirectory(const std::string& directory);

  private:
    static std::string applicationDirectory();

    static inline std::string _platform;
    static inline std::string _relativeTestAssetPath = "../../Assets/";
    static inline std::string _assetDirectory = "Data";
    static inline int _isDevelopmentEnvironment = -1;
    static inline std::string _virtualApplicationDirectory;
    static inline std::string _applicationDirectoryOverride;
};

} // namespace velmora
