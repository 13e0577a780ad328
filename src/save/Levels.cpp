/*
 * Tracks which levels of a consecutive block are available and finished, and converts the block to
 * and from JSON. Level numbers become vector indices by subtracting shift + 1, after containsLevel
 * has confirmed the range. Reading matches flags by level number rather than by position, so a
 * stored block with another count or shift still gives up the levels both have in common.
 */
#include "save/Levels.h"

#include <cstdint>

namespace velmora {

namespace {
// A stored integer in the range of int, or false.
bool readInt(const nlohmann::ordered_json& value, std::int64_t& out) {
    if (!value.is_number_integer()) return false;
    // Unsigned values are compared before the conversion, because one above the int64 range would
    // turn negative and could pass the check below.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT32_MAX)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    const auto v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = v;
    return true;
}
} // namespace

// _count is declared before the vectors and so is ready to size them; a negative count makes an
// empty block.
Levels::Levels(int count, int shift)
    : _count(count < 0 ? 0 : count), _shift(shift), _available(_count, false), _finished(_count, false) {}

bool Levels::containsLevel(int level) const {
    // Widened so that shift + count cannot overflow int. With shift 15 and count 3, levels 16 to
    // 18 are inside.
    const std::int64_t l = level;
    return _shift < l && l <= static_cast<std::int64_t>(_shift) + _count;
}

bool Levels::isAvailable(int level) const {
    return containsLevel(level) && _available[level - _shift - 1];
}
bool Levels::isFinished(int level) const {
    return containsLevel(level) && _finished[level - _shift - 1];
}

void Levels::makeAvailable(int level) {
    if (containsLevel(level)) _available[level - _shift - 1] = true;
}

void Levels::finish(int level) {
    if (containsLevel(level)) _finished[level - _shift - 1] = true;
}

nlohmann::ordered_json Levels::serialize() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["count"] = _count;
    out["shift"] = _shift;
    out["available"] = _available;
    out["finished"] = _finished;
    return out;
}

std::vector<std::string> Levels::deserialize(const nlohmann::ordered_json& data) {
    std::vector<std::string> problems;
    if (!data.is_object()) {
        problems.push_back("not a level block");
        return problems;
    }
    std::int64_t count = _count, shift = _shift;
    if (!data.contains("count") || !readInt(data["count"], count)) {
        problems.push_back("\"count\" missing or not a whole number");
        count = _count;
    }
    if (!data.contains("shift") || !readInt(data["shift"], shift)) {
        problems.push_back("\"shift\" missing or not a whole number");
        shift = _shift;
    }
    // A mismatch is reported but does not end the reading; the flags are still matched by level.
    if (count != _count || shift != _shift)
        problems.push_back("stored block of " + std::to_string(count) + " levels after " +
                           std::to_string(shift) + ", expected " + std::to_string(_count) + " after " +
                           std::to_string(_shift));
    // Clamped only now, so the message above shows the count as stored.
    if (count < 0) count = 0;

    auto readFlags = [&](const char* name, std::vector<bool>& flags) {
        if (!data.contains(name) || !data[name].is_array()) {
            problems.push_back(std::string("\"") + name + "\" missing or not a list");
            return;
        }
        const auto& list = data[name];
        if (static_cast<std::int64_t>(list.size()) != count)
            problems.push_back(std::string("\"") + name + "\" holds " + std::to_string(list.size()) +
                               " flags for " + std::to_string(count) + " levels");
        bool wrongType = false;
        // Stored index i is level shift + i + 1; only levels of this block and of the stored count are taken.
        const std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(list.size()));
        for (std::int64_t own = 0; own < _count; ++own) {
            // With _shift 15 and a stored shift of 14, own index 0 is level 16 and reads stored
            // index 1. Levels the stored block lacks fall outside 0 to n - 1 and keep their flags.
            const std::int64_t stored = own + _shift - shift;
            if (stored < 0 || stored >= n) continue;
            const auto& entry = list[static_cast<std::size_t>(stored)];
            if (entry.is_boolean())
                flags[static_cast<std::size_t>(own)] = entry.get<bool>();
            else
                wrongType = true;
        }
        if (wrongType)
            problems.push_back(std::string("\"") + name + "\" holds entries that are not true or false");
    };
    readFlags("available", _available);
    readFlags("finished", _finished);
    return problems;
}

} // namespace velmora
