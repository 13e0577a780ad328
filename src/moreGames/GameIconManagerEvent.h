#pragma once
#include "runtime/Event.h"

#include <string>

namespace velmora {

// Dispatched on the manager once a newer catalogue and all its images are stored.
class GameIconManagerEvent : public rt::Event {
  public:
    static constexpr const char* SYNC = "sync";

    explicit GameIconManagerEvent(std::string type, bool bubbles = false, bool cancelable = false);

    bool cancelable() const { return _cancelable; }

  private:
    bool _cancelable;
};

} // namespace velmora
