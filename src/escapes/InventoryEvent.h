/*
 * Carries the tapped item to listeners, which reach it by casting the rt::Event they are handed.
 */
#pragma once
#include "export/objects/InteractiveSprite.h"
#include "runtime/Event.h"

#include <string>

namespace velmora {

class InventoryEvent : public rt::Event {
  public:
    static constexpr const char* ITEM_CLICKED = "itemClicked";

    InventoryEvent(std::string type, InteractiveSpritePtr item)
        : rt::Event(std::move(type)), item(std::move(item)) {}

    InteractiveSpritePtr item;
};

} // namespace velmora
