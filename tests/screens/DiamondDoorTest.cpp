/*
 * Follows the diamond door from a few found diamonds, through the gift dialog that grants the
 * rest, into the secret room. It then checks that the finish screen offers the door only while the
 * secret room has not been opened. Progress lives in the static Save, which the tests set before
 * building a screen.
 */
#include "documents/Menu/DiamondDoorScreen.h"
#include "documents/Menu/FinishScreen.h"
#include "documents/Menu/GiftDiamondsScreen.h"
#include "screens/ScreensFixture.h"
#include "view/Finish.h"
#include "view/SecretRoom.h"

namespace velmora::test {
namespace {

using DiamondDoorTest = ScreensTest;

int shownSockets(const DiamondDoorScreen& door) {
    int n = 0;
    for (const auto& s : door.diamondCollection)
        n += s->visible();
    return n;
}

TEST_F(DiamondDoorTest, SocketsFillInOrderAndTheGiftOpensTheDoor) {
    // The ids are out of order and have gaps, yet the first three sockets light up: they show how
    // many were found, not which.
    for (int id : {14, 3, 7})
        Save::addDiamondDiscovery(id);
    auto door = std::make_shared<SecretRoom>(*menu);
    menu->viewMenu()->addChild(door->view());
    auto& d = *door->screen();
    EXPECT_EQ(shownSockets(d), 3);
    EXPECT_TRUE(d.diamond3->visible());
    EXPECT_FALSE(d.diamond4->visible());
    EXPECT_FALSE(d.openDoor->visible());

    // With 3 of 15 diamonds the closed door leads to the gift dialog. Taking the gift sets all 15
    // and swaps the door in the screen already open.
    TestPlatform::tap(*d.door);
    auto* gift = topMenuAs<GiftDiamondsScreen>();
    ASSERT_TRUE(gift);
    TestPlatform::tap(*gift->takeButton);
    EXPECT_EQ(Save::diamondsCollected(), 15);
    EXPECT_EQ(topMenuView(), door->view().get()) << "the gift dialog closed";
    EXPECT_TRUE(d.openDoor->visible());
    EXPECT_FALSE(d.door->visible());
    // The sockets disappear together with the closed door.
    EXPECT_EQ(shownSockets(d), 0);

    TestPlatform::tap(*d.openDoor);
    settle();
    ASSERT_TRUE(LevelSelect::currentRoom());
    EXPECT_TRUE(Save::getSecretRoomOpened());
}

TEST_F(DiamondDoorTest, TheFinishScreenOffersTheDoorUntilTheSecretRoomWasOpened) {
    for (bool opened : {false, true}) {
        Save::setSecretRoomOpened(opened);
        auto finish = std::make_shared<Finish>(*menu);
        auto& f = *finish->screen();
        EXPECT_EQ(f.proceedButton->visible(), opened);
        EXPECT_EQ(f.wellDone->visible(), opened);
        EXPECT_EQ(f.secretRoomButton->visible(), !opened);
    }
}

} // namespace
} // namespace velmora::test
