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

}  // namespace tickets

// --- The seat reply, read from the parser's events

namespace tickets {

namespace {

using SeatData = BookingInterface::SeatData;

struct SeatText {
    std::string_view key;
    std::string SeatData::*field;
};
constexpr SeatText kSeatTexts[] = {
    {"rowname", &SeatData::rowname},
    {"seatno", &SeatData::seatno},
    {"completeseatno", &SeatData::completeseatno},
    {"seatprice", &SeatData::seatprice},
    {"Newseatprice", &SeatData::Newseatprice},
    {"date", &SeatData::date},
    {"moviename", &SeatData::moviename},
    {"movietime", &SeatData::movietime},
    {"SeatNameLabel", &SeatData::SeatNameLabel},
    {"Category", &SeatData::Category},
    {"seatType", &SeatData::seatType},
    {"seatStatus", &SeatData::seatStatus},
    {"movietypename", &SeatData::movietypename},
};
struct SeatInt {
    std::string_view key;
    std::int32_t SeatData::*field;
};
constexpr SeatInt kSeatInts[] = {
    {"seatTypeId", &SeatData::seatTypeId},
    {"seatStatusId", &SeatData::seatStatusId},
    {"movietypeid", &SeatData::movietypeid},
};

// Follows the parser through the reply: the root object, the two arrays it reads and their
// elements; everything else (the content of allSeats, unknown keys) is skipped unread.
class SeatReplySax {
  public:
    using Json = nlohmann::json;
    SeatReplySax(SeatReply& out, ReplyReader& r) : out_(out), r_(r) {}

    bool null() { return Value(Kind::Null); }
    bool boolean(bool) { return Value(Kind::Other); }
    bool number_integer(Json::number_integer_t v) { return Integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) {
        return v > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int32_t>::max())
                   ? Value(Kind::Other)
                   : Integer(static_cast<Json::number_integer_t>(v));
    }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(Kind::Other); }
    bool string(Json::string_t& s) {
        text_ = &s;
        return Value(Kind::Text);
    }
    bool binary(Json::binary_t&) { return Value(Kind::Other); }
    bool start_object(std::size_t) { return Open(Kind::Object); }
    bool start_array(std::size_t) { return Open(Kind::Array); }
    bool key(Json::string_t& k) {
        if (!stack_.empty() && (stack_.back() == Ctx::Root || stack_.back() == Ctx::Seat))
            key_.assign(k);  // a copy: the parser keeps its buffer's capacity
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        r_.Fail("not JSON");
        return false;
    }

    bool Finish() {
        if (!r_.ok()) return false;
        if (!seenAvailable_) r_.Fail("'availableSeats' is missing");
        if (!seenPlan_) r_.Fail("'seatPlan' is missing");
        if (!seenAll_) r_.Fail("'allSeats' is missing");
        return r_.ok();
    }

  private:
    enum class Ctx { Root, Available, Seat, Plan, Skip };
    enum class Kind { Null, Text, Number, Other, Object, Array };

    bool Fail(std::string why) {
        r_.Fail(std::move(why));
        return false;
    }

    bool Integer(Json::number_integer_t v) {
        integer_ = v;
        return Value(Kind::Number);
    }

    // A value where the innermost context wants one.
    bool Value(Kind kind) {
        if (stack_.empty()) return Fail("the reply is not an object");
        switch (stack_.back()) {
            case Ctx::Root:
                return RootValue(kind);
            case Ctx::Available:
                return Fail(
                    fmt::format("available seat {} is not an object", out_.availableSeats.size()));
            case Ctx::Seat:
                return SeatValue(kind);
            case Ctx::Plan:
                if (kind != Kind::Text)
                    return Fail(
                        fmt::format("seat plan row {} is not a string", out_.seatPlan.size()));
                out_.seatPlan.push_back(*text_);
                return true;
            case Ctx::Skip:
                return true;
        }
        return true;
    }

    bool RootValue(Kind kind) {
        if (key_ == "availableSeats" || key_ == "seatPlan") {
            if (kind == Kind::Null) return true;  // missing, as Finish says
            return Fail(fmt::format("'{}' is not an array", key_));
        }
        if (key_ == "allSeats" && kind != Kind::Null) seenAll_ = true;
        return true;
    }

    // Replies list a seat's fields in one order, so the field after the last one found is tried
    // first.
    int FindSeatField() {
        constexpr int n = static_cast<int>(std::size(kSeatTexts) + std::size(kSeatInts));
        for (int k = 0; k < n; ++k) {
            const int              f    = (hint_ + k) % n;
            const std::string_view name = f < static_cast<int>(std::size(kSeatTexts))
                                              ? kSeatTexts[f].key
                                              : kSeatInts[f - std::size(kSeatTexts)].key;
            if (key_ == name) {
                hint_ = (f + 1) % n;
                return f;
            }
        }
        return -1;
    }

    bool SeatValue(Kind kind) {
        const int f = FindSeatField();
        if (f < 0) return true;  // a field the panel does not read
        const size_t texts = std::size(kSeatTexts);
        const auto   fail  = [&](const char* what) {
            return Fail(fmt::format("available seat {}: '{}' is not {}", out_.availableSeats.size(),
                                       key_, what));
        };
        if (kind == Kind::Null) return true;  // a text reads as empty, an integer is missing
        if (static_cast<size_t>(f) < texts) {
            if (kind != Kind::Text) return fail("a string");
            seat_.*kSeatTexts[f].field = *text_;
        } else {
            if (kind != Kind::Number || integer_ < std::numeric_limits<std::int32_t>::min() ||
                integer_ > std::numeric_limits<std::int32_t>::max())
                return fail("a 32-bit integer");
            seat_.*kSeatInts[f - texts].field = static_cast<std::int32_t>(integer_);
        }
        seen_ |= 1u << f;
        return true;
    }

    bool Open(Kind kind) {
        if (stack_.empty()) {
            if (kind != Kind::Object) return Fail("the reply is not an object");
            stack_.push_back(Ctx::Root);
            return true;
        }
        switch (stack_.back()) {
            case Ctx::Root:
                if (key_ == "availableSeats" || key_ == "seatPlan") {
                    if (kind != Kind::Array) return Fail(fmt::format("'{}' is not an array", key_));
                    const bool seats                     = key_ == "availableSeats";
                    (seats ? seenAvailable_ : seenPlan_) = true;
                    if (seats)
                        out_.availableSeats.clear();  // a repeated key: the last one counts
                    else
                        out_.seatPlan.clear();
                    stack_.push_back(seats ? Ctx::Available : Ctx::Plan);
                    return true;
                }
                if (key_ == "allSeats") seenAll_ = true;
                stack_.push_back(Ctx::Skip);
                return true;
            case Ctx::Available:
                if (kind != Kind::Object) return Value(Kind::Other);
                seat_                  = SeatData{};
                seat_.inGameSeatStatus = 1;
                seen_                  = 0;
                stack_.push_back(Ctx::Seat);
                return true;
            case Ctx::Seat:
                if (!SeatValue(Kind::Other)) return false;
                stack_.push_back(Ctx::Skip);
                return true;
            case Ctx::Plan:
                return Value(Kind::Other);
            case Ctx::Skip:
                stack_.push_back(Ctx::Skip);
                return true;
        }
        return true;
    }

    bool Close() {
        const Ctx ctx = stack_.back();
        stack_.pop_back();
        if (ctx != Ctx::Seat) return true;
        const size_t i = out_.availableSeats.size();
        for (size_t n = 0; n < std::size(kSeatInts); ++n)
            if (!(seen_ & (1u << (std::size(kSeatTexts) + n))))
                return Fail(fmt::format("available seat {}: '{}' is missing", i, kSeatInts[n].key));
        for (size_t t = 0; t < std::size(kSeatTexts); ++t)
            if (!(seen_ & (1u << t)))
                r_.Missing(fmt::format("available seat {}: '{}'", i, kSeatTexts[t].key));
        out_.availableSeats.push_back(std::move(seat_));
        return true;
    }

    SeatReply&       out_;
    ReplyReader&     r_;
    std::vector<Ctx> stack_;
    std::string      key_;
    Json::string_t*  text_    = nullptr;
    std::int64_t     integer_ = 0;
    SeatData         seat_;
    unsigned         seen_          = 0;  // fields of the seat read so far, by bit
    int              hint_          = 0;  // the field to try first
    bool             seenAvailable_ = false, seenPlan_ = false, seenAll_ = false;
};

}  // namespace

bool ReadSeatReply(std::string_view text, SeatReply& out, ReplyReader& r) {
    out = SeatReply{};
    SeatReplySax sax(out, r);
    nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
    if (!sax.Finish()) out = SeatReply{};
    return r.ok();
}

}  // namespace tickets
