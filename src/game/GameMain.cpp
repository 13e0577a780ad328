/*
 * Prepares the game at start-up and turns level numbers into rooms. A static initializer hands the
 * shell its entry points; init then picks the language, registers the text styles and loads the
 * settings. chooseLanguage loads files without switching to them, measures the device's language
 * against English and activates at most one. Rooms are made by Game from a class name prefix and a
 * number, each with a new GameSkin.
 */
#include "game/GameMain.h"

#include "core/Configuration.h"
#include "escapes/Game.h"
#include "game/GameFonts.h"
#include "game/GameSkin.h"
#include "language/Language.h"
#include "runtime/Trace.h"
#include "save/Levels.h"
#include "util/FileUtility.h"
#include "util/Platform.h"
#include "util/Publisher.h"

namespace velmora {

namespace {
// The shell reaches the game through these; set as the program starts, as the cover sets the root view's.
[[maybe_unused]] const bool shellSetUp = [] {
    GameSetup::init = &GameMain::init;
    GameSetup::makeSkin = [] { return std::make_shared<GameSkin>(); };
    GameSetup::createRoom = &GameMain::createRoom;
    return true;
}();

// Damaged means that the file is there but loadLanguage returned false; chooseLanguage treats that
// differently from a file that is not there.
enum class Loaded { Absent, Damaged, Sound };

Loaded load(const std::string& name) {
    const std::string file = "Text/" + name + ".yaml";
    if (!Platform::fileExists(file)) {
        rt::Trace::warning("language", "no language file ", file);
        return Loaded::Absent;
    }
    return Language::shared().loadLanguage(name, Platform::resolvePath(file)) ? Loaded::Sound
                                                                              : Loaded::Damaged;
}

std::string activate(const std::string& name) {
    Language::shared().setActiveLanguage(name);
    return name;
}
} // namespace

std::string GameMain::chooseLanguage(const std::string& code) {
    std::string name = Language::nameForCode(code).value_or("");
    if (name.empty()) name = "English";
    const Loaded chosen = load(name);
    // English has no reference to be measured against, so even a damaged file is activated; only
    // an absent one gives the empty name.
    if (name == "English") return chosen == Loaded::Absent ? "" : activate(name);
    // English is every other file's reference: a file that lacks texts of it shows raw keys.
    const Loaded english = load("English");
    // Without the reference no comparison is possible, so the device's file is used whenever it
    // exists, even damaged.
    if (english == Loaded::Absent) return chosen == Loaded::Absent ? "" : activate(name);
    if (chosen == Loaded::Sound) {
        const auto missing = Language::shared().missingLines(name, "English");
        if (missing.empty()) return activate(name);
        rt::Trace::warning("language", "Text/", name, ".yaml lacks ", missing.size(),
                           " of the texts of Text/English.yaml (", missing.front(),
                           missing.size() > 1 ? ", ..." : "", "); English is used in its place.");
    } else if (chosen == Loaded::Damaged) {
        rt::Trace::warning("language", "Text/", name, ".yaml is damaged; English is used in its place.");
    }
    // Reached when the chosen file is absent, damaged or incomplete; a single missing line is
    // enough.
    return activate("English");
}

void GameMain::init() {
    if (FileUtility::isSupported()) chooseLanguage(Language::queryCurrentLanguageCode());
    GameFonts::init();
    Configuration::init();
    Publisher::loadSettings();
}

void GameMain::registerLevelScripts() {
    registerLevelScriptClasses();
    // Has to follow the registration, because the answer depends on which room classes Game knows.
    Levels::setMaximumLevel(doesRoomExist(17) ? 18 : 15);
}

void GameMain::createRoom(int roomNumber, std::function<void(RoomPtr)> onRoomReady) {
    // Special rooms count from 1 in their class names: 666 becomes 1 and 667 becomes 2.
    if (roomNumber >= SPECIAL_ROOM)
        Game::createRoom(CLASS_SPECIAL_PREFIX, roomNumber - 665, std::make_shared<GameSkin>(),
                         std::move(onRoomReady));
    else
        Game::createRoom(CLASS_PREFIX, roomNumber, std::make_shared<GameSkin>(), std::move(onRoomReady));
}

bool GameMain::doesRoomExist(int roomNumber) {
    return Game::roomClassExists(CLASS_PREFIX, roomNumber);
}
// Takes the number as it stands in the class name, 1 rather than 666, since nothing is subtracted
// here.
bool GameMain::doesRoomSpecialExist(int roomNumber) {
    return Game::roomClassExists(CLASS_SPECIAL_PREFIX, roomNumber);
}

} // namespace velmora
