/*
 * Checks that a sound set is accepted only when its sounds have recipes and its patterns name
 * things the level really has. A tiny level of two documents and a set of recipe names stay fixed,
 * while each case adds its own lines to a common head, which is then parsed and validated. Errors
 * from either stage arrive as the same exception type, so one loop handles them all.
 */
#include "scenegen/LayoutParser.h"
#include "scenegen/SoundSets.h"

#include <gtest/gtest.h>

#include <string>

using namespace scenegen;

TEST(ScenegenSoundSet, IdsNeedRecipesAndPatternsNeedTheLevelsObjects) {
    Content content;
    content.documents.push_back(
        parseLayout("document Room9Main\npackage swf Rooms/Room9\n"
                    "area door_area at 0 0 size 9 9\ndummy door\narea s1 at 0 0 size 1 1\n",
                    "Room9Main.layout", "Room9"));
    // This document holds no objects, so `Inventory.add.key` below finds no item called key.
    content.documents.push_back(
        parseLayout("document Room9Items\npackage swf Rooms/Room9\n", "Room9Items.layout", "Room9"));
    const std::set<std::string> recipes = {"Common_WoodWalk", "Room9_Door"};
    auto check = [&](const std::string& lines) {
        validateSoundSet(parseSoundSet("level Room9\nregister Common_WoodWalk Room9_Door\n" + lines,
                                       "S.soundset", "SoundsRoom9"),
                         content, recipes);
    };
    // `s$` is accepted because s1 exists, whereas `x$` below matches nothing. With braces each
    // choice has to exist: {door|lid} fails on lid even though door is there.
    EXPECT_NO_THROW(check(
        "sound Room9Main.door.show Room9_Door\nsound SceneStack.$.{Room9Main|Room9Items} Common_WoodWalk\n"
        "sound Room9Main.s$.hide Room9_Door\nsound Combination.next Room9_Door\n"
        "sound Room9Main.swap.s$.door Room9_Door\n"));
    const struct {
        std::string lines;
        int line;
        std::string message;
    } cases[] = {
        {"sound Room9Main.door.show Room9_Creak Common_WoodWalk\n", 3, "Room9_Creak has no recipe"},
        {"sound Room9Main.window.show Room9_Door Common_WoodWalk\n", 3,
         "object window, which Room9Main lacks"},
        {"sound Room9Main.{door|lid}.show Room9_Door Common_WoodWalk\n", 3, "object lid"},
        {"sound Room9Hall.door.show Room9_Door Common_WoodWalk\n", 3, "document Room9Hall"},
        {"sound SceneStack.push.Room9Hall Room9_Door Common_WoodWalk\n", 3, "document Room9Hall"},
        {"sound Room9Main.x$.show Room9_Door Common_WoodWalk\n", 3, "object x$"},
        {"sound Room9Main.swap.s$.lid Room9_Door Common_WoodWalk\n", 3, "object lid"},
        {"sound Inventory.add.key Room9_Door Common_WoodWalk\n", 3, "item key"},
        {"sound Room9Main.door.show Room9_Door\n", 1,
         "Common_WoodWalk is registered but no pattern plays it"},
        {"sounds Room9Main.door.show Room9_Door\n", 3, "unknown word"},
    };
    for (const auto& c : cases) {
        try {
            check(c.lines);
            ADD_FAILURE() << c.message << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file, "S.soundset");
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
