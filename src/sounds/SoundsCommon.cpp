/*
 * Registers five built-in sounds, then ties event name patterns to them; every id used in a
 * definition is in the registered list.
 */
#include "sounds/SoundsCommon.h"

#include "sounds/BuiltinSounds.h"

namespace velmora {

SoundsCommon::SoundsCommon() {
    // An id added to a definition below must be added here too, since defineSounds is given only
    // the name.
    registerBuiltinSounds({"Common_ItemSelect", "Common_DiamondPickup", "Common_PickUpItem",
                           "Common_PickUpItem2", "Common_LevelComplete"});
    defineSounds("Inventory.deselect.$", {"Common_ItemSelect"});
    defineSounds("$.{diamond|ruby}.hide", {"Common_DiamondPickup"});
    defineSounds("$.diamond1.hide", {"Common_DiamondPickup"});
    defineSounds("$.diamond2.hide", {"Common_DiamondPickup"});
    defineSounds("Inventory.swap.$.$", {"Common_ItemSelect"});
    // The one entry here with two sound ids.
    defineSounds("Inventory.add.$", {"Common_PickUpItem", "Common_PickUpItem2"});
    defineSounds("room.exit.roomFinished", {"Common_LevelComplete"});
    defineSounds("Inventory.select.$", {"Common_ItemSelect"});
}

} // namespace velmora
