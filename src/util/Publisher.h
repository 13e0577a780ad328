#pragma once
#include "util/Ads.h"
#include "util/Specifics.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// Per-store settings and the platform service slots.
class Publisher {
  public:
    static constexpr const char* SAVE_LOCATION = "Zorvanel";
    static constexpr const char* ICONS_GAME_ID = "zorvanel";
    static constexpr const char* ICONS_PATH = "/appscreens/zorvanel/";
    // Deployment values (hosts, store pages, video and ad ids) come from this file in the asset directory.
    static constexpr const char* SETTINGS_FILE = "Publisher.yaml";

    // The catalogue's base address: "https://" + the "catalogueHost" setting + ICONS_PATH; empty without a
    // host.
    static std::string ICONS_LINK();
    // Entry n - 1 for level n: the "walkthroughVideo<n>" setting for levels 1 to 15, "-" for 16 to 18.
    static std::vector<std::string> YOUTUBE_IDS();
    static std::string YOUTUBE_SPECIAL_ID();
    // The game's store page for the current store build; "-" on the Test build.
    static std::string rateGameLink();
    // Ad settings by kind ("BannerId", "InterstitialId", "VideoAppId", "VideoZoneId"): empty on Amazon, "-"
    // on Test.
    static std::string adSetting(const std::string& kind);

    static std::string valueByPlatform(const std::string& googlePlayValue, const std::string& amazonValue,
                                       const std::string& iOSValue);

    // Reads SETTINGS_FILE from the asset directory when it exists.
    static void loadSettings();
    // Known keys replace their setting; unknown ones are traced and ignored.
    static void applySettings(const std::map<std::string, std::string>& values);
    static std::string setting(const std::string& key);
    static void resetSettings();

    static Ads& ads();
    static Specifics& specifics();
    static void setAds(std::unique_ptr<Ads> ads);
    static void setSpecifics(std::unique_ptr<Specifics> specifics);
};

} // namespace velmora
