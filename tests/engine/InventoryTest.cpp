/*
 * Checks the inventory's selection, combinations, triggers, item layout and pick-up effect. Tests
 * add quads from a TestDocument, tap them through TestPlatform and compare the messages the
 * inventory raises, the selected item and the position and scale of each item's cell, which is the
 * item's parent. The layout tests let one inventory grow through several item counts, so they also
 * cover the change from full cells to small ones. Timed effects move only when the test clock is
 * advanced.
 */
#include "escapes/Inventory.h"
#include "core/Configuration.h"
#include "engine/TestDocument.h"
#include "escapes/EngineViews.h"
#include "escapes/GameplayEvent.h"
#include "escapes/InventoryEvent.h"
#include "runtime/TraceCapture.h"
#include "support/TestPlatform.h"
#include "util/Transition.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class InventoryTest : public ::testing::Test {
  protected:
    TestPlatform tp;
    std::shared_ptr<Inventory> inventory = rt::make<Inventory>();
    // Must stay above the quads, because members are initialised in the order they are declared
    // and each quad is made from this document.
    std::shared_ptr<TestDocument> items = std::make_shared<TestDocument>("Items");
    InteractiveSpritePtr a = items->quad("a", 10, 12, 80, 60);
    InteractiveSpritePtr b = items->quad("b", 10, 12, 80, 60);
    InteractiveSpritePtr r = items->quad("r", 10, 12, 80, 60);
    InteractiveSpritePtr z = items->quad("z", 10, 12, 80, 60);
    std::vector<std::string> log;

    void SetUp() override {
        // Change messages and clicks go into one log, so a test can check their order relative to
        // each other.
        inventory->addEventListener(GameplayEvent::GAMEPLAY_CHANGE, [this](rt::Event& e) {
            log.push_back(static_cast<GameplayEvent&>(e).message);
        });
        inventory->addEventListener(InventoryEvent::ITEM_CLICKED, [this](rt::Event& e) {
            auto& clicked = static_cast<InventoryEvent&>(e);
            // Notes the selection as it stands during the event. "clicked b while a" therefore
            // shows that the click is reported before the selection moves to b.
            log.push_back("clicked " + clicked.item->name() + " while " +
                          (inventory->selectedItem() ? inventory->selectedItem()->name() : "-"));
        });
    }
    // Slots count from 1. A highlight has a part behind the item and one in front, and both must
    // be on.
    bool highlighted(int slot) {
        return findObject(*inventory->view(), "selectedItemBackground" + std::to_string(slot))->enabled() &&
               findObject(*inventory->view(), "selectedItemForeground" + std::to_string(slot))->enabled();
    }
};

TEST_F(InventoryTest, CombinationFiresEitherWayInDefinitionOrder) {
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "a then b" : "b then a");
        // A fresh inventory for each direction, since the first run uses up a and b.
        auto inv = rt::make<Inventory>();
        std::vector<std::string> messages;
        inv->addEventListener(GameplayEvent::GAMEPLAY_CHANGE, [&](rt::Event& e) {
            messages.push_back(static_cast<GameplayEvent&>(e).message);
        });
        inv->defineCombination(a, b, r, [&] { messages.push_back("callback"); });
        inv->addItem(a);
        inv->addItem(b);
        TestPlatform::tap(aFirst ? *a : *b);
        // Drops the messages of adding and of the first selection, leaving only what the second
        // tap causes.
        messages.clear();
        TestPlatform::tap(aFirst ? *b : *a);
        const std::string first = aFirst ? "a" : "b";
        // The removals follow the definition, a before b, whichever was tapped first. Only the
        // closing deselect names the item that was selected.
        EXPECT_EQ(messages,
                  (std::vector<std::string>{"Inventory.remove.a", "Inventory.remove.b", "Inventory.add.r",
                                            "callback", "Inventory.deselect." + first}));
        EXPECT_EQ(inv->selectedItem(), nullptr);
        EXPECT_EQ(inv->items(), std::vector<InteractiveSpritePtr>{r});
        // With both parts gone, the result sits in the top cell.
        EXPECT_EQ(r->parent()->y(), Configuration::itemStartOffset);
    }
}

TEST_F(InventoryTest, SelectSwapDeselectAndHighlights) {
    inventory->addItem(a);
    inventory->addItem(b);
    TestPlatform::tap(*a);
    EXPECT_TRUE(highlighted(1));
    TestPlatform::tap(*b);
    EXPECT_FALSE(highlighted(1));
    EXPECT_TRUE(highlighted(2));
    TestPlatform::tap(*b);
    EXPECT_FALSE(highlighted(2));
    // Tapping another item gives one swap message rather than a deselect and a select; tapping the
    // selected item again deselects it.
    EXPECT_EQ(log, (std::vector<std::string>{"Inventory.add.a", "Inventory.add.b", "clicked a while -",
                                             "Inventory.select.a", "clicked b while a", "Inventory.swap.a.b",
                                             "clicked b while b", "Inventory.deselect.b"}));
}

TEST_F(InventoryTest, TriggersRunOnSelectionAndTheNewItemWins) {
    std::vector<std::string> runs;
    inventory->defineTrigger(
        a, [&] { runs.push_back("on a"); }, [&] { runs.push_back("off a"); });
    inventory->defineTrigger(
        b, [&] { runs.push_back("on b"); }, [&] { runs.push_back("off b"); });
    inventory->addItem(a);
    inventory->addItem(b);
    inventory->addItem(z);
    TestPlatform::tap(*a);
    TestPlatform::tap(*b);
    TestPlatform::tap(*z);
    TestPlatform::tap(*z);
    inventory->setSelectedItem(a);
    inventory->removeItem(a);
    // Going from a to b runs only "on b", without "off a". Since z has no trigger, going from b to
    // z runs "off b", and the second tap on z adds nothing. Selecting a from code runs "on a", and
    // removing it while selected runs "off a".
    EXPECT_EQ(runs, (std::vector<std::string>{"on a", "on b", "off b", "on a", "off a"}));
    EXPECT_EQ(inventory->selectedItem(), nullptr);
}

TEST_F(InventoryTest, ACloseUpTriggerThatRemovesItsItemRaisesOnlyTheRemoval) {
    inventory->defineTrigger(
        z, [&] { inventory->removeItem(z); }, nullptr);
    inventory->addItem(z);
    log.clear();
    TestPlatform::tap(*z);
    // The trigger removes the item while it is being selected, so neither a select nor a deselect
    // message may follow.
    EXPECT_EQ(log, (std::vector<std::string>{"clicked z while -", "Inventory.remove.z"}));
}

TEST_F(InventoryTest, RemovingClosesTheGapAndUnknownItemsOnlyTrace) {
    inventory->addItem(a);
    inventory->addItem(b);
    inventory->addItem(z);
    inventory->setSelectedItem(b);
    log.clear();
    inventory->removeItem(b);
    // Although b was selected, its removal raises no separate deselect message.
    EXPECT_EQ(log, std::vector<std::string>{"Inventory.remove.b"});
    // z moves up from the third cell to the second, one item height below the start.
    EXPECT_EQ(z->parent()->y(), Configuration::itemStartOffset + Configuration::itemHeight);
    EXPECT_FALSE(findObject(*inventory->view(), "container")->contains(b.get()));

    log.clear();
    rt::TraceCapture traces;
    inventory->removeItem(b);
    // A second removal leaves a trace but raises no event.
    EXPECT_TRUE(traces.contains("removeItem(item). Item doesn't exist.")) << traces.text();
    EXPECT_TRUE(log.empty());
}

TEST_F(InventoryTest, AddingAHeldItemKeepsOneListingAndNoEmptyCell) {
    inventory->addItem(a);
    inventory->addItem(b);
    log.clear();
    {
        // Captures any traces of the repeated add; they are not checked here.
        rt::TraceCapture quiet;
        inventory->addItem(a);
    }
    EXPECT_EQ(inventory->items(), (std::vector<InteractiveSpritePtr>{a, b}));
    auto container = findObject(*inventory->view(), "container");
    EXPECT_EQ(container->numChildren(), 2);
    // One child in each of the two cells shows that moving a to a new cell did not leave its old
    // one behind.
    for (int i = 0; i < container->numChildren(); ++i)
        EXPECT_EQ(static_cast<rt::Sprite*>(container->getChildAt(i))->numChildren(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Inventory.add.a"})) << "the pick-up is still heard";
}

TEST_F(InventoryTest, ATapOnAnItemNoLongerHeldDoesNothing) {
    inventory->addItem(a);
    inventory->removeItem(a);
    log.clear();
    TestPlatform::tap(*a);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(inventory->selectedItem(), nullptr);
    // Adding the item again must not leave it with two click listeners; a second one would put
    // more entries in the log for one tap.
    inventory->addItem(a);
    log.clear();
    TestPlatform::tap(*a);
    EXPECT_EQ(log, (std::vector<std::string>{"clicked a while -", "Inventory.select.a"}))
        << "one listener only";
}

// Every held item shows its selection, in a full cell or a small one: the last slot moves to the cell.
TEST_F(InventoryTest, ASelectionFromTheSeventhItemOnShowsOnItsOwnCell) {
    std::vector<InteractiveSpritePtr> many;
    // The list is kept between rounds: the second adds twelve items to the seven already held.
    for (int count : {7, 19}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        while (int(many.size()) < count)
            inventory->addItem(
                many.emplace_back(items->quad("i" + std::to_string(many.size()), 0, 0, 10, 10)));
        // Indices count from 0, so these are the sixth item, the seventh and the last. Only the
        // first of them has the sixth slot as its own place.
        for (int k : {5, 6, count - 1}) {
            TestPlatform::tap(*many[k]);
            ASSERT_EQ(inventory->selectedItem(), many[k]);
            // From the sixth item on the last slot is used: k = 5, 6 and 18 all give slot 6, and
            // the other five must stay dark.
            for (int slot = 1; slot <= 6; ++slot)
                EXPECT_EQ(highlighted(slot), slot == std::min(k + 1, 6)) << "item " << k << ", slot " << slot;
            const auto* cell = many[k]->parent();
            // Cells shrink through their scale, so the visible size is the full item size times
            // that scale. The tolerances below shrink with it.
            const double w = Configuration::itemWidth * cell->scaleX(),
                         h = Configuration::itemHeight * cell->scaleY();
            const rt::Rect light =
                findObject(*inventory->view(), "selectedItemBackground6")->getBounds(inventory.get());
            EXPECT_NEAR(light.x + light.width / 2, cell->x() + w / 2, 3 * cell->scaleX());
            EXPECT_NEAR(light.y + light.height / 2, cell->y() + h / 2, 4 * cell->scaleY());
            // The second tap deselects, so the next item starts with nothing selected.
            TestPlatform::tap(*many[k]);
        }
    }
}

// A picture drawn past the open part of its cell (a long tool, a tall bottle) is shrunk and moved into
// it, in full and in small cells; one that fits keeps its place, and a released item gets its own back.
TEST_F(InventoryTest, EveryItemShowsWholeInsideTheFrame) {
    // Draws a filled rectangle as well, giving the item a visible picture of the stated size.
    auto drawn = [&](const std::string& name, double x, double y, double w, double h) {
        auto item = items->quad(name, x, y, w, h);
        item->graphics().beginFill(0x806040, 1);
        item->graphics().drawRect(0, 0, w, h);
        item->graphics().endFill();
        return item;
    };
    // Runs from -6 to 106 across, past both sides of the open part, which spans 8 to 92. The tall
    // one runs from -4 to 88 where 7 to 80 is open, and the third lies inside on both axes.
    const auto wide = drawn("wide", -6, 30, 112, 20);
    const auto tall = drawn("tall", 30, -4, 40, 92);
    const auto fits = drawn("fits", 14, 14, 72, 56);
    std::vector<InteractiveSpritePtr> many{wide, tall, fits};
    for (const auto& item : many)
        inventory->addItem(item);
    EXPECT_EQ(fits->x(), 14);
    EXPECT_EQ(fits->scaleX(), 1);
    for (int count : {3, 19}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        while (int(many.size()) < count)
            inventory->addItem(
                many.emplace_back(items->quad("i" + std::to_string(many.size()), 10, 12, 80, 60)));
        for (const auto& item : {wide, tall, fits}) {
            const auto* cell = item->parent();
            const double s = cell->scaleX();
            // Measured in the inventory's coordinates, which include the item's own scale and its
            // cell's. The limits are scaled by s to match.
            const rt::Rect b = item->getBounds(inventory.get());
            // The rails and dividers cover a cell's outer 8 units across and 7 down.
            EXPECT_GE(b.x, cell->x() + 8 * s - 0.01) << item->name();
            EXPECT_LE(b.x + b.width, cell->x() + 92 * s + 0.01) << item->name();
            EXPECT_GE(b.y, cell->y() + 7 * s - 0.01) << item->name();
            EXPECT_LE(b.y + b.height, cell->y() + 80 * s + 0.01) << item->name();
        }
    }
    // Measured in the cell's own units, so the small cells of the last round don't affect it. The
    // 112 units come down to about 80, a scale of roughly 0.71.
    EXPECT_NEAR(wide->getBounds(wide->parent()).width, 80, 1) << "as wide as the open part allows";
    inventory->removeItem(wide);
    // Position and scale changed for the cell are undone on release, so the item can be used
    // elsewhere as it was.
    EXPECT_EQ(wide->x(), -6);
    EXPECT_EQ(wide->scaleX(), 1);
}

TEST_F(InventoryTest, MoreItemsThanTheColumnShowsShareItInSmallerCellsThatAllTakeTaps) {
    // The hit test below starts from the stage, so the inventory has to be on it.
    tp.stage().addChild(inventory);
    std::vector<InteractiveSpritePtr> many;
    for (int count : {7, 8, 12, 19, 30}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        while (int(many.size()) < count)
            inventory->addItem(
                many.emplace_back(items->quad("i" + std::to_string(many.size()), 10, 12, 80, 60)));
        std::vector<rt::Rect> cells;
        for (const auto& item : many) {
            const rt::Rect b = item->parent()->getBounds(nullptr);
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.width, Configuration::itemWidth + 0.01);
            EXPECT_GE(b.y, Configuration::itemStartOffset - 0.01);
            EXPECT_LE(b.y + b.height, 720.01) << item->name() << " runs off the column";
            // Two rectangles overlap only if they do so on both axes. The 0.01 lets neighbours
            // touch, and comparing with the earlier cells covers each pair once.
            for (const auto& other : cells)
                EXPECT_FALSE(b.x + 0.01 < other.x + other.width && other.x + 0.01 < b.x + b.width &&
                             b.y + 0.01 < other.y + other.height && other.y + 0.01 < b.y + b.height)
                    << item->name() << " overlaps another cell";
            cells.push_back(b);
            const rt::Point centre{b.x + b.width / 2, b.y + b.height / 2};
            const rt::DisplayObject* hit = rt::hitTest(&tp.stage(), centre);
            bool inside = false;
            // The hit may be something inside the item, so the walk goes up through the parents
            // until it meets the item or runs out.
            for (; hit; hit = hit->parent())
                inside = inside || hit == item.get();
            EXPECT_TRUE(inside) << item->name() << " can't be tapped";
        }
        // The third slot's highlight sits on the third cell.
        TestPlatform::tap(*many[2]);
        ASSERT_TRUE(highlighted(3));
        const rt::Rect light = findObject(*inventory->view(), "selectedItemBackground3")->getBounds(nullptr);
        // Four units are allowed for a height of 84, and proportionally less for smaller ones: 42
        // high allows 2.
        EXPECT_NEAR(light.y + light.height / 2, cells[2].y + cells[2].height / 2, 4 * cells[2].height / 84);
        TestPlatform::tap(*many[2]);
        if (count == 19) {
            EXPECT_LT(many[7]->parent()->scaleX(), 0.5) << "nineteen are laid out two abreast";
        }
    }
}

// At 1136 x 720 the skin clips the column short of its seventh cell: a seventh item goes small at once,
// and small cells sit inside the full cells the column draws, whatever the count.
TEST_F(InventoryTest, AColumnTheScreenCutsShortKeepsEveryCellOnItAndInsideAFullCell) {
    const double bottom = 38.6 + 643;
    // Set before the first item is added, so each layout takes place with the column already cut
    // at 681.6.
    inventory->setScrollRect(rt::Rect{0, 38.6, 100, 643});
    std::vector<InteractiveSpritePtr> many;
    // Six items still fit in full cells; the seventh is the first that would cross the cut.
    for (int count : {6, 7, 19}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        while (int(many.size()) < count)
            inventory->addItem(
                many.emplace_back(items->quad("i" + std::to_string(many.size()), 10, 12, 80, 60)));
        for (const auto& item : many) {
            const auto* cell = item->parent();
            const double h = Configuration::itemHeight * cell->scaleY();
            if (count == 6)
                EXPECT_EQ(cell->scaleX(), 1.0);
            else
                EXPECT_NEAR(cell->scaleX(), 0.43, 0.01) << "two abreast, clear of the frame";
            EXPECT_LE(cell->y() + h, bottom) << item->name() << " runs off the screen";
            // Gives the index of the full cell that holds the small cell's top edge, and the next
            // value does the same for its bottom edge. The 0.01 keeps a bottom edge lying exactly
            // on a border in the upper cell: at a height of 84, an edge 84 below the start would
            // give 1, but 83.99 gives 0.
            const int top = int((cell->y() - Configuration::itemStartOffset) / Configuration::itemHeight);
            const int foot =
                int((cell->y() + h - 0.01 - Configuration::itemStartOffset) / Configuration::itemHeight);
            EXPECT_EQ(top, foot) << item->name() << " straddles two of the column's cells";
        }
    }
}

TEST_F(InventoryTest, PickUpWaitsThenBlinksAndIsImmediateWithoutTransitions) {
    inventory->addItem(a);
    // The item is held at once but stays invisible at first. It is still hidden after 450 and
    // shown by 550, with the blink overlay as its only child; after another 900 the overlay is
    // gone.
    EXPECT_EQ(a->alpha(), 0);
    tp.advance(450);
    EXPECT_EQ(a->alpha(), 0);
    tp.advance(100);
    EXPECT_EQ(a->alpha(), 1);
    EXPECT_EQ(a->numChildren(), 1) << "the blink overlay is on";
    tp.advance(900);
    EXPECT_EQ(a->numChildren(), 0) << "and off again";

    // The switch is global, so it is turned on again at the end for later tests. While it is off,
    // the item shows without the clock moving.
    Transition::enabled = false;
    inventory->addItem(b, false);
    EXPECT_EQ(b->alpha(), 1);
    EXPECT_EQ(b->numChildren(), 0);
    Transition::enabled = true;
}

} // namespace
} // namespace velmora::test
