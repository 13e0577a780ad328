/*
 * Shows the in-game overlay on the game layer and checks its diamond counter, the flying diamond
 * and the screen its button opens. The counter picks up changes in the static Save by itself,
 * without being told. Animations are followed by moving the test clock, and the store platform is
 * switched for the last test and put back.
 */
#include "view/InGameMenu.h"
#include "documents/Menu/DiamondDoorScreen.h"
#include "documents/Menu/DiamondTeaseScreen.h"
#include "documents/Views/OverlayView.h"
#include "screens/ScreensFixture.h"

namespace velmora::test {
namespace {

class InGameMenuTest : public ScreensTest {
  protected:
    std::shared_ptr<InGameMenu> showOverlay(int level = 1) {
        auto overlay = std::make_shared<InGameMenu>(*menu, level);
        menu->viewGame()->addChild(overlay->view());
        return overlay;
    }
    // The counter has one face for each number, so anything but 1 means that faces overlap or that
    // none is shown.
    static int shownFaces(const OverlayView& o) {
        int shown = 0;
        for (const auto& face : o.buttonDiamonds_numberCollection)
            shown += face->visible() ? 1 : 0;
        return shown;
    }
};

TEST_F(InGameMenuTest, TheCounterShowsOneFaceAndFollowsTheRecordWithinATenthOfASecond) {
    auto overlay = showOverlay();
    const OverlayView& o = *overlay->overlay();
    // Face 1 stands for no diamonds, so the faces run one ahead of the count: 15 diamonds show
    // face 16.
    EXPECT_TRUE(o.buttonDiamonds_number1->visible());
    EXPECT_EQ(shownFaces(o), 1);

    Save::enableAllDiamonds(); // as the gift dialog does, without telling the overlay
    tp.advance(100);
    EXPECT_TRUE(o.buttonDiamonds_number16->visible());
    EXPECT_EQ(shownFaces(o), 1);
}

TEST_F(InGameMenuTest, ASecondFlyInWhileTheFirstRunsKeepsItsDiamondAndTakesFixedTimes) {
    Transition::enabled = false; // the fly-in follows no animation setting
    auto overlay = showOverlay();
    OverlayView& o = *overlay->overlay();
    auto& fly = *o.buttonDiamonds_flyingDiamond;

    overlay->diamondAnimation(600, 500);
    tp.advance(300);
    // Starts 300 ms into the first flight, while that one still has steps to come that could move
    // or fade the same diamond.
    overlay->diamondAnimation(900, 600);
    // The stage point is converted into the button's coordinates, and half the width is taken off
    // so that the diamond is centred on it.
    const rt::Point start = o.buttonDiamonds->globalToLocal({900, 600});
    const double startX = start.x - fly.width() / 2;
    EXPECT_NEAR(fly.x(), startX, 1e-6);
    tp.advance(100);
    const double targetX = o.buttonDiamonds_target->x();
    EXPECT_GT(std::abs(fly.x() - targetX), 1) << "still under way after 0.1 s";
    EXPECT_TRUE(fly.visible());
    EXPECT_NEAR(fly.alpha(), 1, 1e-9) << "the first fly-in's fade must not reach the new diamond";
    EXPECT_TRUE(o.buttonDiamonds_shines->visible());

    // One second after the second start the diamond has arrived. It and the shines are gone by 4.1
    // s.
    tp.advance(900);
    EXPECT_NEAR(fly.x(), targetX, 1e-6);
    tp.advance(3100);
    EXPECT_FALSE(o.buttonDiamonds_shines->visible());
    EXPECT_FALSE(fly.visible());
}

TEST_F(InGameMenuTest, OnAmazonTheCounterOpensThePreviewUntilLevelFifteenIsFinished) {
    struct Case {
        const char* store;
        bool lastLevelFinished;
        bool preview;
    };
    for (const Case c : {Case{Platform::AMAZON, false, true}, Case{Platform::AMAZON, true, false},
                         Case{Platform::GOOGLE_PLAY, false, false}}) {
        SCOPED_TRACE(std::string(c.store) + (c.lastLevelFinished ? " after level 15" : " before level 15"));
        Platform::swapPlatform(c.store);
        // Clears the finished level 15 that the case before it stored, which would otherwise
        // decide this one.
        Save::reset();
        if (c.lastLevelFinished) Save::makeLevelFinished(15);
        auto overlay = showOverlay();
        Save::makeLevelFinished(15); // decided when built, not when tapped
        TestPlatform::tap(*overlay->overlay()->buttonDiamonds);
        EXPECT_EQ(topMenuAs<DiamondTeaseScreen>() != nullptr, c.preview);
        EXPECT_EQ(topMenuAs<DiamondDoorScreen>() != nullptr, !c.preview);
        // Empties the menu layer, so the next case cannot find this case's screen on top.
        menu->removeAllViews();
    }
    // The platform is static, so it is put back for the tests that follow.
    Platform::swapPlatform(Platform::GOOGLE_PLAY);
}

} // namespace
} // namespace velmora::test
