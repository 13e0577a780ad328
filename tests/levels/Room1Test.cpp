#include "core/Configuration.h"
#include "escapes/DiamondFoundEvent.h"
#include "escapes/Actor.h"
#include "game/GameSkin.h"
#include "util/packageFormats/SwfPackage.h"
#include "game/levels/Room1.h"
#include "language/Language.h"
#include "runtime/Files.h"
#include "support/ReplayHarness.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

fs::path textDir() {
    if (fs::exists("Data/Text/English.yaml")) return "Data/Text";
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    return fs::path(source ? source : "..") / "content" / "text";
}

void useLanguage(const std::string& name) {
    Language::shared().reset();
    auto text = rt::Files::readText((textDir() / (name + ".yaml")).string());
    ASSERT_TRUE(text) << name;
    Language::shared().addLanguage(name, *text);
    Language::shared().setActiveLanguage(name);
}

RoomPtr makeRoom1() { return std::make_shared<Room1>(nullptr, 1); }

const std::vector<std::string> kToTheLock = {"#actor", "#actor", "Room1Main.bag", "Room1Floor.code"};
const std::vector<std::string> kAfterTheLock = {
    "#actor", "#actor", "#back", "#back", "Room1Main.window", "#back", "Room1Main.bag", "Room1Floor.code",
    // moon, leaf, heart, star: the tiles hanging in the window
    "Room1Code.lock1", "Room1Code.lock2", "Room1Code.lock2", "Room1Code.lock2", "Room1Code.lock2",
    "Room1Code.lock2", "Room1Code.lock3", "Room1Code.lock3", "Room1Code.lock3", "Room1Code.lock4",
    "Room1Code.lock4", "#back", "Room1Main.stand", "Room1Stand.piece2", "Room1Stand.piece1", "Room1Items.piece1",
    "Room1Items.piece2", "#back", "Room1Main.bag", "Room1Items.fixed", "Room1Floor.bagOpen", "Room1Floor.pillow",
    "#actor", "Room1Floor.diamond", "#back", "Room1Main.bed", "Room1Items.pillow", "Room1Bed.placePillow",
    "Room1Bed.pillow"};

class Room1Test : public ::testing::Test {
protected:
    void SetUp() override { useLanguage("English"); }
    void TearDown() override { Language::shared().reset(); }

    // Each step is given time for its fades, as a player would.
    void play(Room& room, const std::vector<std::string>& steps) {
        for (const auto& step : steps) {
            harness.tap(room, step);
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << step;
            harness.settle();
        }
    }
    bool shown(const Room& room, const std::string& object) { return ReplayHarness::find(room, object)->enabled(); }

    TestPlatform platform;
    ReplayHarness harness{platform};
};

TEST_F(Room1Test, WalkthroughFindsTheDiamondFinishesAndReplaysToTheSameState) {
    auto room = makeRoom1();
    std::vector<int> found;
    int finished = 0;
    room->addEventListener(DiamondFoundEvent::FOUND,
                           [&](rt::Event& e) { found.push_back(static_cast<DiamondFoundEvent&>(e).id); });
    room->addEventListener(Room::ROOM_FINISHED, [&](rt::Event&) { ++finished; });
    platform.stage().addChild(room);
    harness.settle();

    // Nothing of the main view acts before the first line is tapped away, yet each tap is recorded.
    EXPECT_FALSE(room->backButton().visible());
    const auto before = room->replay().size();
    play(*room, {"Room1Main.bag", "Room1Main.window", "Room1Main.stand", "Room1Main.bed"});
    EXPECT_EQ(room->replay().size(), before + 8);
    EXPECT_EQ(room->sceneStack()->sceneNames(), std::vector<std::string>{"Room1Main"});

    play(*room, kToTheLock);
    EXPECT_FALSE(room->backButton().visible()) << "the lock view can't be left before the code is asked for";
    play(*room, {"Room1Code.lock1"});
    EXPECT_TRUE(shown(*room, "Room1Code.lock1_s1")) << "the wheels wait for the window";

    play(*room, kAfterTheLock);
    EXPECT_EQ(found, std::vector<int>{0});
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(shown(*room, "Room1Floor.code"));
    EXPECT_TRUE(shown(*room, "Room1Main.boxOpen"));
    EXPECT_TRUE(shown(*room, "Room1Bed.pillow"));
    EXPECT_TRUE(room->inventory()->items().empty());

    const std::string liveDigest = ReplayHarness::digest(*room);
    platform.stage().removeChild(room.get());

    auto replayed = makeRoom1();
    platform.stage().addChild(replayed);
    harness.settle();
    replayed->loadFromReplay(room->replay());
    harness.settle();
    EXPECT_EQ(ReplayHarness::digest(*replayed), liveDigest);
}

// A player's taps land where the objects are drawn on a real screen, through the hit test: nothing the
// companion asks for may sit under the dialog box or out of reach.
TEST_F(Room1Test, ThePlayerFinishesTheTutorialByTappingTheScreen) {
    for (auto [w, h] : {std::pair{1136, 720}, std::pair{960, 540}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Configuration::screenWidth = w;
        Configuration::screenHeight = h;
        platform.stage().resize(w, h);
        auto package = std::make_shared<SwfPackage>();
        package->load("Data/Rooms/Room1"); // pictures give the objects without hit areas their extent
        auto room = std::make_shared<Room1>(package, 1);
        room->setSkin(std::make_shared<GameSkin>());
        int finished = 0;
        room->addEventListener(Room::ROOM_FINISHED, [&](rt::Event&) { ++finished; });
        platform.stage().addChild(room);
        harness.settle();
        auto press = [&](const std::string& step) {
            rt::DisplayObject* target = nullptr;
            if (step == "#back") target = &room->backButton();
            else if (step == "#actor") target = room->actor().get();
            else if (auto o = ReplayHarness::find(*room, step)) target = o->hitArea() ? o->hitArea() : o.get();
            ASSERT_TRUE(target) << step;
            rt::Rect b = target->getBounds(nullptr);
            if (step == "#actor") b = room->actor()->getChildAt(0)->getBounds(nullptr); // the dialog box
            const auto before = room->replay().size();
            platform.click(b.x + b.width / 2, b.y + b.height / 2);
            EXPECT_GT(room->replay().size(), before)
                << step << " did not take the tap at " << b.x + b.width / 2 << ", " << b.y + b.height / 2;
            harness.settle();
        };
        for (const auto& steps : {kToTheLock, kAfterTheLock})
            for (const auto& step : steps) press(step);
        EXPECT_EQ(finished, 1);
        platform.stage().removeChild(room.get());
        room->dispose();
    }
    Configuration::screenWidth = -1;
    Configuration::screenHeight = -1;
}

TEST_F(Room1Test, DiamondFoundEarlierStillShowsAndLetsTheTutorialGoOn) {
    auto room = makeRoom1();
    int announced = 0, finished = 0;
    room->addEventListener(DiamondFoundEvent::FOUND, [&](rt::Event&) { ++announced; });
    room->addEventListener(Room::ROOM_FINISHED, [&](rt::Event&) { ++finished; });
    room->markDiamondAsFound(0);
    platform.stage().addChild(room);
    harness.settle();
    play(*room, kToTheLock);
    play(*room, kAfterTheLock);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(shown(*room, "Room1Floor.diamond"));
    EXPECT_EQ(finished, 1) << "the bed was reached and the pillow placed";
}

TEST_F(Room1Test, BuildsTheSameDocumentsAndObjectIndicesEveryTime) {
    auto describe = [](const Room& room) {
        std::string out;
        for (const auto& scene : room.scenes()) {
            out += scene->name() + ":";
            for (const auto& o : scene->allObjects()) out += " " + std::to_string(o->index()) + "=" + o->name();
            out += "\n";
        }
        return out;
    };
    auto first = makeRoom1();
    auto second = makeRoom1();
    EXPECT_EQ(describe(*first), describe(*second));

    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"Room1Items", 4}, {"Room1Main", 15}, {"Room1Bed", 4},   {"Room1Code", 44},
        {"Room1Floor", 10}, {"Room1Stand", 5}, {"Room1Window", 1}};
    ASSERT_EQ(first->scenes().size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(first->scenes()[k]->name(), expected[k].first);
        EXPECT_EQ(first->scenes()[k]->allObjects().size(), expected[k].second) << expected[k].first;
    }
    EXPECT_EQ(ReplayHarness::find(*first, "Room1Code.lock4_s1")->index(), 10);
    EXPECT_EQ(ReplayHarness::find(*first, "Room1Code.lock1_s1")->index(), 43);

    // Each wheel starts on its first symbol and has exactly one solution.
    for (int wheel = 1; wheel <= 4; ++wheel) {
        int shownCount = 0, correctCount = 0;
        for (int s = 1; s <= 9; ++s) {
            auto state = ReplayHarness::find(*first, "Room1Code.lock" + std::to_string(wheel) + "_s" + std::to_string(s));
            shownCount += state->enabled();
            correctCount += state->isCorrect();
        }
        EXPECT_EQ(shownCount, 1) << wheel;
        EXPECT_EQ(correctCount, 1) << wheel;
    }
}

// A second line makes the first one wait, and the step's switches would hold off until it is tapped;
// only the three steps that wait anyway may say more than one line.
TEST_F(Room1Test, EveryLanguageGivesEachStepItsLines) {
    const std::vector<std::pair<std::string, int>> lineCounts = {
        {"dIntro", 2},         {"dLookBag", 1},        {"dOpenBag", 1},   {"dBagLocked", 2},
        {"dFindCode", 1},      {"dCodeFound", 1},      {"dBagOpened", 1}, {"dShapeFound", 1},
        {"dCombineShapes", 1}, {"dShapesCombined", 1}, {"dTakePillow", 1}, {"dFeather", 1},
        {"dTakeFeather", 1},   {"dGoToBed", 1},        {"dPlacePillow", 1}, {"dEnd", 1}};
    for (const char* name : {"English", "Chinese", "Croatian", "Japanese", "Korean", "Portuguese", "Russian"}) {
        useLanguage(name);
        for (const auto& [prefix, count] : lineCounts) {
            int lines = Language::shared().lineExists(prefix) ? 1 : 0;
            for (int n = 1; Language::shared().lineExists(prefix + "_" + std::to_string(n)); ++n) ++lines;
            EXPECT_EQ(lines, count) << name << " " << prefix;
        }
    }
}

} // namespace
