/*
 * Turns the text of ticket replies into checked C++ values, by two routes. Small replies go
 * through Decode into a Json tree, from which ReplyReader's getters fetch members one at a time.
 * The seat reply skips the tree: ReadSeatReply runs JsonScanner over the text, and the scanner
 * calls SeatReplySax, which writes straight into the caller's SeatReply. Both routes share
 * ReplyReader's state: the first failure stays as the reason and turns later getters into no-ops,
 * while absent texts are only noted. Callers can therefore read several members in a row and ask
 * for the verdict at the end, where Report logs it.
 */
#include "web/TicketsReplies.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"

namespace tickets {

// The false argument turns off the library's exceptions, so broken text comes back as a discarded
// value and becomes nullopt here. The text "null" is valid JSON and gives a Json holding null, so
// a caller still has to check the kind of the root.
std::optional<Json> Decode(std::string_view text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// Quotes the key for a message and puts the part being read in front when one is set, so the same
// key in different parts of a reply can be told apart in the log.
std::string ReplyReader::Name(const char* key) const {
    return part_.empty() ? fmt::format("'{}'", key) : fmt::format("{}: '{}'", part_, key);
}

// The first reason wins, because what goes wrong afterwards is usually a consequence of it.
// Callers may call this repeatedly without checking first.
void ReplyReader::Fail(std::string reason) {
    if (ok()) reason_ = std::move(reason);
}

// Checks a condition the caller has worked out. It returns true only if nothing has failed so far,
// this check included, so it can guard the reads that follow.
bool ReplyReader::Expect(bool fits, const char* what) {
    if (!ok()) return false;
    if (!fits) Fail(fmt::format("{} is not {}", part_.empty() ? "the reply" : part_, what));
    return ok();
}

// An integer is required: an absent key and an explicit null both fail as missing. The 0 returned
// on failure is a filler and means nothing unless ok() still holds.
std::int32_t ReplyReader::Int(const Json& object, const char* key) {
    if (!ok()) return 0;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        Fail(Name(key) + " is missing");
        return 0;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // The library stores non-negative literals as unsigned, so they are compared as unsigned
    // first. 2147483647 passes; 2147483648 matches neither branch and ends in the failure below.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi))
        return static_cast<std::int32_t>(it->get<std::uint64_t>());
    // is_number_integer is also true for unsigned values, so those are excluded; otherwise a huge
    // one would be converted to a signed type before its range is checked. A float such as 3.0
    // takes neither branch and is refused.
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        const std::int64_t v = it->get<std::int64_t>();
        if (v >= lo && v <= hi) return static_cast<std::int32_t>(v);
    }
    Fail(Name(key) + " is not a 32-bit integer");
    return 0;
}

// More lenient than Int: an absent or null text reads as empty and the reply stays good. A value
// of another type is still a failure.
std::string ReplyReader::String(const Json& object, const char* key) {
    if (!ok()) return {};
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        // Only the first absent text is kept by name, so Report gives one warning however many
        // there are.
        if (missing_.empty()) missing_ = Name(key);
        return {};
    }
    if (!it->is_string()) {
        Fail(Name(key) + " is not a string");
        return {};
    }
    return it->get<std::string>();
}

// The result points into the given object, so it is valid only while that object lives and is not
// changed. Null means a failure has been recorded. Unlike in Int, an explicit null counts here as
// the wrong type and not as missing.
const Json* ReplyReader::Object(const Json& object, const char* key) {
    if (!ok()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) {
        Fail(Name(key) + (it == object.end() ? " is missing" : " is not an object"));
        return nullptr;
    }
    return &*it;
}

// Works as Object does, with the same lifetime for the pointer. An empty array is accepted, so
// callers must be ready for no elements.
const Json* ReplyReader::Array(const Json& object, const char* key) {
    if (!ok()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
        Fail(Name(key) + (it == object.end() ? " is missing" : " is not an array"));
        return nullptr;
    }
    return &*it;
}

// Gives the verdict once reading is done: false tells the caller to drop the reply, true that its
// values may be used, perhaps with some texts empty. Called earlier, it would miss failures of
// later reads.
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

// Ties a JSON key to the member of SeatData that receives it, so one loop and one assignment serve
// all the text fields.
struct SeatText {
    std::string_view key;
    std::string SeatData::*field;
};
// The position in this table is the field's number, and also its bit in seen_. The integers of
// kSeatInts are numbered on from here: with 13 texts, the first integer is field 13. Listing keys
// in the order the replies use keeps FindSeatField quick, but any order gives the right result.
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
// The counterpart of SeatText for integers. It needs its own type because the pointer to member
// has another type.
struct SeatInt {
    std::string_view key;
    std::int32_t SeatData::*field;
};
// Unlike the texts, these are required: a seat lacking one makes the whole reply fail in Close.
// Together the two tables must not outgrow the bits of seen_, which is an unsigned int.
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
    // Values above the 32-bit maximum are passed on as Other before the cast to a signed type.
    // Cast first, 18446744073709551615 would turn into -1 and pass the range check in SeatValue.
    bool number_unsigned(Json::number_unsigned_t v) {
        return v > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int32_t>::max())
                   ? Value(Kind::Other)
                   : Integer(static_cast<Json::number_integer_t>(v));
    }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(Kind::Other); }
    bool string(std::string_view s) {
        // Kept as a view, not copied. Value uses it before returning, while the scanner's string
        // is still valid.
        text_ = s;
        return Value(Kind::Text);
    }
    bool binary(Json::binary_t&) { return Value(Kind::Other); }
    bool start_object(std::size_t) { return Open(Kind::Object); }
    bool start_array(std::size_t) { return Open(Kind::Array); }
    // Only two contexts care about names. In a seat the key is resolved to a field number at once,
    // so no copy is needed; at the root the name has to survive until its value arrives.
    bool key(std::string_view k) {
        if (stack_.empty()) return true;
        if (stack_.back() == Ctx::Seat)
            field_ = FindSeatField(k);
        else if (stack_.back() == Ctx::Root)
            key_.assign(k);  // a copy: the view lasts until the next string
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Reached only for text that breaks the grammar. When a callback above refuses a value, it has
    // set its own reason and the scanner stops without coming here.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        r_.Fail("not JSON");
        return false;
    }

    // Inside a value the reader passes over: its texts need not be kept.
    bool Skipping() const { return !stack_.empty() && stack_.back() == Ctx::Skip; }

    // To be called after the scan, whether or not that succeeded. It catches what no single event
    // can show, a required key that never came. If several are absent, only the first one tested
    // is named, since Fail keeps the first reason.
    bool Finish() {
        if (!r_.ok()) return false;
        if (!seenAvailable_) r_.Fail("'availableSeats' is missing");
        if (!seenPlan_) r_.Fail("'seatPlan' is missing");
        if (!seenAll_) r_.Fail("'allSeats' is missing");
        return r_.ok();
    }

  private:
    // Says what the innermost open container is, and so what is allowed in it. Available is the
    // array of seats and Seat one element of it; Skip is a container whose content is of no
    // interest.
    enum class Ctx { Root, Available, Seat, Plan, Skip };
    enum class Kind { Null, Text, Number, Other, Object, Array };

    // Returns false so that a callback can record the reason and stop the scanner in one
    // statement.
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
        // With no container open, the whole reply is a bare value such as 5 or "x".
        if (stack_.empty()) return Fail("the reply is not an object");
        switch (stack_.back()) {
            case Ctx::Root:
                return RootValue(kind);
            case Ctx::Available:
                // The seat has not been added yet, so the current size is the index of the bad
                // element. SeatValue and Close run after it was added and use size() - 1.
                return Fail(
                    fmt::format("available seat {} is not an object", out_.availableSeats.size()));
            case Ctx::Seat:
                return SeatValue(kind);
            case Ctx::Plan:
                if (kind != Kind::Text)
                    return Fail(
                        fmt::format("seat plan row {} is not a string", out_.seatPlan.size()));
                // Makes a std::string from the view, which would not outlast the next string.
                out_.seatPlan.emplace_back(text_);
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
        // Only the presence of allSeats matters, so any value other than null satisfies it,
        // whatever its type.
        if (key_ == "allSeats" && kind != Kind::Null) seenAll_ = true;
        return true;
    }

    // Replies list a seat's fields in one order, so the field after the last one found is tried
    // first.
    static std::string_view FieldName(int f) {
        // Maps one running number onto the two tables, texts first. The caller must keep f between
        // 0 and the total count minus one.
        return f < static_cast<int>(std::size(kSeatTexts))
                   ? kSeatTexts[f].key
                   : kSeatInts[f - std::size(kSeatTexts)].key;
    }

    // Returns the number of the field a key names, or -1 for a key that is in neither table. The
    // search starts at hint_ and wraps round, so a different order of keys costs only extra
    // comparisons.
    int FindSeatField(std::string_view key) {
        constexpr int n = static_cast<int>(std::size(kSeatTexts) + std::size(kSeatInts));
        for (int k = 0; k < n; ++k) {
            const int f = (hint_ + k) % n;
            if (key == FieldName(f)) {
                // After "seatno", field 1, the hint is 2, and "completeseatno" matches at the
                // first try. After the last field it wraps to 0, ready for the next seat's first
                // key.
                hint_ = (f + 1) % n;
                return f;
            }
        }
        return -1;
    }

    // Stores a simple value in the field that key() resolved. It is also called with Other for a
    // nested container, which makes a known field fail and lets an unknown one through.
    bool SeatValue(Kind kind) {
        const int f = field_;
        if (f < 0) return true;  // a field the panel does not read
        const size_t texts = std::size(kSeatTexts);
        const auto   fail  = [&](const char* what) {
            return Fail(fmt::format("available seat {}: '{}' is not {}",
                                       out_.availableSeats.size() - 1, FieldName(f), what));
        };
        // The field's bit in seen_ stays clear, so Close deals with a null just as with an absent
        // key.
        if (kind == Kind::Null) return true;  // a text reads as empty, an integer is missing
        if (static_cast<size_t>(f) < texts) {
            if (kind != Kind::Text) return fail("a string");
            (seat_->*kSeatTexts[f].field).assign(text_);
        } else {
            // The kind is tested first because integer_ still holds an older number when this
            // value is not one. The lower bound matters for values such as -2147483649, which
            // arrive as signed 64-bit integers.
            if (kind != Kind::Number || integer_ < std::numeric_limits<std::int32_t>::min() ||
                integer_ > std::numeric_limits<std::int32_t>::max())
                return fail("a 32-bit integer");
            seat_->*kSeatInts[f - texts].field = static_cast<std::int32_t>(integer_);
        }
        // Set only once a value has been stored. An empty string sets it too, so an empty text is
        // not reported as missing.
        seen_ |= 1u << f;
        return true;
    }

    // Decides from the context whether a container may start here and what its content will be.
    // Each success pushes exactly one entry, which Close takes off again, so the stack mirrors the
    // nesting.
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
                // An array or object counts as present even when empty. Root keys the reader does
                // not know take the same way and are skipped.
                if (key_ == "allSeats") seenAll_ = true;
                stack_.push_back(Ctx::Skip);
                return true;
            case Ctx::Available:
                if (kind != Kind::Object) return Value(Kind::Other);
                // The pointer holds only until the vector grows again. That is enough, since
                // another seat cannot be added before this one is closed: containers inside a seat
                // are skipped or refused.
                seat_                   = &out_.availableSeats.emplace_back();  // read in place
                // No key in the tables sets this field, so it gets its starting value here.
                seat_->inGameSeatStatus = 1;
                seen_                   = 0;
                stack_.push_back(Ctx::Seat);
                return true;
            case Ctx::Seat:
                // For a known field this fails, as neither a text nor an integer can be a
                // container. For an unknown key it returns true and the container is skipped.
                if (!SeatValue(Kind::Other)) return false;
                stack_.push_back(Ctx::Skip);
                return true;
            case Ctx::Plan:
                // Rows must be strings, so Value refuses the container and names the row's index.
                return Value(Kind::Other);
            case Ctx::Skip:
                stack_.push_back(Ctx::Skip);
                return true;
        }
        return true;
    }

    // Pops the context. Only a seat has something to check at its end, because only then is it
    // certain which of its fields did not come.
    bool Close() {
        const Ctx ctx = stack_.back();
        stack_.pop_back();
        if (ctx != Ctx::Seat) return true;
        const size_t i = out_.availableSeats.size() - 1;
        // The integers' bits start after the texts', so seatTypeId, the first, is bit 13. One
        // clear bit here fails the reply, while a clear text bit below is only noted.
        for (size_t n = 0; n < std::size(kSeatInts); ++n)
            if (!(seen_ & (1u << (std::size(kSeatTexts) + n))))
                return Fail(fmt::format("available seat {}: '{}' is missing", i, kSeatInts[n].key));
        for (size_t t = 0; t < std::size(kSeatTexts); ++t)
            if (!(seen_ & (1u << t)))
                r_.Missing(fmt::format("available seat {}: '{}'", i, kSeatTexts[t].key));
        return true;
    }

    SeatReply&       out_;
    ReplyReader&     r_;
    std::vector<Ctx> stack_;
    // The root member whose value is being read.
    std::string      key_;
    std::string_view text_;  // the last string, valid until the next
    std::int64_t     integer_       = 0;
    SeatData*        seat_          = nullptr;  // the seat being read, the last of availableSeats
    unsigned         seen_          = 0;        // fields of the seat read so far, by bit
    int              hint_          = 0;        // the field to try first
    int              field_         = -1;       // of the seat's member being read, -1 for another
    bool             seenAvailable_ = false, seenPlan_ = false, seenAll_ = false;
};

// A strict JSON scanner (RFC 8259, as nlohmann's parser accepts it: a leading UTF-8 byte-order
// mark skipped, strings checked as UTF-8, nothing but white space after the value) that hands
// its events to the reader above. Iterative, so no nesting depth exhausts the stack; strings
// reach the reader as views of the reply (only those with escapes are decoded, into one buffer
// that keeps its capacity), and what the reader passes over is checked without events.
// nlohmann's lexer, reading a byte at a time, took most of the reply's time.
template <class Sax>
class JsonScanner {
  public:
    using Json = nlohmann::json;
    // Copies nothing: the text must outlive the scanner and any view handed to the handler.
    JsonScanner(std::string_view text, Sax& sax)
        : p_(text.data()), end_(text.data() + text.size()), sax_(sax) {}

    // Returns true only if the whole text is one valid value and the handler accepted each event.
    // On false the handler has been told of a syntax error or has itself refused something.
    bool Run() {
        // 0xEF cannot begin a JSON value, so as a first byte it must start a complete byte-order
        // mark, EF BB BF; anything less is an error.
        if (end_ - p_ >= 1 && static_cast<unsigned char>(*p_) == 0xEF) {
            if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB ||
                static_cast<unsigned char>(p_[2]) != 0xBF)
                return Error();
            p_ += 3;
        }
        // open_: one entry per open container, true for an object.
        bool expectValue = true;
        // Alternates between two states: expecting a value, or standing just after one. Each round
        // handles one token, and open_ takes the place that recursion would have.
        for (;;) {
            SkipSpace();
            if (expectValue) {
                if (p_ == end_) return Error();
                const char c = *p_;
                if (c == '{') {
                    ++p_;
                    // The largest size_t is the library's way of saying that the number of
                    // elements is not known in advance.
                    if (!sax_.start_object(static_cast<std::size_t>(-1))) return false;
                    // Asked right after the start event, when the handler has just chosen the
                    // context. SkipRest consumes the closing bracket, so the end event is sent
                    // here to balance the start, and nothing goes onto open_.
                    if (sax_.Skipping()) {
                        if (!SkipRest(true) || !sax_.end_object()) return false;
                        expectValue = false;
                        continue;
                    }
                    // The empty object is dealt with here because Key insists on a name. After a
                    // comma there is no such way out, so {"a":1,} is refused.
                    SkipSpace();
                    if (p_ != end_ && *p_ == '}') {
                        ++p_;
                        if (!sax_.end_object()) return false;
                        expectValue = false;
                        continue;
                    }
                    open_.push_back(true);
                    if (!Key()) return false;
                    // expectValue is still true, and the next round reads the value belonging to
                    // the key.
                    continue;
                }
                if (c == '[') {
                    ++p_;
                    if (!sax_.start_array(static_cast<std::size_t>(-1))) return false;
                    if (sax_.Skipping()) {
                        if (!SkipRest(false) || !sax_.end_array()) return false;
                        expectValue = false;
                        continue;
                    }
                    // An empty array ends here. In [1,] the bracket comes where a value is
                    // expected, and Scalar refuses it.
                    SkipSpace();
                    if (p_ != end_ && *p_ == ']') {
                        ++p_;
                        if (!sax_.end_array()) return false;
                        expectValue = false;
                        continue;
                    }
                    open_.push_back(false);
                    continue;
                }
                if (!Scalar()) return false;
                expectValue = false;
                continue;
            }
            // After a value: the end of the text, or a separator or a close of the innermost.
            if (open_.empty()) return p_ == end_ ? true : Error();
            if (p_ == end_) return Error();
            // Says which bracket may close the container and whether a comma must be followed by a
            // key.
            const bool object = open_.back();
            if (*p_ == ',') {
                ++p_;
                if (object && !Key()) return false;
                expectValue = true;
                continue;
            }
            if (*p_ == (object ? '}' : ']')) {
                ++p_;
                open_.pop_back();
                if (!(object ? sax_.end_object() : sax_.end_array())) return false;
                // expectValue stays false because the container just closed is itself a finished
                // value, so a comma, another close or the end comes next.
                continue;
            }
            return Error();
        }
    }

  private:
    // The rest of a container the reader passes over, up to and with its closing bracket: the
    // same grammar as Run, checked without events.
    bool SkipRest(bool object) {
        // A separate stack, since open_ still describes the containers around this one. As a
        // member it keeps its capacity from one skipped value to the next.
        std::vector<bool>& open = skipOpen_;
        open.assign(1, object);
        SkipSpace();
        if (p_ != end_ && *p_ == (object ? '}' : ']')) {
            ++p_;
            return true;
        }
        if (object && !SkipKey()) return false;
        for (;;) {
            SkipSpace();  // a value
            if (p_ == end_) return Error();
            const char c = *p_;
            if (c == '{' || c == '[') {
                ++p_;
                const bool inner = c == '{';
                SkipSpace();
                // A container with content is pushed and its first value read next. An empty one
                // is stepped over below and treated like any finished value.
                if (p_ == end_ || *p_ != (inner ? '}' : ']')) {
                    open.push_back(inner);
                    if (inner && !SkipKey()) return false;
                    continue;
                }
                ++p_;
            } else if (c == '"') {
                // The string functions return false without reporting, so Error is called for
                // them. Literal, Number and SkipKey report for themselves.
                if (!SkipString()) return Error();
            } else if (c == 't' || c == 'f' || c == 'n') {
                if (!Literal(c == 't' ? "true" : c == 'f' ? "false" : "null")) return false;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                if (!Number(false)) return false;
            } else {
                return Error();
            }
            // Loops because one value can end several containers in a row, as in [[1]]. A comma
            // leaves it for the next value; the close that empties the stack is the end of the
            // skipped container.
            for (;;) {  // after a value: a separator or closes
                SkipSpace();
                if (p_ == end_) return Error();
                const bool inObject = open.back();
                if (*p_ == ',') {
                    ++p_;
                    if (inObject && !SkipKey()) return false;
                    break;
                }
                if (*p_ != (inObject ? '}' : ']')) return Error();
                ++p_;
                open.pop_back();
                if (open.empty()) return true;
            }
        }
    }

    // The string at p_, checked and not kept.
    bool SkipString() {
        // Steps over the opening quote, which the caller must have seen at p_.
        const char* start = ++p_;
        SkipPlain();
        if (p_ != end_ && *p_ == '"') {
            ++p_;
            return true;
        }
        return StringRest(start, false);
    }

    // A member's name and its colon, unreported.
    bool SkipKey() {
        SkipSpace();
        if (p_ == end_ || *p_ != '"' || !SkipString()) return Error();
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return Error();
        ++p_;
        return true;
    }

    // Tells the handler and returns false, so that callers can write "return Error()". The
    // exception object is only built to fit the library's handler interface and is not thrown.
    bool Error() {
        const nlohmann::detail::parse_error e =
            nlohmann::detail::parse_error::create(101, 0, "syntax error", nullptr);
        sax_.parse_error(0, std::string(), e);
        return false;
    }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // A member's name and its colon.
    bool Key() {
        SkipSpace();
        // The quote is tested first because String steps over one character without looking at it.
        // The key event is sent only after the colon, so a name without one is never reported.
        if (p_ == end_ || *p_ != '"' || !String(!sax_.Skipping())) return Error();
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return Error();
        ++p_;
        return sax_.key(text_);
    }

    // Picks the kind of value by its first character. The caller must have made sure that p_ is
    // not at the end.
    bool Scalar() {
        const char c = *p_;
        if (c == '"') {
            if (!String(!sax_.Skipping())) return Error();
            return sax_.string(text_);
        }
        if (c == 't') return Literal("true") && sax_.boolean(true);
        if (c == 'f') return Literal("false") && sax_.boolean(false);
        if (c == 'n') return Literal("null") && sax_.null();
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        return Error();
    }

    bool Literal(std::string_view word) {
        // The length is compared first, so that no byte past the end is read. What follows the
        // word is left to the caller: in "truex" the x is refused as a separator.
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return Error();
        p_ += word.size();
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; whole numbers within 64 bits are integers,
    // the rest floating point, as nlohmann reads them.
    bool Number(bool report = true) {
        const char* start    = p_;
        const bool  negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return Error();
        // A leading zero stands alone. In 012 the number ends after the 0, and the caller then
        // refuses the 1 as a separator.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ != end_ && Digit(*p_)) ++p_;
        const char* intEnd = p_;
        bool        whole  = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return Error();
            while (p_ != end_ && Digit(*p_)) ++p_;
            whole = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return Error();
            while (p_ != end_ && Digit(*p_)) ++p_;
            whole = false;
        }
        // For skipped values the syntax is all that counts, so no conversion is made.
        if (!report) return true;
        if (whole) {
            std::uint64_t  v    = 0;
            bool           fits = true;
            constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
            for (const char* d = start + (negative ? 1 : 0); d != intEnd && fits; ++d) {
                const unsigned digit = static_cast<unsigned>(*d - '0');
                // Tests before multiplying, because unsigned overflow would wrap unnoticed. With v
                // = 1844674407370955161 a next digit of 5 gives exactly the maximum and fits; for
                // 6 the limit is one lower and the number goes on as floating point.
                if (v > (kMax - digit) / 10)
                    fits = false;
                else
                    v = v * 10 + digit;
            }
            if (fits && !negative) return sax_.number_unsigned(v);
            constexpr auto kMinMagnitude =
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
            // The smallest int64, -9223372036854775808, has a magnitude one above the largest, so
            // it cannot be made by negating a signed value and is named directly. Anything below
            // it is reported as floating point.
            if (fits && v <= kMinMagnitude)
                return sax_.number_integer(v == kMinMagnitude
                                               ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(v));
        }
        // strtod needs a terminating zero, which a view into the reply does not have, so the
        // digits are copied first.
        numberText_.assign(start, p_);
        return sax_.number_float(std::strtod(numberText_.c_str(), nullptr), numberText_);
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hex digits after "\u"; -1 when they are not.
    int Code4() {
        // p_ moves only when all four digits are good. "00e9" gives 233.
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        p_ += 4;
        return v;
    }
    // Appends a code point as UTF-8. 0xE9, for example, becomes the two bytes C3 A9. Surrogates
    // must be combined beforehand, as StringRest does, since they have no valid encoding of their
    // own.
    void Put(std::uint32_t cp) {
        if (cp < 0x80) {
            buffer_.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            buffer_.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            buffer_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            buffer_.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            buffer_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            buffer_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            buffer_.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            buffer_.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            buffer_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            buffer_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    // The length of a well-formed UTF-8 sequence of two to four bytes at p_, else 0.
    size_t Utf8() const {
        // Reads as 0 past the end, which no continuation range accepts, so a sequence cut off by
        // the end of the text is refused without a separate length check.
        const auto b = [&](std::ptrdiff_t i) {
            return i < end_ - p_ ? static_cast<unsigned char>(p_[i]) : 0u;
        };
        const auto cont = [&](std::ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return b(i) >= lo && b(i) <= hi;
        };
        const unsigned c = b(0);
        // The narrower second-byte ranges keep out encodings longer than needed (after E0 and F0),
        // surrogates (after ED) and code points above 10FFFF (after F4). Stray continuation bytes,
        // C0, C1 and F5 upwards match no line and give 0.
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
        if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
        if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    // The bytes of eight (read little-endian) that end a run of plain characters: a quote, a
    // backslash, a control character or a byte of a multi-byte character. Bits above the lowest
    // may be false; the lowest set one marks the first such byte.
    static std::uint64_t RunEnds(std::uint64_t w) {
        constexpr std::uint64_t ones = 0x0101010101010101u, high = 0x8080808080808080u;
        const auto              zeroByte = [](std::uint64_t x) { return (x - ones) & ~x & high; };
        // XOR turns the sought character into a zero byte, and subtracting one then sets its top
        // bit. The borrow can reach the next byte: in "# the # is marked falsely, since it differs
        // from the quote by 1. Borrows only run upwards, so the lowest mark is right.
        return zeroByte(w ^ (ones * '"')) | zeroByte(w ^ (ones * '\\')) |
               ((w - ones * 0x20) & ~w & high) | (w & high);
    }

    // Past the plain characters at p_: sixteen bytes at a time where SSE2 is there, else eight.
    void SkipPlain() {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
        const __m128i space =
            _mm_set1_epi8(0x20);  // below it as signed: controls and bytes >= 0x80
        for (; end_ - p_ >= 16; p_ += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
            const __m128i ends =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                             _mm_cmplt_epi8(v, space));
            // Bit i of the mask stands for byte i, so the count of trailing zeros is the distance
            // to the first byte that ends the run.
            if (const int m = _mm_movemask_epi8(ends)) {
                p_ += std::countr_zero(static_cast<unsigned>(m));
                return;
            }
        }
#endif
        // On a big-endian machine the lowest mark would belong to the last byte in the text, so
        // the byte loop below does all the work there.
        if constexpr (std::endian::native == std::endian::little) {
            for (std::uint64_t w; end_ - p_ >= 8; p_ += 8) {
                // memcpy allows p_ to be at any alignment.
                std::memcpy(&w, p_, 8);
                if (const std::uint64_t ends = RunEnds(w)) {
                    // The mark is the top bit of its byte: a lowest set bit of 23 means byte 2, as
                    // 23 / 8 is 2.
                    p_ += std::countr_zero(ends) / 8;
                    return;
                }
            }
        }
        // Finishes the last bytes, too few for a whole block. Afterwards p_ is at the end or at a
        // byte that the caller must judge.
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return;
            ++p_;
        }
    }

    // The string at p_ (its opening quote), checked. When kept, its text is in text_: a view of
    // the reply itself, or, once an escape is met, the text decoded into buffer_.
    bool String(bool keep = true) {
        // A view into the reply stays valid as long as the reply does, but one into buffer_ only
        // until the next string with an escape. The handler therefore has to use or copy the text
        // at once.
        ++p_;
        const char* start = p_;
        SkipPlain();
        if (p_ != end_ && *p_ == '"') {  // the common case: plain characters only
            if (keep) text_ = std::string_view(start, static_cast<size_t>(p_ - start));
            ++p_;
            return true;
        }
        return StringRest(start, keep);
    }

    // The rest of the string begun at `start`, from p_ on.
    bool StringRest(const char* start, bool keep) {
        bool decoded = false;
        for (;;) {
            const char* run = p_;
            SkipPlain();
            // Before the first escape nothing is copied, as the text can still be given as a view
            // from start.
            if (decoded && keep) buffer_.append(run, p_);
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (keep)
                    text_ = decoded ? std::string_view(buffer_)
                                    : std::string_view(start, static_cast<size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const size_t n = Utf8();
                if (n == 0) return false;
                if (decoded && keep) buffer_.append(p_, n);
                p_ += n;
                continue;
            }
            if (!decoded) {
                decoded = true;
                // Brings over what came before the first escape. For ab\ncd the buffer gets "ab",
                // then the newline, then "cd" in the next round. When the string is not kept, it
                // is merely emptied, so that decoded escapes do not pile up.
                buffer_.assign(start, keep ? p_ : start);
            }
            ++p_;  // the backslash
            if (p_ == end_) return false;
            const char e = *p_++;
            switch (e) {
                case '"':
                    buffer_.push_back('"');
                    break;
                case '\\':
                    buffer_.push_back('\\');
                    break;
                case '/':
                    buffer_.push_back('/');
                    break;
                case 'b':
                    buffer_.push_back('\b');
                    break;
                case 'f':
                    buffer_.push_back('\f');
                    break;
                case 'n':
                    buffer_.push_back('\n');
                    break;
                case 'r':
                    buffer_.push_back('\r');
                    break;
                case 't':
                    buffer_.push_back('\t');
                    break;
                case 'u': {
                    const int hi = Code4();
                    // A low surrogate may only come second in a pair, so one standing first is
                    // refused.
                    if (hi < 0 || (hi >= 0xDC00 && hi <= 0xDFFF)) return false;
                    if (hi >= 0xD800 && hi <= 0xDBFF) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        const int lo = Code4();
                        // Also catches the -1 of Code4, which is below the range.
                        if (lo < 0xDC00 || lo > 0xDFFF) return false;
                        Put(0x10000 + ((static_cast<std::uint32_t>(hi) - 0xD800) << 10) +
                            (static_cast<std::uint32_t>(lo) - 0xDC00));
                    } else {
                        Put(static_cast<std::uint32_t>(hi));
                    }
                    break;
                }
                default:
                    return false;
            }
        }
    }

    const char*       p_;
    const char*       end_;
    Sax&              sax_;
    std::vector<bool> open_, skipOpen_;
    std::string       buffer_, numberText_;
    std::string_view  text_;  // the last string kept
};

}  // namespace

// True means that all three root keys came and each seat had its integers; absent texts are only
// noted in r. If r had already failed before the call, the result is false and out is left empty.
bool ReadSeatReply(std::string_view text, SeatReply& out, ReplyReader& r) {
    out.availableSeats.clear();  // their capacity is kept for the next reply
    out.seatPlan.clear();
    SeatReplySax sax(out, r);
    // The result of Run can be passed over, because each way it fails leaves a reason in r, and
    // Finish looks there first.
    JsonScanner<SeatReplySax>(text, sax).Run();
    // Seats are written as they are read, so a failure halfway leaves some behind. Clearing them
    // means the caller never sees part of a reply.
    if (!sax.Finish()) {
        out.availableSeats.clear();
        out.seatPlan.clear();
    }
    return r.ok();
}

}  // namespace tickets
