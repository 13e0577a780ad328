#include "save/Save.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    velmora::Save::reset();
    velmora::Save::deserialize(json);
    // Whatever was read, the record stays one the game can use and write back.
    const auto out = velmora::Save::serialize();
    if (!out.is_object() || velmora::Save::diamondsCollected() < 0 || velmora::Save::diamondsCollected() > 15)
        __builtin_trap();
    velmora::Save::reset();
    return 0;
}
