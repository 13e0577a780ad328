/*
 * Registers a single built-in sound and defines the event name that refers to it, using the same
 * id in both.
 */
#include "sounds/SoundsMusic.h"

#include "runtime/SoundLibrary.h"
#include "sounds/BuiltinSounds.h"

namespace velmora {

SoundsMusic::SoundsMusic() {
    const auto bytes = builtinSound("Music_Background");
    rt::SoundLibrary::registerSound("Music_Background", bytes.data(), bytes.size());
    defineSounds("Music.Background", {"Music_Background"});
}

} // namespace velmora
