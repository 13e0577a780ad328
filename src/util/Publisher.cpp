/*
 * Holds the publisher's settings as a table of text values, along with the replaceable Ads and
 * Specifics objects. The table starts from defaults, and loadSettings lays the values of an
 * optional file over it. The link, video and ad getters read the table on each call, so they
 * follow later changes. Values that differ by store are chosen through valueByPlatform, which
 * depends on the platform set in Platform.
 */
#include "util/Publisher.h"

#include "language/Language.h"
#include "runtime/Trace.h"
#include "util/FileUtility.h"
#include "util/Platform.h"

#include <cstdio>

namespace velmora {

namespace {

// These keys are the full set of valid settings, because applySettings refuses any other; a new
// setting must be added here first.
std::map<std::string, std::string> defaults() {
    std::map<std::string, std::string> d = {
        {"catalogueHost", ""}, // a deployment value: no catalogue download without one
        {"videoSite", "https://www.youtube.com"},
        {"rateLinkGooglePlay", ""},
        {"rateLinkAmazon", ""},
        {"rateLinkAppStore", ""},
        {"walkthroughVideoSpecial", ""},
    };
    for (int level = 1; level <= 15; ++level)
        d["walkthroughVideo" + std::to_string(level)] = "";
    // Builds eight keys, such as "adBannerIdGooglePlay"; adSetting puts its keys together in the
    // same order.
    for (const char* store : {"GooglePlay", "AppStore"})
        for (const char* kind : {"BannerId", "InterstitialId", "VideoAppId", "VideoZoneId"})
            d[std::string("ad") + kind + store] = "";
    return d;
}

std::map<std::string, std::string>& settings() {
    // Built on first use, so the table is ready however early another file asks for a setting.
    static std::map<std::string, std::string> s = defaults();
    return s;
}

std::unique_ptr<Ads>& adsSlot() {
    static std::unique_ptr<Ads> slot = std::make_unique<Ads>();
    return slot;
}

std::unique_ptr<Specifics>& specificsSlot() {
    static std::unique_ptr<Specifics> slot = std::make_unique<Specifics>();
    return slot;
}

} // namespace

std::string Publisher::setting(const std::string& key) {
    auto it = settings().find(key);
    // An unknown key reads the same as a setting left empty.
    return it == settings().end() ? std::string() : it->second;
}

void Publisher::applySettings(const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        auto it = settings().find(key);
        if (it == settings().end()) {
            // An unknown key is skipped with a warning and the remaining values are still applied.
            rt::Trace::warning("config", key, " : Not a publisher setting!");
            continue;
        }
        it->second = value;
    }
}

void Publisher::resetSettings() {
    settings() = defaults();
}

void Publisher::loadSettings() {
    // The file is optional: testing for it first keeps its absence from being traced as a failed
    // read.
    if (!FileUtility::isSupported() || !Platform::fileExists(SETTINGS_FILE)) return;
    if (auto text = FileUtility::readTextFromFile(Platform::resolvePath(SETTINGS_FILE)))
        applySettings(Language::parseSimpleYAML(*text));
}

std::string Publisher::ICONS_LINK() {
    const std::string host = setting("catalogueHost");
    // The host is given without a scheme, and no slash is added between it and ICONS_PATH.
    return host.empty() ? std::string() : "https://" + host + ICONS_PATH;
}

std::vector<std::string> Publisher::YOUTUBE_IDS() {
    std::vector<std::string> ids;
    for (int level = 1; level <= 15; ++level)
        ids.push_back(setting("walkthroughVideo" + std::to_string(level)));
    // Levels 16 to 18 have no setting and get "-". The list thus has 18 entries, with level n at
    // index n - 1.
    for (int level = 16; level <= 18; ++level)
        ids.push_back("-");
    return ids;
}

std::string Publisher::YOUTUBE_SPECIAL_ID() {
    return setting("walkthroughVideoSpecial");
}

std::string Publisher::valueByPlatform(const std::string& googlePlayValue, const std::string& amazonValue,
                                       const std::string& iOSValue) {
    if (Platform::isGooglePlay()) return googlePlayValue;
    if (Platform::isAmazon()) return amazonValue;
    if (Platform::isAppStore()) return iOSValue;
    // Reached on the test platform, among others, so "-" stands for no store, unlike an empty
    // setting.
    return "-";
}

std::string Publisher::rateGameLink() {
    return valueByPlatform(setting("rateLinkGooglePlay"), setting("rateLinkAmazon"),
                           setting("rateLinkAppStore"));
}

std::string Publisher::adSetting(const std::string& kind) {
    // Amazon has no ad keys and gets an empty text. The kind "BannerId" on Google Play reads
    // "adBannerIdGooglePlay".
    return valueByPlatform(setting("ad" + kind + "GooglePlay"), "", setting("ad" + kind + "AppStore"));
}

Ads& Publisher::ads() {
    return *adsSlot();
}
Specifics& Publisher::specifics() {
    return *specificsSlot();
}
void Publisher::setAds(std::unique_ptr<Ads> ads) {
    // Null brings back the default, so ads() has an object to return. The old object is destroyed
    // here, so references taken from ads() earlier must not be used again.
    adsSlot() = ads ? std::move(ads) : std::make_unique<Ads>();
}
void Publisher::setSpecifics(std::unique_ptr<Specifics> specifics) {
    // The same rule as setAds: null restores the default and earlier references end.
    specificsSlot() = specifics ? std::move(specifics) : std::make_unique<Specifics>();
}

} // namespace velmora
