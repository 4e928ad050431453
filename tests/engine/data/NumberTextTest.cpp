// Number text of the data files: '.' as the decimal mark, nothing but plain decimal notation.

#include <gtest/gtest.h>

#include <locale>
#include <optional>

#include "engine/data/NumberText.h"

namespace {

struct IntCase {
    const char*                 text;
    std::optional<std::int32_t> expected;
};

TEST(NumberText, ParseInt) {
    const IntCase cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"\t12\n", 12},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const IntCase& c : cases) {
        std::int32_t v  = -99;
        const bool   ok = NumberText::ParseInt(c.text, v);
        EXPECT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        if (ok && c.expected) {
            EXPECT_EQ(v, *c.expected) << '"' << c.text << '"';
        }
    }
}

struct FloatCase {
    const char*          text;
    bool                 groups;
    std::optional<float> expected;
};

// The iostream locale of the process says ',' is the decimal mark; the data files never do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(NumberText, ParseFloatReadsDotsWhateverTheLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaDecimal));
    const FloatCase   cases[]  = {
           {"1.5", false, 1.5f},         {" -0.25 ", false, -0.25f},
           {".5", false, 0.5f},          {"3.", false, 3.0f},
           {"1e3", false, 1000.0f},      {"2.5E-1", false, 0.25f},
           {"-12", false, -12.0f},       {"1e-60", false, 0.0f},
           {"1,5", false, std::nullopt}, {"1,000.5", true, 1000.5f},
           {",5", true, std::nullopt},   {"inf", false, std::nullopt},
           {"nan", false, std::nullopt}, {"0x1p3", false, std::nullopt},
           {"1e", false, std::nullopt},  {".", false, std::nullopt},
           {"", false, std::nullopt},    {"1.2.3", false, std::nullopt},
    };
    for (const FloatCase& c : cases) {
        float      v  = -99;
        const bool ok = NumberText::ParseFloat(c.text, v, c.groups);
        EXPECT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        if (ok && c.expected) {
            EXPECT_FLOAT_EQ(v, *c.expected) << '"' << c.text << '"';
        }
    }
    std::locale::global(previous);
}

TEST(NumberText, FormatReadsBack) {
    for (float f : {0.1f, 1.5f, 100.0f, -3.25f, 1e-7f}) {
        float back = 0;
        ASSERT_TRUE(NumberText::ParseFloat(NumberText::Format(f), back)) << f;
        EXPECT_EQ(back, f);
    }
    EXPECT_EQ(NumberText::Format(100.0f), "100");
}

}  // namespace
