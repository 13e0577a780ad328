#pragma once
#include "runtime/Event.h"

#include <string>

namespace velmora {

// Carries one gameplay message; the room picks its sound by it.
class GameplayEvent : public rt::Event {
  public:
    static constexpr const char* GAMEPLAY_CHANGE = "gameplayChange";

    explicit GameplayEvent(std::string message) : rt::Event(GAMEPLAY_CHANGE), message(std::move(message)) {}

    std::string message;
};

} // namespace velmora
