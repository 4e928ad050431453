#pragma once
// Reading the ticket service's JSON replies by the types their fields are listed with: integers
// are JSON whole numbers within 32 bits, strings are JSON strings, objects and arrays are what
// they say. The first field that misfits (missing where an integer, object or array is read, or
// of another type) is kept as the reason and later reads are skipped; a missing or null string
// reads as empty and is noted once. The seat reply, the one large reply, is read as it streams
// past without a document of its own. For the booking panel's .cpp files only.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/BookingInterface.h"

namespace tickets {

using Json = nlohmann::json;

// The reply text decoded, or nothing when it is not JSON.
std::optional<Json> Decode(std::string_view text);

class ReplyReader {
  public:
    // `where`: the handler, named in the reasons ("OnGetMoviesComplete").
    explicit ReplyReader(std::string where) : where_(std::move(where)) {}

    // The part of the reply being read, named in the reasons ("entry 2").
    void At(std::string part) { part_ = std::move(part); }

    std::int32_t Int(const Json& object, const char* key);
    std::string  String(const Json& object, const char* key);
    const Json*  Object(const Json& object, const char* key);
    const Json*  Array(const Json& object, const char* key);
    // Fails unless the value is of that kind (what: "an object", "an array").
    bool Expect(bool fits, const char* what);
    void Fail(std::string reason);
    void Missing(std::string name) {  // a text read as empty
        if (missing_.empty()) missing_ = std::move(name);
    }
    const std::string& part() const { return part_; }

    bool ok() const { return reason_.empty(); }
    // One error line with the reason; false. With `ok`, a warning for the first missing string.
    bool Report() const;

  private:
    std::string Name(const char* key) const;

    std::string where_, part_, reason_, missing_;
};

// The seat reply: "availableSeats" (seat objects), "seatPlan" (row texts) and "allSeats" (any
// value but null; its content is not read). False with the reason in `r` when it is not JSON,
// not an object, lacks one of the three or has a misfit: a seat field of another type, a seat
// without one of its integers, a row that is no text.
struct SeatReply {
    std::vector<BookingInterface::SeatData> availableSeats;  // each bookable
    std::vector<std::string>                seatPlan;
};
// `out`'s lists are emptied first; the capacity they have is used.
bool ReadSeatReply(std::string_view text, SeatReply& out, ReplyReader& r);

}  // namespace tickets
