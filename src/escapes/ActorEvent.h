/*
 * Carries nothing beyond its type; Actor dispatches it before each waiting line's completion.
 */
#pragma once
#include "runtime/Event.h"

#include <string>

namespace velmora {

class ActorEvent : public rt::Event {
  public:
    static constexpr const char* ACTOR_CLICKED = "actorClicked";

    explicit ActorEvent(std::string type) : rt::Event(std::move(type)) {}
};

} // namespace velmora
