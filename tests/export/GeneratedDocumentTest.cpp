/*
 * Checks generated scene documents against what their scenes should hold: names, order, indices,
 * hit areas, start states and pictures. Some tests construct Room2Safe directly without a package
 * and look at structure only; others create documents by name through the registry, and the
 * picture tests first load a package from the Data directory. Those paths are relative, so they
 * depend on the working directory.
 */
#include "documents/DocumentRegistry.h"
#include "documents/Room2/Room2Safe.h"
#include "export/objects/InteractiveSprite.h"
#include "support/TestPlatform.h"
#include "util/packageFormats/SwfPackage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace velmora;

namespace {

// Reduces a list to its names, so that one comparison covers both content and order and a mismatch
// prints readable text.
std::vector<std::string> namesOf(const SpriteList& list) {
    std::vector<std::string> out;
    for (const auto& o : list)
        out.push_back(o->name());
    return out;
}

} // namespace

TEST(GeneratedDocumentRoom2Safe, ObjectsInCreationOrderWithTheirIndices) {
    test::TestPlatform tp;
    Room2Safe doc;
    std::vector<std::string> expected = {"background", "missingPiece"};
    // The segments are created from r8 down to r1, four objects each, after the first two. So r8
    // has index 2, r7 has 6 and r1 has 30; the five names added after the loop take 34 to 38.
    for (int k = 8; k >= 1; --k) {
        std::string r = "r" + std::to_string(k);
        for (const std::string& n : {r, r + "_r2", r + "_r1", r + "_shapeArea"})
            expected.push_back(n);
    }
    for (const char* n : {"putMissingPiece_area", "putMissingPiece", "open", "key", "key_area"})
        expected.push_back(n);
    // Stops the test on a mismatch, since the indices below mean little if the list itself is
    // wrong.
    ASSERT_EQ(namesOf(doc.allObjects()), expected);
    EXPECT_EQ(doc.name(), "Room2Safe");
    for (size_t i = 0; i < doc.allObjects().size(); ++i) {
        EXPECT_EQ(doc.allObjects()[i]->index(), static_cast<int>(i));
        EXPECT_EQ(doc.allObjects()[i]->documentName(), "Room2Safe");
    }
}

TEST(GeneratedDocumentRoom2Safe, SegmentsStartDarkWithOneCorrectStateEach) {
    test::TestPlatform tp;
    Room2Safe doc;
    ASSERT_EQ(doc.rCollection.size(), 8u);
    ASSERT_EQ(doc.rCollection_rCollection.size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        // The collections run by number and not by creation: r1 is at index 0 although it was
        // created last.
        const auto& segment = doc.rCollection[k - 1];
        EXPECT_EQ(segment->name(), "r" + std::to_string(k));
        EXPECT_TRUE(segment->isDummy());
        const auto& states = doc.rCollection_rCollection[k - 1];
        // Within a segment, too, _r1 comes before _r2, the reverse of their creation order.
        ASSERT_EQ(namesOf(states),
                  (std::vector<std::string>{segment->name() + "_r1", segment->name() + "_r2"}));
        EXPECT_EQ(states[0]->parent(), segment.get());
        EXPECT_EQ(states[1]->parent(), segment.get());
        EXPECT_TRUE(states[0]->enabled());
        EXPECT_FALSE(states[1]->enabled());
        EXPECT_DOUBLE_EQ(states[0]->startAlpha(), 1);
        // An alpha of 128 out of 255, about 0.502, is no round decimal, hence the comparison with
        // a tolerance.
        EXPECT_NEAR(states[1]->startAlpha(), 128.0 / 255, 1e-12);
        // Two unequal booleans mean that exactly one state is correct. Which one is left open, as
        // it can differ from segment to segment.
        EXPECT_NE(states[0]->isCorrect(), states[1]->isCorrect()) << segment->name();
        EXPECT_FALSE(states[0]->buttonMode() || states[1]->buttonMode());
        // The shape takes the segment's taps.
        ASSERT_NE(segment->hitArea(), nullptr);
        EXPECT_EQ(segment->hitArea()->name(), segment->name() + "_shapeArea");
    }
    // The collection named after a segment has to equal the entry at its number minus one: r8 at
    // 7, r1 at 0.
    EXPECT_EQ(doc.r8_rCollection, doc.rCollection_rCollection[7]);
    EXPECT_EQ(doc.r1_rCollection, doc.rCollection_rCollection[0]);
}

TEST(GeneratedDocumentRoom2Safe, HitAreasSharedObjectsAndHiddenPrizes) {
    test::TestPlatform tp;
    Room2Safe doc;
    EXPECT_EQ(namesOf(doc.sharedSprites()), (std::vector<std::string>{"missingPiece"}));
    EXPECT_FALSE(doc.missingPiece->enabled());
    ASSERT_NE(doc.putMissingPiece->hitArea(), nullptr);
    EXPECT_EQ(doc.putMissingPiece->hitArea()->name(), "putMissingPiece_area");
    ASSERT_NE(doc.key->hitArea(), nullptr);
    EXPECT_EQ(doc.key->hitArea()->name(), "key_area");
    // Button mode is set even while the prizes are disabled; the two flags are independent.
    for (const auto& prize : {doc.open, doc.key}) {
        EXPECT_FALSE(prize->enabled());
        EXPECT_TRUE(prize->buttonMode());
    }
    EXPECT_EQ(doc.background->parent(), &doc.view());
    // The document was constructed without a package, and the tests up to here need none because
    // they read no pixels.
    EXPECT_EQ(doc.package(), nullptr);
}

TEST(GeneratedDocumentRoom2Safe, EveryPictureComesFromTheGeneratedLibrary) {
    test::TestPlatform tp;
    auto package = std::make_shared<SwfPackage>();
    // Counted by a listener that is added before load, so the event can't be missed.
    int completes = 0;
    package->addEventListener("complete", [&](rt::Event&) { ++completes; });
    ASSERT_TRUE(std::filesystem::exists("Data/Rooms/Room2")) << "run from the build directory";
    package->load("Data/Rooms/Room2");
    tp.frame();
    // A document built from a package that isn't loaded would fail on every picture below, so the
    // test ends here unless the load completed exactly once.
    ASSERT_EQ(completes, 1);
    auto doc = createGeneratedDocument("Room2Safe", package);
    ASSERT_NE(doc, nullptr);
    // The registry names the package relative to the data directory, without the leading Data/
    // used for loading above.
    EXPECT_EQ(generatedDocumentPackage("Room2Safe"), "Rooms/Room2");
    int pictures = 0;
    for (const auto& o : doc->allObjects()) {
        auto* bitmap = dynamic_cast<rt::Bitmap*>(o->getChildByName("bitmap"));
        // Dummies and hit areas have no bitmap. Of the 39 objects that is 19: the eight segments,
        // their eight shapes, putMissingPiece with its area, and key_area. The total checked after
        // the loop makes sure no picture is skipped along with them.
        if (!bitmap) continue;
        ++pictures;
        EXPECT_TRUE(bitmap->hasPixels()) << o->name();
    }
    EXPECT_EQ(pictures, 20); // background, missingPiece, 16 segment states, open, key
    EXPECT_EQ(createGeneratedDocument("NoSuchDocument", nullptr), nullptr);
}

// Each image is found under its own document and name, though the figures share one picture, and the
// drawers' hit areas are exported as not clickable.
TEST(GeneratedDocumentRoomSpecial1, FiguresHaveTheirOwnAssetIdsAndTheDrawersAreasTakeNoTaps) {
    test::TestPlatform tp;
    auto package = std::make_shared<SwfPackage>();
    ASSERT_TRUE(std::filesystem::exists("Data/Rooms/RoomSpecial1")) << "run from the build directory";
    package->load("Data/Rooms/RoomSpecial1");
    tp.frame();
    for (int k = 1; k <= 12; ++k) {
        // An asset id is the document's name, an underscore and the object's name, so twelve
        // figures need twelve ids even with one picture between them.
        const std::string id = "RoomSpecial1Chess_chessFigure" + std::to_string(k);
        EXPECT_TRUE(package->createBitmap(id)->hasPixels()) << id;
    }
    // No package is needed here, as only the flags of the objects are read.
    auto drawers = createGeneratedDocument("RoomSpecial1DrawerZoom", nullptr);
    ASSERT_NE(drawers, nullptr);
    for (const auto& o : drawers->allObjects())
        if (o->name() == "key_area" || o->name() == "drawerOpen_area") {
            EXPECT_FALSE(o->buttonMode()) << o->name();
            EXPECT_FALSE(o->enabled()) << o->name();
        }
}

TEST(GeneratedDocumentBuiltIn, ViewsCarryTheirPicturesAndCollections) {
    test::TestPlatform tp;
    auto level = createGeneratedDocument("LevelNumberView", nullptr);
    ASSERT_NE(level, nullptr);
    const auto& objects = level->allObjects();
    ASSERT_EQ(objects.size(), 17u);
    EXPECT_EQ(objects.front()->name(), "background");
    EXPECT_EQ(objects[1]->name(), "n15");
    EXPECT_EQ(objects.back()->name(), "nSpecial");
    for (const auto& o : objects) {
        auto* bitmap = dynamic_cast<rt::Bitmap*>(o->getChildByName("bitmap"));
        // Every object of this view carries a picture, so a missing bitmap is an error here and
        // not a reason to skip. The pixels are there although no package was given.
        ASSERT_NE(bitmap, nullptr) << o->name();
        EXPECT_TRUE(bitmap->hasPixels()) << o->name();
        EXPECT_FALSE(o->buttonMode());
    }

    auto overlay = createGeneratedDocument("OverlayView", nullptr);
    ASSERT_NE(overlay, nullptr);
    // Only the direct children of the view, in their order. The last object of the whole list,
    // buttonDiamonds_target, is not among them, as it lies deeper in the tree.
    std::vector<std::string> top;
    for (const auto& child : overlay->view().children())
        top.push_back(child->name());
    EXPECT_EQ(top,
              (std::vector<std::string>{"buttonHelp", "buttonMenu", "buttonMoreGames", "buttonDiamonds"}));
    EXPECT_EQ(overlay->allObjects().back()->name(), "buttonDiamonds_target");

    auto inventory = createGeneratedDocument("InventoryView", nullptr);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->allObjects().size(), 15u);
    EXPECT_EQ(generatedDocumentPackage("InventoryView"), "");
}
