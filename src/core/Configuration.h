#pragma once
#include <map>
#include <string>

namespace velmora {

// Game-wide settings with their defaults; "Configuration.yaml" in the asset directory, then
// ".velm_escape_rc" in the home directory, may override them at start-up.
class Configuration {
  public:
    static inline int sceneWidth = 860;
    static inline int sceneHeight = 540;
    static inline int gameWidth = 960;
    static inline int gameHeight = 540;
    static inline int contentWidth = 1036;
    static inline int contentHeight = 720;
    static inline int screenWidth = -1;
    static inline int screenHeight = -1;
    static inline int itemWidth = 100;
    static inline int itemHeight = 84;
    static inline int levelDisplayHeight = 40;
    static inline int actorWidth = 624;
    static inline int itemStartOffset = 119;
    static inline bool debugShowLoadMessages = true;
    static inline bool debugSkinWatcher = false;
    static inline bool debugMenuControls = false;
    static inline bool debugSoundMessages = false;
    static inline bool debugShowSoundList = false;
    static inline bool debugSoundListEnabled = false;
    static inline std::string musicGroup = "Music";
    static inline std::string soundGroup = "Sound";
    static inline bool expensiveAnimation = false;
    static inline bool lowCostAnimation = true;
    static inline bool reserveAdArea = true;
    // Derived once from the defaults above; a configuration file does not recompute them.
    static inline int contentWidthNoInventory = 1036 + 100;
    static inline int levelDisplayWidth = 100;
    static inline int actorHeight = 84 * 3;

    // Applies the project file, then the user file, when they exist.
    static void init();
    // Applies one configuration file; a missing file is no error.
    static void applyFile(const std::string& path);
    // Applies key/value pairs; unknown keys and impossible values are traced and leave the setting alone.
    static void apply(const std::map<std::string, std::string>& values);
    static void resetToDefaults();

    static constexpr const char* PROJECT_FILE = "Configuration.yaml";
    static constexpr const char* USER_FILE = ".velm_escape_rc";
};

} // namespace velmora
