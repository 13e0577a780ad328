/*
 * Checks how Game::createRoom turns a class prefix and a number into a room. Most tests point the
 * application directory at a temporary folder, so no package file is found and the room arrives
 * within the call; one uses the real directory and waits for the package to load. Room classes and
 * the application directory are global, so the fixture sets them before each test and clears them
 * afterwards.
 */
#include "engine/FixtureRoom.h"
#include "escapes/EngineViews.h"
#include "escapes/Game.h"
#include "runtime/TraceCapture.h"
#include "support/TestPlatform.h"
#include "util/Platform.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class FactoryTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    void SetUp() override {
        Platform::setApplicationDirectory(::testing::TempDir());
        Game::unregisterAllRoomClasses();
        Game::registerRoomClass<FixtureRoom>("velmora.game::Room3");
    }
    void TearDown() override {
        Game::unregisterAllRoomClasses();
        Platform::setApplicationDirectory("");
    }
    // Returns the room only if the callback has run by the time createRoom returns; otherwise the
    // result is null. The messages are copied out while the capture is still alive.
    RoomPtr create(const std::string& prefix, int number, std::string* err = nullptr) {
        RoomPtr made;
        rt::TraceCapture traces;
        Game::createRoom(prefix, number, skin, [&](RoomPtr r) { made = std::move(r); });
        if (err) *err = traces.messages();
        return made;
    }
    std::shared_ptr<Skin> skin = std::make_shared<Skin>();
};

TEST_F(FactoryTest, BuildsTheRegisteredLevelScript) {
    EXPECT_TRUE(Game::roomClassExists("velmora.game::Room", 3));
    EXPECT_FALSE(Game::roomClassExists("velmora.game::Room", 4));
    std::string err;
    auto room = create("velmora.game::Room", 3, &err);
    ASSERT_TRUE(room);
    EXPECT_NE(err.find("Rooms/Room3"), std::string::npos) << "no package file here";
    auto* fixture = dynamic_cast<FixtureRoom*>(room.get());
    ASSERT_TRUE(fixture);
    EXPECT_EQ(room->roomSeed(), 3);
    EXPECT_EQ(room->roomNumber(), 3);
    EXPECT_EQ(room->levelNumber()->level(), 3);
    EXPECT_TRUE(findObject(*room->levelNumber()->view(), "n3")->enabled());
    EXPECT_EQ(room->skin(), skin);
}

TEST_F(FactoryTest, AMissingScriptGivesABareRoomAndSpecialRoomsSeedFromHundred) {
    std::string err;
    auto room = create("velmora.game::RoomSpecial", 1, &err);
    ASSERT_TRUE(room);
    EXPECT_NE(err.find("NOTE(Brannoc): Room class doesn't exist - velmora.game::RoomSpecial1"),
              std::string::npos);
    EXPECT_NE(err.find("Rooms/RoomSpecial1"), std::string::npos);
    EXPECT_EQ(dynamic_cast<FixtureRoom*>(room.get()), nullptr);
    // Special rooms count from 100, so number 1 gives seed 101, while the plain Room3 above has
    // seed 3.
    EXPECT_EQ(room->roomSeed(), 101);
    EXPECT_EQ(room->levelNumber()->level(), LevelNumber::LEVEL_SPECIAL);
    EXPECT_TRUE(findObject(*room->levelNumber()->view(), "nSpecial")->enabled());
    EXPECT_EQ(room->sceneStack()->sceneRecordCount(), 0);
    EXPECT_FALSE(room->backButton().visible());
}

TEST_F(FactoryTest, ARoomWithAPackageFileArrivesWhenThePackageHasLoaded) {
    // Undoes the temporary directory from SetUp so that a built package can be found.
    Platform::setApplicationDirectory("");
    if (!Platform::fileExists("Rooms/Room2")) GTEST_SKIP() << "no generated room package in this build";
    Game::registerRoomClass<FixtureRoom>("velmora.game::Room2");
    RoomPtr made;
    // The callback writes to a local variable, which must still exist when the clock is advanced
    // below.
    Game::createRoom("velmora.game::Room", 2, skin, [&](RoomPtr r) { made = std::move(r); });
    EXPECT_FALSE(made) << "not before the package completes";
    tp.advance(100);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->roomSeed(), 2);
    EXPECT_TRUE(made->scenes().front()->package());
}

TEST_F(FactoryTest, TheEndKeyFinishesTheRoomOnlyOnStageWithADebuggingRuntime) {
    auto room = create("velmora.game::Room", 3);
    int finished = 0;
    room->addEventListener(Room::ROOM_FINISHED, [&](rt::Event&) { ++finished; });
    // The key is pressed before the room is on stage, while it is there and after it has left.
    // Only the middle press may count, hence one finish.
    rt::App::instance().debugRuntime = true;
    rt::App::instance().keyDown(rt::keys::END);
    tp.stage().addChild(room);
    rt::App::instance().keyDown(rt::keys::END);
    tp.stage().removeChild(room.get());
    rt::App::instance().keyDown(rt::keys::END);
    // The flag belongs to the shared App, so it is put back for later tests.
    rt::App::instance().debugRuntime = false;
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace velmora::test
