/*
 * Implements the request handle: setters fill a shared Transfer, Send passes it to the transfer
 * loop, and the getters read back what has been stored in it. The Transfer's phase governs what is
 * allowed, since setters and Send work only while it is Building and Abort only while it is
 * Running. A handle without a Transfer is valid to query and gives neutral answers.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/net/NetInternal.h"

using engine::detail::Transfer;

namespace {

bool IsTokenChar(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// The gate for each setter and for Send: true only for a request that has not been sent, so
// callers may dereference the handle after it. An empty handle is turned away silently, a late
// call with a warning.
bool Building(const std::shared_ptr<Transfer>& t, const char* what) {
    if (!t) return false;
    if (t->phase == Transfer::Phase::Building) return true;
    Log::Warning("WebRequest: {} after Send is ignored", what);
    return false;
}

// The getters return references, so an empty handle needs objects that outlive the call.
const std::string                     kEmpty;
const std::vector<WebRequest::Header> kNoHeaders;

}  // namespace

const char* WebRequest::MethodName(Method m) {
    switch (m) {
        case Method::Get:
            return "GET";
        case Method::Post:
            return "POST";
        case Method::Put:
            return "PUT";
        case Method::Delete:
            return "DELETE";
        case Method::Head:
            return "HEAD";
    }
    return "GET";
}

WebRequest::WebRequest(Method method, std::string url) : t_(std::make_shared<Transfer>()) {
    t_->method = method;
    t_->url    = std::move(url);
}

WebRequest WebRequest::Get(std::string url) {
    return WebRequest(Method::Get, std::move(url));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest r(Method::Post, std::move(url));
    r.SetBody(std::move(body), std::move(contentType));
    return r;
}

bool WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (!Building(t_, "a header")) return false;
    const bool goodName  = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return IsTokenChar(static_cast<unsigned char>(c));
    });
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end at
    // that byte. A CR or LF would let a value start a header line of its own.
    const bool goodValue = value.find_first_of(std::string_view("\r\n\0", 3)) == value.npos;
    if (!goodName || !goodValue) {
        // The value is never shown: it may hold a credential.
        const std::string shown = goodName ? std::string(name) : std::string("(not a name)");
        Log::Warning("WebRequest: header {} refused: {}", shown,
                     goodName ? "its value has a line break" : "not a header name");
        // The first refusal is kept as the reason; later ones are only logged.
        if (t_->refused.empty()) t_->refused = "header " + shown + " refused";
        return false;
    }
    // Appends without looking for the same name, so setting a header twice keeps both entries.
    t_->headers.emplace_back(std::string(name), std::string(value));
    return true;
}

void WebRequest::SetBody(std::string body, std::string contentType) {
    if (!Building(t_, "a body")) return;
    t_->body        = std::move(body);
    t_->contentType = std::move(contentType);
    t_->hasBody     = true;
}

void WebRequest::SetLimits(const Limits& limits) {
    if (Building(t_, "new limits")) t_->limits = limits;
}

void WebRequest::SetCaFile(std::string path) {
    if (Building(t_, "a CA file")) t_->caFile = std::move(path);
}

WebRequest& WebRequest::Send() {
    if (Building(t_, "a second Send")) engine::detail::NetStart(*t_);
    return *this;
}

void WebRequest::Abort() {
    // A request that is still being built or is already done stays as it is, so a late Abort
    // cannot replace an outcome.
    if (t_ && t_->phase == Transfer::Phase::Running)
        engine::detail::NetFinish(*t_, Error::Aborted, "Aborted");
}

bool WebRequest::IsSent() const {
    return t_ && t_->phase != Transfer::Phase::Building;
}
bool WebRequest::IsDone() const {
    return t_ && t_->phase == Transfer::Phase::Done;
}
bool WebRequest::Succeeded() const {
    // The phase has to be tested too, because the error is also None before and during the
    // transfer.
    return IsDone() && t_->error == Error::None;
}
WebRequest::Error WebRequest::error() const {
    return t_ ? t_->error : Error::None;
}
const std::string& WebRequest::errorText() const {
    return t_ ? t_->errorText : kEmpty;
}
long WebRequest::responseCode() const {
    return t_ ? t_->status : 0;
}
const std::string& WebRequest::text() const {
    return t_ ? t_->reply : kEmpty;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    if (!t_) return std::nullopt;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Reply names are stored in lower case, so lowering the asked name makes the match case-blind.
    // The first of several equal names wins.
    for (const Header& h : t_->replyHeaders)
        if (h.first == lower) return h.second;
    return std::nullopt;
}

float WebRequest::downloadProgress() const {
    if (!t_) return 0;
    // Done gives 1 even for a request that failed, so this value says nothing about success.
    if (t_->phase == Transfer::Phase::Done) return 1;
    if (t_->dlTotal <= 0) return 0;
    // 50 of 200 bytes gives 0.25; the cap holds the result at 1 should more arrive than was
    // announced.
    return std::min(1.0f, static_cast<float>(t_->dlNow) / static_cast<float>(t_->dlTotal));
}

std::int64_t WebRequest::downloadedBytes() const {
    return t_ ? static_cast<std::int64_t>(t_->reply.size()) : 0;
}

WebRequest::Method WebRequest::method() const {
    return t_ ? t_->method : Method::Get;
}
const std::string& WebRequest::url() const {
    return t_ ? t_->url : kEmpty;
}
const std::vector<WebRequest::Header>& WebRequest::requestHeaders() const {
    return t_ ? t_->headers : kNoHeaders;
}
