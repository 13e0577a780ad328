/*
 * Registers two built-in sounds by their bytes, then ties a menu event name to each.
 */
#include "sounds/SoundsMenu.h"

#include "runtime/SoundLibrary.h"
#include "sounds/BuiltinSounds.h"

namespace velmora {

SoundsMenu::SoundsMenu() {
    // These ids must match the ones defined below.
    for (const char* id : {"Menu_VaultOpen", "Menu_ButtonClick"}) {
        const auto bytes = builtinSound(id);
        rt::SoundLibrary::registerSound(id, bytes.data(), bytes.size());
    }
    defineSounds("VaultOpen", {"Menu_VaultOpen"});
    defineSounds("Button.Click", {"Menu_ButtonClick"});
}

} // namespace velmora
