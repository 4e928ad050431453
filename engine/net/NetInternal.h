#pragma once
// What the request handles and the transfer loop share; only engine/net's sources include it.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"

namespace engine::detail {

using SteadyTime = std::chrono::steady_clock::time_point;

void NetGlobalInit();

struct Transfer {
    enum class Phase { Building, Running, Done };

    // --- The request as built
    WebRequest::Method              method = WebRequest::Method::Get;
    std::string                     url;
    std::vector<WebRequest::Header> headers;
    std::string                     body, contentType;
    bool                            hasBody = false;
    WebRequest::Limits              limits;
    std::string                     caFile;
    std::string                     refused;  // why it may not go out, once known

    // --- The transfer
    Phase              phase = Phase::Building;
    CURL*              easy  = nullptr;
    curl_slist*        list  = nullptr;
    UrlParts           origin;   // of the address asked for: the log names it
    UrlParts           current;  // of the hop in flight
    WebRequest::Method currentMethod = WebRequest::Method::Get;
    int                redirects     = 0;
    SteadyTime         started, lastActivity;
    bool               overCap = false;
    curl_off_t         dlNow = 0, dlTotal = 0, ulNow = 0;

    // --- The reply
    long                            status = 0;
    std::string                     reply;
    std::vector<WebRequest::Header> replyHeaders;  // of the last reply, names in lower case
    WebRequest::Error               error = WebRequest::Error::None;
    std::string                     errorText;

    Transfer()                           = default;
    Transfer(const Transfer&)            = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();
};

// The loop's side: start a built transfer, or end one with its outcome (logged and recorded).
void NetStart(Transfer& t);
void NetFinish(Transfer& t, WebRequest::Error error, std::string text);

}  // namespace engine::detail
