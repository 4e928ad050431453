#pragma once
// One HTTP request on the engine's transfer loop (engine/net/Net.h), which moves every request
// once a frame on the main thread. Build it, Send it, then co_await it in a routine (or test
// IsDone each frame):
//   WebRequest r = WebRequest::Get(url);
//   co_await r.Send();
//   if (r.Succeeded()) Use(r.text()); else Log(r.errorText());
// A request is a handle: copies share one transfer, and the transfer is aborted when the last
// handle goes, so a stopped routine ends its request. Only https goes out, plain http only to
// the loopback, and redirects keep to the same rules. TLS certificates are always verified. A
// final status outside 2xx, a timeout, a lost connection, a cut or oversized reply end it with an
// error text. Logs name the method, host, path, status, size and time: never a query, a header
// value or a body.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::detail {
struct Transfer;
}

class WebRequest {
  public:
    enum class Method { Get, Post, Put, Delete, Head };
    enum class Error {
        None,
        Refused,         // the address, a redirect target or a header broke the rules
        Timeout,         // connect, stall or total time ran out
        NoConnection,    // the host could not be reached
        ConnectionLost,  // the connection closed before a whole reply
        Truncated,       // fewer body bytes than the reply announced
        TooLarge,        // the body passed its cap
        HttpStatus,      // a final status outside 2xx; its body is kept
        Tls,             // the certificate was not trusted, or the handshake failed
        Redirect,        // too many redirects
        Aborted,         // Abort, the last handle gone, or Engine::Reset
        Other,
    };
    struct Limits {
        float        connectTimeout = 10;  // s to connect, the TLS handshake included
        float        stallTimeout   = 30;  // s without a byte moving either way
        float        totalTimeout   = 0;   // s for the whole request with its redirects; 0: none
        std::int64_t maxBytes     = std::int64_t{256} << 20;  // body bytes, counted after decoding
        int          maxRedirects = 5;
    };
    using Header = std::pair<std::string, std::string>;

    WebRequest() = default;  // no request: never done, Send does nothing
    WebRequest(Method method, std::string url);
    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body,
                           std::string contentType = "application/x-www-form-urlencoded");

    // --- Before Send (later calls are ignored with a warning)
    // Headers go out in the order they were set. A name that is no token, or a value with a
    // line break, is refused: false, and the request then fails on Send without going out.
    // An "Accept-Encoding" naming gzip or deflate also has the reply decoded.
    bool SetRequestHeader(std::string_view name, std::string_view value);
    void SetBody(std::string body, std::string contentType);
    void SetLimits(const Limits& limits);
    void SetCaFile(std::string path);  // trusted certificates (PEM) in place of the system's

    WebRequest& Send();  // returns at once; the transfer loop does the rest
    void        Abort();

    // --- State and outcome
    bool                       Valid() const { return t_ != nullptr; }
    bool                       IsSent() const;
    bool                       IsDone() const;
    bool                       Succeeded() const;  // done with a 2xx status
    Error                      error() const;
    const std::string&         errorText() const;     // empty unless it failed
    long                       responseCode() const;  // 0 until a status arrived
    const std::string&         text() const;          // the reply body
    std::optional<std::string> GetResponseHeader(std::string_view name) const;  // final reply
    float                      downloadProgress() const;  // 0..1; 0 while the size is unknown
    std::int64_t               downloadedBytes() const;   // body bytes after decoding
    Method                     method() const;
    const std::string&         url() const;
    const std::vector<Header>& requestHeaders() const;

    static const char* MethodName(Method m);

  private:
    std::shared_ptr<engine::detail::Transfer> t_;
};
