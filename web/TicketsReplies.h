#pragma once
// Reading the ticket service's JSON replies by the types their fields are listed with: integers
// are JSON whole numbers within 32 bits, strings are JSON strings, objects and arrays are what
// they say. The first field that misfits (missing where an integer, object or array is read, or
// of another type) is kept as the reason and later reads are skipped; a missing or null string
// reads as empty and is noted once. For the booking panel's .cpp files only.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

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

    bool ok() const { return reason_.empty(); }
    // One error line with the reason; false. With `ok`, a warning for the first missing string.
    bool Report() const;

    // A seat object of the seat reply: every listed field, bookable (inGameSeatStatus 1).
    BookingInterface::SeatData Seat(const Json& object);

  private:
    std::string Name(const char* key) const;

    std::string where_, part_, reason_, missing_;
};

}  // namespace tickets
