/*
 * Exercises reading, writing, listing and removing files, plus the lookup of the storage, home and
 * application directories. The fixture gives its tests a scratch directory and a helper that turns
 * a relative name into a path inside it. Reads return an optional, so a failed read and an empty
 * file stay distinct. The storage test changes environment variables of the whole process and
 * relies on guards to put them back.
 */
#include "runtime/Files.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using velmora::rt::Files;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    std::string at(const std::string& name) const { return (dir / name).string(); }
    velmora::test::ScratchDirectory scratch{"velmora_files"};
    // Must stay below scratch: members are initialised in order of declaration and this one reads
    // scratch.
    const fs::path dir = scratch.path();
};

TEST_F(FilesTest, WriteReplacesContentsAndLeavesNoTemporaryFiles) {
    const std::string path = at("save.txt");
    ASSERT_TRUE(Files::writeText(path, "a much longer first version"));
    // The second text is shorter, so any tail kept from the first version would show in the
    // comparison. The listing then proves that nothing but the target is left beside it.
    ASSERT_TRUE(Files::writeText(path, "short"));
    EXPECT_EQ(Files::readText(path), "short");
    EXPECT_EQ(Files::listDirectory(dir.string()), std::vector<std::string>{"save.txt"});

    const std::vector<std::uint8_t> bytes{0, 1, 0xFF, 0, 7};
    ASSERT_TRUE(Files::writeBytes(at("blob"), bytes));
    EXPECT_EQ(Files::readBytes(at("blob")), bytes);
    // An empty file reads back as a present, empty vector; a missing value would not compare equal
    // to it.
    ASSERT_TRUE(Files::writeBytes(at("blob"), std::vector<std::uint8_t>{}));
    EXPECT_EQ(Files::readBytes(at("blob")), std::vector<std::uint8_t>{});
}

TEST_F(FilesTest, FilesAroundTheReadBlockComeBackWhole) {
    // One byte under, exactly at and one over 65536, then a size spanning several blocks: 300001
    // is four blocks and 37857 bytes.
    for (std::size_t size :
         {std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{300001}}) {
        std::vector<std::uint8_t> bytes(size);
        // i * 31 alone repeats every 256 bytes, which would make all blocks look alike. The i /
        // 251 term grows by 261 or 262 per 65536 bytes, so swapped or repeated blocks differ.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
        ASSERT_TRUE(Files::writeBytes(at("package"), bytes));
        EXPECT_EQ(Files::readBytes(at("package")), bytes) << size << " bytes";
    }
}

TEST_F(FilesTest, FailuresGiveNothing) {
    EXPECT_FALSE(Files::readText(at("missing")).has_value());
    EXPECT_FALSE(Files::readBytes(at("missing")).has_value());
    EXPECT_FALSE(Files::readText(dir.string()).has_value()) << "a directory is not a file";
    EXPECT_FALSE(Files::writeText(at("no/such/dir/file"), "x"));
    EXPECT_FALSE(Files::writeText("", "x"));
    EXPECT_FALSE(Files::removeFile(at("missing")));
    EXPECT_TRUE(Files::listDirectory(at("missing")).empty());
}

TEST_F(FilesTest, DirectoriesAndRemoval) {
    ASSERT_TRUE(Files::createDirectories(at("a/b/c")));
    EXPECT_TRUE(Files::isDirectory(at("a/b/c")));
    ASSERT_TRUE(Files::writeText(at("a/b/c/Icon.jpg"), "x"));
    EXPECT_TRUE(Files::exists(at("a/b/c/Icon.jpg")));
    EXPECT_FALSE(Files::isDirectory(at("a/b/c/Icon.jpg")));
    EXPECT_FALSE(Files::removeFile(at("a/b"))) << "directories are not removed";
    EXPECT_TRUE(Files::removeFile(at("a/b/c/Icon.jpg")));
    EXPECT_FALSE(Files::exists(at("a/b/c/Icon.jpg")));
}

// Restores one environment variable when the test ends.
struct EnvGuard {
    // Keeps the pointer, not a copy of the name, so n must outlive the guard; string literals do.
    explicit EnvGuard(const char* n) : name(n) {
        // The value is copied at once, because a later setenv may invalidate what getenv returned.
        if (const char* v = std::getenv(n)) old = v;
    }
    // Runs on an early return from a failed ASSERT too.
    ~EnvGuard() {
        if (old)
            ::setenv(name, old->c_str(), 1);
        else
            ::unsetenv(name);
    }
    const char* name;
    // Empty when the variable was not set, which is different from set to an empty string; the
    // destructor unsets it in that case.
    std::optional<std::string> old;
};

TEST_F(FilesTest, StorageDirectoryFollowsXdgDataHomeElseHome) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    ::setenv("XDG_DATA_HOME", at("xdg").c_str(), 1);
    EXPECT_EQ(Files::storageDirectory(), at("xdg/velm_escape"));
    EXPECT_TRUE(Files::isDirectory(at("xdg/velm_escape"))) << "created on demand";

    ::setenv("HOME", at("home").c_str(), 1);
    // An empty or relative XDG_DATA_HOME counts as not set, and the path under HOME is used.
    for (const char* ignored : {"", "relative/path"}) {
        ::setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(Files::storageDirectory(), at("home/.local/share/velm_escape")) << ignored;
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::storageDirectory(), at("home/.local/share/velm_escape"));
    EXPECT_EQ(Files::homeDirectory(), at("home"));
}

TEST(FilesAppTest, ApplicationDirectoryHoldsTheExecutable) {
    const std::string dir = Files::applicationDirectory();
    // Depends on the test binary being named velmora_tests.
    EXPECT_TRUE(Files::exists(dir + "/velmora_tests"));
}

} // namespace
