#pragma once
#include "save/Diamonds.h"
#include "save/Levels.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::rt {
class LocalStore;
}

namespace velmora {

// The player's persistent record and the per-room replays. Every writing operation stores the
// whole record at once.
class Save {
  public:
    static constexpr const char* SAVE_FIELD = "save";
    static constexpr const char* REPLAY_FIELD = "saveData";
    static const std::string& ROOM_SAVE_PREFIX();
    static const std::string& ROOM_SPECIAL_SAVE_PREFIX();
    static constexpr const char* LOAD_FAILED = "Loading save file failed!";

    // The database the record and replays live in; nullptr means the game's own one.
    static void useStore(rt::LocalStore* store);
    // A fresh record in memory, nothing written, no failed write pending (tests and start of a run).
    static void reset();

    static void load();
    static void update();
    static void remove();

    static void setMusicOn(bool value);
    static bool isMusicEnabled();
    static void setSoundsOn(bool value);
    static bool areSoundsEnabled();
    static void setAnimationOn(bool value);
    static bool isAnimationEnabled();

    static void makeLevelAvailable(int level);
    static void makeLevelFinished(int level);
    static bool isLevelAvailable(int level);
    static bool isLevelFinished(int level);
    static bool isLastLevelFinished();
    static int lastPlayedLevelPage();

    static void addDiamondDiscovery(int id);
    static bool wasDiamondFound(int id);
    static int diamondsCollected();
    static int diamondsMissing();
    static void enableAllDiamonds();

    static void markRatingAsShown();
    static bool ratingShown();
    static bool getSecretRoomOpened();
    static void setSecretRoomOpened(bool value);

    static std::string roomStoreName(int roomIndex);
    static std::optional<std::vector<std::uint8_t>> getRoomReplayData(int roomIndex);
    static void storeRoomReplay(int roomIndex, const std::vector<std::uint8_t>& saveData);
    static void eraseRoomReplay(int roomIndex);
    // A stored replay that its room refused or could not play to the end: kept aside once, beside the
    // record, and the room's store cleared, so it is offered no more.
    static void setAsideRoomReplay(int roomIndex, const std::vector<std::uint8_t>& refused);
    // The end of a level: the next one available, this one finished and saved, and only then its replay
    // erased, so that a kill at any point leaves the level finished or resumable.
    static void finishLevel(int level);

    // The record in its stored form.
    static nlohmann::ordered_json serialize();
    // Copies what fits of a stored record; false (after the trace) when anything did not fit.
    static bool deserialize(const nlohmann::ordered_json& data);
};

} // namespace velmora
