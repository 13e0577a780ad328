#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace velmora {

// The found diamonds, by diamond id 0 to 14.
class Diamonds {
  public:
    static constexpr int COUNT = 15;

    Diamonds();

    void add(int id);
    bool wasFound(int id) const;
    int collected() const;

    nlohmann::ordered_json serialize() const;
    // Takes as many flags as fit, from index 0; returns the problems found, never throws.
    std::vector<std::string> deserialize(const nlohmann::ordered_json& data);

  private:
    std::vector<bool> _collected;
};

} // namespace velmora
