// Number text of the data files: '.' as the decimal mark, nothing but plain decimal notation.

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/NumberText.h"

namespace {

// An empty `expected` means ParseInt must refuse the text; otherwise it holds the exact value to
// be read.
struct IntCase {
    const char*                 text;
    std::optional<std::int32_t> expected;
};

TEST(NumberText, ParseInt) {
    // White space around the number and a leading plus are accepted. The two limits of a 32-bit
    // integer read whole, but 2147483648, one above, is refused rather than clamped. Characters
    // left over after the digits refuse the whole text, so "12a" does not read as 12 nor "1.0" as
    // 1.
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
        // No case expects -99, so a parse that reports success without writing its result shows up
        // in the value check.
        std::int32_t v  = -99;
        const bool   ok = NumberText::ParseInt(c.text, v);
        EXPECT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        // Reading `*c.expected` is only defined when it holds a value, and a disagreement about
        // success has been reported just above.
        if (ok && c.expected) {
            EXPECT_EQ(v, *c.expected) << '"' << c.text << '"';
        }
    }
}

// `groups` is handed to ParseFloat as its third argument and allows commas between digit groups:
// "1,000.5" reads as 1000.5 with it, while ",5" is refused even so.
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
    // The new locale copies the current one and replaces only its number punctuation. It takes
    // ownership of the facet made with `new`, so there is no matching delete.
    const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaDecimal));
    // strtof would take "inf", "nan" and "0x1p3", and would read the 1 of "1e" and stop;
    // ParseFloat must refuse all four. "1e-60" lies below the smallest float and is accepted as
    // zero.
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
            // This comparison tolerates a few units in the last place; the test against strtof
            // below compares the exact bits.
            EXPECT_FLOAT_EQ(v, *c.expected) << '"' << c.text << '"';
        }
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so the earlier locale is
    // put back even after a failed case and does not leak into later tests.
    std::locale::global(previous);
}

// Texts of the grammar against strtoll and strtof of the "C" locale (the tests run in it): the
// same value where those read one within range; refused where they report a value above the range;
// a float below the range reads as zero of its sign, as strtof gives it.
TEST(NumberText, ReadsAsTheCLibraryDoesOverTheGrammar) {
    // The texts sit on both sides of the 32-bit and the 64-bit limits. The long run of leading
    // zeros still reads as 12, so the number of digits alone cannot decide whether a value fits.
    const char* ints[] = {"0",
                          "-0",
                          "2147483647",
                          "-2147483648",
                          "2147483648",
                          "-2147483649",
                          "0000000000000000000000000000000012",
                          "99999999999999999999999999",
                          " +7",
                          "9223372036854775807",
                          "9223372036854775808",
                          "-9223372036854775809"};
    for (const char* text : ints) {
        // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE
        // would make the next text look too large.
        errno                    = 0;
        const long long expected = std::strtoll(text, nullptr, 10);
        // Two checks are needed: 2147483648 fits a long long and raises no ERANGE, so the 32-bit
        // limits catch it, while 9223372036854775808 is clamped by strtoll and only ERANGE tells.
        const bool      fits = errno != ERANGE && expected >= INT32_MIN && expected <= INT32_MAX;
        std::int32_t    v    = -99;
        const bool      ok   = NumberText::ParseInt(text, v);
        EXPECT_EQ(ok, fits) << '"' << text << '"';
        if (ok && fits) {
            EXPECT_EQ(v, expected) << '"' << text << '"';
        }
    }

    // This is 1e41, too large for a float by itself, yet with "E-10" it becomes 1e31 and fits. The
    // range can be judged only from digits and exponent together.
    const std::string        longMantissa = "1" + std::string(41, '0');  // 42 digits
    // This is 1e-46, which alone rounds to zero, but with "e38" it becomes 1e-8, so the digits
    // behind the zeros must not be dropped early.
    const std::string        tinyFraction = "." + std::string(45, '0') + "1";
    // Several entries sit on rounding edges. 1.4e-45 rounds to the smallest subnormal float, and
    // 7e-46 lies just under half of it and rounds to zero. With "e38", 3.4028235 gives the largest
    // float and 3.40282357 overflows. The last two are the midpoint between the largest float and
    // 2^128, which rounds up out of range, and 2^128 itself.
    const std::string        mantissas[]  = {"0",
                                             "1",
                                             "2.5",
                                             "123456789",
                                             "0.000123",
                                             longMantissa,
                                             "0." + longMantissa,
                                             tinyFraction,
                                             "0." + std::string(44, '0') + "14",
                                             "0." + std::string(44, '0') + "07",
                                             "3.4028235",
                                             "3.40282357",
                                             "1.17549435",
                                             "340282356779733661637539395458142568448",
                                             "340282366920938463463374607431768211456"};
    // The two longest exponents do not fit a 64-bit integer. They must still give zero for the
    // negative one, a refusal for the positive one, and zero for the mantissa "0" in both cases.
    const char*              exponents[]  = {"",
                                             "e0",
                                             "E-0",
                                             "e+0",
                                             "e38",
                                             "e39",
                                             "e-38",
                                             "e-45",
                                             "e-46",
                                             "e10",
                                             "E-10",
                                             "e-400",
                                             "e400",
                                             "e-999999999999999999999",
                                             "e999999999999999999999"};
    std::vector<std::string> texts;
    // Two signs, 15 mantissas and 15 exponents give 450 texts.
    for (const char* sign : {"", "-"})
        for (const std::string& m : mantissas)
            for (const char* e : exponents) texts.push_back(sign + m + e);
    for (const std::string& text : texts) {
        errno                = 0;
        const float expected = std::strtof(text.c_str(), nullptr);
        // ERANGE may be set for results that are too small as well, so the infinite result is what
        // marks a value above the range.
        const bool  above    = errno == ERANGE && std::isinf(expected);
        float       v        = -99;
        const bool  ok       = NumberText::ParseFloat(text, v);
        EXPECT_EQ(ok, !above) << '"' << text << '"';
        if (ok && !above) {
            // Comparing bits tells -0 from 0, which compare equal as floats, and lets no rounding
            // difference pass.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(expected))
                << '"' << text << "\" reads " << v << ", strtof " << expected;
        }
    }
}

TEST(NumberText, FormatReadsBack) {
    // The exact comparison below requires Format to write enough digits to identify each float,
    // and ParseFloat to read whatever notation it picks for 1e-7.
    for (float f : {0.1f, 1.5f, 100.0f, -3.25f, 1e-7f}) {
        float back = 0;
        ASSERT_TRUE(NumberText::ParseFloat(NumberText::Format(f), back)) << f;
        EXPECT_EQ(back, f);
    }
    // A whole number is written without a decimal mark or trailing zeros.
    EXPECT_EQ(NumberText::Format(100.0f), "100");
}

}  // namespace
