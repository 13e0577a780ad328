#pragma once
#include "escapes/GameplayEvent.h"
#include "runtime/Event.h"

#include <string>
#include <vector>

namespace velmora::test {

// Keeps each gameplay message the source says, in order; `into` must outlive the source's dispatching.
inline void hearGameplay(rt::EventDispatcher& source, std::vector<std::string>& into) {
    source.addEventListener(GameplayEvent::GAMEPLAY_CHANGE, [&into](rt::Event& e) {
        into.push_back(static_cast<GameplayEvent&>(e).message);
    });
}

// The gameplay messages a source says from now on.
struct GameplayMessages {
    std::vector<std::string> list;
    explicit GameplayMessages(rt::EventDispatcher& source) { hearGameplay(source, list); }
    GameplayMessages(const GameplayMessages&) = delete;
    GameplayMessages& operator=(const GameplayMessages&) = delete;
    bool has(const std::string& message) const {
        for (const auto& m : list)
            if (m == message) return true;
        return false;
    }
};

} // namespace velmora::test
