/*
 * Passes type and bubbling to the base event and keeps the cancelable flag itself.
 */
#include "moreGames/GameIconManagerEvent.h"

namespace velmora {

GameIconManagerEvent::GameIconManagerEvent(std::string type, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles), _cancelable(cancelable) {}

} // namespace velmora
