#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The WAV file of a sound built into the program, by sound id; empty for an unknown id.
std::span<const std::uint8_t> builtinSound(std::string_view soundId);

// Every built-in sound id, sorted.
std::vector<std::string> builtinSoundIds();

} // namespace velmora
