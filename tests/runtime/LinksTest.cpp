/*
 * Checks which URLs are handed to the platform for opening, and that clipboard text is kept. The
 * fixture replaces the platform's opener with one that records each URL and answers with a
 * settable result.
 */
#include "runtime/Links.h"
#include "runtime/Clipboard.h"

#include <gtest/gtest.h>

using velmora::rt::Links;

namespace {

class LinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Links::setOpener([this](const std::string& url) {
            opened.push_back(url);
            return platformAccepts;
        });
    }
    // The opener captures this fixture, and Links keeps it in static state. Without the reset it
    // would point to a destroyed object after the test.
    void TearDown() override { Links::setOpener({}); }
    std::vector<std::string> opened;
    bool platformAccepts = true;
};

TEST_F(LinksTest, OnlyWebUrlsReachThePlatform) {
    // The scheme is matched in any letter case, but must be at the very start and be followed by
    // something. Spaces, line breaks and NUL bytes inside the URL rule it out.
    const struct {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org", true},
        {"HTTPS://A.B", true},
        {"HtTp://a.b/c#d", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://x y", false},
        {"https://x\ny", false},
        {std::string("https://x\0y", 11), false},
        {"https://", false},
        {"", false},
        {"#", false},
        {"ftp://example.org", false},
        {" https://example.org", false},
        {"httpsx://example.org", false},
    };
    for (const auto& c : cases) {
        // Cleared per case, so the count below shows whether this URL reached the opener, not
        // merely what openLink returned.
        opened.clear();
        EXPECT_EQ(Links::openLink(c.url), c.allowed) << c.url;
        EXPECT_EQ(opened.size(), c.allowed ? 1u : 0u) << c.url;
    }
}

TEST_F(LinksTest, PlatformRefusalIsReportedAsFailure) {
    // The URL is valid and does reach the opener; the false result is the opener's own answer
    // passed on.
    platformAccepts = false;
    EXPECT_FALSE(Links::openLink("https://example.org"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
}

TEST(ClipboardTest, KeepsTextWithoutVideo) {
    velmora::rt::Clipboard::setText("line one\nline two");
    EXPECT_EQ(velmora::rt::Clipboard::getText(), "line one\nline two");
    // Setting an empty text must replace the earlier one, not be ignored.
    velmora::rt::Clipboard::setText("");
    EXPECT_EQ(velmora::rt::Clipboard::getText(), "");
}

} // namespace
