/*
 * Reports a found diamond by its id and, optionally, its place; location may be empty, so test it
 * before use.
 */
#pragma once
#include "runtime/Event.h"
#include "runtime/Geometry.h"

#include <optional>

namespace velmora {

class DiamondFoundEvent : public rt::Event {
  public:
    static constexpr const char* FOUND = "found";

    explicit DiamondFoundEvent(int id, std::optional<rt::Point> location = std::nullopt)
        : rt::Event(FOUND), id(id), location(location) {}

    int id;
    // In stage coordinates.
    std::optional<rt::Point> location;
};

} // namespace velmora
