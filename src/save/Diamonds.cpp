/*
 * Keeps one found flag per diamond id and converts the flags to and from JSON. Ids outside the
 * range are ignored when added and count as not found when asked for, so callers need not check
 * them first.
 */
#include "save/Diamonds.h"

namespace velmora {

Diamonds::Diamonds() : _collected(COUNT, false) {}

void Diamonds::add(int id) {
    if (id >= 0 && id < COUNT) _collected[id] = true;
}

bool Diamonds::wasFound(int id) const {
    return id >= 0 && id < COUNT && _collected[id];
}

int Diamonds::collected() const {
    int n = 0;
    for (bool found : _collected)
        n += found ? 1 : 0;
    return n;
}

nlohmann::ordered_json Diamonds::serialize() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["collected"] = _collected;
    return out;
}

std::vector<std::string> Diamonds::deserialize(const nlohmann::ordered_json& data) {
    std::vector<std::string> problems;
    if (!data.is_object() || !data.contains("collected") || !data["collected"].is_array()) {
        problems.push_back("\"collected\" missing or not a list");
        return problems;
    }
    // Flags are taken one by one: a list of 4 sets ids 0 to 3 and leaves the others as they were,
    // without a problem reported. An entry of the wrong type also leaves its flag alone.
    const auto& list = data["collected"];
    if (list.size() > static_cast<std::size_t>(COUNT))
        problems.push_back("\"collected\" holds " + std::to_string(list.size()) + " flags for " +
                           std::to_string(COUNT) + " diamonds");
    bool wrongType = false;
    for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(COUNT); ++i) {
        if (list[i].is_boolean())
            _collected[i] = list[i].get<bool>();
        else
            wrongType = true;
    }
    if (wrongType) problems.push_back("\"collected\" holds entries that are not true or false");
    return problems;
}

} // namespace velmora
