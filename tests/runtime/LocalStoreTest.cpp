#include "runtime/LocalStore.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using velmora::rt::LocalStore;
namespace fs = std::filesystem;

TEST(LocalStore, TextAndBytesSurviveReopen) {
    velmora::test::ScratchDirectory dir("velmora-store");
    std::string path = dir.at("save.db");
    {
        LocalStore s;
        ASSERT_TRUE(s.open(path));
        EXPECT_TRUE(s.putText("Zorvanel", "save", "{\"a\":1}"));
        EXPECT_TRUE(s.putBytes("Zorvanel_Room_4", "saveData", {1, 2, 0, 255}));
        EXPECT_TRUE(s.putBytes("Zorvanel_Room_5", "saveData", {}));
        EXPECT_TRUE(s.putText("Zorvanel", "save", "{\"a\":2}"));
    }
    LocalStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ("{\"a\":2}", s.getText("Zorvanel", "save").value_or(""));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 0, 255}), s.getBytes("Zorvanel_Room_4", "saveData").value());
    EXPECT_TRUE(s.getBytes("Zorvanel_Room_5", "saveData").has_value());
    EXPECT_FALSE(s.getText("Zorvanel_Room_6", "saveData").has_value());
    EXPECT_TRUE(s.clearStore("Zorvanel_Room_4"));
    EXPECT_FALSE(s.getBytes("Zorvanel_Room_4", "saveData").has_value());
}

TEST(LocalStore, DamagedDatabaseIsMovedAsideNotDeleted) {
    velmora::test::ScratchDirectory dir("velmora-store");
    std::string path = dir.at("save.db");
    {
        std::ofstream f(path, std::ios::binary);
        f << "this is not a database, just some bytes that went wrong";
    }
    LocalStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_TRUE(s.putText("Zorvanel", "save", "{}"));
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find("save.db.damaged-") == 0) ++kept;
    EXPECT_EQ(1, kept);
}
