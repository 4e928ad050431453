// Values a field's type cannot hold, from the console's text and from a scene document: refused
// with a line that names the field, and the field keeps its value.

#include <cmath>
#include <limits>
#include <optional>

#include "EngineFixture.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Runs one table of values through the two ways a field is set from text, the console parser and
// the scene loader, and expects both to take or refuse the same ones. RangeProbe carries the
// fields, registered by name so that both ways find them through its type, and the two enums give
// it signed and unsigned one-byte storage. A refused value must leave the default standing, so
// each table row gets a probe of its own. Lists, and float arguments converted to an int, have
// separate tests because a different outcome is expected there.
enum class Small : std::int8_t { A = 1 };
enum class Byte : std::uint8_t { B = 2 };

// The defaults are part of the test: a refused row expects its field's default back, so a change
// here needs the same change in the last column of kCases.
class RangeProbe : public Behaviour {
    COMPONENT(RangeProbe, Behaviour)
  public:
    int              count  = 5;
    float            speed  = 2.5f;
    Small            small  = Small::A;
    Byte             byte   = Byte::B;
    Vector3          offset = {1, 2, 3};
    Color            tint   = {1, 1, 1, 1};
    Rect             area   = {0, 0, 10, 10};
    Quaternion       turn   = Quat::identity();
    std::vector<int> counts;
};

// These strings are the names used by the table, the scene documents and the refusal messages, so
// all of them have to agree.
REGISTER_COMPONENT(RangeProbe) {
    type.Field("count", &RangeProbe::count)
        .Field("speed", &RangeProbe::speed)
        .Field("small", &RangeProbe::small)
        .Field("byte", &RangeProbe::byte)
        .Field("offset", &RangeProbe::offset)
        .Field("tint", &RangeProbe::tint)
        .Field("area", &RangeProbe::area)
        .Field("turn", &RangeProbe::turn)
        .Field("counts", &RangeProbe::counts);
}

// One row serves both tests, so the reason fragment has to fit the wording of the console and of
// the loader alike.
struct Case {
    const char* field;
    const char* text;     // as typed at the console; null: no console case
    const char* json;     // as written in a scene document; null: JSON cannot say it
    const char* refused;  // a fragment of the reason; null: the value is taken
    const char* after;    // the field's value afterwards, as the console shows it
};

// Limits are paired with the first value past them: 2147483647 is taken, 2147483648 is not. The
// low 32 bits of -4294967296 are all zero, so cutting it down would give 0 and not the kept 5. The
// loose fragment "is " is for rows whose two forms fail differently: the console gets nan, which
// is not finite, while the JSON form gets 1e39, which is beyond a float.
const Case kCases[] = {
    {"count", "2147483647", "2147483647", nullptr, "2147483647"},
    {"count", "-2147483648", "-2147483648", nullptr, "-2147483648"},
    {"count", "2147483648", "2147483648", "is beyond an int (-2147483648 to 2147483647)", "5"},
    {"count", "-4294967296", "-4294967296", "is beyond an int", "5"},
    {"count", "18446744073709551615", "18446744073709551615", "beyond a whole number of 64 bits",
     "5"},
    {"speed", "3.4028235e+38", "3.4028235e+38", nullptr, "3.4028235e+38"},
    {"speed", "-1e-45", "-1e-45", nullptr, "-1e-45"},
    {"speed", "1e-400", "1e-400", nullptr, "0"},  // below the range reads as 0
    {"speed", "3.4028236e+38", "3.4028236e+38", "is beyond the float range", "2.5"},
    {"speed", "-1e39", "-1e39", "is beyond the float range", "2.5"},
    {"speed", "1e400", nullptr, "is beyond the float range", "2.5"},
    {"speed", "nan", nullptr, "is not a finite number", "2.5"},
    {"speed", "-inf", nullptr, "is not a finite number", "2.5"},
    {"small", "127", "127", nullptr, "127"},
    {"small", "-128", "-128", nullptr, "-128"},
    {"small", "128", "128", "is beyond the enum's storage (-128 to 127)", "1"},
    {"byte", "255", "255", nullptr, "255"},
    {"byte", "256", "256", "is beyond the enum's storage (0 to 255)", "2"},
    {"byte", "-1", "-1", "(0 to 255)", "2"},
    {"offset", "4,5,6", "[4, 5, 6]", nullptr, "(4, 5, 6)"},
    {"offset", "1,2,nan", "[1, 2, 1e39]", "is ", "(1, 2, 3)"},
    {"tint", "1,0,0,inf", "[1, 0, 0, 1e300]", "is ", "rgba(1, 1, 1, 1)"},
    {"area", "0,0,1e39,1", "[0, 0, 1e39, 1]", "is beyond the float range", "rect(0, 0, 10, 10)"},
    {"turn", "0,1e39,0", "[0, 1e39, 0]", "is beyond the float range", "euler(0, 0, 0)"},
};

class FieldRangeTest : public EngineTest {
  protected:
    // Reads a field back by its registered name in the console's own format, so the tests compare
    // strings for every field type. The name must be one registered above.
    std::string Show(RangeProbe& p, const char* field) {
        const FieldInfo* f = p.Type().FindField(field);
        return engine::detail::FieldToString(*f, f->address(p));
    }
    // Built with the fixture, so Resources already points at the test's own folder when a scene is
    // written and booted.
    TempResources files_;
};

TEST_F(FieldRangeTest, TheConsoleRefusesWhatTheFieldCannotHold) {
    for (const Case& c : kCases) {
        if (!c.text) continue;
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // A new probe for each row, so that a value taken by one row cannot pass for the kept
        // default of the next.
        Ref<RangeProbe>  p = GameObject::Create("p")->AddComponent<RangeProbe>();
        const FieldInfo* f = p->Type().FindField(c.field);
        std::string      error;
        const bool       taken = engine::detail::FieldFromString(*f, f->address(*p), c.text, error);
        EXPECT_EQ(taken, c.refused == nullptr) << error;
        if (c.refused) {
            // Searching backwards from position 0 can match only at the very start, so the message
            // must open with the field and the typed text, as in count '2147483648'.
            EXPECT_EQ(error.rfind(std::string(c.field) + " '" + c.text + "' ", 0), 0u) << error;
            EXPECT_NE(error.find(c.refused), std::string::npos) << error;
            EXPECT_NE(error.find(std::string("the field keeps ") + c.after), std::string::npos)
                << error;
        }
        // Checked for both outcomes: the new value if it was taken, the default if it was refused.
        EXPECT_EQ(Show(*p, c.field), c.after);
    }
}

TEST_F(FieldRangeTest, TheSceneLoaderRefusesWhatTheFieldCannotHold) {
    std::string objects;
    // All rows share one scene, an object per row. The object is named after the table index,
    // skipped rows included, so the checking loop below finds it again with the same i.
    for (size_t i = 0; i < std::size(kCases); ++i) {
        if (!kCases[i].json) continue;
        // Doubled braces come out as single ones. The first placeholder is the separator, which is
        // empty for the first object so that the list has no leading comma.
        objects += fmt::format(
            R"({}{{"name": "case{}", "components": [{{"type": "RangeProbe", "fields": {{"{}": {}}}}}]}})",
            objects.empty() ? "" : ",\n", i, kCases[i].field, kCases[i].json);
    }
    files_.Write("Scenes/Range", "{\"objects\": [" + objects + "]}");
    LogCapture log;
    // The boot has to succeed although many rows are bad: a refused field does not fail the scene.
    ASSERT_TRUE(Engine::Boot("Range"));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        if (!c.json) continue;
        SCOPED_TRACE(std::string(c.field) + " " + c.json);
        const std::string where =
            fmt::format("object 'case{}', component RangeProbe, field '{}': ", i, c.field);
        int lines = 0;
        for (const auto& line : log.Lines()) {
            if (line.text.find(where) == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.text.find(c.refused ? c.refused : "?"), std::string::npos) << line.text;
        }
        // Exactly one line for a refused row and none for a taken one, so a refusal reported twice
        // fails too.
        EXPECT_EQ(lines, c.refused ? 1 : 0);
        Ref<GameObject> go = GameObject::Find(fmt::format("case{}", i));
        ASSERT_TRUE(go);
        EXPECT_EQ(Show(*go->GetComponent<RangeProbe>(), c.field), c.after);
    }
}

TEST_F(FieldRangeTest, AListKeepsItsOtherElementsWhenOneIsOutOfRange) {
    files_.Write("Scenes/List", R"({"objects": [{"name": "p", "components": [
        {"type": "RangeProbe", "fields": {"counts": [1, 4294967296, 3]}}]}]})");
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("List"));
    EXPECT_TRUE(log.Contains("field 'counts': element 1: 4294967296 is beyond an int"));
    // The refused element keeps its place as 0, so the 3 stays at index 2. Since 4294967296 cut to
    // 32 bits would also be 0, it is the log line above that proves the refusal.
    EXPECT_EQ(GameObject::Find("p")->GetComponent<RangeProbe>()->counts,
              (std::vector<int>{1, 0, 3}));
}

// Fractions drop toward zero. Near 2^31 floats are 128 apart below it and 256 apart above it, so
// 2147483520 is the last one that fits, and -2147483904 is the first one under the lowest int,
// which is itself a float and is taken.
TEST(ValueConversion, AFloatArgumentConvertsToAnIntOnlyWhereAnIntHoldsIt) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float              v;
        std::optional<int> expected;
    } cases[] = {
        {7.9f, 7},
        {-7.9f, -7},
        {-2147483648.0f, std::numeric_limits<int>::min()},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, std::nullopt},
        {-2147483904.0f, std::nullopt},
        {3e9f, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {std::nanf(""), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Value(c.v).As<int>(), c.expected) << c.v;
        // For the enum only the presence of a result is compared, not its value.
        EXPECT_EQ(Value(c.v).As<Small>().has_value(), c.expected.has_value()) << c.v;
    }
}

}  // namespace
