#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class DiamondDoorScreen;

// The diamond door: fifteen sockets, and with all fifteen the way into the secret room.
class SecretRoom : public ViewManager {
  public:
    explicit SecretRoom(Menu& menu);
    DiamondDoorScreen* screen() const { return _screen; }

  private:
    void syncSockets();
    void openDoorTapped();
    void closedDoorTapped();

    // The view owns the screen; the screen only points at it.
    DiamondDoorScreen* _screen = nullptr;
};

} // namespace velmora
