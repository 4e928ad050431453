#include "web/TicketsReplies.h"

#include <limits>

#include "engine/base/Log.h"

namespace tickets {

std::optional<Json> Decode(std::string_view text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::string ReplyReader::Name(const char* key) const {
    return part_.empty() ? fmt::format("'{}'", key) : fmt::format("{}: '{}'", part_, key);
}

void ReplyReader::Fail(std::string reason) {
    if (ok()) reason_ = std::move(reason);
}

bool ReplyReader::Expect(bool fits, const char* what) {
    if (!ok()) return false;
    if (!fits) Fail(fmt::format("{} is not {}", part_.empty() ? "the reply" : part_, what));
    return ok();
}

std::int32_t ReplyReader::Int(const Json& object, const char* key) {
    if (!ok()) return 0;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        Fail(Name(key) + " is missing");
        return 0;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi))
        return static_cast<std::int32_t>(it->get<std::uint64_t>());
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        const std::int64_t v = it->get<std::int64_t>();
        if (v >= lo && v <= hi) return static_cast<std::int32_t>(v);
    }
    Fail(Name(key) + " is not a 32-bit integer");
    return 0;
}

std::string ReplyReader::String(const Json& object, const char* key) {
    if (!ok()) return {};
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (missing_.empty()) missing_ = Name(key);
        return {};
    }
    if (!it->is_string()) {
        Fail(Name(key) + " is not a string");
        return {};
    }
    return it->get<std::string>();
}

const Json* ReplyReader::Object(const Json& object, const char* key) {
    if (!ok()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) {
        Fail(Name(key) + (it == object.end() ? " is missing" : " is not an object"));
        return nullptr;
    }
    return &*it;
}

const Json* ReplyReader::Array(const Json& object, const char* key) {
    if (!ok()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
        Fail(Name(key) + (it == object.end() ? " is missing" : " is not an array"));
        return nullptr;
    }
    return &*it;
}

bool ReplyReader::Report() const {
    if (!ok()) {
        Log::Error("TicketsManager.{}: the reply does not read ({}); it is ignored", where_,
                   reason_);
        return false;
    }
    if (!missing_.empty())
        Log::Warning("TicketsManager.{}: {} is missing, read as empty", where_, missing_);
    return true;
}

BookingInterface::SeatData ReplyReader::Seat(const Json& object) {
    BookingInterface::SeatData s;
    if (!Expect(object.is_object(), "an object")) return s;
    s.rowname          = String(object, "rowname");
    s.seatno           = String(object, "seatno");
    s.completeseatno   = String(object, "completeseatno");
    s.seatprice        = String(object, "seatprice");
    s.Newseatprice     = String(object, "Newseatprice");
    s.date             = String(object, "date");
    s.moviename        = String(object, "moviename");
    s.movietime        = String(object, "movietime");
    s.SeatNameLabel    = String(object, "SeatNameLabel");
    s.Category         = String(object, "Category");
    s.seatType         = String(object, "seatType");
    s.seatStatus       = String(object, "seatStatus");
    s.seatTypeId       = Int(object, "seatTypeId");
    s.seatStatusId     = Int(object, "seatStatusId");
    s.movietypeid      = Int(object, "movietypeid");
    s.movietypename    = String(object, "movietypename");
    s.inGameSeatStatus = 1;
    return s;
}

}  // namespace tickets
