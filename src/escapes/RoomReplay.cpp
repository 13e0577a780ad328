/*
 * Rebuilds a room's progress by performing recorded clicks again. The bytes are checked first,
 * then decoded into records, and only then does performRecord turn a record into a back action, an
 * actor click or a tap on a scene object. With a speed of zero or less the records run in one
 * loop; otherwise each gets its own timer.
 */
#include "escapes/Room.h"

#include "runtime/Timers.h"
#include "runtime/Trace.h"
#include "util/Transition.h"

#include <exception>

namespace velmora {

namespace {
constexpr const char* CLICK_FAILED = "NOTE(Brannoc): Replay click has failed";

struct Record {
    int code;
    int objectIndex; // -1: none, or missing after a click code
};
} // namespace

// False means that the record points at nothing that can be tapped. An actor record still counts
// as done when the room has no actor.
bool Room::performRecord(int code, int objectIndex) {
    if (code == REPLAY_CODE_BACK_BUTTON) {
        backAction();
        return true;
    }
    if (code == REPLAY_CODE_ACTOR) {
        if (_actor) _actor->simulateClick();
        return true;
    }
    // The code carries the scene index: offset + 2 with objectIndex 5 taps the sixth object of the
    // third scene. Other codes below the offset give a negative index and are refused.
    const int document = code - REPLAY_SPECIAL_CODE_OFFSET;
    if (document < 0 || document >= int(_scenes.size()) || objectIndex < 0) return false;
    const SpriteList& objects = _scenes[document]->allObjects();
    if (objectIndex >= int(objects.size()) || !objects[objectIndex]) return false;
    // Copying the pointer keeps the object usable even if its handler changes the scene's object
    // list.
    const InteractiveSpritePtr object = objects[objectIndex];
    rt::MouseEvent tap(rt::events::MOUSE_UP, 0, 0);
    object->dispatchEvent(tap);
    return true;
}

bool Room::loadFromReplay(const std::vector<std::uint8_t>& replay, int speed) {
    if (_disposed) return false;
    // The size test comes first because bytes 0 and 1 are read next. Only the low eight bits of
    // the version are compared, so version 258 matches a stored 2.
    if (replay.size() < 2 || replay[0] != static_cast<std::uint8_t>(_version & 0xFF)) {
        rt::Trace::warning("replay",
                           "NOTE(Brannoc): Room version doesn't match the save version. Aborting loading.");
        return false;
    }
    if (replay[1] != REPLAY_SYSTEM_VERSION) {
        rt::Trace::warning("replay", "NOTE(Brannoc): Replay has a different format version than this system "
                                     "supports. Aborting loading.");
        return false;
    }
    if (_replay.size() > 2) {
        rt::Trace::warning("replay",
                           "NOTE(Brannoc): This room has already some content in it. Replay can't be done.");
        return false;
    }
    if (replay.size() > MAX_REPLAY_BYTES) {
        rt::Trace::warning("replay",
                           "NOTE(Brannoc): The replay is longer than any room needs. Aborting loading.");
        return false;
    }

    std::vector<Record> records;
    // Records vary in length: a code below the offset takes one byte, a click takes two. A click
    // followed by a back record is thus three bytes and two records.
    for (std::size_t i = 2; i < replay.size(); ++i) {
        const int code = replay[i];
        int objectIndex = -1;
        if (code >= REPLAY_SPECIAL_CODE_OFFSET) {
            // A click whose object index is missing stays in the list as a failing record.
            if (i + 1 < replay.size()) objectIndex = replay[++i];
        }
        records.push_back({code, objectIndex});
    }

    rt::ScopeGuard guard(scopeId());
    const bool savedSoundsDisabled = _soundsDisabled;
    const bool savedTransitions = Transition::enabled;
    Transition::enabled = false;

    // A throwing handler counts as a failing record: the room stays as far as it got.
    auto perform = [this](const Record& r) {
        _soundsDisabled = true;
        bool ok = false;
        try {
            ok = performRecord(r.code, r.objectIndex);
        } catch (const std::exception& e) {
            rt::Trace::warning("replay", "NOTE(Brannoc): Replay record raised: ", e.what());
        } catch (...) {
            rt::Trace::warning("replay", "NOTE(Brannoc): Replay record raised an unknown error");
        }
        if (!ok) rt::Trace::warning("replay", CLICK_FAILED);
        return ok;
    };

    bool whole = true;
    if (speed <= 0) {
        if (_sceneStack) _sceneStack->setQuiet(true);
        for (const Record& r : records) {
            whole = perform(r);
            // Later clicks build on the state left by earlier ones, so the first failure ends the
            // run. A handler may also have disposed the room.
            if (!whole || _disposed) break;
        }
        if (_sceneStack) _sceneStack->setQuiet(false);
    } else {
        std::weak_ptr<bool> alive = _alive;
        for (std::size_t k = 0; k < records.size(); ++k) {
            // The first record waits one interval too: speed 200 gives delays of 200, 400, 600.
            // The method returns true before these records run, and their failures are only
            // traced.
            rt::Timers::setTimeout(double(k + 1) * speed, [this, alive, perform, r = records[k]] {
                // The alive test must stay first, since _disposed can't be read once the room is
                // gone.
                if (alive.expired() || _disposed) return;
                perform(r);
            });
        }
    }

    _soundsDisabled = savedSoundsDisabled;
    Transition::enabled = savedTransitions;
    syncBackButton();
    return whole;
}

} // namespace velmora
