/*
 * Checks the two picture package formats and the joining of a colour picture with its mask.
 * Helpers build the input in memory: encoded pictures, a VEP file with a size table, and ZIP
 * archives. A test registers a listener, loads a file from a scratch directory, runs frames until
 * "complete" arrives and then asks for bitmaps by id. Malformed VEP data raises an error from
 * load, while an unreadable ZIP library or a missing file still completes and yields bitmaps
 * without pixels.
 */
#include "runtime/TraceCapture.h"
#include "support/TempPath.h"
#include "support/TestPlatform.h"
#include "util/Platform.h"
#include "util/packageFormats/AssetLibrary.h"
#include "util/packageFormats/MaskedBitmapData.h"
#include "util/packageFormats/SwfPackage.h"
#include "util/packageFormats/VelmEscapePackage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

rt::Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    rt::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.at(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    return img;
}

// Encodes through a temporary file, since the bytes are read back from what SDL_image has written.
// The surface borrows the pixels of the image without copying them, so the image must live until
// the surface is freed, and a row is width * 4 bytes long. The const_cast is there because SDL
// takes a non-const pointer.
std::vector<std::uint8_t> jpegBytes(const rt::Image& img, const fs::path& dir) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.pixels.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    const fs::path path = dir / "tmp.jpg";
    EXPECT_EQ(IMG_SaveJPG(s, path.string().c_str(), 95), 0) << IMG_GetError();
    // Frees the surface but not the pixels, which still belong to the image.
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the highest byte first: 24 becomes 0, 0, 0, 24.
void appendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

// An empty mask is written with size 0 and stands for a picture without a mask.
struct Blob {
    std::vector<std::uint8_t> image, mask;
};

// Builds magic, asset count, one pair of sizes per asset, and then the blobs in the same order.
// One asset with a 5 byte image and no mask takes 4 + 4 + 8 + 5 = 21 bytes.
std::vector<std::uint8_t> vepFile(const std::vector<Blob>& assets) {
    std::vector<std::uint8_t> out{'V', 'E', 'P', '0'};
    appendU32(out, std::uint32_t(assets.size()));
    for (const Blob& a : assets) {
        appendU32(out, std::uint32_t(a.image.size()));
        appendU32(out, std::uint32_t(a.mask.size()));
    }
    for (const Blob& a : assets) {
        out.insert(out.end(), a.image.begin(), a.image.end());
        out.insert(out.end(), a.mask.begin(), a.mask.end());
    }
    return out;
}

// Writes the archive to the path and also returns its bytes, so a test can load the file directly
// or store a damaged copy.
std::vector<std::uint8_t>
zipFile(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries, const fs::path& path) {
    int err = 0;
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
        // libzip does not copy the buffer; it reads it when the archive is closed. The entries
        // must therefore stay alive and unchanged until zip_close, which holds here because the
        // caller owns them.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    // Only after zip_close is the archive on disk, so it cannot be read back any earlier.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Points at the red, green, blue and alpha bytes of one pixel. The bitmap must have a texture, so
// tests check hasPixels first where that is in doubt.
const std::uint8_t* pixel(const rt::Bitmap& b, int x, int y) {
    return b.texture()->image().at(x, y);
}

// Gives a test a frame source, a scratch directory and one counter for "complete" events. The
// counter is shared by every package passed to listen, so a test that uses several must reset it
// or count on. The listener refers to the fixture, which outlives the packages made inside a test.
class PackageFixture : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = dir / name;
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete before its path is handed to load.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return p.string();
    }

    // Counts "complete" events of a package.
    int* listen(IPackage& package) {
        package.addEventListener(rt::events::COMPLETE, [this](rt::Event&) { ++completes; });
        return &completes;
    }

    test::TestPlatform tp;
    test::ScratchDirectory scratch{"velmora_pkg"};
    // Taken from scratch, which must therefore be declared, and so constructed, before this
    // member.
    const fs::path dir = scratch.path();
    int completes = 0;
};

} // namespace

TEST(MaskedBitmapDataTest, MaskRedBecomesAlpha) {
    rt::Image color = solid(2, 1, 10, 20, 30);
    rt::Image mask(2, 1);
    mask.at(0, 0)[0] = 128;
    mask.at(1, 0)[0] = 0;
    // The colour stays as it is and the alpha is replaced by the red value of the mask: 255
    // becomes 128 in the first pixel and 0 in the second.
    MaskedBitmapData m(&color, mask);
    ASSERT_EQ(m.width, 2);
    EXPECT_EQ((std::vector<int>{m.at(0, 0)[0], m.at(0, 0)[1], m.at(0, 0)[2], m.at(0, 0)[3]}),
              (std::vector<int>{10, 20, 30, 128}));
    EXPECT_EQ(m.at(1, 0)[3], 0);
}

TEST(MaskedBitmapDataTest, MaskOnlyIsWhiteShapedByMask) {
    rt::Image mask = solid(2, 2, 0, 0, 0);
    mask.at(1, 1)[0] = 255;
    // Without a colour picture the size comes from the mask and every pixel is white. The mask's
    // own alpha is 255 everywhere, yet the black pixels come out with alpha 0, so only its red
    // value counts.
    MaskedBitmapData m(nullptr, mask);
    ASSERT_EQ(m.width, 2);
    ASSERT_EQ(m.height, 2);
    EXPECT_EQ((std::vector<int>{m.at(1, 1)[0], m.at(1, 1)[1], m.at(1, 1)[2], m.at(1, 1)[3]}),
              (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(m.at(0, 0)[3], 0);
    EXPECT_EQ(m.at(0, 0)[0], 255);
}

TEST(MaskedBitmapDataTest, SmallerMaskLeavesColourAlphaOutside) {
    rt::Image color = solid(3, 2, 1, 2, 3, 200);
    rt::Image mask = solid(1, 1, 50, 0, 0);
    // The mask covers just the pixel at 0, 0, which takes alpha 50. The others keep the 200 of the
    // colour picture.
    MaskedBitmapData m(&color, mask);
    ASSERT_EQ(m.width, 3);
    ASSERT_EQ(m.height, 2);
    EXPECT_EQ(m.at(0, 0)[3], 50);
    EXPECT_EQ(m.at(2, 0)[3], 200);
    EXPECT_EQ(m.at(0, 1)[3], 200);
    EXPECT_EQ(m.at(2, 1)[0], 1);
    // A larger mask is cut to the colour picture.
    MaskedBitmapData big(&mask, color);
    EXPECT_EQ(big.width, 1);
    // The two pictures have swapped roles here, so the alpha is the red value 1 of the former
    // colour picture.
    EXPECT_EQ(big.at(0, 0)[3], 1);
}

using VelmEscapePackageTest = PackageFixture;

TEST_F(VelmEscapePackageTest, TwoAssetsOneMaskedReadBack) {
    rt::Image mask = solid(2, 1, 0, 0, 0);
    mask.at(0, 0)[0] = 128;
    const Blob a0{rt::encodePng(solid(2, 1, 200, 100, 50)), rt::encodePng(mask)};
    const Blob a1{rt::encodePng(solid(3, 2, 0, 0, 255)), {}};
    const auto file = vepFile({a0, a1});
    // Table at 8..23, blobs from 24: image 0, mask 0, image 1.
    ASSERT_EQ(file.size(), 24 + a0.image.size() + a0.mask.size() + a1.image.size());
    // The last blob ends the file, so its bytes can be compared from the end backwards.
    EXPECT_TRUE(std::equal(a1.image.begin(), a1.image.end(), file.end() - a1.image.size()));
    const auto parsed = VelmEscapePackage::parse(file.data(), file.size());
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].mask_data, a0.mask);
    EXPECT_EQ(parsed[1].color_data, a1.image);
    EXPECT_EQ(parsed[1].compressedMaskSize, 0u);

    VelmEscapePackage package;
    listen(package);
    package.load(write("Menu.vep", file));
    EXPECT_EQ(completes, 0);
    // Loading does not report completion by itself when there are assets; the event comes with a
    // frame. The second frame shows that it is not sent twice.
    tp.frame();
    tp.frame();
    EXPECT_EQ(completes, 1);

    auto b0 = package.createBitmap(0);
    ASSERT_TRUE(b0->hasPixels());
    // Red 200 comes from the picture, while the alphas 128 and 0 come from the red values of the
    // mask.
    EXPECT_EQ((std::vector<int>{pixel(*b0, 0, 0)[0], pixel(*b0, 0, 0)[3], pixel(*b0, 1, 0)[3]}),
              (std::vector<int>{200, 128, 0}));
    auto b1 = package.createBitmap(std::string("1"));
    ASSERT_TRUE(b1->hasPixels());
    EXPECT_EQ(b1->texture()->width(), 3);
    EXPECT_EQ(pixel(*b1, 2, 1)[3], 255);
    // Asking for an asset by number or by its number as text gives bitmaps that share one texture.
    EXPECT_EQ(package.createBitmap(1)->texture(), b1->texture());
    // A text that is no number falls back to asset 0, whereas a number outside the table gives a
    // bitmap without pixels.
    EXPECT_EQ(package.createBitmap(std::string("notANumber"))->texture(), b0->texture());
    EXPECT_FALSE(package.createBitmap(2)->hasPixels());
    EXPECT_FALSE(package.createBitmap(-1)->hasPixels());

    package.dispose();
    // Disposing the package also takes the pixels from bitmaps that were handed out earlier.
    EXPECT_FALSE(b0->hasPixels());
    EXPECT_FALSE(b1->hasPixels());
    EXPECT_FALSE(package.createBitmap(0)->hasPixels());
}

TEST_F(VelmEscapePackageTest, EmptyPackageCompletesDuringLoad) {
    VelmEscapePackage package;
    listen(package);
    package.load(write("Empty.vep", vepFile({})));
    // With no assets there is nothing to wait for and the event is sent inside load, so a listener
    // added after load would miss it.
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(package.createBitmap(0)->hasPixels());
    tp.frame();
    EXPECT_EQ(completes, 1);
}

TEST_F(VelmEscapePackageTest, WrongMagicAndShortFilesRaise) {
    const std::vector<std::uint8_t> png = rt::encodePng(solid(1, 1, 1, 1, 1));
    // Writes a header whose count and sizes need not match the data that follows, which vepFile
    // cannot do.
    auto withTable = [](std::uint32_t count, std::vector<std::uint32_t> sizes, std::size_t blobBytes) {
        std::vector<std::uint8_t> out{'V', 'E', 'P', '0'};
        appendU32(out, count);
        for (auto s : sizes)
            appendU32(out, s);
        out.resize(out.size() + blobBytes, 0);
        return out;
    };
    // The magic flag tells which error is expected: the general one with its fixed message for a
    // wrong signature, or EndOfFileError when the data ends too early.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool magic;
    };
    // The sizes are chosen to break careless bounds checks. In "huge mask blob" 1 + 0xFFFFFFFF
    // would wrap to 0 in 32 bits and seem to fit. In "blobs one byte short" the sizes add up to 3
    // + 2 + 4 + 0 = 9 with only 8 bytes present.
    const std::vector<Case> cases = {
        {"other magic", {'V', 'E', 'P', '1', 0, 0, 0, 0}, true},
        {"lower case magic", {'v', 'e', 'p', '0', 0, 0, 0, 0}, true},
        {"empty file", {}, false},
        {"three bytes", {'V', 'E', 'P'}, false},
        {"magic only", {'V', 'E', 'P', '0'}, false},
        {"count beyond the file", withTable(0xFFFFFFFFu, {}, 0), false},
        {"table cut short", withTable(2, {1, 0}, 0), false},
        {"huge image blob", withTable(1, {0xFFFFFFFFu, 0}, 4), false},
        {"huge mask blob", withTable(1, {1, 0xFFFFFFFFu}, 4), false},
        {"blobs one byte short", withTable(2, {3, 2, 4, 0}, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            VelmEscapePackage::parse(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << "no error";
        } catch (const EndOfFileError&) {
            EXPECT_FALSE(c.magic);
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(c.magic);
            EXPECT_STREQ(e.what(), "Can't read this file");
        }
    }

    // From load: raised, and nothing is dispatched.
    VelmEscapePackage package;
    listen(package);
    EXPECT_THROW(package.load(write("bad.vep", cases[0].bytes)), std::runtime_error);
    // Case 8 is the oversized mask, whose signature is right, so the error comes from the sizes.
    // These indexes depend on the order of the table above.
    EXPECT_THROW(package.load(write("short.vep", cases[8].bytes)), EndOfFileError);
    tp.frame();
    EXPECT_EQ(completes, 0);
    // Trailing bytes are ignored.
    auto extra = vepFile({{png, {}}});
    extra.push_back(7);
    EXPECT_EQ(VelmEscapePackage::parse(extra.data(), extra.size()).size(), 1u);
}

TEST_F(VelmEscapePackageTest, UnreadableFileOrBrokenPictureStillCompletes) {
    VelmEscapePackage missing;
    listen(missing);
    // A missing file is not an error for the caller, unlike malformed content: the event still
    // arrives, so code waiting for it can go on.
    missing.load((dir / "absent.vep").string());
    tp.frame();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(missing.createBitmap(0)->hasPixels());

    VelmEscapePackage broken;
    // The first package has already counted into the shared counter.
    completes = 0;
    listen(broken);
    const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
    broken.load(
        write("broken.vep", vepFile({{garbage, {}}, {rt::encodePng(solid(1, 1, 9, 9, 9)), garbage}})));
    tp.frame();
    EXPECT_EQ(completes, 1);
    // The undecodable first picture has no pixels but does not stop the second asset from being
    // usable.
    EXPECT_FALSE(broken.createBitmap(0)->hasPixels());
    // A mask that cannot be decoded leaves the picture unmasked.
    auto b1 = broken.createBitmap(1);
    ASSERT_TRUE(b1->hasPixels());
    EXPECT_EQ(pixel(*b1, 0, 0)[3], 255);
}

TEST_F(VelmEscapePackageTest, DestroyedBeforeCompleteDispatchesNothing) {
    {
        // The package ends with the enclosing block, before the frame that would send the event,
        // so the pending completion must end with it.
        VelmEscapePackage package;
        listen(package);
        package.load(write("one.vep", vepFile({{rt::encodePng(solid(1, 1, 1, 1, 1)), {}}})));
    }
    tp.frame();
    EXPECT_EQ(completes, 0);
}

using SwfPackageTest = PackageFixture;

TEST_F(SwfPackageTest, ReadsPngAndJpgEntriesById) {
    // The pictures differ in width, 4 for the PNG and 8 for the JPG, so the width alone shows
    // which entry was used.
    const auto png = rt::encodePng(solid(4, 3, 10, 200, 30));
    const auto jpg = jpegBytes(solid(8, 8, 250, 250, 250), dir);
    const auto other = rt::encodePng(solid(1, 1, 0, 0, 0));
    const auto path = dir / "Room1";
    // An entry's id is its name without the extension. The text entry holds valid PNG bytes, so
    // refusing it later shows that the extension decides and not the content.
    zipFile({{"Room2Safe_missingPiece.png", png},
             {"Photo.jpg", jpg},
             {"Both.jpg", jpg},
             {"Both.png", png},
             {"notes.txt", other}},
            path);

    SwfPackage package;
    listen(package);
    {
        rt::TraceCapture traces;
        package.load(path.string());
        const auto& lines = traces.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return l.message == "Loaded " + path.string();
        })) << traces.text();
    }
    EXPECT_EQ(completes, 0);
    tp.frame();
    EXPECT_EQ(completes, 1);

    auto piece = package.createBitmap(std::string("Room2Safe_missingPiece"));
    ASSERT_TRUE(piece->hasPixels());
    // The width is known before decoding; only the call to pixel below makes the texture decode.
    EXPECT_EQ(piece->texture()->width(), 4);
    EXPECT_FALSE(piece->texture()->pixelsInMemory()) << "a room is built before its pictures are decoded";
    EXPECT_EQ(pixel(*piece, 3, 2)[1], 200);
    // Releasing drops just the decoded pixels. The texture can produce them again on demand, in
    // contrast to dispose further down.
    piece->texture()->releasePixels();
    EXPECT_FALSE(piece->texture()->pixelsInMemory());
    EXPECT_EQ(pixel(*piece, 3, 2)[1], 200) << "decoded again when asked";
    auto photo = package.createBitmap(std::string("Photo"));
    ASSERT_TRUE(photo->hasPixels());
    EXPECT_EQ(photo->texture()->width(), 8);
    // JPEG is lossy, so 250 may come back slightly changed and only a lower bound is checked.
    EXPECT_GT(pixel(*photo, 4, 4)[0], 240);
    EXPECT_EQ(pixel(*photo, 4, 4)[3], 255);
    // When both formats share an id the PNG wins, even though the JPG was added first.
    EXPECT_EQ(package.createBitmap(std::string("Both"))->texture()->width(), 4);
    EXPECT_EQ(package.createBitmap(std::string("Room2Safe_missingPiece"))->texture(), piece->texture());
    EXPECT_FALSE(package.createBitmap(std::string("notes"))->hasPixels());
    EXPECT_FALSE(package.createBitmap(std::string("Unknown"))->hasPixels());

    package.dispose();
    EXPECT_FALSE(piece->hasPixels());
    EXPECT_FALSE(package.createBitmap(std::string("Photo"))->hasPixels());
}

TEST_F(SwfPackageTest, UnreadableLibraryStillCompletes) {
    const auto png = rt::encodePng(solid(2, 2, 1, 2, 3));
    // A good picture and one with broken bytes in a valid archive: the broken one must not affect
    // its neighbour.
    const auto good = zipFile({{"A.png", png}, {"B.png", {9, 9, 9, 9}}}, dir / "good");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool hasA;
    };
    // A ZIP file has its directory at the end, so cutting the file in half loses it and even the
    // intact first entry cannot be found.
    const std::vector<Case> cases = {
        {"not a zip", {'h', 'e', 'l', 'l', 'o'}, false},
        {"empty file", {}, false},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2), false},
        {"broken picture entry", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwfPackage package;
        completes = 0;
        listen(package);
        package.load(write("lib", c.bytes));
        tp.frame();
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(package.createBitmap(std::string("A"))->hasPixels(), c.hasA);
        EXPECT_FALSE(package.createBitmap(std::string("B"))->hasPixels());
    }
    SwfPackage missing;
    completes = 0;
    listen(missing);
    missing.load((dir / "absent").string());
    tp.frame();
    EXPECT_EQ(completes, 1);
}

TEST_F(SwfPackageTest, AppStoreBuildLoadsEachPathOnce) {
    // The platform is a global setting, so the old value is kept and put back at the end;
    // otherwise later tests would run with the caching behaviour.
    const std::string previous = Platform::platform();
    Platform::swapPlatform(Platform::APP_STORE);
    const auto path = dir / "Room7";
    zipFile({{"Key.png", rt::encodePng(solid(2, 2, 5, 6, 7))}}, path);
    {
        SwfPackage first;
        listen(first);
        first.load(path.string());
        tp.frame();
        auto key = first.createBitmap(std::string("Key"));
        first.dispose();
        // On this platform the pixels survive dispose, because the loaded library is kept for the
        // next package with the same path.
        EXPECT_TRUE(key->hasPixels());
    }
    // With the file gone, the second load can succeed only from the kept library.
    fs::remove(path);
    SwfPackage second;
    listen(second);
    second.load(path.string());
    // The count of 1 comes from the first package. A load from the kept library also waits for a
    // frame before it reports completion.
    EXPECT_EQ(completes, 1);
    tp.frame();
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(second.createBitmap(std::string("Key"))->hasPixels());

    // The repository is keyed by path and outlives the packages, so the entry is removed by hand.
    SwfPackage::swfRepositoryIOS().erase(path.string());
    Platform::swapPlatform(previous);
}
