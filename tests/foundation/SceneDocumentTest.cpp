/*
 * Builds a sample scene document through the ExporterSupport builders and checks how its objects
 * behave on a test stage. SampleSafe creates its objects in order and groups them by number, while
 * FakePackage supplies pictures from a map. The tests then drive clicks, fades, linked visibility,
 * text redraws and disposal. Time moves only through the test platform, so a fade that has been
 * started stays where it is until a test advances it.
 */
#include "export/ExporterSupport.h"
#include "export/IDocument.h"
#include "export/objects/InteractiveSprite.h"
#include "runtime/TextField.h"
#include "runtime/TraceCapture.h"
#include "support/TestPlatform.h"
#include "util/Transition.h"
#include "util/packageFormats/IPackage.h"

#include <gtest/gtest.h>

#include <map>

using namespace velmora;

namespace {

rt::Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    rt::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.at(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    return img;
}

// Pictures by asset id; bitmaps of one id share their texture, as in the real packages.
class FakePackage : public IPackage {
  public:
    std::map<std::string, rt::TexturePtr> pictures;
    // Records the ids in the order of the requests, with their type intact, so a test can tell a
    // number from a text id.
    std::vector<AssetId> asked;

    // Number and text ids end up as text keys of the same map, so 7 is looked up as "7". An
    // unknown id still returns a bitmap, with a null texture, and builders can add it like any
    // other.
    std::shared_ptr<rt::Bitmap> createBitmap(const AssetId& id) override {
        asked.push_back(id);
        std::string key =
            std::holds_alternative<int>(id) ? std::to_string(std::get<int>(id)) : std::get<std::string>(id);
        auto it = pictures.find(key);
        return rt::make<rt::Bitmap>(it == pictures.end() ? nullptr : it->second);
    }
    // Leaves the textures alone, so one that a test finds disposed was disposed through the
    // objects that show it.
    void dispose() override {}
    void load(const std::string&) override {}
};

// Written as the export tool writes a document: one field per object, built in creation order.
class SampleSafe : public rt::Sprite, public IDocument {
  public:
    // The parameter has the same name as the member and is empty once it has been moved from. The
    // body therefore has to write this->packageBacking; the plain name would pass a null package.
    explicit SampleSafe(IPackagePtr packageBacking = nullptr) : packageBacking(std::move(packageBacking)) {
        setName("SampleSafe");
        const std::string& doc = name();
        // Gives each object its index. The list in allObjects_ must follow the same order, since a
        // test compares an object's index with its position there.
        int i = 0;
        background = ExporterSupport::addSpriteFromSWF(doc, i++, this->packageBacking, *this, "background",
                                                       "SampleSafe_background", "normal", 0, 0, 0, 0, 1, true,
                                                       false, false);
        r10 = ExporterSupport::addDummy(doc, i++, *this, "r10", true, 300, 50);
        // Shows the asset of r1_r1 rather than one of its own, so two objects share one texture.
        r10_r1 =
            ExporterSupport::addSpriteFromSWF(doc, i++, this->packageBacking, *r10, "r10_r1",
                                              "SampleSafe_r1_r1", "normal", 0, 0, 0, 0, 1, true, false, true);
        r1 = ExporterSupport::addDummy(doc, i++, *this, "r1", true, 100, 50);
        r1_r2 = ExporterSupport::addSpriteFromSWF(doc, i++, this->packageBacking, *r1, "r1_r2",
                                                  "SampleSafe_r1_r2", "normal", 0, 0, 0, 0, 0.501960784314,
                                                  false, false, false);
        r1_r1 =
            ExporterSupport::addSpriteFromSWF(doc, i++, this->packageBacking, *r1, "r1_r1",
                                              "SampleSafe_r1_r1", "normal", 0, 0, 0, 0, 1, true, false, true);
        r2 = ExporterSupport::addDummy(doc, i++, *this, "r2", true, 200, 50);
        lock = ExporterSupport::addDummy(doc, i++, *this, "lock", true, 400, 300);
        // A dummy has no content of its own; this child is what gives lock a width and a height.
        lock_bounds =
            ExporterSupport::addQuad(doc, i++, *lock, "lock_bounds", 0, 0, 60, 40, 0, 0, true, false, false);
        key =
            ExporterSupport::addSpriteFromSWF(doc, i++, this->packageBacking, *this, "key", "SampleSafe_key",
                                              "normal", 500, 100, 0, 0, 1, true, true, false);
        // The area spans 470 to 495 by 70 to 95 and does not touch the key's 20 by 20 picture,
        // which starts at 500, 100. A click can therefore hit one without the other.
        _key_area =
            ExporterSupport::addQuad(doc, i++, *this, "key_area", 470, 70, 25, 25, 0, 0, false, true, false);
        door =
            ExporterSupport::addSpriteFromSWF(doc, i++, this->packageBacking, *this, "door",
                                              "SampleSafe_door", "normal", 0, 0, 0, 0, 1, false, true, false);

        allObjects_ = {background, r10,  r10_r1,      r1,  r1_r2,     r1_r1,
                       r2,         lock, lock_bounds, key, _key_area, door};

        // Needs both objects to exist. The area is built hidden and must still take taps on behalf
        // of the key.
        key->setHitArea(_key_area);

        // Sorted by the number in the name, so r10 comes last although it was created first.
        rCollection = {r1, r2, r10};
        r1_rCollection = {r1_r1, r1_r2};
        r10_rCollection = {r10_r1};
        // Holds only the groups that have members. As r2 has none, the second entry belongs to
        // r10, so positions here do not match those in rCollection.
        rCollection_rCollection = {r1_rCollection, r10_rCollection};
    }

    // Answers with the sprite's own name, so the setName call in the constructor names the
    // document as well.
    const std::string& name() const override { return rt::Sprite::name(); }
    // Returns a new list on every call, so a caller may change it without affecting the document.
    SpriteList sharedSprites() const override { return {door}; }
    const SpriteList& allObjects() const override { return allObjects_; }
    rt::Sprite& view() override { return *this; }
    std::shared_ptr<IPackage> package() const override { return packageBacking; }

    IPackagePtr packageBacking;
    InteractiveSpritePtr background, r10, r10_r1, r1, r1_r2, r1_r1, r2, lock, lock_bounds, key, door;
    SpriteList rCollection, r1_rCollection, r10_rCollection;
    std::vector<SpriteList> rCollection_rCollection;

  private:
    // Not open to the tests, which find the object through its child name "key_area" instead.
    InteractiveSpritePtr _key_area;
    SpriteList allObjects_;
};

class SceneDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        package = std::make_shared<FakePackage>();
        package->pictures["SampleSafe_background"] =
            std::make_shared<rt::Texture>(solid(800, 600, 40, 40, 40));
        package->pictures["SampleSafe_key"] = std::make_shared<rt::Texture>(solid(20, 20, 200, 180, 0));
        package->pictures["SampleSafe_r1_r1"] = std::make_shared<rt::Texture>(solid(30, 30, 255, 0, 0));
        package->pictures["SampleSafe_r1_r2"] = std::make_shared<rt::Texture>(solid(30, 30, 0, 0, 255));
        package->pictures["SampleSafe_door"] = std::make_shared<rt::Texture>(solid(100, 200, 90, 60, 30));
        // A global switch that one test turns off. TearDown sets it again as well, even when that
        // test stops at a failed assertion.
        Transition::enabled = true;
    }
    void TearDown() override { Transition::enabled = true; }

    test::TestPlatform platform;
    std::shared_ptr<FakePackage> package;
};

TEST_F(SceneDocumentTest, DocumentFollowsTheNamingConvention) {
    auto doc = std::make_shared<SampleSafe>(package);
    for (std::size_t i = 0; i < doc->allObjects().size(); ++i) {
        EXPECT_EQ(doc->allObjects()[i]->index(), int(i));
        EXPECT_EQ(doc->allObjects()[i]->documentName(), "SampleSafe");
    }
    EXPECT_EQ(doc->r1_r2->name(), "r1_r2");
    EXPECT_EQ(doc->r1_r2->parent(), doc->r1.get());
    // Numeric, not creation or text order.
    ASSERT_EQ(doc->rCollection.size(), 3u);
    EXPECT_EQ(doc->rCollection[0], doc->r1);
    EXPECT_EQ(doc->rCollection[1], doc->r2);
    EXPECT_EQ(doc->rCollection[2], doc->r10);
    EXPECT_EQ(doc->r10_rCollection.size(), 1u);
    // The picture of r10_r1 reuses another object's asset id.
    auto textureOf = [](const InteractiveSpritePtr& o) {
        return static_cast<rt::Bitmap*>(o->getChildAt(0))->texture();
    };
    EXPECT_EQ(textureOf(doc->r10_r1), textureOf(doc->r1_r1));

    // The bounds quad gives the empty dummy its extent.
    EXPECT_DOUBLE_EQ(doc->lock->width(), 60);
    EXPECT_DOUBLE_EQ(doc->lock->height(), 40);

    auto a = doc->sharedSprites();
    // Changes only the caller's copy; the next call must still list the door.
    a.clear();
    EXPECT_EQ(doc->sharedSprites().size(), 1u);
}

TEST_F(SceneDocumentTest, HitAreaTakesTapsForItsOwnerWhileHidden) {
    auto doc = std::make_shared<SampleSafe>(package);
    platform.stage().addChild(doc);
    int keyTaps = 0;
    doc->key->addEventListener(rt::events::MOUSE_UP, [&](rt::Event&) { ++keyTaps; });
    // The area stays hidden, so the taps below cannot depend on its being drawn.
    EXPECT_FALSE(doc->getChildByName("key_area")->visible());

    platform.click(485, 85); // inside the area, outside the key's own picture
    EXPECT_EQ(keyTaps, 1);
    platform.click(515, 115); // on the picture but outside the area
    EXPECT_EQ(keyTaps, 1);

    // Disabling the key has to silence its area too: the click that counted before must now be
    // ignored.
    doc->key->changeEnabledState(false, false);
    platform.click(485, 85);
    EXPECT_EQ(keyTaps, 1);
}

// Waits for the hit test to skip containers that take no taps; today the document catches the tap.
TEST_F(SceneDocumentTest, ObjectsThatTakeNoTapsLetThemThrough) {
    auto doc = std::make_shared<SampleSafe>(package);
    platform.stage().addChild(doc);
    // A shown picture that is not clickable lies over the key.
    auto overlay =
        ExporterSupport::addSpriteFromSWF("SampleSafe", 12, package, *doc, "overlay", "SampleSafe_door",
                                          "normal", 450, 50, 0, 0, 1, true, false, false);
    int keyTaps = 0;
    doc->key->addEventListener(rt::events::MOUSE_UP, [&](rt::Event&) { ++keyTaps; });
    platform.click(485, 85);
    EXPECT_EQ(keyTaps, 1);
}

TEST_F(SceneDocumentTest, BuildersSetFlagsAndContent) {
    rt::Sprite target;
    auto pic = ExporterSupport::addSpriteFromSWF("D", 0, package, target, "pic", "SampleSafe_key", "add", 0,
                                                 0, 0, 0, 0.25, false, true, true);
    // The id is a number here, and the fixture has no picture for it. The flags must be set all
    // the same.
    auto vep = ExporterSupport::addSpriteFromVEP("D", 1, package, target, "vep", 7, "multiply", 0, 0, 0, 0, 1,
                                                 true, false, false);
    auto quad = ExporterSupport::addQuad("D", 2, target, "quad", 0, 0, 10, 10, 0, 0, true, true, true);
    auto poly = ExporterSupport::addPolygon("D", 3, target, "poly", 0, 0, {0, 0, 10, 0, 0, 10}, 0, 0, true,
                                            false, false);
    auto dummy = ExporterSupport::addDummy("D", 4, target, "dummy", false, 5, 6, true);

    // One row holds the expected state of one built object. The visible flag is compared with both
    // enabled and visible, and the clickable flag with both buttonMode and mouseEnabled.
    struct Row {
        InteractiveSpritePtr o;
        bool visible, clickable, correct, dummy, mouseChildren;
        double alpha;
        rt::BlendMode blend;
    };
    const Row rows[] = {
        {pic, false, true, true, false, false, 0.25, rt::BlendMode::Add},
        {vep, true, false, false, false, false, 1, rt::BlendMode::Multiply},
        {quad, true, true, true, false, false, 1, rt::BlendMode::Normal},
        {poly, true, false, false, false, false, 1, rt::BlendMode::Normal},
        {dummy, false, true, false, true, true, 1, rt::BlendMode::Normal},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.o->name());
        EXPECT_EQ(r.o->enabled(), r.visible);
        EXPECT_EQ(r.o->visible(), r.visible);
        EXPECT_EQ(r.o->buttonMode(), r.clickable);
        EXPECT_EQ(r.o->mouseEnabled(), r.clickable);
        EXPECT_EQ(r.o->isCorrect(), r.correct);
        EXPECT_EQ(r.o->isDummy(), r.dummy);
        // Only the dummy lets its children receive the mouse, since it is a container; the other
        // objects take taps as a whole.
        EXPECT_EQ(r.o->mouseChildren(), r.mouseChildren);
        EXPECT_DOUBLE_EQ(r.o->alpha(), r.alpha);
        // The start alpha keeps the built value, which later fades use as their goal.
        EXPECT_DOUBLE_EQ(r.o->startAlpha(), r.alpha);
        EXPECT_EQ(r.o->blendMode(), r.blend);
    }
    ASSERT_EQ(target.numChildren(), 5);
    EXPECT_EQ(target.getChildAt(4), dummy.get());
    // The shapes and the dummy ask for no picture, so the last request is still the one with
    // number 7.
    EXPECT_EQ(std::get<int>(package->asked.back()), 7);
    EXPECT_EQ(dummy->numChildren(), 0);
    EXPECT_DOUBLE_EQ(dummy->x(), 5);

    // Shapes are invisible fills that still take taps.
    ASSERT_EQ(quad->graphics().shapes().size(), 1u);
    EXPECT_EQ(quad->graphics().shapes()[0].color, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(quad->graphics().shapes()[0].alpha, 0);
    // The triangle has its corners at 0, 0 and 10, 0 and 0, 10. The point 2, 2 lies inside, but 9,
    // 9 lies beyond the slanted edge although it is within the bounding box.
    EXPECT_TRUE(poly->containsLocal({2, 2}));
    EXPECT_FALSE(poly->containsLocal({9, 9}));
}

TEST_F(SceneDocumentTest, PivotPlacesPicturesAndShapesDifferently) {
    rt::Sprite target;
    auto quad = ExporterSupport::addQuad("D", 0, target, "quad", 100, 100, 40, 30, 10, 20, true, true, false);
    rt::Rect q = quad->getBounds(&target);
    // A shape is moved back by its pivot, so the pivot lands on the given position: 100 - 10 = 90
    // and 100 - 20 = 80.
    EXPECT_DOUBLE_EQ(q.x, 90);
    EXPECT_DOUBLE_EQ(q.y, 80);
    EXPECT_DOUBLE_EQ(q.width, 40);
    EXPECT_DOUBLE_EQ(q.height, 30);

    auto poly = ExporterSupport::addPolygon("D", 1, target, "poly", 100, 100, {0, 0, 40, 0, 40, 30}, 10, 20,
                                            true, true, false);
    EXPECT_DOUBLE_EQ(poly->getBounds(&target).x, 90);
    EXPECT_DOUBLE_EQ(poly->getBounds(&target).y, 80);

    auto pic = ExporterSupport::addSpriteFromSWF("D", 2, package, target, "pic", "SampleSafe_key", "normal",
                                                 100, 100, 10, 20, 1, true, false, false);
    rt::Rect p = pic->getBounds(&target);
    // A picture keeps its top left corner at the given position instead. The pivot is added to the
    // object's place and taken off again from the bitmap inside it.
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 100);
    EXPECT_EQ(pic->getChildAt(0)->name(), "bitmap");
    pic->setRotation(90);
    rt::Point centre = pic->localToGlobal({0, 0});
    // The object's origin is its pivot at 100 + 10 and 100 + 20, and turning the object must not
    // move that point.
    EXPECT_NEAR(centre.x, 110, 1e-9);
    EXPECT_NEAR(centre.y, 120, 1e-9);
}

TEST_F(SceneDocumentTest, MissingPicturesGiveObjectsWithoutPixels) {
    // Unknown id, and a document built without any package.
    rt::Sprite target;
    auto unknown = ExporterSupport::addSpriteFromSWF("D", 0, package, target, "ghost", "D_nothing", "normal",
                                                     0, 0, 0, 0, 1, true, true, false);
    std::shared_ptr<SampleSafe> noPackage;
    {
        rt::TraceCapture quiet;
        // All twelve objects must be built even though there is no package to ask for pictures.
        noPackage = std::make_shared<SampleSafe>(nullptr);
    }

    for (auto* o : {unknown.get(), noPackage->key.get()}) {
        // The bitmap child exists even without pixels, so code that expects one finds it.
        ASSERT_EQ(o->numChildren(), 1);
        auto* bitmap = dynamic_cast<rt::Bitmap*>(o->getChildAt(0));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->name(), "bitmap");
        EXPECT_FALSE(bitmap->hasPixels());
    }
    EXPECT_EQ(noPackage->allObjects().size(), 12u);

    // Still clickable through its hit area.
    platform.stage().addChild(noPackage);
    int taps = 0;
    // The hit area is a shape and needs no picture, so the key can still be tapped.
    noPackage->key->addEventListener(rt::events::MOUSE_UP, [&](rt::Event&) { ++taps; });
    platform.click(485, 85);
    EXPECT_EQ(taps, 1);

    unknown->dispose(); // skips the empty bitmap
    EXPECT_EQ(unknown->numChildren(), 0);
}

TEST_F(SceneDocumentTest, EmbeddedPicturesCombineColourAndMask) {
    auto colourBytes = rt::encodePng(solid(4, 4, 10, 20, 30));
    rt::Image maskImage = solid(4, 4, 0, 0, 0);
    // One pixel of the black mask gets red 200, so exactly one pixel of the result should be
    // visible.
    maskImage.at(1, 2)[0] = 200;
    auto maskBytes = rt::encodePng(maskImage);
    // Holds a bare pointer and a length, so the encoded bytes must stay alive while the builders
    // use them.
    EmbeddedImage colour{colourBytes.data(), colourBytes.size()};
    EmbeddedImage mask{maskBytes.data(), maskBytes.size()};

    rt::Sprite target;
    // Returns null when the object shows nothing. The result points into the texture, which the
    // object must keep alive; target holds the objects after the temporary pointers are gone.
    auto pixelsOf = [](const InteractiveSpritePtr& o) -> const rt::Image* {
        auto* b = dynamic_cast<rt::Bitmap*>(o->getChildAt(0));
        return b && b->hasPixels() ? &b->texture()->image() : nullptr;
    };

    auto both = ExporterSupport::addSprite("D", 0, target, "both", &colour, &mask, "normal", 0, 0, 0, 0, 1,
                                           true, false, false);
    const rt::Image* img = pixelsOf(both);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->at(1, 2)[3], 200);
    EXPECT_EQ(img->at(0, 0)[3], 0);
    EXPECT_EQ(img->at(1, 2)[2], 30);

    img = pixelsOf(ExporterSupport::addSprite("D", 1, target, "colour", &colour, nullptr, "normal", 0, 0, 0,
                                              0, 1, true, false, false));
    ASSERT_NE(img, nullptr);
    // Without a mask the picture keeps its own alpha.
    EXPECT_EQ(img->at(0, 0)[3], 255);
    EXPECT_EQ(img->at(0, 0)[0], 10);

    img = pixelsOf(ExporterSupport::addSprite("D", 2, target, "mask", nullptr, &mask, "normal", 0, 0, 0, 0, 1,
                                              true, false, false));
    ASSERT_NE(img, nullptr);
    // With only a mask the colour is white, and the alpha again comes from the red value of the
    // mask.
    EXPECT_EQ(img->at(1, 2)[0], 255);
    EXPECT_EQ(img->at(1, 2)[3], 200);

    EXPECT_EQ(pixelsOf(ExporterSupport::addSprite("D", 3, target, "none", nullptr, nullptr, "normal", 0, 0, 0,
                                                  0, 1, true, false, false)),
              nullptr);

    // Bytes that are no picture: an object without pixels, not a crash.
    const std::uint8_t junk[] = {1, 2, 3, 4};
    EmbeddedImage bad{junk, sizeof junk};
    InteractiveSpritePtr broken;
    {
        rt::TraceCapture quiet;
        // The mask is valid here, but it does not stand in for the broken colour picture: the
        // result has no pixels, unlike the case with a mask only.
        broken = ExporterSupport::addSprite("D", 4, target, "bad", &bad, &mask, "normal", 0, 0, 0, 0, 1, true,
                                            false, false);
    }
    EXPECT_EQ(pixelsOf(broken), nullptr);
}

TEST_F(SceneDocumentTest, ShowingFollowsTheBuiltClickability) {
    rt::Sprite target;
    // Both objects start hidden and differ only in the clickable flag, which showing must respect:
    // an inert object must not begin to take taps just because it appears.
    auto clickable = ExporterSupport::addQuad("D", 0, target, "a", 0, 0, 10, 10, 0, 0, false, true, false);
    auto inert = ExporterSupport::addQuad("D", 1, target, "b", 0, 0, 10, 10, 0, 0, false, false, false);
    // No time passes between the calls, so in the animated round the mouse state has to change
    // when the fade starts, not when it ends.
    for (bool animated : {false, true}) {
        clickable->changeEnabledState(true, animated);
        inert->changeEnabledState(true, animated);
        EXPECT_TRUE(clickable->mouseEnabled());
        EXPECT_FALSE(inert->mouseEnabled());
        clickable->changeEnabledState(false, animated);
        inert->changeEnabledState(false, animated);
        EXPECT_FALSE(clickable->mouseEnabled());
        EXPECT_FALSE(inert->mouseEnabled());
    }
}

TEST_F(SceneDocumentTest, FadesRunToTheStartAlpha) {
    rt::Sprite target;
    auto o = ExporterSupport::addSpriteFromSWF("D", 0, package, target, "o", "SampleSafe_key", "normal", 0, 0,
                                               0, 0, 0.5, false, true, false);
    o->changeEnabledState(true, false);
    EXPECT_TRUE(o->visible());
    // Showing goes back to the built alpha of 0.5, not to full opacity.
    EXPECT_DOUBLE_EQ(o->alpha(), 0.5);

    o->changeEnabledState(false, false);
    EXPECT_FALSE(o->visible());
    // The setter animates, unlike the call above with false: the object is visible at once but
    // begins at alpha 0.
    o->setEnabled(true);
    EXPECT_TRUE(o->visible());
    EXPECT_DOUBLE_EQ(o->alpha(), 0);
    platform.advance(250);
    // After 250 the fade must have passed half of its goal, 0.25, without being finished. At 550
    // in total it must be done.
    EXPECT_GT(o->alpha(), 0.25);
    EXPECT_LT(o->alpha(), 0.5);
    platform.advance(300);
    EXPECT_DOUBLE_EQ(o->alpha(), 0.5);
    EXPECT_TRUE(o->visible());

    // Hiding midway stops the show-fade and fades from the start alpha down.
    o->changeEnabledState(false, false);
    o->setEnabled(true);
    platform.advance(100);
    o->setEnabled(false);
    // The show-fade had only run for 100, yet hiding sets the alpha to 0.5 first, so there is a
    // jump before it falls.
    EXPECT_DOUBLE_EQ(o->alpha(), 0.5);
    EXPECT_TRUE(o->visible());
    platform.advance(250);
    // The object stays visible while it fades out and is hidden only at the end.
    EXPECT_TRUE(o->visible());
    EXPECT_LT(o->alpha(), 0.5);
    platform.advance(300);
    EXPECT_FALSE(o->visible());
    EXPECT_DOUBLE_EQ(o->alpha(), 0);

    // Switched off, the fade ends before the call returns.
    Transition::enabled = false;
    o->setEnabled(true);
    EXPECT_TRUE(o->visible());
    // No time is advanced here, so the final values must already be in place.
    EXPECT_DOUBLE_EQ(o->alpha(), 0.5);
    o->setEnabled(false);
    EXPECT_FALSE(o->visible());
}

TEST_F(SceneDocumentTest, FadeOfADroppedObjectIsHarmless) {
    auto target = std::make_shared<rt::Sprite>();
    auto o = ExporterSupport::addQuad("D", 0, *target, "o", 0, 0, 10, 10, 0, 0, true, true, false);
    // Starts a fade that is still running when the last references to the object are dropped
    // below.
    o->setEnabled(false);
    target->removeChildren();
    o.reset();
    // There is no expectation: the test passes if the running fade copes with the missing object
    // for longer than a fade lasts.
    platform.advance(600);
}

// An engine object that overrides the setter, as the hint marker does.
class CountingSprite : public InteractiveSprite {
  public:
    // Counts only calls made through the setter, so a change that reaches the object by
    // changeEnabledState leaves it as it is.
    int setterCalls = 0;
    void setEnabled(bool value) override {
        ++setterCalls;
        InteractiveSprite::setEnabled(value);
    }
};

TEST_F(SceneDocumentTest, FollowersMirrorTheShownState) {
    auto a = std::make_shared<InteractiveSprite>();
    auto b = std::make_shared<CountingSprite>();
    auto c = std::make_shared<InteractiveSprite>();
    for (auto& o : std::vector<InteractiveSpritePtr>{a, b, c})
        o->setEnabledStartState(false);
    // Linked both ways, as the room links shared objects.
    a->followersInternal().push_back(b);
    // The links run both ways, so passing a change on has to stop at objects that already have the
    // value; otherwise it would circle between them.
    a->followersInternal().push_back(c);
    b->followersInternal().push_back(a);
    c->followersInternal().push_back(a);

    a->changeEnabledState(true, true);
    EXPECT_TRUE(b->enabled());
    EXPECT_TRUE(c->enabled());
    // A follower is changed through its overridable setter, and exactly once, although the way
    // back from it leads to the object that started the change.
    EXPECT_EQ(b->setterCalls, 1);

    // The change starts at b and reaches c by way of a, since b and c are not linked directly.
    b->changeEnabledState(false, false);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->visible());
    // The direct call on b bypasses the setter, and a does not call back because b already has the
    // value, so the count stays at 1.
    EXPECT_EQ(b->setterCalls, 1);

    // The same value again still reaches followers that differ.
    c->setEnabledStartState(true);
    // Setting the start state of c does not reach a, so the two now differ. The call gives a the
    // value it already has and must still bring c back in line.
    a->changeEnabledState(false, false);
    EXPECT_FALSE(c->enabled());

    // The setter stores a copy; dispose drops the list.
    std::vector<InteractiveSpritePtr> list{b};
    a->setFollowersInternal(list);
    list.push_back(c);
    // The list has grown to two entries by now, but the stored one still has only b.
    EXPECT_EQ(a->followersInternal().size(), 1u);
    a->dispose();
    EXPECT_TRUE(a->followersInternal().empty());
}

TEST_F(SceneDocumentTest, RotationAnswersWhatWasSet) {
    InteractiveSprite o;
    o.setRotation(450);
    // The angle is kept as given: 450 is not folded to 90, nor -720 to 0.
    EXPECT_DOUBLE_EQ(o.rotation(), 450);
    o.setRotation(-720);
    EXPECT_DOUBLE_EQ(o.rotation(), -720);
}

TEST_F(SceneDocumentTest, TextObjectsRedrawOnlyOnChange) {
    int draws = 0;
    ExporterSupport::registerFont("test_style", [&](const std::string& text, double w, double h) {
        ++draws;
        auto shown = rt::make<rt::Sprite>();
        shown->setName(text);
        shown->setX(w / 2);
        shown->setY(h / 2);
        return shown;
    });
    rt::Sprite target;
    auto t = ExporterSupport::addText("D", 0, target, "caption", "", "test_style", 10, 10, 200, 50, 5, 8,
                                      "normal", 1, true, false, false);
    // An empty text is not drawn at all, so the style is not even called.
    EXPECT_EQ(t->numChildren(), 0);
    EXPECT_EQ(draws, 0);
    // The object sits at its position plus the horizontal offset, 10 + 5, and what it draws is
    // moved back by the same 5.
    EXPECT_DOUBLE_EQ(t->x(), 15);

    int changes = 0;
    t->addEventListener(rt::events::CHANGE, [&](rt::Event&) { ++changes; });
    t->setText("mPlay");
    ASSERT_EQ(t->numChildren(), 1);
    // The style named its sprite after the text; the text object renames it, so the child has the
    // same name as in picture objects.
    EXPECT_EQ(t->getChildAt(0)->name(), "bitmap");
    // The style put the sprite at 100, 25, half of the 200 by 50 box, and the offsets 5 and 8 are
    // taken off.
    EXPECT_DOUBLE_EQ(t->getChildAt(0)->x(), 100 - 5);
    EXPECT_DOUBLE_EQ(t->getChildAt(0)->y(), 25 - 8);
    t->setText("mPlay");
    // Setting the same text again neither draws nor sends a change event, so both counters stay at
    // 1.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(changes, 1);

    t->setText("12");
    EXPECT_EQ(draws, 2);
    // The new drawing replaces the old one instead of being added to it.
    EXPECT_EQ(t->numChildren(), 1);
}

TEST_F(SceneDocumentTest, UnknownStyleDrawsWithTheDefaultAndLaterStylesApply) {
    rt::Sprite target;
    auto t = ExporterSupport::addText("D", 0, target, "caption", "hello", "late_style", 0, 0, 120, 40, 0, 0,
                                      "normal", 1, true, false, false);
    auto* field = dynamic_cast<rt::TextField*>(t->getChildAt(0));
    // A style name that is not registered is no error: a plain text field with a border is drawn
    // in its place.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "hello");
    EXPECT_EQ(field->format().color, 0xDF008Bu);
    EXPECT_TRUE(field->border());
    EXPECT_EQ(field->borderColor(), 0xFFFFFFu);
    EXPECT_FALSE(field->selectable());
    EXPECT_DOUBLE_EQ(field->boxWidth(), 120);

    ExporterSupport::registerFont("late_style",
                                  [](const std::string&, double, double) { return rt::make<rt::Sprite>(); });
    // Registering a style does not redraw existing objects. The name is looked up again at the
    // next change of text, which then uses the new style.
    EXPECT_EQ(dynamic_cast<rt::TextField*>(t->getChildAt(0)), field);
    t->setText("again");
    // The new style returns a bare sprite, so the cast to a text field fails, which shows that the
    // default is no longer used.
    EXPECT_EQ(dynamic_cast<rt::TextField*>(t->getChildAt(0)), nullptr);

    // A style that draws nothing leaves the object empty rather than failing.
    ExporterSupport::registerFont("late_style", [](const std::string&, double, double) { return nullptr; });
    {
        rt::TraceCapture quiet;
        t->setText("third");
    }
    // The sprite from the previous text must be gone too, even though nothing took its place.
    EXPECT_EQ(t->numChildren(), 0);
}

TEST_F(SceneDocumentTest, DisposeFreesDirectPicturesOnly) {
    auto doc = std::make_shared<SampleSafe>(package);
    ExporterSupport::dispose(*doc);
    EXPECT_EQ(doc->numChildren(), 0);
    // Disposal reaches the shared texture itself, so other bitmaps with the same texture lose
    // their pixels as well.
    EXPECT_TRUE(package->pictures["SampleSafe_key"]->disposed());
    EXPECT_TRUE(package->pictures["SampleSafe_background"]->disposed());
    // r1_r2 lies inside the dummy r1: removed with it, not disposed.
    EXPECT_FALSE(package->pictures["SampleSafe_r1_r2"]->disposed());
    // The document still holds r1 in its field after removing it from the display, so its emptied
    // child list can be checked here.
    EXPECT_EQ(doc->r1->numChildren(), 0);
}

TEST_F(SceneDocumentTest, PulseAnimation) {
    // The wave runs between the two given limits: at sine 0 it is in the middle of 2 and 4, so 3,
    // and after a quarter turn it reaches the upper limit 10.
    EXPECT_DOUBLE_EQ(ExporterSupport::pulseAnimation("sin", 0, 2, 4, 1, 0), 3);
    EXPECT_NEAR(ExporterSupport::pulseAnimation("sin", 1, 0, 10, 3.14159265358979 / 2, 0), 10, 1e-9);
    rt::TraceCapture traces;
    // An unknown wave name returns 0 and leaves exactly one message instead of raising an error.
    EXPECT_EQ(ExporterSupport::pulseAnimation("cos", 1, 0, 10, 1, 0), 0);
    ASSERT_EQ(traces.lines().size(), 1u) << traces.text();
    EXPECT_EQ(traces.lines()[0].message, "NOTE(Brannoc): animation ease not found : cos");
}

} // namespace
