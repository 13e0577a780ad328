#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The WAV file of a sound built into the program, by sound id; empty for an unknown id.
std::span<const std::uint8_t> builtinSound(std::string_view soundId);

// Every built-in sound id, sorted.
std::vector<std::string> builtinSoundIds();

// Registers built-in sounds with the sound library under their ids, as the sound sets do.
void registerBuiltinSounds(std::initializer_list<const char*> soundIds);

} // namespace velmora
