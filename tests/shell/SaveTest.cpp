/*
 * Checks the save record and the room replays: their stored shape, their survival of a restart,
 * and what loading makes of damaged data. The tests change state through the static Save functions
 * and look at it in memory, then often call the fixture's restart(), which reopens the database
 * and loads again, so that a value kept just in memory would show up as lost. Save::reset() drops
 * the record held in memory without touching the store, and Save::load() reads the store. The last
 * test bypasses Save and writes the record's text directly.
 */
#include "ShellFixture.h"
#include "runtime/TraceCapture.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace velmora::test {

namespace {
using json = nlohmann::ordered_json;

class SaveTest : public SaveFixture {};

// States the defaults in one place: music and sounds on, animation off, level 1 open and nothing
// earned. It reads the record in memory, so it has to follow a restart() to say something about
// the stored one.
void expectFresh() {
    EXPECT_TRUE(Save::isMusicEnabled());
    EXPECT_TRUE(Save::areSoundsEnabled());
    EXPECT_FALSE(Save::isAnimationEnabled());
    EXPECT_TRUE(Save::isLevelAvailable(1));
    EXPECT_FALSE(Save::isLevelAvailable(2));
    EXPECT_FALSE(Save::isLevelFinished(1));
    EXPECT_EQ(Save::diamondsCollected(), 0);
    EXPECT_FALSE(Save::ratingShown());
    EXPECT_FALSE(Save::getSecretRoomOpened());
}
} // namespace

TEST_F(SaveTest, FreshRecordHasTheStoredShapeAndNothingIsWrittenUntilAChange) {
    expectFresh();
    const json stored = Save::serialize();
    std::vector<std::string> keys;
    // The ordered JSON type keeps insertion order, so the comparison fixes the order of the fields
    // as well as their names.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"musicOn", "soundsOn", "animationOn", "coreLevels", "expansionLevels",
                                        "diamonds", "ratingShown", "secretRoomOpened"}));
    // Compared as text, so order, count and spacing all matter. A flag at index i belongs to level
    // shift + i + 1, so the single true is level 1.
    EXPECT_EQ(
        stored["coreLevels"].dump(),
        R"({"count":15,"shift":0,"available":[true,false,false,false,false,false,false,false,false,false,false,)"
        R"(false,false,false,false],"finished":[false,false,false,false,false,false,false,false,false,false,)"
        R"(false,false,false,false,false]})");
    // With a shift of 15 the expansion block begins at level 16.
    EXPECT_EQ(stored["expansionLevels"]["shift"], 15);
    EXPECT_EQ(stored["diamonds"]["collected"].size(), 15u);

    // Loading from an empty store must not write the defaults; the first setter after it writes
    // the record by itself.
    Save::load();
    EXPECT_FALSE(store.getText("Zorvanel", "save"));
    Save::setSoundsOn(false);
    EXPECT_TRUE(store.getText("Zorvanel", "save"));
}

TEST_F(SaveTest, ProgressSurvivesARestart) {
    Save::makeLevelAvailable(2);
    Save::makeLevelFinished(1);
    // The level flags are followed by update() before the store is read again, here and after
    // level 16.
    Save::update();
    Save::addDiamondDiscovery(3);
    Save::setMusicOn(false);
    Save::setAnimationOn(true);
    Save::markRatingAsShown();
    Save::setSecretRoomOpened(true);
    // Level 16 is the first of the expansion block, index 0 there, so both blocks take part in the
    // restart.
    Save::makeLevelFinished(16);
    Save::update();

    restart();
    EXPECT_FALSE(Save::isMusicEnabled());
    EXPECT_TRUE(Save::areSoundsEnabled());
    EXPECT_TRUE(Save::isAnimationEnabled());
    EXPECT_TRUE(Save::isLevelAvailable(2));
    EXPECT_TRUE(Save::isLevelFinished(1));
    EXPECT_FALSE(Save::isLevelFinished(2));
    EXPECT_TRUE(Save::isLevelFinished(16));
    EXPECT_TRUE(Save::wasDiamondFound(3));
    EXPECT_EQ(Save::diamondsCollected(), 1);
    EXPECT_TRUE(Save::ratingShown());
    EXPECT_TRUE(Save::getSecretRoomOpened());
}

TEST_F(SaveTest, LevelsOutsideBothBlocksAreIgnored) {
    // Rooms 666 and 667 have replay stores of their own but no flag in either block; 0 and -5 lie
    // below the first level.
    Save::makeLevelFinished(666);
    Save::makeLevelAvailable(667);
    Save::makeLevelFinished(0);
    Save::makeLevelAvailable(-5);
    EXPECT_FALSE(Save::isLevelAvailable(666));
    EXPECT_FALSE(Save::isLevelFinished(666));
    EXPECT_FALSE(Save::isLevelAvailable(667));
    EXPECT_EQ(Save::serialize().dump(), [] {
        Save::reset();
        return Save::serialize().dump();
    }());
    // Diamond ids run from 0 to 14, so 15 and -1 are the nearest ones outside.
    Save::addDiamondDiscovery(15);
    Save::addDiamondDiscovery(-1);
    EXPECT_EQ(Save::diamondsCollected(), 0);
}

TEST_F(SaveTest, LastLevelMeansLevelFifteen) {
    for (int level = 1; level <= 14; ++level)
        Save::makeLevelFinished(level);
    // Fourteen finished levels are not enough; the answer turns with level 15, while the expansion
    // levels stay unfinished.
    EXPECT_FALSE(Save::isLastLevelFinished());
    Save::makeLevelFinished(15);
    EXPECT_TRUE(Save::isLastLevelFinished());
}

TEST_F(SaveTest, LastPlayedLevelPageCountsFinishedLevelsFromTheFirst) {
    struct Case {
        std::vector<int> finished;
        int page;
    };
    // The page is the unbroken run of finished levels divided by 3, plus 1, and at most 5. Five
    // levels give 5 / 3 + 1 = 2; levels 1, 2 and 4 count as a run of 2 and give 1; fifteen would
    // give 6 and are held at 5.
    const std::vector<Case> cases = {
        {{}, 1},
        {{1, 2}, 1},
        {{1, 2, 3}, 2},
        {{1, 2, 3, 4, 5}, 2},
        {{1, 2, 3, 4, 5, 6}, 3},
        {{1, 2, 4}, 1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 5},
    };
    for (const auto& c : cases) {
        // Clears the flags of the previous case; otherwise 1, 2 and 4 would follow a run of six
        // and give page 3.
        Save::reset();
        for (int level : c.finished)
            Save::makeLevelFinished(level);
        EXPECT_EQ(Save::lastPlayedLevelPage(), c.page) << c.finished.size() << " finished";
    }
}

TEST_F(SaveTest, EnableAllDiamondsAddsTheMissingOnesInOrder) {
    // Ids 0 to 11 are found, which leaves 12, 13 and 14 to be added.
    for (int id = 0; id < 12; ++id)
        Save::addDiamondDiscovery(id);
    EXPECT_EQ(Save::diamondsMissing(), 3);
    Save::enableAllDiamonds();
    EXPECT_EQ(Save::diamondsMissing(), 0);
    restart();
    EXPECT_EQ(Save::diamondsCollected(), 15);
}

TEST_F(SaveTest, ReplayStoresAreNamedByRoom) {
    EXPECT_EQ(Save::roomStoreName(4), "Zorvanel_Room_4");
    EXPECT_EQ(Save::roomStoreName(12), "Zorvanel_Room_12");
    EXPECT_EQ(Save::roomStoreName(665), "Zorvanel_Room_665");
    // From room 666 on the number is counted anew, room - 665, so 666 becomes 1 and 667 becomes 2.
    // Changing a name would leave replays already stored under the old one unread.
    EXPECT_EQ(Save::roomStoreName(666), "Zorvanel_RoomSpecial_1");
    EXPECT_EQ(Save::roomStoreName(667), "Zorvanel_RoomSpecial_2");

    const std::vector<std::uint8_t> replay = {1, 2, 0, 2, 5, 1};
    Save::storeRoomReplay(666, replay);
    // Replay bytes are stored unchanged under their own key, apart from the JSON record.
    EXPECT_EQ(store.getBytes("Zorvanel_RoomSpecial_1", "saveData"), replay);
    restart();
    EXPECT_EQ(Save::getRoomReplayData(666), replay);
    EXPECT_FALSE(Save::getRoomReplayData(4));

    Save::eraseRoomReplay(4); // nothing stored: nothing to clear
    Save::eraseRoomReplay(666);
    // Checked before and after the restart, because the replay has to go from memory as well as
    // from the database.
    EXPECT_FALSE(Save::getRoomReplayData(666));
    restart();
    EXPECT_FALSE(Save::getRoomReplayData(666));
}

TEST_F(SaveTest, RemoveWritesAFreshRecordAndKeepsTheReplays) {
    Save::storeRoomReplay(3, {1, 2, 3});
    Save::makeLevelFinished(1);
    Save::makeLevelAvailable(2);
    Save::addDiamondDiscovery(0);
    Save::setSecretRoomOpened(true);

    Save::remove();
    expectFresh();
    // The first check sees the record in memory, the second the one that was written. The replay
    // lies in another store and is read back unchanged.
    restart();
    expectFresh();
    EXPECT_EQ(Save::getRoomReplayData(3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(SaveTest, AFailedWriteStaysInEffectAndIsWrittenWithTheNextOne) {
    // Save keeps a pointer to this local store, so the fixture's store must be set again before
    // the test returns.
    rt::LocalStore unopened; // every write fails
    Save::useStore(&unopened);
    rt::TraceCapture traces;
    Save::setMusicOn(false);
    Save::storeRoomReplay(2, {1, 2, 7});
    // Two different refusals: the record is held back because its stored version could not be
    // read, while the replay was tried and failed. Both values must still be readable from memory.
    EXPECT_TRUE(traces.contains("could not be read yet; it is not written over")) << traces.text();
    EXPECT_TRUE(traces.contains("Storing the room replay of Zorvanel_Room_2 failed")) << traces.text();
    EXPECT_FALSE(Save::isMusicEnabled());
    EXPECT_EQ(Save::getRoomReplayData(2), (std::vector<std::uint8_t>{1, 2, 7}));

    // The store works again: the next write brings both up to date.
    Save::useStore(&store);
    // Changing one option writes the whole record, so the music setting from the failed write goes
    // along, and the pending replay is stored too. Switching stores must therefore not drop what
    // is in memory.
    Save::setSoundsOn(false);
    restart();
    EXPECT_FALSE(Save::isMusicEnabled());
    EXPECT_FALSE(Save::areSoundsEnabled());
    EXPECT_EQ(Save::getRoomReplayData(2), (std::vector<std::uint8_t>{1, 2, 7}));
}

TEST_F(SaveTest, DamagedRecordsLoadWhatFitsAndTraceTheRest) {
    // Gives a well-formed record to damage, so that a case differs from a good record just where
    // it says so. It resets Save on the way.
    auto fresh = [] {
        Save::reset();
        return Save::serialize();
    };
    struct Case {
        const char* what;
        // A function, so that the text is made inside the loop; the reset in fresh() then comes
        // before the case is stored and loaded.
        std::function<std::string()> stored; // the stored text
        // Compared for equality, so false demands that loading stays quiet.
        bool traced;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"missing coreLevels",
         [&] {
             json r = fresh();
             r.erase("coreLevels");
             r["musicOn"] = false;
             r["diamonds"]["collected"][4] = true;
             // Index 0 of the expansion block is level 15 + 0 + 1 = 16.
             r["expansionLevels"]["finished"][0] = true;
             return r.dump();
         },
         true,
         [] {
             EXPECT_FALSE(Save::isMusicEnabled());
             EXPECT_TRUE(Save::isLevelAvailable(1));
             EXPECT_TRUE(Save::wasDiamondFound(4)) << "later parts still load";
             EXPECT_TRUE(Save::isLevelFinished(16));
         }},
        {"flag lists longer and shorter than the block",
         [&] {
             json r = fresh();
             r["coreLevels"]["available"] = json::array();
             // Forty flags meet a block of 15: levels 1 to 15 take theirs and the other 25 are
             // dropped. The shorter list below sets levels 1 and 2 and leaves the rest as they
             // were.
             for (int i = 0; i < 40; ++i)
                 r["coreLevels"]["available"].push_back(true);
             r["coreLevels"]["finished"] = json::array({true, true});
             return r.dump();
         },
         true,
         [] {
             EXPECT_TRUE(Save::isLevelAvailable(15));
             EXPECT_FALSE(Save::isLevelAvailable(16)) << "surplus flags do not spill into the next block";
             EXPECT_TRUE(Save::isLevelFinished(2));
             EXPECT_FALSE(Save::isLevelFinished(3));
         }},
        {"a block of another count and shift",
         [&] {
             json r = fresh();
             // Placement follows the stored shift: index 0 is level 13 + 0 + 1 = 14. The flags for
             // 16 to 18 fall outside the core block and are dropped.
             json block = {{"count", 5},
                           {"shift", 13},
                           {"available", {true, true, true, true, true}},
                           {"finished", {true, true, true, true, true}}};
             r["coreLevels"] = block; // levels 14 to 18: 14 and 15 belong to the core block
             return r.dump();
         },
         true,
         [] {
             EXPECT_TRUE(Save::isLevelFinished(14));
             EXPECT_TRUE(Save::isLevelFinished(15));
             EXPECT_FALSE(Save::isLevelFinished(13));
             EXPECT_FALSE(Save::isLevelFinished(16));
             EXPECT_TRUE(Save::isLevelAvailable(1)) << "level 1 keeps its fresh flag";
         }},
        {"huge count and shift",
         [&] {
             json r = fresh();
             // Neither number fits in 32 bits, so loading must not size or index a list by them
             // before checking the range. The diamond list is likewise cut to 15 of its 100000
             // entries.
             r["coreLevels"]["count"] = 4000000000LL;
             r["expansionLevels"]["shift"] = -9000000000000LL;
             r["diamonds"]["collected"] = json::array();
             for (int i = 0; i < 100000; ++i)
                 r["diamonds"]["collected"].push_back(true);
             return r.dump();
         },
         true,
         [] {
             EXPECT_EQ(Save::diamondsCollected(), 15);
             EXPECT_TRUE(Save::isLevelAvailable(1));
         }},
        {"wrong types",
         [&] {
             json r = fresh();
             r["musicOn"] = "no";
             r["soundsOn"] = false;
             // Entries that are not booleans are skipped, not converted: level 1 keeps its fresh
             // true in spite of the 1, level 2 takes the true, and level 3 stays closed in spite
             // of the text.
             r["coreLevels"]["available"] = json::array({1, true, "yes", nullptr});
             r["diamonds"] = json::array({true});
             r["ratingShown"] = 1;
             r["secretRoomOpened"] = true;
             return r.dump();
         },
         true,
         [] {
             EXPECT_TRUE(Save::isMusicEnabled());
             EXPECT_FALSE(Save::areSoundsEnabled());
             EXPECT_TRUE(Save::isLevelAvailable(1)) << "the entry 1 is no flag";
             EXPECT_TRUE(Save::isLevelAvailable(2));
             EXPECT_FALSE(Save::isLevelAvailable(3));
             EXPECT_EQ(Save::diamondsCollected(), 0);
             EXPECT_FALSE(Save::ratingShown());
             EXPECT_TRUE(Save::getSecretRoomOpened());
         }},
        {"a short diamond list and no secret-room field",
         [&] {
             json r = fresh();
             // A short diamond list and absent later fields are accepted without a trace, unlike a
             // missing coreLevels block.
             r["diamonds"]["collected"] = json::array({false, true});
             r.erase("secretRoomOpened");
             r.erase("ratingShown");
             return r.dump();
         },
         false, [] { EXPECT_TRUE(Save::wasDiamondFound(1)); }},
        {"not JSON", [] { return std::string("{\"musicOn\": fal"); }, true,
         [] { EXPECT_TRUE(Save::isMusicEnabled()); }},
        {"not a record", [] { return std::string("[1,2,3]"); }, true,
         [] { EXPECT_TRUE(Save::isLevelAvailable(1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeRecord(c.stored());
        // The text went straight to the store, so the record in memory is cleared before load();
        // values left over from the previous case could otherwise pass the checks.
        Save::reset();
        rt::TraceCapture traces;
        Save::load();
        EXPECT_EQ(traces.contains("Loading save file failed!"), c.traced) << traces.text();
        c.check();
    }
}

} // namespace velmora::test
