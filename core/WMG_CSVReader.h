#pragma once
// The CSV reader of the localization table: a header line of column names, then one row per line,
// each a map from column name to its cell typed as an integer, a float or text.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class WMG_CSVReader {
  public:
    using Cell = std::variant<std::string, int, float>;
    using Row  = std::map<std::string, Cell, std::less<>>;

    // The rows of a text resource. A missing resource, or one that is not UTF-8 text, is logged
    // and gives no rows.
    static std::vector<Row> Read(std::string_view file);
    static std::vector<Row> Parse(std::string_view text);

    // Lines end at CR LF, LF CR, LF or CR, tried in that order at each position.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // Cells end at each comma followed by an even number of double quotes up to the line's end,
    // so commas inside quotes stay.
    static std::vector<std::string_view> SplitCells(std::string_view line);
    // Leading and trailing double quotes and every backslash removed, then typed: a 32-bit integer,
    // else a decimal number ('.' as the mark, digit groups allowed), else text.
    static Cell CleanCell(std::string_view raw);

    // A cell as text (numbers in decimal).
    static std::string CellText(const Cell& cell);
};
