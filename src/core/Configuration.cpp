/*
 * Fills the static settings from text. init reads the project file and then the user file; each
 * goes through the YAML parser to apply, which looks every key up in one table and hands the text
 * to store. The type of the setting, not the look of the text, decides the final conversion. A key
 * that is unknown or cannot be converted is traced and skipped, and the remaining keys still
 * apply.
 */
#include "core/Configuration.h"

#include "language/Language.h"
#include "runtime/Files.h"
#include "runtime/Trace.h"
#include "util/FileUtility.h"
#include "util/MathUtility.h"
#include "util/Platform.h"
#include "util/Utility.h"

#include <cstdio>
#include <variant>

namespace velmora {

namespace {

// Positive is honoured for int settings only; store ignores it for the other types.
enum class Check { None, Positive };

// One row of the table: the key as written in a file, and where its value goes. The pointer's type
// selects the conversion in store, and it points to a static member, so it stays valid.
struct Setting {
    const char* name;
    std::variant<int*, bool*, std::string*> target;
    Check check = Check::None;
};

// A setting can be changed from a file only if it has a row here, so a new member of Configuration
// needs one too. screenWidth and screenHeight carry no check because their default of -1 would
// fail it.
const std::vector<Setting>& settings() {
    using C = Configuration;
    static const std::vector<Setting> table = {
        {"sceneWidth", &C::sceneWidth, Check::Positive},
        {"sceneHeight", &C::sceneHeight, Check::Positive},
        {"gameWidth", &C::gameWidth, Check::Positive},
        {"gameHeight", &C::gameHeight, Check::Positive},
        {"contentWidth", &C::contentWidth, Check::Positive},
        {"contentHeight", &C::contentHeight, Check::Positive},
        {"screenWidth", &C::screenWidth},
        {"screenHeight", &C::screenHeight},
        {"itemWidth", &C::itemWidth, Check::Positive},
        {"itemHeight", &C::itemHeight, Check::Positive},
        {"levelDisplayHeight", &C::levelDisplayHeight, Check::Positive},
        {"actorWidth", &C::actorWidth, Check::Positive},
        {"itemStartOffset", &C::itemStartOffset},
        {"debugShowLoadMessages", &C::debugShowLoadMessages},
        {"debugSkinWatcher", &C::debugSkinWatcher},
        {"debugMenuControls", &C::debugMenuControls},
        {"debugSoundMessages", &C::debugSoundMessages},
        {"debugShowSoundList", &C::debugShowSoundList},
        {"debugSoundListEnabled", &C::debugSoundListEnabled},
        {"musicGroup", &C::musicGroup},
        {"soundGroup", &C::soundGroup},
        {"expensiveAnimation", &C::expensiveAnimation},
        {"lowCostAnimation", &C::lowCostAnimation},
        {"reserveAdArea", &C::reserveAdArea},
        {"contentWidthNoInventory", &C::contentWidthNoInventory, Check::Positive},
        {"levelDisplayWidth", &C::levelDisplayWidth, Check::Positive},
        {"actorHeight", &C::actorHeight, Check::Positive},
    };
    return table;
}

// A configuration value: true, false, a number, or text.
using Value = std::variant<bool, double, std::string>;

// The order matters: the two exact, lower-case words come first, then numbers, and whatever is
// left stays text.
Value readValue(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    if (auto number = Utility::parseNumber(text)) return *number;
    return text;
}

// Converts the text for one setting. For an int, true becomes 1 and false 0, while text is
// refused; the old value stays whenever a warning is traced.
void store(const Setting& setting, const std::string& key, const std::string& text) {
    const Value value = readValue(text);
    if (auto* target = std::get_if<int*>(&setting.target)) {
        int v;
        if (auto* b = std::get_if<bool>(&value)) {
            v = *b ? 1 : 0;
        } else if (auto* d = std::get_if<double>(&value)) {
            v = MathUtility::toInt32(*d);
        } else {
            rt::Trace::warning("config", key, " : \"", text, "\" is not a number, keeping ", **target);
            return;
        }
        // Tested after conversion, so "false" for sceneWidth becomes 0 and is refused, while
        // "true" becomes 1 and passes.
        if (setting.check == Check::Positive && v <= 0) {
            rt::Trace::warning("config", key, " : ", text, " is no size, keeping ", **target);
            return;
        }
        **target = v;
    } else if (auto* target = std::get_if<bool*>(&setting.target)) {
        // A number is true unless it is 0 or NaN, which is the one value unequal to itself. Any
        // other text is true unless empty, so "no" switches a setting on.
        if (auto* b = std::get_if<bool>(&value))
            **target = *b;
        else if (auto* d = std::get_if<double>(&value))
            **target = *d != 0 && *d == *d;
        else
            **target = !std::get<std::string>(value).empty();
    } else {
        // A number goes through double and back, so its spelling may differ from the one in the
        // file.
        std::string& textSetting = *std::get<std::string*>(setting.target);
        if (auto* b = std::get_if<bool>(&value))
            textSetting = *b ? "true" : "false";
        else if (auto* d = std::get_if<double>(&value))
            textSetting = Utility::numberToText(*d);
        else
            textSetting = std::get<std::string>(value);
    }
}

} // namespace

// Each pair touches only its own setting, so the sorted order of the map does not affect the
// result.
void Configuration::apply(const std::map<std::string, std::string>& values) {
    for (const auto& [key, text] : values) {
        const Setting* found = nullptr;
        // The names in the table are unique, so running on after a match cannot change it.
        for (const auto& s : settings())
            if (key == s.name) found = &s;
        if (!found) {
            rt::Trace::warning("config", key, " : Not found in the Configuration class!");
            continue;
        }
        store(*found, key, text);
    }
}

void Configuration::applyFile(const std::string& path) {
    // Tested first so that a missing optional file passes quietly; a file that yields no text
    // changes nothing either.
    if (!rt::Files::exists(path)) return;
    if (auto text = FileUtility::readTextFromFile(path)) apply(Language::parseSimpleYAML(*text));
}

// Nothing is reset first: a key in neither file keeps its current value, and a key in both ends
// with the user file's value because that file comes second.
void Configuration::init() {
    if (!FileUtility::isSupported()) return;
    if (Platform::fileExists(PROJECT_FILE)) applyFile(Platform::resolvePath(PROJECT_FILE));
    const std::string home = FileUtility::homeDirectory();
    if (!home.empty()) applyFile(home + "/" + USER_FILE);
}

// Repeats the initial values in the header, so a changed default must be changed in both places.
void Configuration::resetToDefaults() {
    sceneWidth = 860;
    sceneHeight = 540;
    gameWidth = 960;
    gameHeight = 540;
    contentWidth = 1036;
    contentHeight = 720;
    screenWidth = -1;
    screenHeight = -1;
    itemWidth = 100;
    itemHeight = 84;
    levelDisplayHeight = 40;
    actorWidth = 624;
    itemStartOffset = 119;
    debugShowLoadMessages = true;
    debugSkinWatcher = false;
    debugMenuControls = false;
    debugSoundMessages = false;
    debugShowSoundList = false;
    debugSoundListEnabled = false;
    musicGroup = "Music";
    soundGroup = "Sound";
    expensiveAnimation = false;
    lowCostAnimation = true;
    reserveAdArea = true;
    // These three follow the assignments they derive from; placed earlier they would pick up
    // overridden sizes. They give 1036 + 100 = 1136, 100 and 84 * 3 = 252.
    contentWidthNoInventory = contentWidth + 100;
    levelDisplayWidth = itemWidth;
    actorHeight = itemHeight * 3;
}

} // namespace velmora
