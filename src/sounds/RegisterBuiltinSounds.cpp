/*
 * Hands built-in WAV data to the sound library, id by id.
 */
#include "runtime/SoundLibrary.h"
#include "sounds/BuiltinSounds.h"

namespace velmora {

void registerBuiltinSounds(std::initializer_list<const char*> soundIds) {
    for (const char* id : soundIds) {
        // An unknown id gives an empty span and is still registered, with size 0.
        const auto bytes = builtinSound(id);
        rt::SoundLibrary::registerStaticSound(id, bytes.data(), bytes.size());
    }
}

} // namespace velmora
