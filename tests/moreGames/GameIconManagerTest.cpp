/*
 * Drives the shared GameIconManager against a loopback web server and a scratch directory,
 * covering download, lookup, image decoding and the rules for ids and links. SetUp points storage,
 * application directory and platform at scratch locations, and the helpers write files on the
 * server, in the cache or in the installation. runSync() performs one synchronisation and returns
 * its outcome with the traces, which the tests compare with the files left on disk. The manager,
 * the HTTP switches and the environment are process-wide, so TearDown must restore them for the
 * next test.
 */
#include "moreGames/GameIconManager.h"
#include "moreGames/GameIconManagerEvent.h"
#include "runtime/Files.h"
#include "runtime/Image.h"
#include "runtime/Texture.h"
#include "runtime/TraceCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempPath.h"
#include "support/TestPlatform.h"
#include "util/Assert.h"
#include "util/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

using namespace velmora;
using velmora::test::LoopbackServer;
using velmora::test::runFramesUntil;
namespace fs = std::filesystem;

namespace {

// The games and lists are pasted in as raw XML, unescaped. The lists follow the Games element as
// siblings.
std::string catalogue(int version, int api, const std::string& games, const std::string& lists = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Tallyvane>\n  <!-- test -->\n  <Version>" +
           std::to_string(version) + "</Version>\n  <APIVersion>" + std::to_string(api) +
           "</APIVersion>\n  <Games>" + games + "</Games>" + lists + "\n</Tallyvane>\n";
}

// The id goes in as given, so tests can pass ids such as "../evil" that the manager must turn
// down. The extra text becomes further child elements, such as a title or a store link.
std::string game(const std::string& id, const std::string& icon, const std::string& extra = "") {
    return "<Game Id=\"" + id + "\"><Icon link=\"" + icon + "\"/>" + extra + "</Game>";
}

// Different sizes give different bytes, so comparing a cached file with a served one shows which
// picture was stored.
std::string png(int w, int h) {
    auto bytes = rt::encodePng(rt::Image(w, h));
    return std::string(bytes.begin(), bytes.end());
}

// A PNG header that claims a huge picture: the checks must refuse it without decoding.
std::string hugePngHeader() {
    std::string b = png(1, 1);
    // The width field starts at byte 16, after the 8-byte signature, the 4-byte chunk length and
    // the 4-byte chunk type. It is big-endian, so 0x10 in the third byte gives 16 * 256 = 4096,
    // above the 2048 limit named in the sync traces.
    b[16] = 0, b[17] = 0, b[18] = 0x10, b[19] = 0; // width 4096
    return b;
}

class GameIconManagerTest : public ::testing::Test {
  protected:
    // One server and its root directory serve the whole suite; SetUp empties the served folder
    // before each test.
    static void SetUpTestSuite() {
        www = new test::ScratchDirectory("velmora-net");
        server = new LoopbackServer(www->path());
    }
    static void TearDownTestSuite() {
        // The server goes first because it serves from the directory that the next line removes.
        delete server;
        delete www;
    }

    void SetUp() override {
        scratch.emplace("velmora-icons");
        tmp = scratch->path();
        // The value is copied at once because the pointer from getenv may not survive the setenv
        // below. Null is kept as nullopt, so TearDown can tell an unset variable from an empty
        // one.
        const char* old = std::getenv("XDG_DATA_HOME");
        oldXdg = old ? std::optional<std::string>(old) : std::nullopt;
        // Moves the storage directory into the scratch directory, which is where cache() expects
        // the downloaded files.
        setenv("XDG_DATA_HOME", (tmp + "/data").c_str(), 1);
        oldPlatform = Platform::platform();
        Platform::init(Platform::GOOGLE_PLAY);
        fs::create_directories(tmp + "/app/Data/IconsForOtherGames");
        Platform::setApplicationDirectory(tmp + "/app");
        fs::remove_all(www->path() + "/appscreens");
        fs::create_directories(www->path() + "/appscreens/zorvanel");
        // The loopback server is reached over plain HTTP, which is refused while this switch is
        // off; the lookup test uses that refusal.
        rt::Http::allowLoopbackHttp = true;
        GameIconManager::shared().reset();
        // Runs before the preinstalled catalogue is written, so the tests depend on the manager
        // reading that file when asked and not at init.
        GameIconManager::shared().init("moregames.xml");
        preinstall(
            "moregames.xml",
            catalogue(0, 2,
                      game("loadingFeature", "Icon.jpg", "<GooglePlay link=\"\"/>") +
                          game("loading", "Icon.jpg", "<GooglePlay link=\"pre\"/>"),
                      "<MoreGames_GooglePlay><Game>loading</Game></MoreGames_GooglePlay>"
                      "<FeaturedGames_GooglePlay><Game>loadingFeature</Game></FeaturedGames_GooglePlay>"));
    }
    void TearDown() override {
        // The manager is reset and outstanding requests are cancelled before the directories and
        // settings they rely on change.
        GameIconManager::shared().reset();
        // Static, and lowered to 1000 by the sync test, so it would otherwise carry over into
        // later tests.
        GameIconManager::requestTimeoutMs = 30000;
        rt::Http::cancelAll();
        rt::Http::allowLoopbackHttp = false;
        Platform::setApplicationDirectory("");
        Platform::swapPlatform(oldPlatform);
        if (oldXdg)
            setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Removed last, once neither the application directory nor the environment points into it.
        scratch.reset();
    }

    // Catalogue links are resolved against this folder, and serve() writes beneath it, so
    // "icons/a.png" names the same file on both sides.
    static std::string base() { return server->url("/appscreens/zorvanel/"); }
    // The assertion returns from this helper alone: a failed write marks the test as failed but
    // the caller carries on.
    static void write(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(rt::Files::writeText(path, bytes));
    }
    // The marker stands in for a file that cannot be read. Two unreadable files therefore compare
    // equal, which is why existence is worth checking first.
    static std::string read(const std::string& path) {
        return rt::Files::readText(path).value_or("<missing>");
    }
    static void serve(const std::string& rel, const std::string& bytes) {
        write(www->path() + "/appscreens/zorvanel/" + rel, bytes);
    }
    static std::string served(const std::string& rel) {
        return read(www->path() + "/appscreens/zorvanel/" + rel);
    }
    // Without an argument this gives the cache directory itself, with a trailing slash.
    std::string cache(const std::string& rel = "") const {
        return tmp + "/data/velm_escape/IconsForOtherGames/" + rel;
    }
    void preinstall(const std::string& rel, const std::string& bytes) {
        write(tmp + "/app/Data/IconsForOtherGames/" + rel, bytes);
    }

    // Syncs against the loopback server; answers whether "sync" came, and the traces.
    std::pair<bool, std::string> runSync() {
        int syncs = 0;
        // The listener counts through a reference to a local variable, so it has to be removed
        // before this function returns. It also checks that the manager already counts as idle
        // when the event arrives.
        GameIconManager::shared().addEventListener(GameIconManagerEvent::SYNC, [&](rt::Event& e) {
            EXPECT_FALSE(GameIconManager::shared().synchronising());
            ++syncs;
        });
        rt::TraceCapture capture;
        GameIconManager::shared().sync(base(), "zorvanel");
        // Waits for the manager to become idle rather than for the event, because a failed or
        // needless sync sends none.
        const bool ended = runFramesUntil([] { return !GameIconManager::shared().synchronising(); });
        std::string traces = capture.messages();
        EXPECT_TRUE(ended) << traces;
        GameIconManager::shared().removeEventListeners(GameIconManagerEvent::SYNC);
        EXPECT_LE(syncs, 1);
        return {syncs == 1, traces};
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline test::ScratchDirectory* www = nullptr;
    static inline LoopbackServer* server = nullptr;
    std::optional<test::ScratchDirectory> scratch;
    std::string tmp;
    std::optional<std::string> oldXdg;
    std::string oldPlatform;
    // A member, so it exists before SetUp runs and until TearDown has finished.
    test::TestPlatform tp;
};

struct SyncCase {
    const char* name;
    std::string served;                // the catalogue on the server
    // With nullopt the cache starts out empty and the old version counts as 0.
    std::optional<std::string> stored; // the downloaded catalogue before the start (with old/ and keep/)
    // Also decides which catalogue must be in the cache afterwards: the served one when true, the
    // stored one when false.
    bool expectSync;
    // An empty served name asks for existence alone.
    std::vector<std::pair<std::string, std::string>> present; // cache file -> served file it must equal
    std::vector<std::string> absent;                          // cache entries that must not exist
    // Each text must occur somewhere in the captured traces; other traces may surround it.
    std::vector<std::string> traces;
    // The name given to init and requested from the server. The loop serves content as
    // moregames.xml alone, so for another name the loopback server's own answer counts.
    std::string fileName = "moregames.xml";
};

// Version 1 with the single game "old", so a served version 1 is up to date and a served version 2
// replaces it.
const std::string OLD = catalogue(1, 2, game("old", "icons/old.png"));

TEST_F(GameIconManagerTest, SyncAgainstTheServer) {
    std::string many;
    // Makes 65 games, g0 to g64, one more than the 64 a catalogue may hold.
    for (int i = 0; i < 65; ++i)
        many += game("g" + std::to_string(i), "icons/a.png");
    // A sync is all or nothing. When the third icon of version 2 is missing, a and b must not be
    // stored either, and old/ stays. When every icon arrives, the folders named by the stored
    // catalogue are removed, while keep/, which it does not name, survives. Bad ids are milder
    // than bad links: a game with a bad id is skipped and the rest are stored, but a refused link
    // fails the whole sync.
    const std::vector<SyncCase> cases = {
        {"up to date",
         catalogue(1, 2, game("a", "icons/a.png")),
         OLD,
         false,
         {{"old/Icon.jpg", ""}},
         {"a"},
         {"XML is up to date."}},
        {"newer with every icon",
         catalogue(2, 2,
                   game("a", "icons/a.png", "<Title text=\"A\" link=\"titles/a.png\"/>") +
                       game("b", "icons/b.png")),
         OLD,
         true,
         {{"a/Icon.jpg", "icons/a.png"}, {"b/Icon.jpg", "icons/b.png"}, {"keep/Icon.jpg", ""}},
         {"a/Title.png", "old"},
         {"New version of XML available.\nOld version: 1\nNew version: 2\nDownloading new content...",
          "Downloaded " + base() + "icons/a.png.", "Downloading complete!\n---\nRemoving old content...",
          "Removed contents of old directory.", "Removed moregames.xml.\nRemoving complete!",
          "Saving downloaded content...\nSaved a/Icon.jpg.\nSaved b/Icon.jpg.\nSaved moregames.xml.\nSaving "
          "complete!"}},
        {"newer with the third icon failing",
         catalogue(2, 2, game("a", "icons/a.png") + game("b", "icons/b.png") + game("c", "icons/none.png")),
         OLD,
         false,
         {{"old/Icon.jpg", ""}},
         {"a", "b", "c"},
         {"404"}},
        {"title at API version 1",
         catalogue(1, 1, game("a", "icons/a.png", "<Title link=\"titles/a.png\"/>")),
         std::nullopt,
         true,
         {{"a/Icon.jpg", "icons/a.png"}, {"a/Title.png", "titles/a.png"}},
         {},
         {"Old version: 0", "Saved a/Title.png."}},
        {"ids that are no plain names",
         catalogue(1, 2,
                   game("../evil", "icons/a.png") + game("x/y", "icons/a.png") + game("..", "icons/a.png") +
                       game("good", "icons/a.png")),
         std::nullopt,
         true,
         {{"good/Icon.jpg", "icons/a.png"}},
         {"../evil", "x"},
         {"Skipped game \"../evil\"", "Skipped game \"x/y\""}},
        {"link outside the base",
         catalogue(2, 2, game("a", "../other/a.png")),
         OLD,
         false,
         {{"old/Icon.jpg", ""}},
         {"a"},
         {"Refused link"}},
        {"absolute link to another host",
         catalogue(1, 2, game("a", "https://example.org/a.png")),
         std::nullopt,
         false,
         {},
         {"a"},
         {"Refused link"}},
        {"redirect within the base",
         catalogue(1, 2, game("a", "icons/redirect-a.png")),
         std::nullopt,
         true,
         {{"a/Icon.jpg", "icons/a.png"}},
         {},
         {}},
        {"redirect to another host",
         catalogue(1, 2, game("a", "icons/away-a.png")),
         std::nullopt,
         false,
         {},
         {"a"},
         {"not followed"}},
        {"404 with a body", "", std::nullopt, false, {}, {"missing.xml"}, {"status 404"}, "missing.xml"},
        {"oversized catalogue",
         "",
         std::nullopt,
         false,
         {},
         {"big-moregames.xml"},
         {"larger than 1048576"},
         "big-moregames.xml"},
        {"slow server",
         catalogue(1, 2, ""),
         std::nullopt,
         false,
         {},
         {"slow-moregames.xml"},
         {"failed"},
         "slow-moregames.xml"},
        {"damaged stored catalogue",
         catalogue(1, 2, game("a", "icons/a.png")),
         "<Tallyvane><Version>9</Vers",
         true,
         {{"a/Icon.jpg", "icons/a.png"}},
         {},
         {"Old version: 0"}},
        {"oversized picture",
         catalogue(1, 2, game("a", "icons/huge.png")),
         std::nullopt,
         false,
         {},
         {"a"},
         {"no PNG or JPEG image of at most 2048 x 2048"}},
        {"picture of another format",
         catalogue(1, 2, game("a", "icons/svg.png")),
         std::nullopt,
         false,
         {},
         {"a"},
         {"no PNG or JPEG image of at most 2048 x 2048"}},
        {"too many games", catalogue(1, 2, many), std::nullopt, false, {}, {"g0"}, {"more than 64 games"}},
        {"not XML", "this is <not xml", OLD, false, {{"old/Icon.jpg", ""}}, {}, {"not well-formed XML"}},
        {"no games",
         catalogue(2, 2, ""),
         OLD,
         true,
         {{"keep/Icon.jpg", ""}},
         {"old"},
         {"Saved moregames.xml."}},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so cache and server folder are emptied each time; otherwise
        // files stored by one case could satisfy or break the next.
        fs::remove_all(tmp + "/data");
        fs::remove_all(www->path() + "/appscreens");
        serve("moregames.xml", c.served);
        serve("icons/a.png", png(2, 2));
        serve("icons/b.png", png(3, 3));
        serve("icons/old.png", png(4, 4));
        serve("titles/a.png", png(5, 2));
        serve("icons/huge.png", hugePngHeader());
        // An SVG behind a .png name: the picture must be judged by its content, not by its
        // extension.
        serve("icons/svg.png",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"/>");
        // keep/ has no entry in the stored catalogue, so it shows whether removal touches more
        // than the catalogue lists.
        if (c.stored) {
            write(cache(c.fileName), *c.stored);
            write(cache("old/Icon.jpg"), "old");
            write(cache("keep/Icon.jpg"), "keep");
        }
        // Called again without a reset, to switch the shared manager to this case's catalogue
        // name.
        GameIconManager::shared().init(c.fileName);
        // Keeps the case with the slow server short; TearDown restores the usual value.
        GameIconManager::requestTimeoutMs = 1000;

        auto [synced, traces] = runSync();
        EXPECT_EQ(synced, c.expectSync) << traces;
        for (const auto& [file, source] : c.present) {
            EXPECT_TRUE(rt::Files::exists(cache(file))) << file << "\n" << traces;
            // Existence was checked just above, so a pair of unreadable files cannot pass as equal
            // here.
            if (!source.empty()) {
                EXPECT_EQ(read(cache(file)), served(source)) << file;
            }
        }
        // symlink_status does not follow links, so even a dangling link counts as present. An
        // entry such as "../evil" is looked up beside the cache directory.
        for (const auto& entry : c.absent)
            EXPECT_FALSE(fs::exists(fs::symlink_status(cache(entry)))) << entry;
        for (const auto& line : c.traces)
            EXPECT_NE(traces.find(line), std::string::npos) << line << "\n" << traces;
        // A damaged stored catalogue is replaced as well: its text claims version 9, but it counts
        // as version 0, so served version 1 is newer.
        if (c.expectSync) {
            EXPECT_EQ(read(cache(c.fileName)), c.served);
        } else if (c.stored) {
            EXPECT_EQ(read(cache(c.fileName)), *c.stored) << "the catalogue in force stays";
        }
        // Whatever the catalogue says, nothing lands outside the cache.
        std::set<std::string> outside;
        // The directory may not exist when a case stores nothing. With the error code the iterator
        // is then simply at its end and the set stays empty.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(tmp + "/data/velm_escape", ec))
            outside.insert(e.path().filename().string());
        outside.erase("IconsForOtherGames");
        // The message is evaluated only when the expectation fails, that is when the set has a
        // first element to name.
        EXPECT_TRUE(outside.empty()) << *outside.begin();
    }
}

TEST_F(GameIconManagerTest, SyncBeforeInitFails) {
    // Undoes the init done by SetUp, which would otherwise let the call through.
    GameIconManager::shared().reset();
    try {
        GameIconManager::shared().sync(base(), "zorvanel");
        FAIL() << "no error";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "Call init before sync!");
    }
}

TEST_F(GameIconManagerTest, WithoutAHostTheCatalogueInForceStandsAsUpToDate) {
    // Replaces the catalogue from SetUp without a new init and lists this game itself, so there is
    // something to leave out.
    preinstall(
        "moregames.xml",
        catalogue(0, 2, game("zorvanel", "Icon.jpg") + game("loading", "Icon.jpg"),
                  "<MoreGames_GooglePlay><Game>zorvanel</Game><Game>loading</Game></MoreGames_GooglePlay>"));
    int syncs = 0;
    GameIconManager::shared().addEventListener(GameIconManagerEvent::SYNC, [&](rt::Event&) { ++syncs; });
    rt::TraceCapture traces;
    // Nothing is downloaded, but the second argument must still take effect as this game's id,
    // which is what removes "zorvanel" from the list checked below.
    GameIconManager::shared().sync("", "zorvanel");
    // Gives a late event time to arrive before the count is compared with 0.
    tp.advance(500);
    GameIconManager::shared().removeEventListeners(GameIconManagerEvent::SYNC);
    EXPECT_FALSE(GameIconManager::shared().synchronising());
    EXPECT_EQ(syncs, 0) << "nothing newer was stored";
    EXPECT_TRUE(traces.contains("No catalogue host is set")) << traces.text();
    EXPECT_EQ(GameIconManager::shared().moreGamesCandidates(), std::vector<std::string>{"loading"})
        << "this game is still left out of its own more-games list";
}

TEST_F(GameIconManagerTest, RemovalLeavesWhatALinkPointsAt) {
    const std::string outside = tmp + "/precious";
    write(outside + "/keep.txt", "keep");
    // The stored catalogue names "old", so the sync removes that entry, which here is a link to a
    // directory outside the cache. Following the link would delete keep.txt.
    write(cache("moregames.xml"), OLD);
    fs::create_directories(cache());
    fs::create_directory_symlink(outside, cache("old"));
    // The new catalogue uses the id "old" again. If the link were still in place, saving the icon
    // would write Icon.jpg into the outside directory.
    serve("moregames.xml", catalogue(2, 2, game("old", "icons/a.png")));
    serve("icons/a.png", png(2, 2));
    auto [synced, traces] = runSync();
    EXPECT_TRUE(synced) << traces;
    EXPECT_EQ(read(outside + "/keep.txt"), "keep");
    EXPECT_FALSE(rt::Files::exists(outside + "/Icon.jpg"));
    // The link must have given way to a real directory holding the downloaded icon.
    EXPECT_FALSE(fs::is_symlink(cache("old")));
    EXPECT_EQ(read(cache("old/Icon.jpg")), served("icons/a.png"));
}

TEST_F(GameIconManagerTest, LookupReadsTheCatalogueInForce) {
    auto& m = GameIconManager::shared();
    // Sets this game's id; the refused request changes nothing.
    rt::Http::allowLoopbackHttp = false;
    // The id stays set although the request is refused, so the later lists can leave out
    // "zorvanel".
    m.sync(base(), "zorvanel");
    runFramesUntil([&] { return !m.synchronising(); });

    preinstall("loading/Icon.jpg", png(2, 2));
    EXPECT_EQ(m.gameData("loading").iconFile, tmp + "/app/Data/IconsForOtherGames/loading/Icon.jpg");
    EXPECT_EQ(m.gameData("loading").link, "pre");
    EXPECT_EQ(m.moreGamesCandidates(), std::vector<std::string>{"loading"});

    // A stored catalogue replaces the preinstalled one as a whole; the two are not merged. That is
    // why "loading" becomes unknown below although its icon is still installed. The padded names
    // check that white space around list entries is trimmed.
    write(cache("moregames.xml"),
          catalogue(
              3, 2,
              game("a", "i", "<Title text=\"Alpha\"/><GooglePlay link=\"gp-a\"/><Amazon link=\"am-a\"/>") +
                  game("b", "i") + game("../x", "i"),
              "<MoreGames_GooglePlay><Game>a</Game><Game> zorvanel </Game><Game>\n b "
              "</Game></MoreGames_GooglePlay>"
              "<FeaturedGames_GooglePlay><Game>zorvanel</Game></FeaturedGames_GooglePlay>"));
    write(cache("a/Icon.jpg"), png(2, 2));
    // Lies exactly where "../x" would lead from the cache, so the empty answer below shows that
    // the id is refused and not that a file is missing.
    write(tmp + "/data/velm_escape/x/Icon.jpg", png(2, 2));

    const auto a = m.gameData("a");
    EXPECT_EQ(a.link, "gp-a");
    EXPECT_EQ(a.titleText, "Alpha");
    EXPECT_EQ(a.iconFile, cache("a/Icon.jpg"));
    EXPECT_EQ(a.titleFile, "");
    const auto b = m.gameData("b");
    EXPECT_EQ(b.link, "");
    EXPECT_EQ(b.titleText, "");
    // The game is in the catalogue, but no icon was stored for it, so no path is given.
    EXPECT_EQ(b.iconFile, "");
    EXPECT_EQ(m.gameData("../x").iconFile, "") << "no lookup outside the cache";
    EXPECT_EQ(m.gameData("loading").iconFile, "") << "unknown to the catalogue in force";
    EXPECT_EQ(m.moreGamesCandidates(), (std::vector<std::string>{"a", "b"}));
    // This game is filtered from the more-games list alone; the featured list keeps it.
    EXPECT_EQ(m.featuredCandidates(), std::vector<std::string>{"zorvanel"});

    // The link follows the new platform at once. The catalogue has no list for this store, and the
    // Google Play list must not stand in for it.
    Platform::swapPlatform(Platform::AMAZON);
    EXPECT_EQ(m.gameData("a").link, "am-a");
    EXPECT_TRUE(m.moreGamesCandidates().empty());
    Platform::swapPlatform(Platform::TEST);
    EXPECT_EQ(m.gameData("a").link, "#");
    EXPECT_TRUE(m.moreGamesCandidates().empty());
    EXPECT_TRUE(m.featuredCandidates().empty());

    // API version 1: one list for every store build, and no title text.
    write(cache("moregames.xml"),
          catalogue(3, 1, game("a", "i"),
                    "<MoreGames><Game>a</Game></MoreGames><FeaturedGames><Game>a</Game></FeaturedGames>"));
    // The platform is still the test one here, yet the list is returned, because version 1 lists
    // are not tied to a store.
    EXPECT_EQ(m.moreGamesCandidates(), std::vector<std::string>{"a"});
    // At this API version the title text is a single space rather than empty.
    EXPECT_EQ(m.gameData("a").titleText, " ");

    // A damaged stored catalogue is treated as absent.
    Platform::swapPlatform(Platform::GOOGLE_PLAY);
    // Well-formed XML, but the version is no number. That is enough to count as damaged, so
    // lookups fall back to the preinstalled catalogue.
    write(cache("moregames.xml"), "<Tallyvane><Version>x</Version></Tallyvane>");
    EXPECT_EQ(m.gameData("loading").link, "pre");
    EXPECT_EQ(m.moreGamesCandidates(), std::vector<std::string>{"loading"});

    // A truncated or garbled preinstalled catalogue is traced and gives no games, not part of its list.
    fs::remove(cache("moregames.xml"));
    const std::string good = read(tmp + "/app/Data/IconsForOtherGames/moregames.xml");
    std::string garbled = good;
    // Both texts are 10 characters long, so only the s of the opening tag changes, into a control
    // character that XML does not allow.
    garbled.replace(garbled.find("<Version>0"), 10, "<Ver\x01ion>0");
    // The first variant ends before the closing Games tag but still contains "loading" with its
    // link "pre". The empty link expected below shows that no partly parsed catalogue is used.
    for (const std::string& damaged : {good.substr(0, good.find("</Games>")), garbled}) {
        preinstall("moregames.xml", damaged);
        rt::TraceCapture traces;
        EXPECT_TRUE(m.moreGamesCandidates().empty());
        EXPECT_TRUE(m.featuredCandidates().empty());
        EXPECT_EQ(m.gameData("loading").link, "");
        EXPECT_TRUE(traces.contains("Preinstalled moregames.xml is damaged")) << traces.text();
        EXPECT_EQ(read(tmp + "/app/Data/IconsForOtherGames/moregames.xml"), damaged) << "left as it is";
    }
}

// Whatever the file holds, the callback must deliver a bitmap: the picture itself or a white
// placeholder of the requested size. Bad files are deleted from the cache but not from the
// installation.
TEST_F(GameIconManagerTest, StoredImagesAlwaysComplete) {
    write(cache("good.png"), png(7, 5));
    write(cache("garbage.jpg"), "not a picture at all");
    write(cache("huge.png"), hugePngHeader());
    // Reads as a 257 x 257 JPEG to the size check; an SVG follows.
    write(cache("disguised.jpg"),
          std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x01\x01\x01\x01", 11) +
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"/>");
    // The installation's own files are shown as placeholders when bad, and never removed.
    const std::string shipped = tmp + "/app/Data/IconsForOtherGames/loadingFeature/";
    preinstall("loadingFeature/Icon.jpg", "");
    preinstall("loadingFeature/Title.png", "\x89PNG garbled");
    // Width and height are those of the delivered image: 7 x 5 for the good picture, which is not
    // scaled, and the requested 256 x 256 for a placeholder.
    struct Case {
        std::string file;
        int width, height;
        bool placeholder;
    } cases[] = {{cache("good.png"), 7, 5, false},       {cache("garbage.jpg"), 256, 256, true},
                 {cache("huge.png"), 256, 256, true},    {cache("disguised.jpg"), 256, 256, true},
                 {cache("missing.png"), 256, 256, true}, {shipped + "Icon.jpg", 256, 256, true},
                 {shipped + "Title.png", 256, 256, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // True when the path starts with the installation folder: rfind from position 0 can match
        // nowhere else.
        const bool ownFile = c.file.rfind(shipped, 0) == 0;
        std::shared_ptr<rt::Bitmap> got;
        rt::TraceCapture traces;
        GameIconManager::decodeStoredImage(c.file, 256, 256, [&](std::shared_ptr<rt::Bitmap> b) { got = b; });
        // The callback must not run inside the call, so that callers see the same order for good
        // and bad files.
        EXPECT_FALSE(got) << "completes on a later frame";
        tp.advance(50);
        ASSERT_TRUE(got);
        const rt::Image& image = got->texture()->image();
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_TRUE(got->smoothing());
        if (c.placeholder) {
            // The bitwise and gives 255 only if the first, fourth and last bytes are each 255, a
            // quick sample from both ends of the picture.
            EXPECT_EQ(image.pixels[0] & image.pixels[3] & image.pixels.back(), 255) << "opaque white";
            EXPECT_TRUE(traces.contains("the placeholder is shown")) << traces.text();
            // A file of the installation must still exist, and a bad cache file must be gone. The
            // missing cache file satisfies this trivially.
            EXPECT_EQ(fs::exists(c.file), ownFile)
                << "a cached icon that cannot be shown is not kept; a file of the installation is left alone";
        }
    }
}

// Needs no fixture, since both rules are static functions that work on text alone.
TEST(GameIconManagerRules, PlainNamesAndLinks) {
    for (const char* id : {"loading", "Game_2-b", "a"})
        EXPECT_TRUE(GameIconManager::isPlainName(id)) << id;
    // The 65 letters are one over the limit, whose last accepted length of 64 is checked below.
    // The explicit length 3 keeps the zero byte inside the string, where a plain literal would end
    // at "a".
    for (const std::string& id : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", "a.b", "é",
                                                          std::string(65, 'a'), std::string("a\0b", 3)})
        EXPECT_FALSE(GameIconManager::isPlainName(id)) << id;
    EXPECT_TRUE(GameIconManager::isPlainName(std::string(64, 'a')));

    const std::string base = "https://games.example/appscreens/zorvanel/";
    // Links are judged after resolving. "a/../Icon.png" stays within the base and is accepted,
    // while "a/../../x/Icon.png" climbs to /appscreens/x/ and is refused. A different scheme, host
    // or port is refused too, as is a user name, even when the path itself would fit.
    struct Case {
        const char* link;
        const char* resolved; // nullptr: refused
    } cases[] = {
        {"Icon.jpg", "https://games.example/appscreens/zorvanel/Icon.jpg"},
        {"a/b/Icon.png", "https://games.example/appscreens/zorvanel/a/b/Icon.png"},
        {"a/../Icon.png", "https://games.example/appscreens/zorvanel/Icon.png"},
        {"../Icon.png", nullptr},
        {"a/../../x/Icon.png", nullptr},
        {"/appscreens/other/Icon.png", nullptr},
        {"https://evil.example/appscreens/zorvanel/Icon.png", nullptr},
        {"//evil.example/appscreens/zorvanel/Icon.png", nullptr},
        {"http://games.example/appscreens/zorvanel/Icon.png", nullptr},
        {"https://games.example:8443/appscreens/zorvanel/Icon.png", nullptr},
        {"https://user@games.example/appscreens/zorvanel/Icon.png", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // A refusal is an empty optional. The marker text turns an unexpected refusal into a
        // readable mismatch instead of a dereference of nothing.
        auto r = GameIconManager::resolveLink(base, c.link);
        if (c.resolved)
            EXPECT_EQ(r.value_or("<refused>"), c.resolved) << c.link;
        else
            EXPECT_FALSE(r) << c.link << " -> " << *r;
    }
}

} // namespace
