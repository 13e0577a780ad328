/*
 * Puts a small screen with a button and an area on the menu layer and sends pointer events to it
 * by stage position. The press lights a button and the release over it runs its action; an area
 * acts the same way but is never lit. The last tests cover how long a screen lives through its
 * view and how actions are combined.
 */
#include "core/Configuration.h"
#include "menu/ViewManager.h"
#include "runtime/SoundLibrary.h"
#include "screens/ScreensFixture.h"

namespace velmora::test {
namespace {

// A screen with one button and one area on the menu layer.
class TwoControls : public ViewManager {
  public:
    // The button covers x 100 to 200 and the area x 400 to 500, both y 100 to 160, so the tests'
    // points 150,130 and 450,130 fall inside them.
    explicit TwoControls(Menu& menu) : ViewManager(menu) {
        auto v = std::make_shared<rt::Sprite>();
        button = box(100, 100);
        area = box(400, 100);
        v->addChild(button);
        v->addChild(area);
        registerButton(button, [this] { ++buttonClicks; });
        registerArea(area, [this] { ++areaClicks; });
        setView(v);
    }
    static std::shared_ptr<rt::Sprite> box(double x, double y) {
        auto s = std::make_shared<rt::Sprite>();
        s->graphics().beginFill(0x808080);
        s->graphics().drawRect(0, 0, 100, 60);
        s->setX(x);
        s->setY(y);
        return s;
    }
    std::shared_ptr<rt::Sprite> button, area;
    int buttonClicks = 0, areaClicks = 0;
};

class ButtonTest : public ScreensTest {
  protected:
    std::shared_ptr<TwoControls> screen;
    // The base set-up leaves its own views and layer layout. They are cleared, with scale 1 and no
    // scroll rectangle, so that stage positions equal the boxes' own coordinates.
    void SetUp() override {
        ScreensTest::SetUp();
        menu->removeAllViews();
        menu->viewMenu()->setScale(1);
        menu->viewMenu()->setScrollRect(std::nullopt);
        screen = std::make_shared<TwoControls>(*menu);
        menu->viewMenu()->addChild(screen->view());
    }
    bool lit(const rt::DisplayObject& o) const {
        return o.filters().size() == 1 && o.filters()[0] == ViewManager::highlightFilter();
    }
};

TEST_F(ButtonTest, ActsOnReleaseOverTheButtonWhereverThePressBegan) {
    auto& app = rt::App::instance();
    app.pointerDown(150, 130);
    EXPECT_TRUE(lit(*screen->button));
    EXPECT_EQ(screen->buttonClicks, 0);
    app.pointerUp(150, 130);
    EXPECT_EQ(screen->buttonClicks, 1);
    EXPECT_TRUE(screen->button->filters().empty());

    // The press lands on neither control, yet the release over the button counts: the action
    // depends on where the pointer goes up.
    app.pointerDown(700, 500); // outside both
    app.pointerUp(150, 130);
    EXPECT_EQ(screen->buttonClicks, 2);

    app.pointerDown(150, 130);
    EXPECT_TRUE(lit(*screen->button));
    app.pointerUp(700, 500);
    EXPECT_EQ(screen->buttonClicks, 2) << "released elsewhere";
    EXPECT_TRUE(screen->button->filters().empty()) << "the highlight goes when the pointer leaves";
}

TEST_F(ButtonTest, AreasNeverLightenAndSilentSoundsStillAct) {
    rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, 0);
    rt::App::instance().pointerDown(450, 130);
    EXPECT_TRUE(screen->area->filters().empty());
    rt::App::instance().pointerUp(450, 130);
    EXPECT_EQ(screen->areaClicks, 1);
    tp.click(150, 130);
    EXPECT_EQ(screen->buttonClicks, 1);
    // The group volume is static and would stay at 0 for later tests.
    rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, 1);
}

TEST_F(ButtonTest, TheScreenLivesAsLongAsItsView) {
    // A weak pointer watches the screen without keeping it alive, so after the reset only the view
    // can be holding it.
    std::weak_ptr<TwoControls> weak = screen;
    screen.reset();
    tp.click(150, 130);
    ASSERT_FALSE(weak.expired()) << "the view on the layer keeps its screen";
    EXPECT_EQ(weak.lock()->buttonClicks, 1);
    menu->removeAllViews();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ButtonTest, ActionsRunInOrderAndTooManyArgumentsThrow) {
    std::string order;
    // The null entry is skipped rather than called.
    auto both = ViewManager::actionMultiple({[&] { order += "a"; }, nullptr, [&] { order += "b"; }});
    both();
    EXPECT_EQ(order, "ab");
    // Making the action with arguments that TwoControls cannot take compiles and succeeds; the
    // exception comes when the action is run.
    auto bad = screen->actionAddNewViewMenu<TwoControls>(1, 2);
    EXPECT_THROW(bad(), std::runtime_error);
}

} // namespace
} // namespace velmora::test
