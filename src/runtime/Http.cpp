/*
 * Runs HTTP GET requests through a libcurl multi handle without blocking, driven by a frame
 * listener. get checks the address, starts the transfer and registers the listener. poll moves the
 * transfers on, follows permitted redirects and turns finished requests into responses, and it
 * runs the callbacks last, when the shared lists are settled. All requests sit in one static state
 * without locks, so the calls belong on one thread. Refused requests are answered by poll as well,
 * so get never runs a callback itself.
 */
#include "runtime/Http.h"

#include "runtime/App.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <strings.h>

namespace velmora::rt {

namespace {

// libcurl keeps raw pointers to this object and its error buffer during a transfer, so it is held
// by unique_ptr and must stay at one address. A null easy means that no transfer is attached.
struct Request {
    HttpRequestId id = 0;
    std::string url;
    HttpOptions options;
    Http::Callback onDone;
    std::weak_ptr<void> owner;
    // Tells a request without an owner from one whose owner has died, since an empty weak_ptr also
    // counts as expired.
    bool owned = false;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    bool tooLarge = false;
    int redirects = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct State {
    CURLM* multi = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Request>> requests;
    // Requests refused before they started; answered on the next poll.
    std::vector<std::unique_ptr<Request>> refused;
    // Finished requests whose callbacks are being delivered; cancelling one drops its callback.
    std::vector<HttpRequestId> delivering;
    HttpRequestId nextId = 1;
    // 0 means that no listener is registered.
    ListenerId frameListener = 0;

    State() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~State() {
        // Each easy handle is detached and freed before the multi handle goes, the order libcurl
        // asks for.
        for (auto& [id, r] : requests) {
            curl_multi_remove_handle(multi, r->easy);
            curl_easy_cleanup(r->easy);
        }
        curl_multi_cleanup(multi);
    }
};

State& state() {
    static State s;
    return s;
}

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    const size_t n = size * count;
    // The limit is tested before anything is stored: with 90 bytes held, a limit of 100 and 20
    // arriving, the transfer stops at 90. The flag lets poll name the size as the cause, because
    // libcurl itself only reports a write error.
    if (r->body.size() + n > r->options.maxBytes) {
        r->tooLarge = true;
        return 0; // aborts the transfer
    }
    r->body.insert(r->body.end(), reinterpret_cast<std::uint8_t*>(data),
                   reinterpret_cast<std::uint8_t*>(data) + n);
    return n;
}

// Serves both the first start and each redirect, so leftovers of the previous answer are cleared
// first. On false nothing stays attached and easy is null.
bool startTransfer(Request& r) {
    r.body.clear();
    r.tooLarge = false;
    r.errorBuffer[0] = 0;
    r.easy = curl_easy_init();
    if (!r.easy) return false;
    CURL* e = r.easy;
    const char* protocols = Http::allowLoopbackHttp ? "https,http" : "https";
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // each redirect goes through the policy
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.options.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.options.timeoutMs);
    // This can stop an answer whose announced size is too large; onData counts the bytes that
    // really arrive, which also covers answers that announce no size.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.options.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer);
    // Lets poll find its way from a finished handle back to the Request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
    if (curl_multi_add_handle(state().multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        r.easy = nullptr;
        return false;
    }
    return true;
}

// Does nothing when no transfer is attached, so it may be called twice. The handle must leave the
// multi handle before it is freed.
void stopTransfer(Request& r) {
    if (!r.easy) return;
    curl_multi_remove_handle(state().multi, r.easy);
    curl_easy_cleanup(r.easy);
    r.easy = nullptr;
}

void ensurePolling() {
    State& s = state();
    // Re-registered on every start: a reset frame loop has forgotten older listeners.
    if (s.frameListener) App::instance().removeEnterFrame(s.frameListener);
    s.frameListener = App::instance().onEnterFrame([](double, double) { Http::poll(); }, 0);
}

bool ownerGone(const Request& r) {
    return r.owned && r.owner.expired();
}

} // namespace

bool Http::urlAllowed(const std::string& url) {
    const auto u = parseUrl(url);
    if (!u || u->host.empty()) return false;
    if (strcasecmp(u->scheme.c_str(), "https") == 0) return true;
    // Plain http passes only with the switch on and only for this literal address; the name
    // localhost is refused.
    return strcasecmp(u->scheme.c_str(), "http") == 0 && allowLoopbackHttp && u->host == "127.0.0.1";
}

// The base is set first and url is then resolved against it: a base path of /a/b with the url c
// gives /a/c. Without a base, url has to be absolute. nullopt means that either one did not parse.
std::optional<UrlParts> Http::parseUrl(const std::string& url, const std::string& base) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<UrlParts> out;
    if ((base.empty() || curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK) &&
        curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        // A part the address lacks becomes an empty string. The text is copied because libcurl
        // allocates the value and it has to be freed here.
        auto part = [u](CURLUPart which, unsigned flags = 0) {
            char* value = nullptr;
            std::string text;
            if (curl_url_get(u, which, &value, flags) == CURLUE_OK && value) text = value;
            curl_free(value);
            return text;
        };
        // The flag fills in the scheme's usual port when the address names none, so https gives
        // 443.
        out = UrlParts{part(CURLUPART_URL),
                       part(CURLUPART_SCHEME),
                       part(CURLUPART_USER),
                       part(CURLUPART_HOST),
                       part(CURLUPART_PORT, CURLU_DEFAULT_PORT),
                       part(CURLUPART_PATH)};
    }
    curl_url_cleanup(u);
    return out;
}

HttpRequestId Http::get(const std::string& url, const HttpOptions& options, Callback onDone) {
    return get(url, options, std::move(onDone), std::weak_ptr<void>{});
}

HttpRequestId Http::get(const std::string& url, const HttpOptions& options, Callback onDone,
                        std::weak_ptr<void> owner) {
    State& s = state();
    auto r = std::make_unique<Request>();
    r->id = s.nextId++;
    r->url = url;
    r->options = options;
    r->onDone = std::move(onDone);
    // owner_before compares control blocks, so an owner that has already expired still differs
    // from an empty weak_ptr. Such a request counts as owned and its callback is dropped.
    r->owned = owner.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(owner);
    r->owner = std::move(owner);
    // Kept aside because r is moved away before the return.
    const HttpRequestId id = r->id;
    if (!urlAllowed(url)) {
        std::snprintf(r->errorBuffer, sizeof r->errorBuffer, "Refused address %s", url.c_str());
        s.refused.push_back(std::move(r));
    } else if (!startTransfer(*r)) {
        std::snprintf(r->errorBuffer, sizeof r->errorBuffer, "Cannot start a request for %s", url.c_str());
        s.refused.push_back(std::move(r));
    } else {
        s.requests.emplace(id, std::move(r));
    }
    // Needed for refused requests too, since only poll answers them.
    ensurePolling();
    return id;
}

// A request can be running, refused and waiting, or finished with its callback pending; all three
// places are cleared. An unknown id changes nothing.
void Http::cancel(HttpRequestId id) {
    State& s = state();
    auto it = s.requests.find(id);
    if (it != s.requests.end()) {
        stopTransfer(*it->second);
        s.requests.erase(it);
    }
    std::erase_if(s.refused, [&](const std::unique_ptr<Request>& r) { return r->id == id; });
    std::erase(s.delivering, id);
}

// The frame listener stays registered; the next poll finds nothing left and removes it.
void Http::cancelAll() {
    State& s = state();
    for (auto& [id, r] : s.requests)
        stopTransfer(*r);
    s.requests.clear();
    s.refused.clear();
    s.delivering.clear();
}

std::size_t Http::active() {
    State& s = state();
    return s.requests.size() + s.refused.size();
}

void Http::poll() {
    State& s = state();
    // Owns the finished requests until their callbacks have run, whatever those callbacks do to
    // the shared lists.
    std::vector<std::pair<std::unique_ptr<Request>, HttpResponse>> done;

    for (auto& r : s.refused) {
        HttpResponse response;
        response.url = r->url;
        response.error = r->errorBuffer;
        done.emplace_back(std::move(r), std::move(response));
    }
    s.refused.clear();

    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Request* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        // Copied now, because the message does not outlive the removal of its handle.
        const CURLcode code = msg->data.result;
        auto it = s.requests.find(raw->id);
        if (it == s.requests.end()) continue;
        Request& r = *raw;

        HttpResponse response;
        response.url = r.url;
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &response.status);
        std::string redirect;
        if (char* location = nullptr;
            curl_easy_getinfo(r.easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            redirect = location;
        const std::string detail = r.errorBuffer[0] ? r.errorBuffer : curl_easy_strerror(code);
        // Status, redirect address and error text have been copied by now; the strings libcurl
        // owns are freed with the handle.
        stopTransfer(r);

        if (code == CURLE_OK && response.status >= 300 && response.status < 400 && !redirect.empty()) {
            // The caller's allowRedirect is asked last, only about addresses that pass the policy
            // and while hops remain. With maxRedirects 2 the third redirect is not followed, and
            // without an allowRedirect function none is.
            const bool follow = r.options.allowRedirect && r.redirects < r.options.maxRedirects &&
                                urlAllowed(redirect) && r.options.allowRedirect(redirect);
            if (follow) {
                ++r.redirects;
                r.url = redirect;
                // On success the request stays in the map under the same id, so cancel still
                // reaches it, and the new transfer moves on at the next poll.
                if (startTransfer(r)) continue;
                response.error = "Cannot start a request for " + redirect;
            } else {
                response.error = "Redirect from " + response.url + " to " + redirect + " not followed";
            }
        } else if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            // Tested before the general failure, because an abort by onData also arrives as an
            // error code.
            response.error = "Answer from " + response.url + " is larger than " +
                             std::to_string(r.options.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            response.error = "Request for " + response.url + " failed: " + detail;
        } else if (response.status < 200 || response.status >= 300) {
            response.error =
                "Request for " + response.url + " answered with status " + std::to_string(response.status);
        } else {
            // Only a status from 200 to 299 hands over the body; a failed response carries an
            // error text instead.
            response.ok = true;
            response.body = std::move(r.body);
        }
        done.emplace_back(std::move(it->second), std::move(response));
        s.requests.erase(it);
    }

    // Done before the callbacks, so that a request started by one of them registers a listener
    // that is not removed here.
    if (s.requests.empty() && s.refused.empty() && s.frameListener) {
        App::instance().removeEnterFrame(s.frameListener);
        s.frameListener = 0;
    }

    // Callbacks last: they may start or cancel requests, also ones finished in this same poll.
    for (auto& [r, response] : done)
        s.delivering.push_back(r->id);
    for (auto& [r, response] : done) {
        // Looked up afresh for each request, because an earlier callback may have cancelled it: if
        // the callback of 4 cancels 5, then 5 is no longer listed and is skipped.
        const auto it = std::find(s.delivering.begin(), s.delivering.end(), r->id);
        if (it == s.delivering.end()) continue;
        s.delivering.erase(it);
        // Checked right before the call, as an earlier callback may have released the owner.
        if (ownerGone(*r)) continue;
        if (r->onDone) r->onDone(response);
    }
}

} // namespace velmora::rt
