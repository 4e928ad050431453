#pragma once
// The engine's transfer loop: every web request in flight (engine/net/WebRequest.h) moves on
// the main thread once a frame, after LateUpdate, on libcurl's multi interface, which never
// blocks. A frame with nothing in flight costs a check of an empty list. Finished requests are
// kept in a short record for tests and the console.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

class Net {
  public:
    struct Record {
        std::string       method;
        std::string       host;  // with the port when not the scheme's own
        std::string       path;  // without the query
        long              status       = 0;
        std::int64_t      bytes        = 0;  // body bytes received, after decoding
        int               milliseconds = 0;
        WebRequest::Error error        = WebRequest::Error::None;
        std::string       errorText;
    };

    static void Poll();  // the engine calls it once a frame
    static int  InFlight();

    static const std::vector<Record>& Requests();  // the last finished ones, oldest first
    static std::string                Describe(const Record& r);  // one line, as the log has it

    static void Reset();  // aborts every request and forgets the record; on Engine::Reset
};
