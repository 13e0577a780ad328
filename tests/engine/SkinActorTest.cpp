/*
 * Checks that Skin runs layout hooks on display objects whose path ends with the hook's pattern,
 * and that Actor holds lines until a release. Skin lays out the tree under the attached root, at
 * once if it is on stage and otherwise when the root is added there, and follows later additions
 * until detach. Actor completes its waiting lines in order and sends ACTOR_CLICKED before each
 * one's callback.
 */
#include "escapes/Actor.h"
#include "escapes/ActorEvent.h"
#include "escapes/Skin.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

rt::SpritePtr named(const std::string& name) {
    auto s = rt::make<rt::Sprite>();
    s->setName(name);
    return s;
}

class SkinTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    Skin skin;
    std::vector<std::string> runs;
    rt::SpritePtr room = named("#room");

    // Logs the pattern next to the object's name, so a run shows which hook matched what.
    void hook(const std::string& pattern) {
        skin.registerHook(
            pattern, [this, pattern](rt::DisplayObject& o) { runs.push_back(pattern + " " + o.name()); });
    }
};

TEST_F(SkinTest, PathsMatchByTheirEnd) {
    hook(".#actor");
    hook("#marker");
    hook(".#room.#room");
    auto actor = named("#actor");
    actor->addChild(named("background"));
    room->addChild(actor);
    auto scene = named("Room1Main");
    scene->addChild(named("#marker"));
    auto deeper = named("drawer");
    deeper->addChild(named("#marker"));
    scene->addChild(deeper);
    // The same name one level down: the pattern with two #room parts matches this sprite and not
    // the root.
    auto inner = named("#room");
    room->addChild(inner);
    room->addChild(scene);
    tp.stage().addChild(room);
    skin.attach(room);
    // Runs follow the tree, not the order of registration: the inner room comes before the markers
    // though its hook was registered last.
    EXPECT_EQ(runs, (std::vector<std::string>{".#actor #actor", ".#room.#room #room", "#marker #marker",
                                              "#marker #marker"}));
}

TEST_F(SkinTest, AttachOffStageWaitsForTheRootToBeShownThenLaysOutParentsFirst) {
    hook(".#room");
    hook(".#room.#back");
    hook(".#back.arrow");
    auto back = named("#back");
    back->addChild(named("arrow"));
    room->addChild(back);
    skin.attach(room);
    EXPECT_TRUE(runs.empty());

    auto layer = named("viewGame");
    tp.stage().addChild(layer);
    // The layer is on stage already, so adding the root to it is what starts the layout.
    layer->addChild(room);
    EXPECT_EQ(runs, (std::vector<std::string>{".#room #room", ".#room.#back #back", ".#back.arrow arrow"}));

    runs.clear();
    auto later = named("#back");
    room->addChild(later);
    EXPECT_EQ(runs, std::vector<std::string>{".#room.#back #back"});
}

TEST_F(SkinTest, ARootWhoseParentComesOnStageLaterIsNotLaidOut) {
    hook(".#room");
    auto layer = named("viewGame");
    layer->addChild(room);
    skin.attach(room);
    // Unlike in the test above, the root is in its layer before the layer reaches the stage, so
    // the root itself is not added to anything here.
    tp.stage().addChild(layer);
    EXPECT_TRUE(runs.empty());
}

TEST_F(SkinTest, RefreshRerunsHooksAndDetachForgetsThem) {
    hook(".#back");
    auto back = named("#back");
    room->addChild(back);
    tp.stage().addChild(room);
    skin.refresh();
    EXPECT_TRUE(runs.empty()) << "never attached";
    skin.attach(room);
    // Skin goes on knowing an object it has matched, and the local pointer keeps this one alive
    // outside the tree.
    room->removeChild(back.get());
    runs.clear();
    skin.refresh();
    EXPECT_EQ(runs, std::vector<std::string>{".#back #back"}) << "a removed object that is still alive";

    skin.detach();
    runs.clear();
    skin.refresh();
    room->addChild(named("#back"));
    EXPECT_TRUE(runs.empty());
}

TEST(ActorTest, LinesWaitForOneReleaseEachAndCompleteInOrder) {
    TestPlatform tp;
    auto actor = rt::make<Actor>();
    std::vector<std::string> log;
    actor->addEventListener(ActorEvent::ACTOR_CLICKED, [&](rt::Event&) { log.push_back("clicked"); });
    EXPECT_TRUE(actor->tapToContinue());

    // A line that doesn't wait completes inside deliverLine, with no click event.
    actor->deliverLine("now", false, [&] { log.push_back("now done"); });
    EXPECT_EQ(log, std::vector<std::string>{"now done"});
    EXPECT_EQ(actor->waitingLines(), 0u);
    EXPECT_FALSE(actor->tapToContinue());

    log.clear();
    // The third line arrives while the release is being worked through. A release completes the
    // lines that were waiting when it began, so a callback that adds lines can't prolong it.
    actor->deliverLine("one", true, [&] {
        log.push_back("one done");
        actor->deliverLine("three", true, [&] { log.push_back("three done"); });
    });
    actor->deliverLine("two", true, [&] { log.push_back("two done"); });
    EXPECT_EQ(actor->line(), "two");
    TestPlatform::tap(actor->background());
    EXPECT_EQ(log, (std::vector<std::string>{"clicked", "one done", "clicked", "two done"}));
    EXPECT_EQ(actor->waitingLines(), 1u) << "a line delivered during the release waits for the next";
    actor->simulateClick();
    EXPECT_EQ(log.back(), "three done");

    log.clear();
    actor->simulateClick();
    EXPECT_TRUE(log.empty());
    // The tap and the first simulateClick count as releases; the click with nothing waiting does
    // not.
    EXPECT_EQ(actor->releaseCount(), 2u);
}

} // namespace
} // namespace velmora::test
