/*
 * Shows either a closed door with one socket lit per diamond or, from fifteen diamonds on, the
 * open door that starts the special room. Tapping the closed door opens the gift offer, whose
 * event makes the sockets sync again.
 */
#include "view/SecretRoom.h"

#include "core/Configuration.h"
#include "documents/Menu/DiamondDoorScreen.h"
#include "menu/GameSetup.h"
#include "menu/Menu.h"
#include "runtime/SoundLibrary.h"
#include "save/Save.h"
#include "view/GiftDiamonds.h"
#include "view/level/LevelSelect.h"

namespace velmora {

SecretRoom::SecretRoom(Menu& menu) : ViewManager(menu) {
    auto document = std::make_shared<DiamondDoorScreen>(menu.menuPackage());
    _screen = document.get();
    registerButton(_screen->backButton, [this] { removeMyView(); });
    syncSockets();
    registerArea(_screen->openDoor, [this] { openDoorTapped(); });
    registerArea(_screen->door, [this] { closedDoorTapped(); });
    setView(document);
    catchTaps(document);
}

// Hides every socket first, so it can run repeatedly. With 7 diamonds sockets 0 to 6 appear; at 15
// the early return leaves them hidden and swaps the doors.
void SecretRoom::syncSockets() {
    auto& s = *_screen;
    for (const auto& socket : s.diamondCollection)
        socket->setVisible(false);
    const int n = Save::diamondsCollected();
    if (n >= 15) {
        s.openDoor->setVisible(true);
        s.door->setVisible(false);
        return;
    }
    for (int i = 0; i < n && i < static_cast<int>(s.diamondCollection.size()); ++i)
        s.diamondCollection[i]->setVisible(true);
}

void SecretRoom::openDoorTapped() {
    LevelSelect::startLevel(shared_from_this(), GameSetup::SPECIAL_ROOM);
}

void SecretRoom::closedDoorTapped() {
    auto gift = std::make_shared<GiftDiamonds>(menu());
    std::weak_ptr<ViewManager> weakSelf = shared_from_this();
    gift->addEventListener(GiftDiamonds::DIAMONDS_TAKEN, [weakSelf](rt::Event&) {
        // The gift's listener holds this view weakly, so the offer does not keep it alive.
        auto self = std::static_pointer_cast<SecretRoom>(weakSelf.lock());
        if (!self) return;
        // GiftDiamonds saves before it dispatches, so this already sees the new count.
        if (Save::diamondsCollected() >= 15)
            rt::SoundLibrary::play("Menu_VaultOpen", Configuration::soundGroup);
        self->syncSockets();
    });
    addNewViewMenu(gift->view());
}

} // namespace velmora
