// The localization service: the current language and its event, right-to-left shaping and the
// locale-free lower case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"

namespace {

// Language, listeners and log settings are shared by the whole process, so the engine is reset on
// both sides of a test. The standard sink is off in between, which keeps expected log lines out of
// the test output.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStandardSink(false);
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetStandardSink(true);
    }
};

TEST_F(LocalizationTest, LanguageChangesRaiseTheEventOnceAndResetGoesBackToEnglish) {
    std::vector<std::string> seen;
    // The listener holds a reference to the local seen, so it must be gone before the test
    // returns; the Reset below removes it.
    Localization::languageChanged().Add([&](const std::string& l) { seen.push_back(l); });
    EXPECT_EQ(Localization::CurrentLanguage(), "English");

    Localization::SetCurrentLanguage("Turkish");
    Localization::SetCurrentLanguage("Turkish");  // no change, no event
    LogCapture log;
    // Refused means that the language stays, no event is raised and the name goes to the log.
    Localization::SetCurrentLanguage("Klingon");  // refused
    EXPECT_EQ(Localization::CurrentLanguage(), "Turkish");
    EXPECT_EQ(seen, (std::vector<std::string>{"Turkish"}));
    EXPECT_TRUE(log.Contains("Klingon"));

    Engine::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_TRUE(Localization::languageChanged().Empty());
    EXPECT_EQ(Localization::Languages().size(), 11u);
}

// text is UTF-8 in reading order, while expected holds code points with the joined letter forms
// already chosen.
struct ShapeCase {
    const char*    name;
    std::string    text;
    std::u32string expected;  // display form, left to right
};

// Encodes code points up to U+FFFF in one, two or three bytes, which covers the characters used
// here. U+0633 gives D8 B3: 0x633 >> 6 is 0x18, and the low six bits are 0x33. U+FEB3 gives EF BA
// B3.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST_F(LocalizationTest, ShapesArabicAndPersianIntoDisplayForm) {
    // سلام: seen initial, lam-alef final ligature, meem alone; then read right to left.
    const std::u32string salam = U"\u0633\u0644\u0627\u0645";
    // پدر: pe initial, dal final, reh alone (dal never joins on).
    const std::u32string pedar   = U"\u067E\u062F\u0631";
    // Order is the hard part. The four letters of salam become three forms, since lam and alef
    // merge, and they come out reversed. Digits keep their own order, so 25 moves to the front but
    // does not become 52. A line break splits the work, so the first line stays first. Tags still
    // open before and close after their text, even when that text changes place.
    const ShapeCase      cases[] = {
             {"arabic word", Utf8(salam), U"\uFEE1\uFEFC\uFEB3"},
             {"persian word", Utf8(pedar), U"\uFEAD\uFEAA\uFB58"},
             {"digits keep their order", Utf8(salam + U" 25"), U"25 \uFEE1\uFEFC\uFEB3"},
             {"lines shaped one by one", Utf8(salam + U"\n" + pedar),
              U"\uFEE1\uFEFC\uFEB3\n\uFEAD\uFEAA\uFB58"},
             {"tags around the text", "<color=cyan>" + Utf8(pedar) + "</color>",
              U"<color=cyan>\uFEAD\uFEAA\uFB58</color>"},
             {"tags inside the line", Utf8(salam) + " <color=red>" + Utf8(pedar) + "</color>",
              U"<color=red>\uFEAD\uFEAA\uFB58</color> \uFEE1\uFEFC\uFEB3"},
             {"latin unchanged", "Hurry up! Time is running out!", U"Hurry up! Time is running out!"},
             {"empty", "", U""},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(Localization::ShapeRightToLeft(c.text), Utf8(c.expected)) << c.name;
    }
}

TEST_F(LocalizationTest, LowerCaseIgnoresTheLocaleRules) {
    const struct {
        const char* text;
        const char* lower;
    } cases[] = {
        {"Eliminate ALL Threats", "eliminate all threats"},
        {"ISTANBUL", "istanbul"},  // never the dotless i of Turkish rules
        {"\u0130zmir", "izmir"},   // dotted capital I
        {"\u00C7ARPI\u015E", "\u00E7arpi\u015F"},
        {"\u0421\u041D\u0410\u0419\u041F\u0415\u0420",
         "\u0441\u043D\u0430\u0439\u043F\u0435\u0440"},
        {"\u00DCBER Stra\u00DFe", "\u00FCber stra\u00DFe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localization::ToLowerInvariant(c.text), c.lower) << c.text;
}

TEST_F(LocalizationTest, UpperCaseIgnoresTheLocaleRules) {
    // Mapping up cannot be undone in general: dotless i becomes I, which goes down to i, and both
    // forms of small sigma give the same capital. Letters without case pass unchanged.
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"Select Mission", "SELECT MISSION"},
        {"istanbul", "ISTANBUL"},  // never the dotted capital of Turkish rules
        {"G\u00F6rev Se\u00E7", "G\u00D6REV SE\u00C7"},
        {"Elige misi\u00F3n", "ELIGE MISI\u00D3N"},
        {"\u00E7arp\u0131\u015F", "\u00C7ARPI\u015E"},  // dotless i
        {"\u0441\u043D\u0430\u0439\u043F\u0435\u0440 \u0451",
         "\u0421\u041D\u0410\u0419\u041F\u0415\u0420 \u0401"},
        {"\u03C3\u03BF\u03C2", "\u03A3\u039F\u03A3"},              // final sigma
        {"\u0627\u062E\u062A\u0631", "\u0627\u062E\u062A\u0631"},  // no case
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localization::ToUpperInvariant(c.text), c.upper) << c.text;
}

}  // namespace
