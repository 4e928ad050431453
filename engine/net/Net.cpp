#include "engine/net/Net.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/net/NetInternal.h"

using engine::detail::SteadyTime;
using engine::detail::Transfer;
using Error = WebRequest::Error;

namespace {

constexpr std::size_t kMaxRecords = 256;

struct Loop {
    CURLM*                   multi = nullptr;
    std::vector<Transfer*>   active;
    std::vector<Net::Record> records;
};

Loop& L() {
    static Loop loop;
    return loop;
}

[[maybe_unused]] const int kMediaHook = EngineHooks::media().Add([] { Net::Poll(); });
[[maybe_unused]] const int kResetHook = EngineHooks::reset().Add([] { Net::Reset(); });

SteadyTime Now() {
    return std::chrono::steady_clock::now();
}

long Millis(float seconds) {
    return seconds > 0 ? std::max(1L, static_cast<long>(seconds * 1000.0f)) : 0L;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool HeaderIs(const WebRequest::Header& h, std::string_view lowerName) {
    return Lower(h.first) == lowerName;
}

// --- libcurl callbacks: they run inside curl_multi_perform, on the main thread

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto&        t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (static_cast<std::int64_t>(t.reply.size() + n) > t.limits.maxBytes) {
        t.overCap = true;
        return 0;  // ends the transfer
    }
    t.reply.append(data, n);
    t.lastActivity = Now();
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto&            t = *static_cast<Transfer*>(user);
    const size_t     n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        t.replyHeaders.clear();  // a new reply: an interim or redirected one is forgotten
    } else if (auto colon = line.find(':'); colon != line.npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        t.replyHeaders.emplace_back(Lower(std::string(line.substr(0, colon))), value);
    }
    t.lastActivity = Now();
    return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow) {
    auto& t = *static_cast<Transfer*>(user);
    if (dlNow != t.dlNow || ulNow != t.ulNow) t.lastActivity = Now();
    t.dlNow   = dlNow;
    t.ulNow   = ulNow;
    t.dlTotal = dlTotal;
    return 0;
}

// --- One hop of a transfer: the easy handle for `t.current` with the request's settings

void FreeHandle(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(L().multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.list) {
        curl_slist_free_all(t.list);
        t.list = nullptr;
    }
}

bool Configure(Transfer& t, const std::string& url) {
    CURL* e = curl_easy_init();
    if (!e) return false;
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are checked here, one by one
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, t.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(t.limits.connectTimeout));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    const bool sendsBody = t.currentMethod == WebRequest::Method::Post ||
                           (t.hasBody && t.currentMethod != WebRequest::Method::Get &&
                            t.currentMethod != WebRequest::Method::Head);
    for (const WebRequest::Header& h : t.headers) {
        if (HeaderIs(h, "accept-encoding")) {
            const std::string v = Lower(h.second);
            if (v.find("gzip") != v.npos || v.find("deflate") != v.npos)
                curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, h.second.c_str());
        }
        t.list = curl_slist_append(t.list, (h.first + ": " + h.second).c_str());
    }
    if (sendsBody && !t.contentType.empty())
        t.list = curl_slist_append(t.list, ("Content-Type: " + t.contentType).c_str());
    t.list = curl_slist_append(t.list, "Expect:");  // no wait for a 100 Continue
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.list);

    switch (t.currentMethod) {
        case WebRequest::Method::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case WebRequest::Method::Head:
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case WebRequest::Method::Post:
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            break;
        case WebRequest::Method::Put:
        case WebRequest::Method::Delete:
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, WebRequest::MethodName(t.currentMethod));
            break;
    }
    if (sendsBody) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
    }
    t.replyHeaders.clear();
    t.reply.clear();
    t.status = 0;
    t.dlNow = t.dlTotal = t.ulNow = 0;
    t.overCap                     = false;
    return curl_multi_add_handle(L().multi, e) == CURLM_OK;
}

// The outcome of a hop that libcurl finished.
void OnDone(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.status = status;
    switch (code) {
        case CURLE_OK:
            break;
        case CURLE_WRITE_ERROR:
            if (t.overCap)
                return engine::detail::NetFinish(
                    t, Error::TooLarge,
                    fmt::format("Reply too large (over {} bytes)", t.limits.maxBytes));
            return engine::detail::NetFinish(t, Error::Other, "Reply could not be stored");
        case CURLE_OPERATION_TIMEDOUT:
            return engine::detail::NetFinish(t, Error::Timeout, "Request timeout");
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return engine::detail::NetFinish(t, Error::NoConnection,
                                             "Cannot connect to destination host");
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return engine::detail::NetFinish(t, Error::ConnectionLost, "Connection lost");
        case CURLE_PARTIAL_FILE:
            return engine::detail::NetFinish(t, Error::Truncated, "Reply truncated");
        case CURLE_PEER_FAILED_VERIFICATION:
            return engine::detail::NetFinish(t, Error::Tls, "TLS certificate not trusted");
        case CURLE_SSL_CACERT_BADFILE:
            return engine::detail::NetFinish(t, Error::Tls, "TLS CA file not usable");
        case CURLE_SSL_CONNECT_ERROR:
            return engine::detail::NetFinish(t, Error::Tls, "TLS handshake failed");
        case CURLE_UNSUPPORTED_PROTOCOL:
            return engine::detail::NetFinish(t, Error::Refused, "Scheme not allowed");
        case CURLE_BAD_CONTENT_ENCODING:
            return engine::detail::NetFinish(t, Error::Other, "Reply could not be decoded");
        default:
            return engine::detail::NetFinish(t, Error::Other, curl_easy_strerror(code));
    }

    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    char* target = nullptr;
    if (redirect) curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
    if (redirect && target) {
        const std::string next(target);
        if (++t.redirects > t.limits.maxRedirects)
            return engine::detail::NetFinish(t, Error::Redirect, "Too many redirects");
        if (std::string why = Url::Check(next); !why.empty())
            return engine::detail::NetFinish(t, Error::Refused, "Redirect refused: " + why);
        const UrlParts to = *Url::Parse(next);
        // Like browsers: a 303, and a 301 or 302 after a POST, go on as a GET without the body.
        if ((status == 303 && t.currentMethod != WebRequest::Method::Head) ||
            ((status == 301 || status == 302) && t.currentMethod == WebRequest::Method::Post))
            t.currentMethod = WebRequest::Method::Get;
        // Credentials stay with the origin that was asked.
        if (!to.SameOrigin(t.current))
            std::erase_if(t.headers, [](const WebRequest::Header& h) {
                return HeaderIs(h, "authorization") || HeaderIs(h, "cookie");
            });
        t.current = to;
        FreeHandle(t);
        if (!Configure(t, next))
            return engine::detail::NetFinish(t, Error::Other, "Request could not be made");
        return;
    }
    if (status < 200 || status > 299)
        return engine::detail::NetFinish(t, Error::HttpStatus,
                                         fmt::format("HTTP error {}", status));
    engine::detail::NetFinish(t, Error::None, "");
}

void CheckTimes(Transfer& t, SteadyTime now) {
    using std::chrono::duration;
    const float total   = duration<float>(now - t.started).count();
    const float stalled = duration<float>(now - t.lastActivity).count();
    if (t.limits.totalTimeout > 0 && total > t.limits.totalTimeout)
        engine::detail::NetFinish(t, Error::Timeout, "Request timeout");
    else if (t.limits.stallTimeout > 0 && stalled > t.limits.stallTimeout)
        engine::detail::NetFinish(t, Error::Timeout, "Request timeout");
}

}  // namespace

namespace engine::detail {

void NetGlobalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

Transfer::~Transfer() {
    if (phase == Phase::Running) NetFinish(*this, Error::Aborted, "Aborted");
}

void NetStart(Transfer& t) {
    NetGlobalInit();
    Loop& loop = L();
    if (!loop.multi) loop.multi = curl_multi_init();
    t.started = t.lastActivity = Now();
    t.phase                    = Transfer::Phase::Running;
    const auto parts           = Url::Parse(t.url);
    if (parts) t.origin = t.current = *parts;
    loop.active.push_back(&t);
    if (std::string why = Url::Check(t.url); !why.empty())
        return NetFinish(t, Error::Refused, "Address refused: " + why);
    if (!t.refused.empty()) return NetFinish(t, Error::Refused, "Request refused: " + t.refused);
    t.currentMethod = t.method;
    if (!loop.multi || !Configure(t, t.url))
        return NetFinish(t, Error::Other, "Request could not be made");
}

void NetFinish(Transfer& t, Error error, std::string text) {
    if (t.phase != Transfer::Phase::Running) return;
    FreeHandle(t);
    t.phase     = Transfer::Phase::Done;
    t.error     = error;
    t.errorText = std::move(text);
    std::erase(L().active, &t);

    Net::Record r;
    r.method       = WebRequest::MethodName(t.method);
    r.host         = t.origin.HostAndPort();
    r.path         = t.origin.path;
    r.status       = t.status;
    r.bytes        = static_cast<std::int64_t>(t.reply.size());
    r.milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Now() - t.started).count());
    r.error     = error;
    r.errorText = t.errorText;
    if (error == Error::None)
        Log::Info("{}", Net::Describe(r));
    else
        Log::Warning("{}", Net::Describe(r));
    auto& records = L().records;
    if (records.size() >= kMaxRecords)
        records.erase(records.begin(), records.begin() + kMaxRecords / 2);
    records.push_back(std::move(r));
}

}  // namespace engine::detail

void Net::Poll() {
    Loop& loop = L();
    if (loop.active.empty()) return;
    int running = 0;
    curl_multi_perform(loop.multi, &running);
    // Collect first: finishing a transfer, or starting its redirect, changes curl's queue.
    std::vector<std::pair<Transfer*, CURLcode>> done;
    int                                         queued = 0;
    while (CURLMsg* m = curl_multi_info_read(loop.multi, &queued)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        if (t) done.emplace_back(t, m->data.result);
    }
    for (auto& [t, code] : done)
        if (t->phase == Transfer::Phase::Running) OnDone(*t, code);
    if (loop.active.empty()) return;
    const SteadyTime             now      = Now();
    const std::vector<Transfer*> running_ = loop.active;
    for (Transfer* t : running_)
        if (std::find(loop.active.begin(), loop.active.end(), t) != loop.active.end())
            CheckTimes(*t, now);
}

int Net::InFlight() {
    return static_cast<int>(L().active.size());
}

const std::vector<Net::Record>& Net::Requests() {
    return L().records;
}

std::string Net::Describe(const Record& r) {
    std::string line = fmt::format("Web {} {}{}", r.method, r.host, r.path);
    if (r.error == Error::None)
        return line + fmt::format(": {}, {} bytes, {} ms", r.status, r.bytes, r.milliseconds);
    return line + fmt::format(" failed after {} ms: {}", r.milliseconds, r.errorText);
}

void Net::Reset() {
    Loop&                        loop = L();
    const std::vector<Transfer*> all  = loop.active;
    for (Transfer* t : all) engine::detail::NetFinish(*t, Error::Aborted, "Aborted");
    loop.records.clear();
    if (loop.multi) {  // with the connections it keeps open
        curl_multi_cleanup(loop.multi);
        loop.multi = nullptr;
    }
}
