/*
 * Registers six built-in sounds, then defines seven event names over them, with one sound shared
 * by two actor events.
 */
#include "sounds/SoundsRoom1.h"

#include "sounds/BuiltinSounds.h"

namespace velmora {

SoundsRoom1::SoundsRoom1() {
    // The two Common_ ids are registered here as well, so this set does not rely on SoundsCommon
    // having registered them.
    registerBuiltinSounds({"Common_Click", "Common_WoodWalk", "Room1_ActorDialogClick", "Room1_WoodChestOpen",
                           "Room1_BriefcaseOpenWoodChestDrop", "Room1_PutPillow"});
    defineSounds("Combination.next", {"Common_Click"});
    defineSounds("SceneStack.$.$", {"Common_WoodWalk"});
    defineSounds("actor.show", {"Room1_ActorDialogClick"});
    defineSounds("Room1Floor.boxOpen.show", {"Room1_WoodChestOpen"});
    defineSounds("actor.used.$", {"Room1_ActorDialogClick"});
    defineSounds("Room1Floor.bagOpen.show", {"Room1_BriefcaseOpenWoodChestDrop"});
    defineSounds("Room1Bed.pillow.show", {"Room1_PutPillow"});
}

} // namespace velmora
