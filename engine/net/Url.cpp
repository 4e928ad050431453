/*
 * Splits web addresses into parts with libcurl's URL parser, judges whether a request may go to
 * them, and builds escaped query or form text. Url::Check works on the parts from Url::Parse and
 * asks IsLoopback before it lets plain http through. HostAndPort and SameOrigin compare the scheme
 * as it stands, so they rely on the lower case and the filled-in port that Parse supplies.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/net/NetInternal.h"

namespace {

// Copies the part out and frees libcurl's own string; a part that is absent and a call that failed
// both come back empty.
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(u, part, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool UrlParts::IsLoopback() const {
    const std::string h = Lower(host);
    if (h == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') {
        in6_addr          v6{};
        const std::string inner = h.substr(1, h.size() - 2);
        return ::inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

std::string UrlParts::HostAndPort() const {
    const bool own = (scheme == "https" && port == 443) || (scheme == "http" && port == 80);
    return own || port == 0 ? host : host + ":" + std::to_string(port);
}

bool UrlParts::SameOrigin(const UrlParts& other) const {
    return scheme == other.scheme && Lower(host) == Lower(other.host) && port == other.port;
}

std::optional<UrlParts> Url::Parse(std::string_view url) {
    engine::detail::NetGlobalInit();
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    const std::string       text(url);
    std::optional<UrlParts> parts;
    // The flag lets schemes unknown to libcurl parse, so that Check can name the scheme it turns
    // down.
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        UrlParts p;
        p.scheme = Lower(Part(u, CURLUPART_SCHEME));
        p.host   = Part(u, CURLUPART_HOST);
        // An https address without a port gets 443 here; a scheme with no known default leaves the
        // text empty, and atoi makes that 0.
        p.port   = std::atoi(Part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
        p.path   = Part(u, CURLUPART_PATH);
        p.query  = Part(u, CURLUPART_QUERY);
        if (p.path.empty()) p.path = "/";
        parts = std::move(p);
    }
    curl_url_cleanup(u);
    return parts;
}

std::string Url::Check(std::string_view url) {
    const auto p = Parse(url);
    if (!p) return "not a web address";
    if (p->scheme != "https" && p->scheme != "http")
        return "the scheme '" + p->scheme + "' is not allowed";
    if (p->host.empty()) return "not a web address";
    if (p->scheme == "http" && !p->IsLoopback()) return "plain http goes only to this machine";
    return {};
}

std::string Url::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string           out;
    out.reserve(text.size());
    // The byte has to be unsigned: 0xC3 splits into 12 and 3 and becomes "%C3", where a negative
    // char would index outside kHex.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Url::Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    // Each pair adds at least its "=", so a non-empty out means a pair came before, even one with
    // an empty name.
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}
