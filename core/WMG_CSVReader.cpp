/*
 * Turns CSV text into rows of typed cells keyed by column name. Read loads and checks the
 * resource, then Parse splits it into lines, the lines into cells, and types each cell through
 * CleanCell. The splitting works on views into the caller's text, which must stay alive meanwhile;
 * the finished rows own their strings.
 */
#include "core/WMG_CSVReader.h"

#include "engine/base/Log.h"
#include "engine/data/NumberText.h"
#include "engine/io/Resources.h"

namespace {

// Well-formed UTF-8 without NUL characters.
bool IsText(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        // The lead byte's high bits give the sequence length. A byte that cannot start a sequence,
        // such as 0x80, gives 0 and fails the check below.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // rejected without reading past it.
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += len;
    }
    return true;
}

}  // namespace

std::vector<WMG_CSVReader::Row> WMG_CSVReader::Read(std::string_view file) {
    std::optional<std::string> text = Resources::LoadText(file);
    if (!text) {
        Log::Error("CSV table {}: no such resource; the table stays empty", file);
        return {};
    }
    if (!IsText(*text)) {
        Log::Error("CSV table {}: not UTF-8 text; the table stays empty", file);
        return {};
    }
    return Parse(*text);
}

std::vector<WMG_CSVReader::Row> WMG_CSVReader::Parse(std::string_view text) {
    std::vector<std::string_view> lines = SplitLines(text);
    // The first line is the header, so a single line, or empty text, holds no rows.
    if (lines.size() <= 1) return {};
    std::vector<std::string_view> header = SplitCells(lines[0]);

    std::vector<Row> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> cells = SplitCells(lines[i]);
        // Drops blank lines, including the empty piece after a final line break, and any row whose
        // first cell is empty.
        if (cells.empty() || cells[0].empty()) continue;
        Row          row;
        // A short row lacks the keys of its missing columns, and cells beyond the header are
        // dropped. If a column name repeats, the later cell wins.
        const size_t n = std::min(header.size(), cells.size());
        for (size_t j = 0; j < n; ++j)
            row.insert_or_assign(std::string(header[j]), CleanCell(cells[j]));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string_view> WMG_CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t                        start = 0;
    for (size_t i = 0; i < text.size();) {
        size_t sep = 0;
        if (text[i] == '\r') sep = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        if (text[i] == '\n') sep = (i + 1 < text.size() && text[i + 1] == '\r') ? 2 : 1;
        if (sep == 0) {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        i += sep;
        start = i;
    }
    // The rest is added even when empty, so the result has at least one line. Quotes are not
    // looked at: a line break inside a quoted cell still splits.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> WMG_CSVReader::SplitCells(std::string_view line) {
    // In a,"b,c",d the scan from the end finds the last comma with 0 quotes after it (split), the
    // middle one with 1 (kept) and the first with 2 (split). The points come out last to first,
    // hence the reversed walk below.
    std::vector<size_t> commas;  // split points, found from the end
    int                 quotesAfter = 0;
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"') ++quotesAfter;
        if (line[i] == ',' && quotesAfter % 2 == 0) commas.push_back(i);
    }
    std::vector<std::string_view> cells;
    size_t                        start = 0;
    for (auto it = commas.rbegin(); it != commas.rend(); ++it) {
        cells.push_back(line.substr(start, *it - start));
        start = *it + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

WMG_CSVReader::Cell WMG_CSVReader::CleanCell(std::string_view raw) {
    while (!raw.empty() && raw.front() == '"') raw.remove_prefix(1);
    while (!raw.empty() && raw.back() == '"') raw.remove_suffix(1);
    std::string text;
    text.reserve(raw.size());
    for (char c : raw) {
        if (c != '\\') text += c;
    }
    std::int32_t i = 0;
    // Quotes are already gone, so a quoted "12" also becomes an integer; 1.5 fails here and
    // becomes a float.
    if (NumberText::ParseInt(text, i)) return i;
    float f = 0;
    if (NumberText::ParseFloat(text, f, true)) return f;
    return text;
}

std::string WMG_CSVReader::CellText(const Cell& cell) {
    if (const auto* s = std::get_if<std::string>(&cell)) return *s;
    if (const auto* i = std::get_if<int>(&cell)) return std::to_string(*i);
    return NumberText::Format(std::get<float>(cell));
}
