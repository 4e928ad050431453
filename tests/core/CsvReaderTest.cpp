// The CSV reader of the localization table: line and cell splitting, cleaning and typing, rows.

#include <string>
#include <variant>
#include <vector>

#include "DataTestSupport.h"
#include "core/WMG_CSVReader.h"

namespace {

using Cell = WMG_CSVReader::Cell;
using Strs = std::vector<std::string>;

// Checks the CSV reader stage by stage: text into lines, a line into cells, a raw cell into a
// typed value, then whole tables through Parse and named resources through Read. The splitters
// hand back string views, so Texts copies them into owning strings that compare with the expected
// lists. The splitting, cleaning and parsing tests work on literals in memory; the Read test
// writes files into the fixture's temporary resource folder and captures the log.
Strs Texts(const std::vector<std::string_view>& parts) {
    return Strs(parts.begin(), parts.end());
}

// A two-character break counts once, but two CRs are two breaks and leave an empty line between
// them. A final break adds an empty last line, and empty text is one empty line, not none.
TEST(CsvReader, LineSeparatorsTriedInOrderAtEachPosition) {
    const struct {
        const char* name;
        std::string text;
        Strs        lines;
    } cases[] = {
        {"crlf", "a\r\nb", {"a", "b"}},
        {"lfcr", "a\n\rb", {"a", "b"}},
        {"cr cr", "a\r\rb", {"a", "", "b"}},
        {"lf then crlf", "a\n\r\nb", {"a", "", "b"}},
        {"trailing lf", "a\nb\n", {"a", "b", ""}},
        {"no separator", "abc", {"abc"}},
        {"empty", "", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(WMG_CSVReader::SplitLines(c.text)), c.lines) << c.name;
}

// Quotes are still part of the cells here; CleanCell strips them in a later stage.
TEST(CsvReader, CommasInsideQuotesDoNotSplit) {
    const struct {
        const char* line;
        Strs        cells;
    } cases[] = {
        {R"(a,"b,c",d)", {"a", R"("b,c")", "d"}},
        {"a,b,", {"a", "b", ""}},
        {",a", {"", "a"}},
        {R"("x,y")", {R"("x,y")"}},
        {R"(a,"b)", {R"(a,"b)"}},  // an odd quote keeps every comma before it
        {R"(a,"b,c","d,e")", {"a", R"("b,c")", R"("d,e")"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts(WMG_CSVReader::SplitCells(c.line)), c.cells) << c.line;
    }
}

// Blanks are ignored when the text is a number (" 7 " gives 7) but kept in a string. Doubled
// quotes go at the ends and stay in the middle.
TEST(CsvReader, CleaningStripsOuterQuotesAndBackslashesThenTypes) {
    const struct {
        const char* raw;
        Cell        expected;
    } cases[] = {
        {R"("12")", 12},
        {" 7 ", 7},
        {"-3", -3},
        {"1.5", 1.5f},
        {"1,000.5", 1000.5f},
        {"1e3", 1000.0f},
        {"99999999999", 99999999999.0f},  // past 32 bits: a float
        {R"("b,c")", std::string("b,c")},
        {R"(a\b\)", std::string("ab")},
        {R"(""x"")", std::string("x")},
        {R"(say ""hi"" now)", std::string(R"(say ""hi"" now)")},
        {" spaced ", std::string(" spaced ")},
        {"NaN", std::string("NaN")},
        {"", std::string("")},
    };
    for (const auto& c : cases) EXPECT_EQ(WMG_CSVReader::CleanCell(c.raw), c.expected) << c.raw;
}

TEST(CsvReader, RowsMapHeaderNamesToCells) {
    const std::string text =
        "\"English\",Term,Spanish,Term\n"
        "Hello,hello,Hola,last\r\n"
        ",skipped,because,empty first\n"
        "\n"
        "Short,s\n"
        "Long,l,Largo,t,extra,cells\n";
    const std::vector<WMG_CSVReader::Row> rows = WMG_CSVReader::Parse(text);
    // The line with an empty first cell and the blank line give no row, which leaves Hello, Short
    // and Long.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("\"English\""), Cell(std::string("Hello")));  // header kept as written
    EXPECT_EQ(rows[0].at("Term"), Cell(std::string("last")));          // the later cell wins
    EXPECT_EQ(rows[0].at("Spanish"), Cell(std::string("Hola")));
    // A short line leaves its missing columns out of the map, so a caller must not use at() for
    // them unchecked.
    EXPECT_FALSE(rows[1].contains("Spanish"));
    EXPECT_EQ(rows[1].at("Term"), Cell(std::string("s")));
    // Four headers with Term twice make three keys; the two extra cells are dropped.
    EXPECT_EQ(rows[2].size(), 3u);

    EXPECT_TRUE(WMG_CSVReader::Parse("English,Term").empty());
    EXPECT_TRUE(WMG_CSVReader::Parse("English,Term\n").empty());
    EXPECT_TRUE(WMG_CSVReader::Parse("").empty());
}

// A suite of its own, because googletest does not allow TEST and TEST_F under one suite name.
class CsvReadTest : public GameDataTest {};

TEST_F(CsvReadTest, MissingOrBinaryResourcesAreLoggedAndGiveNoRows) {
    UseOwnResources();
    // The explicit length keeps the NUL, at which a plain literal would end: 13 header bytes plus
    // 6 make 19.
    Write("Binary.csv", std::string("English,Term\nA\0B,C\n", 19));
    Write("Latin1.csv", "English,Term\nCaf\xE9,Caf\xE9\n");
    Write("Good.csv", "English,Term\nCafé,Café\n");
    const struct {
        const char* name;
        size_t      rows;
        const char* logged;
    } cases[] = {{"Missing", 0, "no such resource"},
                 {"Binary", 0, "not UTF-8 text"},
                 {"Latin1", 0, "not UTF-8 text"},
                 {"Good", 1, nullptr}};
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(WMG_CSVReader::Read(c.name).size(), c.rows) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(std::string(c.name) + ": " + c.logged)) << c.name;
        }
    }
}

}  // namespace
