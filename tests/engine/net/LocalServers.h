/*
 * Gives a test real TCP peers inside its own process: each server answers on its own thread while
 * the test's thread steps the engine and waits for the outcome with StepUntil. The system picks
 * the ports, so addresses are built with Url once a server is bound: after construction for
 * RawServer, after Start for HttpServer. RawServer parses a request, stores it under a lock and
 * only then asks the callback for the bytes to send. MakeSelfSignedCertificate writes the files
 * that a TLS server type can be constructed from.
 */
#pragma once
// Servers on 127.0.0.1 for the web tests, never another address: a raw one that keeps each
// request as it came (header order included) and answers with the bytes a test gives, or drops
// the connection; a cpp-httplib one, plain or over TLS; and a self-signed certificate for it.
// Every server stops with its object.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace testnet {

struct Received {
    std::string                                      method, target;  // target: path and query
    std::vector<std::pair<std::string, std::string>> headers;         // in the order received
    std::string                                      body;

    // Ignores case and returns the first match. A missing header and one with an empty value both
    // give an empty string.
    std::string Header(std::string_view name) const {
        for (const auto& [n, v] : headers)
            if (strcasecmp(n.c_str(), std::string(name).c_str()) == 0) return v;
        return {};
    }
};

// One connection at a time; each gets the reply's bytes and is closed. An empty reply closes the
// connection without a word.
class RawServer {
  public:
    using Reply = std::function<std::string(const Received&)>;

    // The socket already listens when the constructor returns, so a client may connect at once,
    // even before the thread reaches accept.
    explicit RawServer(Reply reply) : reply_(std::move(reply)) {
        fd_          = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Zeroed, so the port stays 0 and bind takes any free one; getsockname reads back which.
        sockaddr_in a{};
        a.sin_family      = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_   = ntohs(a.sin_port);
        // Started last, because Serve uses the descriptor and the callback straight away.
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        // The order matters: the thread must have ended before the descriptor is closed, or it
        // could poll a number that the system has given to something else.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    RawServer(const RawServer&)            = delete;
    RawServer& operator=(const RawServer&) = delete;

    int         port() const { return port_; }
    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }
    // Returns a copy, so the caller can go through it while the server thread adds more.
    std::vector<Received> Requests() const {
        std::lock_guard lock(m_);
        return received_;
    }
    // Counts accepted connections, including those that never sent a whole request, so it can
    // exceed the number of Requests.
    int Connections() const { return connections_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stop_ when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            Received r;
            if (Read(c, r)) {
                {
                    // Stored before the reply goes out, so a client that has its answer will find
                    // its request listed. The lock ends before the callback runs, which may
                    // therefore call Requests itself.
                    std::lock_guard lock(m_);
                    received_.push_back(r);
                }
                // Runs on the server thread, so whatever the callback shares with the test needs
                // its own protection.
                const std::string out = reply_(r);
                // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // client that has gone away into an error instead of a signal that would end the
                // process.
                for (size_t sent = 0; sent < out.size();) {
                    const ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
            ::close(c);
        }
    }

    // Reads one request; false when the client closes early or the request is not complete in 5
    // seconds, and then it is neither stored nor answered.
    bool Read(int c, Received& r) {
        std::string data;
        char        buf[4096];
        size_t      end  = std::string::npos;
        const auto  by   = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // True means keep trying, not that data came: a quiet 50 ms also returns true, and the
        // deadline ends the wait.
        auto        more = [&] {
            pollfd p{c, POLLIN, 0};
            if (std::chrono::steady_clock::now() > by || ::poll(&p, 1, 50) < 0) return false;
            if (!(p.revents & POLLIN)) return true;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            return true;
        };
        while ((end = data.find("\r\n\r\n")) == std::string::npos)
            if (!more()) return false;
        std::string head = data.substr(0, end);
        size_t      pos  = head.find("\r\n");
        std::string line = head.substr(0, pos);
        r.method         = line.substr(0, line.find(' '));
        // The target lies between the first and the last space: in "GET /a?b=1 HTTP/1.1" these are
        // at 3 and 10, so 6 characters are taken from 4.
        r.target         = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        size_t length    = 0;
        // pos stands on the line break before the next header, so each header starts at pos + 2.
        // With no headers it is npos and the loop is skipped.
        while (pos != std::string::npos && pos < head.size()) {
            const size_t next = head.find("\r\n", pos + 2);
            std::string  h    = head.substr(
                    pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
            const size_t colon = h.find(':');
            if (colon != std::string::npos) {
                std::string value = h.substr(colon + 1);
                // Removes one space only, so further spaces in a value are kept as sent.
                if (!value.empty() && value[0] == ' ') value.erase(0, 1);
                r.headers.emplace_back(h.substr(0, colon), value);
                if (strcasecmp(h.substr(0, colon).c_str(), "Content-Length") == 0)
                    length = std::stoul(value);
            }
            pos = next;
        }
        // The body starts 4 bytes after end, past the blank line. Part of it may have come with
        // the headers, so the total is compared; without Content-Length nothing more is awaited.
        while (data.size() < end + 4 + length)
            if (!more()) return false;
        r.body = data.substr(end + 4, length);
        return true;
    }

    Reply                 reply_;
    int                   fd_   = -1;
    int                   port_ = 0;
    std::atomic<bool>     stop_{false};
    std::atomic<int>      connections_{0};
    // Guards received_ alone; mutable so that the const Requests can lock it.
    mutable std::mutex    m_;
    std::vector<Received> received_;
    std::thread           thread_;
};

// A port on the loopback where nothing listens.
inline int ClosedPort() {
    // Binds to a free port to learn its number, never listens on it and gives it back, so a
    // connection there is refused.
    const int   fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family      = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Each line in extraHeaders must bring its own line break, as in "X-A: 1\r\n", because the blank
// line that ends the headers follows directly.
inline std::string HttpReply(int status, const std::string& body,
                             const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// A cpp-httplib server on 127.0.0.1; routes are added before Start.
template <class Server = httplib::Server>
class HttpServer {
  public:
    // Passes its arguments to the server type, such as the certificate and key paths of
    // httplib::SSLServer.
    template <class... A>
    explicit HttpServer(A&&... args) : server_(std::forward<A>(args)...) {
        // One request per connection, so the server stops at once; the request itself may take
        // a moment to arrive after the connection (a timeout of 0 dropped a slow one unanswered).
        server_.set_keep_alive_max_count(1);
        server_.set_keep_alive_timeout(2);
    }
    ~HttpServer() { Stop(); }

    Server& server() { return server_; }
    bool    Start() {
           // Bound on the calling thread, so the port is known, and a failure reported, before any
           // thread exists.
           port_ = server_.bind_to_any_port("127.0.0.1");
           if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
           // Waits up to 200 * 5 ms = 1 second for the listening thread to be running, so that a
           // later Stop meets a running server.
           for (int i = 0; i < 200 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return server_.is_running();
    }
    void Stop() {
        // Nothing to do if Start never launched the thread or Stop has already run, so a test may
        // call Stop itself before the destructor does.
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    int         port() const { return port_; }
    std::string Url(const std::string& target, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + target;
    }

  private:
    Server      server_;
    int         port_ = 0;
    std::thread thread_;
};

// A key and a self-signed certificate for 127.0.0.1, good for a day, written as PEM files.
inline bool MakeSelfSignedCertificate(const std::filesystem::path& certFile,
                                      const std::filesystem::path& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509*     x   = X509_new();
    if (!key || !x) return false;
    // The field counts from zero: 2 means version 3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Valid from an hour ago, so a small clock difference does not make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equal to subject is what makes it self-signed.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // Clients that connect by address check the alternative name's IP entry, and CA:TRUE lets the
    // certificate serve as its own trusted root.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, ext, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
    }
    // Signed after every field is set, because the signature covers them all.
    X509_sign(x, key, EVP_sha256());
    bool  ok   = false;
    FILE* cert = std::fopen(certFile.c_str(), "w");
    FILE* pkey = std::fopen(keyFile.c_str(), "w");
    if (cert && pkey)
        ok = PEM_write_X509(cert, x) == 1 &&
             PEM_write_PrivateKey(pkey, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (cert) std::fclose(cert);
    if (pkey) std::fclose(pkey);
    X509_free(x);
    EVP_PKEY_free(key);
    return ok;
}

// Runs frames until the condition holds or the real time runs out (the servers answer on their
// own threads); true when it held.
template <class Pred>
bool StepUntil(Pred done, double seconds = 5) {
    // Real time rather than frames, since the servers' threads do not follow the engine's clock.
    const auto by = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first frame, so one that already holds steps nothing.
    while (!done()) {
        if (std::chrono::steady_clock::now() > by) return false;
        Engine::Step();
        // A short pause leaves the server threads time to work between frames.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace testnet
