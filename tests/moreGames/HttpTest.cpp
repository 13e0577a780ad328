/*
 * Runs HTTP requests against a server on the loopback address that serves files from a scratch
 * directory. The server and directory are shared by the whole suite, while the permission for
 * plain http is switched on before each test and off again after it. Most checks go through
 * fetch(), which starts a request and runs frames until the callback has stored an answer; the
 * cancellation test calls get() directly and waits for active() to fall to zero. Refusals,
 * oversized bodies and time-outs arrive through the same callback, with ok false.
 */
#include "runtime/Files.h"
#include "support/LoopbackServer.h"
#include "support/TempPath.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace velmora;
using velmora::test::LoopbackServer;
using velmora::test::runFramesUntil;

namespace {

class HttpTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = new test::ScratchDirectory("velmora-net");
        rt::Files::writeText(root->at("hello.txt"), "hello");
        server = new LoopbackServer(root->path());
    }
    static void TearDownTestSuite() {
        // The server was given the directory's path, so it goes first.
        delete server;
        delete root;
    }
    void SetUp() override { rt::Http::allowLoopbackHttp = true; }
    void TearDown() override {
        // The callbacks hold references to locals of a test body that has ended by now, so
        // requests left pending by a failed test must be dropped before another frame runs.
        rt::Http::cancelAll();
        rt::Http::allowLoopbackHttp = false;
    }

    // Returns an empty optional, after a recorded failure, when the frames run out before an
    // answer. That is why callers assert the result before they dereference it.
    std::optional<rt::HttpResponse> fetch(const std::string& path, rt::HttpOptions options = {}) {
        std::optional<rt::HttpResponse> answer;
        rt::Http::get(server->url(path), options, [&](const rt::HttpResponse& r) { answer = r; });
        EXPECT_TRUE(runFramesUntil([&] { return answer.has_value(); }));
        return answer;
    }

    static inline test::ScratchDirectory* root = nullptr;
    static inline LoopbackServer* server = nullptr;
    test::TestPlatform tp;
};

TEST_F(HttpTest, AnswersBodyOnlyFor2xxWithinTheSizeCap) {
    auto ok = fetch("/hello.txt");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->text(), "hello");

    auto missing = fetch("/nothing.txt");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(missing->body.empty()) << "an error page is never a file";
    EXPECT_NE(missing->error.find("404"), std::string::npos);

    rt::HttpOptions small;
    small.maxBytes = 1024;
    auto big = fetch("/big-x", small);
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->ok);
    EXPECT_TRUE(big->body.empty());
    EXPECT_NE(big->error.find("larger than 1024"), std::string::npos) << big->error;
}

TEST_F(HttpTest, PlainHttpIsRefusedUnlessTheLoopbackSwitchIsOn) {
    // SetUp() turned the switch on, so the refusal has to be set up here.
    rt::Http::allowLoopbackHttp = false;
    EXPECT_FALSE(rt::Http::urlAllowed(server->url("/hello.txt")));
    EXPECT_TRUE(rt::Http::urlAllowed("https://example.org/x"));
    EXPECT_FALSE(rt::Http::urlAllowed("ftp://example.org/x"));
    EXPECT_FALSE(rt::Http::urlAllowed("file:///etc/passwd"));

    bool calledInside = false;
    std::optional<rt::HttpResponse> answer;
    // A refused address is still answered through the callback, on a later frame. Its status stays
    // 0 because no server reply stands behind it.
    rt::Http::get(server->url("/hello.txt"), {}, [&](const rt::HttpResponse& r) { answer = r; });
    calledInside = answer.has_value();
    EXPECT_FALSE(calledInside) << "callbacks never run inside get()";
    ASSERT_TRUE(runFramesUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 0);

    rt::Http::allowLoopbackHttp = true;
    EXPECT_FALSE(rt::Http::urlAllowed("http://localhost:1/x")) << "only 127.0.0.1";
}

TEST_F(HttpTest, RedirectsFollowOnlyWhatThePolicyAllows) {
    auto refused = fetch("/redirect-hello.txt");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok) << "no policy, no redirect";

    rt::HttpOptions sameHost;
    // rfind with position 0 matches only at the start, so this is a prefix test: the server's own
    // "/hello.txt" passes and any other host or port fails.
    sameHost.allowRedirect = [&](const std::string& url) { return url.rfind(server->url("/"), 0) == 0; };
    auto followed = fetch("/redirect-hello.txt", sameHost);
    ASSERT_TRUE(followed);
    EXPECT_TRUE(followed->ok) << followed->error;
    EXPECT_EQ(followed->text(), "hello");
    EXPECT_EQ(followed->url, server->url("/hello.txt"));

    auto away = fetch("/away-hello.txt", sameHost);
    ASSERT_TRUE(away);
    EXPECT_FALSE(away->ok);
}

TEST_F(HttpTest, CancelledRequestsAndGoneOwnersNeverCallBack) {
    int calls = 0;
    auto id = rt::Http::get(server->url("/hello.txt"), {}, [&](const rt::HttpResponse&) { ++calls; });
    rt::Http::cancel(id);
    auto owner = std::make_shared<int>(0);
    // The request gets only a weak pointer, so the reset below really ends the owner. The
    // cancelled request leaves the count at once, while this one still counts as active until
    // frames have run, hence the 1.
    rt::Http::get(
        server->url("/hello.txt"), {}, [&](const rt::HttpResponse&) { ++calls; }, std::weak_ptr<void>(owner));
    owner.reset();
    EXPECT_EQ(rt::Http::active(), 1u);
    ASSERT_TRUE(runFramesUntil([&] { return rt::Http::active() == 0; }));
    EXPECT_EQ(calls, 0);

    // Refused addresses are answered together on the next poll: the first answer cancels the second.
    rt::HttpRequestId second = 0;
    // The callback reads "second" by reference. It is assigned by the time the callback runs,
    // because callbacks do not run inside get().
    rt::Http::get("ftp://127.0.0.1/a", {}, [&](const rt::HttpResponse&) {
        ++calls;
        rt::Http::cancel(second);
    });
    // The step of 10 tells the outcomes apart: 1 means only the first callback ran, 11 would mean
    // both did, and 10 only this one.
    second = rt::Http::get("ftp://127.0.0.1/b", {}, [&](const rt::HttpResponse&) { calls += 10; });
    ASSERT_TRUE(runFramesUntil([&] { return rt::Http::active() == 0; }));
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, TimeCapEndsASlowAnswer) {
    rt::HttpOptions quick;
    // Reaching the cap still produces an answer, with no partial body, so fetch() gets a value
    // instead of running out of frames.
    quick.timeoutMs = 500;
    auto slow = fetch("/slow-hello.txt", quick);
    ASSERT_TRUE(slow);
    EXPECT_FALSE(slow->ok);
    EXPECT_TRUE(slow->body.empty());
}

} // namespace
