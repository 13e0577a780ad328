#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::rt {

using HttpRequestId = std::uint64_t;

struct HttpResponse {
    bool ok = false;
    long status = 0;                // 0 when no answer arrived
    std::string url;                // the address that answered (after redirects)
    std::vector<std::uint8_t> body; // empty on failure
    std::string error;              // why it failed, for the trace

    std::string text() const { return std::string(body.begin(), body.end()); }
};

struct HttpOptions {
    std::size_t maxBytes = 2 * 1024 * 1024;
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;
    // Decides each redirect target; without one no redirect is followed.
    std::function<bool(const std::string& url)> allowRedirect;
    int maxRedirects = 5;
};

// A URL taken apart as the requests read it. A part the URL lacks is empty, but for the port, which is
// the scheme's default then.
struct UrlParts {
    std::string url; // the whole, normalised
    std::string scheme;
    std::string user;
    std::string host;
    std::string port;
    std::string path;
};

// HTTP GET on libcurl's multi handle, polled from the frame loop. Callbacks run on the loop's
// thread, never inside get(). Only https with certificate checks; any non-2xx answer fails.
class Http {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpRequestId get(const std::string& url, const HttpOptions& options, Callback onDone);
    // The answer is dropped, unheard, once the owner is gone.
    static HttpRequestId get(const std::string& url, const HttpOptions& options, Callback onDone,
                             std::weak_ptr<void> owner);
    // Drops a running request without calling back.
    static void cancel(HttpRequestId id);
    static void cancelAll();
    static std::size_t active();

    // Moves transfers on and delivers finished ones; the frame loop calls it while requests run.
    static void poll();

    // Whether a URL may be requested at all: https, or http to 127.0.0.1 when the switch below is on.
    static bool urlAllowed(const std::string& url);
    // `url`, resolved against `base` when one is given (a relative link); none when either is no URL.
    static std::optional<UrlParts> parseUrl(const std::string& url, const std::string& base = {});

    // Loopback tests only: also allows plain http to 127.0.0.1. Never on in the game.
    static inline bool allowLoopbackHttp = false;
};

} // namespace velmora::rt
