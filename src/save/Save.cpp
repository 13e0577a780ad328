/*
 * Holds the player's progress and settings in one record and writes it to a local store as JSON,
 * with each room's replay in a store of its own. Setters change the record in memory and call
 * update, which first retries writes that failed earlier. The record is not written until the
 * stored one has been read or found absent; data that cannot be used is copied aside under a new
 * field name. All functions work on one shared State, and replay queries consult its queues before
 * the store.
 */
#include "save/Save.h"

#include "escapes/Room.h"
#include "runtime/LocalStore.h"
#include "runtime/Trace.h"
#include "util/Publisher.h"

#include <chrono>
#include <functional>
#include <map>

namespace velmora {

namespace {

// A new game: level 1 is open, the core block covers levels 1 to 15 and the expansion block 16 to
// 18.
struct Record {
    bool musicOn = true;
    bool soundsOn = true;
    bool animationOn = false;
    Levels coreLevels{15, 0};
    Levels expansionLevels{3, 15};
    Diamonds diamonds;
    bool ratingShown = false;
    bool secretRoomOpened = false;

    Record() { coreLevels.makeAvailable(1); }
};

struct State {
    Record record;
    // Not owned; null selects the shared store.
    rt::LocalStore* store = nullptr;
    // A write that failed is tried again before the next one.
    bool recordPending = false;
    // Nothing may be written over the stored record before it has been read (or found absent).
    bool readDone = false;
    // Replay writes that failed, by store name; none means a failed erase.
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> replaysPending;
    // Replays their room refused, by store name, until they are kept aside.
    std::map<std::string, std::vector<std::uint8_t>> replaysRefused;
};

State& state() {
    // Built on first use, so it is ready whichever code calls first.
    static State s;
    return s;
}
Record& record() {
    return state().record;
}

rt::LocalStore& store() {
    auto* s = state().store;
    return s ? *s : rt::LocalStore::shared();
}

bool writeRecord() {
    if (!state().readDone) {
        Save::load(); // a record read only now is taken as it is stored
        if (!state().readDone) {
            rt::Trace::warning("save",
                               "The stored save record could not be read yet; it is not written over.");
            return false;
        }
    }
    // Serialised only after the possible load above, so the text includes what that load took in.
    const std::string text = Save::serialize().dump();
    auto& db = store();
    if (db.putText(Publisher::SAVE_LOCATION, Save::SAVE_FIELD, text)) return true;
    rt::Trace::warning(
        "save",
        "Saving the save record failed; it stays in effect and is written again with the next change.");
    return false;
}

bool writeReplay(const std::string& name, const std::optional<std::vector<std::uint8_t>>& bytes) {
    auto& db = store();
    // Without bytes the whole store of that name is cleared, not just the replay field.
    const bool ok = bytes ? db.putBytes(name, Save::REPLAY_FIELD, *bytes) : db.clearStore(name);
    if (ok) return true;
    rt::Trace::warning("save", bytes ? "Storing" : "Erasing", " the room replay of ", name,
                       " failed; it is tried again with the next write.");
    return false;
}

// A copy of what could not be used, beside the record in its store as "<base>.damaged-<time>", before
// anything replaces it; false when even that could not be written.
bool keepAside(const std::string& base, const std::function<bool(rt::LocalStore&, const std::string&)>& put) {
    auto& db = store();
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string field;
    // Looks for a field name not yet in use. A second copy within the same second gets "-1" after
    // the time, the next "-2". A failed read ends the search, because the name might be taken and
    // its contents would be lost.
    for (int k = 0;; ++k) {
        field = std::string(base).append(".damaged-").append(std::to_string(stamp));
        if (k) field.append("-").append(std::to_string(k));
        if (!db.getBytes(Publisher::SAVE_LOCATION, field) && !db.lastReadFailed()) break;
        if (db.lastReadFailed()) return false;
    }
    if (!put(db, field)) return false;
    rt::Trace::warning("save", "    it is kept as \"", field, "\"");
    return true;
}

void retryPending() {
    auto& s = state();
    // A refused replay is kept aside before its store is cleared or written again.
    for (auto it = s.replaysRefused.begin(); it != s.replaysRefused.end();) {
        // A reference into the map entry, which stays valid because the entry is erased only after
        // the copy is written.
        const auto& bytes = it->second;
        if (!keepAside(it->first, [&bytes](rt::LocalStore& db, const std::string& field) {
                return db.putBytes(Publisher::SAVE_LOCATION, field, bytes);
            })) {
            ++it;
            continue;
        }
        // Once copied, the refused replay is queued for erasure, which the loop below carries out
        // in this same pass. A newer replay already queued for the room takes precedence over the
        // erasure.
        if (!s.replaysPending.count(it->first)) s.replaysPending[it->first] = std::nullopt;
        it = s.replaysRefused.erase(it);
    }
    for (auto it = s.replaysPending.begin(); it != s.replaysPending.end();) {
        if (writeReplay(it->first, it->second))
            it = s.replaysPending.erase(it);
        else
            ++it;
    }
    // Cleared only when the write succeeds; otherwise the record stays pending.
    if (s.recordPending) s.recordPending = !writeRecord();
}

// Only a flag whose absence is allowed takes missingIs; otherwise a missing or wrongly typed entry
// adds a problem and target keeps its value.
void readBool(const nlohmann::ordered_json& data, const char* name, bool& target, bool missingIs,
              bool missingAllowed, std::vector<std::string>& problems) {
    if (!data.contains(name)) {
        if (missingAllowed)
            target = missingIs;
        else
            problems.push_back(std::string("\"") + name + "\" missing");
        return;
    }
    if (data[name].is_boolean())
        target = data[name].get<bool>();
    else
        problems.push_back(std::string("\"") + name + "\" is not true or false");
}

void readPart(const nlohmann::ordered_json& data, const char* name, std::vector<std::string>& problems,
              const std::function<std::vector<std::string>(const nlohmann::ordered_json&)>& read) {
    if (!data.contains(name)) {
        problems.push_back(std::string("\"") + name + "\" missing");
        return;
    }
    // Problems get the part's name in front, so a report shows which block they came from.
    for (auto& p : read(data[name]))
        problems.push_back(std::string(name) + ": " + p);
}

} // namespace

const std::string& Save::ROOM_SAVE_PREFIX() {
    static const std::string prefix = std::string(Publisher::SAVE_LOCATION) + "_Room_";
    return prefix;
}
const std::string& Save::ROOM_SPECIAL_SAVE_PREFIX() {
    static const std::string prefix = std::string(Publisher::SAVE_LOCATION) + "_RoomSpecial_";
    return prefix;
}

void Save::useStore(rt::LocalStore* s) {
    state().store = s;
}

// Forgets what is in memory, queued replay writes included, but leaves the store and the choice of
// store alone. With readDone false, the next record write reads the stored record first.
void Save::reset() {
    auto& s = state();
    s.record = Record();
    s.recordPending = false;
    s.readDone = false;
    s.replaysPending.clear();
    s.replaysRefused.clear();
}

nlohmann::ordered_json Save::serialize() {
    const Record& r = record();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["musicOn"] = r.musicOn;
    out["soundsOn"] = r.soundsOn;
    out["animationOn"] = r.animationOn;
    out["coreLevels"] = r.coreLevels.serialize();
    out["expansionLevels"] = r.expansionLevels.serialize();
    out["diamonds"] = r.diamonds.serialize();
    out["ratingShown"] = r.ratingShown;
    out["secretRoomOpened"] = r.secretRoomOpened;
    return out;
}

// Changes the record even when it returns false, since true means that not a single problem was
// found. Parts that were read correctly stay in effect.
bool Save::deserialize(const nlohmann::ordered_json& data) {
    std::vector<std::string> problems;
    Record& r = record();
    if (!data.is_object()) {
        problems.push_back("the stored record is not a record");
    } else {
        // Each part that fits is taken; a damaged part keeps the value it had.
        readBool(data, "musicOn", r.musicOn, false, false, problems);
        readBool(data, "soundsOn", r.soundsOn, false, false, problems);
        readBool(data, "animationOn", r.animationOn, false, false, problems);
        readPart(data, "coreLevels", problems, [&](const auto& v) { return r.coreLevels.deserialize(v); });
        readPart(data, "expansionLevels", problems,
                 [&](const auto& v) { return r.expansionLevels.deserialize(v); });
        readPart(data, "diamonds", problems, [&](const auto& v) { return r.diamonds.deserialize(v); });
        readBool(data, "ratingShown", r.ratingShown, false, true, problems);
        // A record without this entry is accepted, and the flag keeps its current value.
        if (data.contains("secretRoomOpened"))
            readBool(data, "secretRoomOpened", r.secretRoomOpened, false, false, problems);
    }
    if (problems.empty()) return true;
    rt::Trace::warning("save", LOAD_FAILED);
    for (const auto& p : problems)
        rt::Trace::warning("save", "    ", p);
    return false;
}

void Save::load() {
    auto& db = store();
    auto text = db.getText(Publisher::SAVE_LOCATION, SAVE_FIELD);
    // A failed read must not pass for an absent record, which would allow defaults to be written
    // over real progress.
    if (db.lastReadFailed()) {
        rt::Trace::warning(
            "save",
            "The save record cannot be read now; it is read again before anything is written over it.");
        state().readDone = false;
        return;
    }
    bool whole = true;
    if (text) {
        // The last argument turns exceptions off; text that does not parse comes back as a
        // discarded value.
        auto data = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (data.is_discarded()) {
            rt::Trace::warning("save", LOAD_FAILED);
            rt::Trace::warning("save", "    the stored record is no JSON");
            whole = false;
        } else {
            whole = deserialize(data);
        }
    }
    // An absent or intact record may be overwritten at once, a damaged one only after its copy is
    // stored. The text can be dereferenced here because whole turns false only when there was one.
    state().readDone = whole || keepAside(SAVE_FIELD, [&text](rt::LocalStore& db, const std::string& field) {
                           return db.putText(Publisher::SAVE_LOCATION, field, *text);
                       });
}

void Save::update() {
    auto& s = state();
    retryPending();
    // If the retry has just failed to write the record, it is not attempted a second time in the
    // same call. A retry that succeeded leaves the flag false, and the record is written here.
    if (!s.recordPending) s.recordPending = !writeRecord();
}

void Save::remove() {
    // Loading first gives a damaged record its copy before the defaults replace it. It also keeps
    // writeRecord from loading later, which would bring the old values back over the new record.
    // Room replays are not erased here.
    if (!state().readDone) load();
    state().record = Record();
    update();
}

void Save::setMusicOn(bool value) {
    record().musicOn = value;
    update();
}
bool Save::isMusicEnabled() {
    return record().musicOn;
}
void Save::setSoundsOn(bool value) {
    record().soundsOn = value;
    update();
}
bool Save::areSoundsEnabled() {
    return record().soundsOn;
}
void Save::setAnimationOn(bool value) {
    record().animationOn = value;
    update();
}
bool Save::isAnimationEnabled() {
    return record().animationOn;
}

// Changes memory only, as does makeLevelFinished; the caller has to call update. Numbers in
// neither block, such as 0 or 19, are ignored by the expansion block.
void Save::makeLevelAvailable(int level) {
    Record& r = record();
    if (r.coreLevels.containsLevel(level))
        r.coreLevels.makeAvailable(level);
    else
        r.expansionLevels.makeAvailable(level);
}
void Save::makeLevelFinished(int level) {
    Record& r = record();
    if (r.coreLevels.containsLevel(level))
        r.coreLevels.finish(level);
    else
        r.expansionLevels.finish(level);
}
bool Save::isLevelAvailable(int level) {
    const Record& r = record();
    return r.coreLevels.containsLevel(level) ? r.coreLevels.isAvailable(level)
                                             : r.expansionLevels.isAvailable(level);
}
bool Save::isLevelFinished(int level) {
    const Record& r = record();
    return r.coreLevels.containsLevel(level) ? r.coreLevels.isFinished(level)
                                             : r.expansionLevels.isFinished(level);
}
bool Save::isLastLevelFinished() {
    return isLevelFinished(15);
}

int Save::lastPlayedLevelPage() {
    const int maximum = Levels::maximumLevel();
    // Counts finished levels from 1 up to the first gap, so later ones beyond a gap do not matter.
    // With three levels per page, 3 finished gives page 2; all 15 would give page 6, which is
    // capped at 5 when the maximum level is 15.
    int finished = 0;
    while (finished < maximum && isLevelFinished(finished + 1))
        ++finished;
    return std::min(1 + finished / Levels::levelsPerPage, Levels::maximumPages());
}

void Save::addDiamondDiscovery(int id) {
    record().diamonds.add(id);
    update();
}
bool Save::wasDiamondFound(int id) {
    return record().diamonds.wasFound(id);
}
int Save::diamondsCollected() {
    return record().diamonds.collected();
}
int Save::diamondsMissing() {
    return Diamonds::COUNT - diamondsCollected();
}
// Each diamond not yet found goes through addDiamondDiscovery and so causes its own write; those
// already found cause none.
void Save::enableAllDiamonds() {
    for (int id = 0; id < Diamonds::COUNT; ++id)
        if (!wasDiamondFound(id)) addDiamondDiscovery(id);
}

void Save::markRatingAsShown() {
    record().ratingShown = true;
    update();
}
bool Save::ratingShown() {
    return record().ratingShown;
}
bool Save::getSecretRoomOpened() {
    return record().secretRoomOpened;
}
void Save::setSecretRoomOpened(bool value) {
    record().secretRoomOpened = value;
    update();
}

std::string Save::roomStoreName(int roomIndex) {
    // Indices from 666 on are numbered anew from 1: 666 becomes special room 1, while 665 is still
    // an ordinary room.
    if (roomIndex < 666) return ROOM_SAVE_PREFIX() + std::to_string(roomIndex);
    return ROOM_SPECIAL_SAVE_PREFIX() + std::to_string(static_cast<long long>(roomIndex) - 665);
}

std::optional<std::vector<std::uint8_t>> Save::getRoomReplayData(int roomIndex) {
    const std::string name = roomStoreName(roomIndex);
    // A queued write is newer than what the store holds, so it answers first; a queued erasure
    // answers with no replay. A refused replay is withheld even while its bytes are still in the
    // store.
    auto& pending = state().replaysPending;
    if (auto it = pending.find(name); it != pending.end()) return it->second;
    if (state().replaysRefused.count(name)) return std::nullopt;
    auto replay = store().getBytes(name, REPLAY_FIELD);
    // An oversized replay is only withheld here; it stays in the store.
    if (replay && replay->size() > Room::MAX_REPLAY_BYTES) {
        rt::Trace::warning("save", "The room replay of ", name,
                           " is longer than any room needs; it is treated as damaged.");
        return std::nullopt;
    }
    return replay;
}

namespace {
// Replaces a room's stored replay (none: clears it), after any write still pending; one that fails, or
// would go over a refused replay not yet kept aside, waits for the next write.
void replaceReplay(const std::string& name, const std::optional<std::vector<std::uint8_t>>& bytes) {
    auto& s = state();
    // Has to come before retryPending, which would otherwise write the older replay once more.
    s.replaysPending.erase(name); // this write supersedes a failed one
    retryPending();
    if (s.replaysRefused.count(name) || !writeReplay(name, bytes)) s.replaysPending[name] = bytes;
}
} // namespace

void Save::storeRoomReplay(int roomIndex, const std::vector<std::uint8_t>& saveData) {
    replaceReplay(roomStoreName(roomIndex), saveData);
}

void Save::eraseRoomReplay(int roomIndex) {
    replaceReplay(roomStoreName(roomIndex), std::nullopt);
}

void Save::setAsideRoomReplay(int roomIndex, const std::vector<std::uint8_t>& refused) {
    const std::string name = roomStoreName(roomIndex);
    rt::Trace::warning("save", "The room replay of ", name,
                       " cannot be played back; it is no longer offered.");
    // getRoomReplayData looks at queued writes first, so one left here would go on being offered.
    state().replaysPending.erase(name);
    state().replaysRefused[name] = refused;
    // Tries the copy and the erasure right away; if the copy fails, the bytes stay in
    // replaysRefused for the next write.
    retryPending();
}

// Both level changes are made in memory and saved by one update. The record is written before the
// replay is erased, so a stop in between still leaves the level finished. After level 15, level 16
// opens in the expansion block; after 18 there is no further level to open.
void Save::finishLevel(int level) {
    makeLevelAvailable(level + 1);
    makeLevelFinished(level);
    update();
    eraseRoomReplay(level);
}

} // namespace velmora
