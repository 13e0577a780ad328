/*
 * Lets a test write a small room by hand and read back what the room announced and recorded. The
 * script adds named objects to three documents, start() then hands those documents to the room,
 * and roomMaker joins both steps in a factory that can be called again for a fresh room. Messages
 * and withoutHeader serve the checks afterwards.
 */
#pragma once
#include "engine/TestDocument.h"
#include "escapes/GameplayEvent.h"
#include "escapes/Room.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// A scene document whose objects a test declares by name.
class ScriptDocument : public TestDocument {
public:
    using TestDocument::TestDocument;
    InteractiveSpritePtr add(const std::string& objectName, double x = 0, double y = 0, double w = 40,
                             double h = 40, bool visible = true, bool correct = false) {
        auto o = quad(objectName, x, y, w, h, visible, true, correct);
        // Adding a name a second time replaces the entry, so a lookup then gives the newer object.
        _byName[objectName] = o;
        return o;
    }
    // A name that was never added throws std::out_of_range here; the map's own operator[] would
    // quietly insert a null object.
    const InteractiveSpritePtr& operator[](const std::string& objectName) { return _byName.at(objectName); }

private:
    std::map<std::string, InteractiveSpritePtr> _byName;
};

// A room whose script a test writes: documents "VocabItems" (0), "VocabMain" (1), "VocabSide" (2).
class VocabRoom : public Room {
public:
    explicit VocabRoom(int seed = 3, bool actor = true) : Room(nullptr, seed, actor) {
        items = std::make_shared<ScriptDocument>("VocabItems");
        main = std::make_shared<ScriptDocument>("VocabMain");
        side = std::make_shared<ScriptDocument>("VocabSide");
    }
    void start() {
        // The documents go in by the numbers given above, so swapping two calls would break that
        // numbering.
        addScene(items);
        addScene(main);
        addScene(side);
        startRoom(main);
    }

    using Room::actionDiamond;
    using Room::actionDiamondWasFoundBefore;
    using Room::actionUseWhenIdle;
    using Room::debugTrigger;
    using Room::evaluatePredicate;

    std::shared_ptr<ScriptDocument> items, main, side;
};

using Script = std::function<void(VocabRoom&)>;

// Objects are declared by the script before the room starts, so every fresh room is the same room.
inline std::function<RoomPtr()> roomMaker(Script script, int seed = 3) {
    return [script, seed] {
        auto room = std::make_shared<VocabRoom>(seed);
        script(*room);
        room->start();
        return room;
    };
}

struct Messages {
    std::vector<std::string> list;
    explicit Messages(Room& room) {
        // The listener keeps this object's address, so a Messages must stay where it was built and
        // outlive the room's last announcement.
        room.addEventListener(GameplayEvent::GAMEPLAY_CHANGE,
                              [this](rt::Event& e) { list.push_back(static_cast<GameplayEvent&>(e).message); });
    }
    bool has(const std::string& m) const {
        for (const auto& x : list)
            if (x == m) return true;
        return false;
    }
};

inline std::vector<std::uint8_t> withoutHeader(const Room& room) {
    // Needs a replay of at least two bytes; with exactly two the result is empty.
    return {room.replay().begin() + 2, room.replay().end()};
}

} // namespace velmora::test
