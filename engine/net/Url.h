#pragma once
// Addresses of web requests: their parts, the engine's scheme rules and escaping.
// The rules: https to any host; plain http only to the loopback (localhost, 127.0.0.0/8, [::1]);
// no other scheme.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct UrlParts {
    std::string scheme;  // lower case: "https"
    std::string host;    // as in the address, IPv6 in brackets: "[::1]"
    int         port = 0;
    std::string path;   // "/" at least; without the query
    std::string query;  // without the "?"

    bool        IsLoopback() const;
    std::string HostAndPort() const;  // "host:port", the port only when not the scheme's own
    bool        SameOrigin(const UrlParts& other) const;
};

class Url {
  public:
    static std::optional<UrlParts> Parse(std::string_view url);
    // Empty when a request may go to the address, else why it may not.
    static std::string Check(std::string_view url);

    // Percent-encodes every byte but letters, digits and "-._~" (RFC 3986).
    static std::string Escape(std::string_view text);
    // name=value pairs joined by "&", both escaped: a query or a form body.
    static std::string Form(const std::vector<std::pair<std::string, std::string>>& fields);
};
