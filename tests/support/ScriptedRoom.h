#pragma once
#include "engine/TestDocument.h"
#include "escapes/Room.h"
#include "support/GameplayMessages.h"

#include <cstdint>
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
        _byName[objectName] = o;
        return o;
    }
    const InteractiveSpritePtr& operator[](const std::string& objectName) { return _byName.at(objectName); }

  private:
    std::map<std::string, InteractiveSpritePtr> _byName;
};

// A room whose script a test writes: documents "ScriptItems" (0), "ScriptMain" (1, where it starts) and
// "ScriptSide" (2). The script declares and binds the objects before the room starts, so every room
// built from one script is the same room, the live one and its replayed twin alike.
class ScriptedRoom : public Room {
  public:
    using Script = std::function<void(ScriptedRoom&)>;

    explicit ScriptedRoom(int seed = 3, bool actor = true) : Room(nullptr, seed, actor) {
        items = std::make_shared<ScriptDocument>("ScriptItems");
        main = std::make_shared<ScriptDocument>("ScriptMain");
        side = std::make_shared<ScriptDocument>("ScriptSide");
        hearGameplay(*this, messages);
    }
    ScriptedRoom(int seed, bool actor, const Script& script) : ScriptedRoom(seed, actor) {
        script(*this);
        start();
    }
    void start() {
        addScene(items);
        addScene(main);
        addScene(side);
        startRoom(main);
    }

    // Quads in a row of the main document, named prefix1, prefix2, ...
    std::vector<InteractiveSpritePtr> row(const std::string& prefix, int count, bool visible = true,
                                          std::vector<bool> correct = {}) {
        std::vector<InteractiveSpritePtr> out;
        for (int i = 0; i < count; ++i)
            out.push_back(main->add(prefix + std::to_string(i + 1), 10 + 60 * i, 10 + 40 * (_rows % 12), 50,
                                    30, visible, i < int(correct.size()) && correct[i]));
        ++_rows;
        return out;
    }
    InteractiveSpritePtr one(const std::string& name, bool visible = true, bool correct = false) {
        return main->add(name, 400, 10 + 40 * (_rows++ % 12), 50, 30, visible, correct);
    }

    bool said(const std::string& message) const {
        for (const auto& m : messages)
            if (m == message) return true;
        return false;
    }
    // Records after the replay's header, one per acting tap.
    int recordCount() const { return (int(replay().size()) - 2) / 2; }

    // A completion callback for a puzzle; counts its calls.
    Callback complete() {
        return [this] { ++completions; };
    }

    using Room::actionDiamond;
    using Room::actionDiamondWasFoundBefore;
    using Room::actionUseWhenIdle;
    using Room::debugTrigger;
    using Room::evaluatePredicate;

    std::shared_ptr<ScriptDocument> items, main, side;
    std::vector<std::string> messages; // every gameplay message since it was built
    int completions = 0;

  private:
    int _rows = 0;
};

// Fresh rooms of one script, started.
inline std::function<RoomPtr()> scriptedRooms(int seed, ScriptedRoom::Script script, bool actor = true) {
    return [script, seed, actor] { return std::make_shared<ScriptedRoom>(seed, actor, script); };
}

// A room's replay records, its header left out.
inline std::vector<std::uint8_t> withoutHeader(const Room& room) {
    return {room.replay().begin() + 2, room.replay().end()};
}

inline ScriptedRoom& asScripted(const RoomPtr& room) {
    return static_cast<ScriptedRoom&>(*room);
}

} // namespace velmora::test
