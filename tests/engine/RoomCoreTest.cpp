/*
 * Drives a started FixtureRoom by taps and direct calls and checks what it sends out, records and
 * shows. A tap on an enabled object runs its bindings in order; each binding that runs brings a
 * change signal and a message, while the tap as a whole adds one record. The back button, the
 * links between shared sprites, the object limit in startRoom, the frame updates and disposal have
 * tests of their own. Time passes on the TestPlatform clock, which the tests move with advance.
 */
#include "engine/FixtureRoom.h"
#include "escapes/GameplayEvent.h"
#include "runtime/Timers.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"
#include "util/Assert.h"
#include "util/Transition.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Collects gameplay messages in the order they are sent. The listener writes through this, so a
// copy of the object would receive nothing.
struct Messages {
    std::vector<std::string> list;
    explicit Messages(Room& room) {
        room.addEventListener(GameplayEvent::GAMEPLAY_CHANGE, [this](rt::Event& e) {
            list.push_back(static_cast<GameplayEvent&>(e).message);
        });
    }
};

class RoomCoreTest : public ::testing::Test {
  protected:
    // Declared before the room, so the platform exists while the room is built and is destroyed
    // after it.
    TestPlatform tp;
    std::shared_ptr<FixtureRoom> room = std::make_shared<FixtureRoom>(nullptr, 7);
    void SetUp() override { tp.stage().addChild(room); }
};

TEST_F(RoomCoreTest, BindingsRunInOrderAndATapWritesOneRecord) {
    Messages messages(*room);
    int changed = 0;
    room->addEventListener(Room::ROOM_CHANGED, [&](rt::Event&) { ++changed; });

    TestPlatform::tap(*room->main->bell);
    EXPECT_EQ(room->bellRuns, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(messages.list, std::vector<std::string>(3, "FixtureMain.bell.used.emptyHanded"));
    // After the header 1, 2 comes the main document, index 1 written as 3, and then the bell's
    // index.
    const std::vector<std::uint8_t> oneClick{1, 2, 3, std::uint8_t(room->main->bell->index())};
    EXPECT_EQ(room->replay(), oneClick);

    // The lever's first binding hides it: the other two stay silent, and the tap is still one record.
    messages.list.clear();
    TestPlatform::tap(*room->main->lever);
    EXPECT_EQ(room->leverRuns, std::vector<int>{0});
    EXPECT_EQ(messages.list,
              (std::vector<std::string>{"FixtureMain.lever.used.emptyHanded", "FixtureMain.lever.hide"}));
    // 2 header bytes, 2 for the bell and 2 for the lever.
    EXPECT_EQ(room->replay().size(), 6u);

    // A tap on a hidden object does nothing at all.
    TestPlatform::tap(*room->main->lever);
    EXPECT_EQ(room->leverRuns, std::vector<int>{0});
    EXPECT_EQ(room->replay().size(), 6u);
}

TEST_F(RoomCoreTest, UsedMessageNamesTheSelectedItem) {
    Messages messages(*room);
    room->inventory()->addItem(room->items->key);
    room->inventory()->setSelectedItem(room->items->key);
    TestPlatform::tap(*room->main->bell);
    // The bell sends one message per binding, and the last stands for the three. The selected
    // item's name takes the place of emptyHanded.
    EXPECT_EQ(messages.list.back(), "FixtureMain.bell.used.key");
}

TEST_F(RoomCoreTest, BackButtonShowsOnlyWithTwoScenesEnabledAndNotDisabledByTheTop) {
    auto& back = room->backButton();
    EXPECT_FALSE(back.visible());
    room->setBackButtonEnabled(true);
    EXPECT_FALSE(back.visible()) << "one scene";

    // The drawer opens as a second scene, and the button appears without a call to syncBackButton.
    TestPlatform::tap(*room->main->drawer);
    EXPECT_TRUE(back.visible());
    room->setBackButtonEnabled(false);
    EXPECT_FALSE(back.visible());
    room->setBackButtonEnabled(true);
    EXPECT_TRUE(back.visible());

    // The last argument makes this scene switch the back button off. The push goes straight to the
    // stack, so syncBackButton follows to bring the button in line with the new top.
    room->sceneStack()->push(room->items, true, std::nullopt, {}, true);
    room->syncBackButton();
    EXPECT_FALSE(back.visible()) << "the top disables it";
    room->sceneStack()->pop();
    room->syncBackButton();
    EXPECT_TRUE(back.visible());

    const auto before = room->replay().size();
    TestPlatform::tap(back);
    EXPECT_EQ(room->sceneStack()->sceneNames(), std::vector<std::string>{"FixtureMain"});
    // A back press takes one byte, not the two of an object click.
    EXPECT_EQ(room->replay().size(), before + 1);
    EXPECT_EQ(room->replay().back(), Room::REPLAY_CODE_BACK_BUTTON);
    EXPECT_FALSE(back.visible());
}

TEST_F(RoomCoreTest, ChangeEnabledStateAnnouncesOnlyRealChangesOfSceneObjects) {
    Messages messages(*room);
    // The door is enabled already, so this call changes nothing and stays silent.
    room->changeEnabledState(*room->main->door, true);
    EXPECT_TRUE(messages.list.empty());
    // A state boolean changes as asked, but it is no object in a scene and sends no message.
    auto flag = room->createStateBoolean(false);
    room->changeEnabledState(*flag, true);
    EXPECT_TRUE(flag->enabled());
    EXPECT_TRUE(messages.list.empty());
    // With false as the last argument the door is invisible on return, without the clock having to
    // move.
    room->changeEnabledState(*room->main->door, false, false);
    EXPECT_EQ(messages.list, std::vector<std::string>{"FixtureMain.door.hide"});
    EXPECT_FALSE(room->main->door->visible());

    // This sprite belongs to no document, so "null" stands where the document's name would be.
    auto loose = rt::make<InteractiveSprite>();
    loose->setName("#marker");
    room->changeEnabledState(*loose, true);
    EXPECT_EQ(messages.list.back(), "null.#marker.show");
}

TEST_F(RoomCoreTest, SharedSpritesLinkBothWaysAcrossDocuments) {
    struct Third : TestDocument {
        explicit Third(IPackagePtr p) : TestDocument("Third", std::move(p)) {
            share(paint = quad("paint", 0, 0, 5, 5));
        }
        InteractiveSpritePtr paint;
    };
    // Three documents now share a paint, and each copy follows the other two: 3 - 1 = 2. Third is
    // created after the room was built, so the sprites already linked must gain a follower as
    // well.
    auto third = room->createScene<Third>();
    auto& mainFollowers = room->main->paint->followersInternal();
    auto& thirdFollowers = third->paint->followersInternal();
    EXPECT_EQ(mainFollowers.size(), 2u);
    EXPECT_EQ(thirdFollowers.size(), 2u);
    EXPECT_EQ(room->drawer->paint->followersInternal().size(), 2u);

    TestPlatform::tap(*room->main->paint);
    // The tap starts a fade; a second is enough for the linked sprites to end up disabled.
    tp.advance(1000);
    EXPECT_FALSE(room->drawer->paint->enabled());
    EXPECT_FALSE(third->paint->enabled());
}

TEST(RoomStartTest, RefusesADocumentOf256ObjectsEvenWhenItIsNotTheFirstScene) {
    TestPlatform tp;
    struct Big : TestDocument {
        Big(IPackagePtr p, int n) : TestDocument("Big" + std::to_string(n), std::move(p)) {
            for (int i = 0; i < n; ++i)
                quad("o" + std::to_string(i), 0, 0, 1, 1);
        }
    };
    // createScene<T>() takes no object count, so each count gets a type of its own.
    struct B255 : Big {
        explicit B255(IPackagePtr p) : Big(std::move(p), 255) {}
    };
    struct B256 : Big {
        explicit B256(IPackagePtr p) : Big(std::move(p), 256) {}
    };

    // 255 is the highest object count that startRoom accepts.
    auto ok = std::make_shared<Room>(nullptr, 1);
    auto scene = ok->createScene<B255>();
    EXPECT_NO_THROW(ok->startRoom(scene));
    EXPECT_EQ(ok->sceneStack()->sceneRecordCount(), 1);

    auto bad = std::make_shared<Room>(nullptr, 1);
    auto first = bad->createScene<B255>();
    // The oversized document is created but not passed to startRoom, so the check has to look at
    // the room's other documents too.
    bad->createScene<B256>();
    try {
        bad->startRoom(first);
        FAIL() << "no error";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "TODO(Brannoc): Too many objects in document (Big256) to save in a byte. "
                               "Implement VLQ uint saving.");
    }
    // The check comes before the first scene is pushed, so a refused room is left with an empty
    // stack.
    EXPECT_EQ(bad->sceneStack()->sceneRecordCount(), 0);
}

TEST_F(RoomCoreTest, UpdatesItsDocumentsEveryFrame) {
    const int before = room->main->updates;
    tp.advance(100, 20);
    // 100 ms in frames of 20 ms make 5 updates. The items document gets as many although it is not
    // on the scene stack.
    EXPECT_EQ(room->main->updates - before, 5);
    EXPECT_EQ(room->items->updates, room->main->updates);
}

TEST_F(RoomCoreTest, ADisposedRoomReceivesNothing) {
    Transition::enabled = true;
    int timerRuns = 0, tweenCompletions = 0;
    {
        // Timers and transitions made while the guard lives belong to the room's scope, which is
        // what lets dispose stop them.
        rt::ScopeGuard guard(room->scopeId());
        rt::Timers::setTimeout(100, [&] { ++timerRuns; });
        Transition::delay(0.2, [&] { ++timerRuns; });
        Transition::to(room->main->door, 1, {{"x", 5.0}}, [&] { ++tweenCompletions; });
    }
    // A fade started by a tap also belongs to the room.
    TestPlatform::tap(*room->main->paint);
    const int updates = room->main->updates;
    // Keeps the document at hand for the checks after dispose, whatever that does to the room's
    // own members.
    auto main = room->main;
    room->dispose();
    EXPECT_TRUE(room->wasDisposed());
    // Well past the latest of them: the timeout is due at 100 ms, the delay at 200 ms and the
    // tween at 1 s.
    tp.advance(2000);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(tweenCompletions, 0);
    EXPECT_EQ(main->updates, updates);
    EXPECT_TRUE(main->paint->visible()) << "the fade-out never completed";
    EXPECT_EQ(room->numChildren(), 0);

    // This replay holds the paint tap from before the disposal; neither a tap nor a well-formed
    // stream may change it now.
    const auto replay = room->replay();
    TestPlatform::tap(*main->bell);
    EXPECT_EQ(room->replay(), replay);
    room->loadFromReplay({1, 2, 0});
    EXPECT_EQ(room->replay(), replay);
}

} // namespace
} // namespace velmora::test
