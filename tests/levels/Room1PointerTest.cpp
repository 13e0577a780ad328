/*
 * Adds an item to the first room's inventory column and clicks the middle of its cell through the
 * platform, expecting the first click to select it and the second to deselect it. The room needs
 * its skin, a place on the stage and some time to run before the item has a position to click.
 */
#include "core/Configuration.h"
#include "escapes/Inventory.h"
#include "game/GameSkin.h"
#include "game/levels/Room1.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Searches the first scene only and gives null when no object has the name.
InteractiveSpritePtr object(Room& room, const std::string& name) {
    for (const auto& o : room.scenes().front()->allObjects())
        if (o->name() == name) return o;
    return nullptr;
}

} // namespace

// Replays and solvers tap objects directly; a player's tap goes through the hit test, the skin's
// cell and the column's scroll rectangle.
TEST(Room1Pointer, AnItemInTheColumnIsSelectedByARealTap) {
    test::TestPlatform tp;
    // The screen size is shared configuration, so it is put back after the room is gone.
    const int oldWidth = Configuration::screenWidth, oldHeight = Configuration::screenHeight;
    Configuration::screenWidth = 1136;
    Configuration::screenHeight = 720;
    tp.stage().resize(1136, 720);
    {
        auto room = std::make_shared<Room1>(nullptr, 1);
        room->setSkin(std::make_shared<GameSkin>());
        tp.stage().addChild(room);
        tp.advance(3000);
        auto piece = object(*room, "piece1");
        ASSERT_TRUE(piece);
        room->inventory()->addItem(piece, false);
        tp.advance(1500);
        // The item's parent supplies the coordinates for the click below.
        ASSERT_TRUE(piece->parent());
        rt::Point centre =
            piece->parent()->localToGlobal({Configuration::itemWidth / 2.0, Configuration::itemHeight / 2.0});
        tp.click(centre.x, centre.y);
        EXPECT_EQ(room->inventory()->selectedItem(), piece);
        tp.click(centre.x, centre.y);
        EXPECT_EQ(room->inventory()->selectedItem(), nullptr);
        tp.stage().removeChildren();
        room->dispose();
    }
    Configuration::screenWidth = oldWidth;
    Configuration::screenHeight = oldHeight;
}
