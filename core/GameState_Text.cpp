// GameState: reading the tables, localized text and vector text.

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/data/NumberText.h"
#include "engine/data/PropertyList.h"
#include "engine/localization/Localization.h"

namespace {

// Loads the game configuration and localization tables, then answers text lookups from the latter.
// A term and the table's "Term" cells are folded alike, without dots and in lower case, and
// matched through an index that is rebuilt when the table has changed. Failed lookups return the
// caller's term, so a missing translation still shows something. Vector text is parsed separately
// and shares no state with the tables.
constexpr const char* kConfiguration = "Plists/GameConfigurations";
constexpr const char* kLocalization  = "FPSLocalizationFileNew";

std::string WithoutDots(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '.') out += c;
    }
    return out;
}

}  // namespace

void GameState::LoadGameConfigurations() {
    PlistDocument doc = PropertyList::Load(kConfiguration);
    if (!doc.ok()) {
        Log::Error("{}: {}; no mission waves, sectors or enemy presets", kConfiguration, doc.error);
    }
    allGamesConfiguration = std::move(doc.root);  // an empty dict unless the table read

    allLocalizationData = WMG_CSVReader::Read(kLocalization);
    bool hasTerms       = false;
    // Rows are checked one by one, and a single row with the column is enough to count the table
    // as usable.
    for (const auto& row : allLocalizationData) hasTerms = hasTerms || row.contains("Term");
    if (!allLocalizationData.empty() && !hasTerms) {
        Log::Error("{}: no \"Term\" column; every text shows untranslated", kLocalization);
    }
}

std::string GameState::GetLocalizedString(std::string_view term, std::string_view language) const {
    if (term.empty()) return std::string(term);
    const std::string key = WithoutDots(term);
    // Locale-free case folding: under a Turkish locale 'I' would otherwise miss 'i'.
    const std::string lower = Localization::ToLowerInvariant(key);
    if (const WMG_CSVReader::Row* found = FindTermRow(lower)) {
        const WMG_CSVReader::Row& row = *found;
        // English text is the term itself, so no cell is read. The dots are gone but the case is
        // kept: "Mr. Fox" gives "Mr Fox".
        if (language == "English") return key;
        auto cell = row.find(language);
        if (cell == row.end()) {
            Log::Warning("Language not found");
            return std::string(term);
        }
        std::string text = WMG_CSVReader::CellText(cell->second);
        if (text.empty()) return std::string(term);  // not translated: the English term shows
        return Localization::IsRightToLeft(language) ? Localization::ShapeRightToLeft(text) : text;
    }
    // Stays quiet if the table is empty or its last row lacks the column. The empty test must come
    // first, as back() needs a row.
    if (!allLocalizationData.empty() && allLocalizationData.back().contains("Term")) {
        Log::Warning("LOCALIZATION KEY NOT FOUND = {}", key);
    }
    return std::string(term);
}

namespace {
// Must fold exactly as GetLocalizedString folds its key, or lookups would miss.
std::string FoldedTerm(const WMG_CSVReader::Row& row) {
    auto t = row.find("Term");
    if (t == row.end()) return {};
    return Localization::ToLowerInvariant(WithoutDots(WMG_CSVReader::CellText(t->second)));
}
}  // namespace

// try_emplace keeps the first of duplicate terms, the same row a scan from the top finds. The
// stored address and size let FindTermRow notice a replaced table.
void GameState::IndexTerms() const {
    termRows_.clear();
    termRowsOf_   = allLocalizationData.data();
    termRowsSize_ = allLocalizationData.size();
    for (std::size_t i = 0; i < allLocalizationData.size(); ++i)
        if (allLocalizationData[i].contains("Term"))
            termRows_.try_emplace(FoldedTerm(allLocalizationData[i]), i);
}

// The returned pointer refers into allLocalizationData and is good only until that table changes.
const WMG_CSVReader::Row* GameState::FindTermRow(const std::string& foldedTerm) const {
    if (termRowsOf_ != allLocalizationData.data() || termRowsSize_ != allLocalizationData.size())
        IndexTerms();
    auto it = termRows_.find(foldedTerm);
    if (it != termRows_.end() && it->second < allLocalizationData.size()) {
        const WMG_CSVReader::Row& row = allLocalizationData[it->second];
        // Address and size don't reveal rows edited in place, so a hit is checked against the row
        // itself.
        if (row.contains("Term") && FoldedTerm(row) == foldedTerm) return &row;
    }
    // A miss in the index costs a full scan, which finds terms edited since it was built.
    for (std::size_t i = 0; i < allLocalizationData.size(); ++i) {
        const WMG_CSVReader::Row& row = allLocalizationData[i];
        if (row.contains("Term") && FoldedTerm(row) == foldedTerm) {
            IndexTerms();
            return &row;
        }
    }
    return nullptr;
}

std::string GameState::GetLocalizedString(std::string_view term) const {
    return GetLocalizedString(term, Localization::CurrentLanguage());
}

Vector3 GameState::ParseVector3(std::string_view text) {
    float  xyz[3] = {0, 0, 0};
    size_t start  = 0;
    int    parts  = 0;
    bool   ok     = true;
    // "1,2" ends after two parts and is reported, with z left at 0. In "1,2,3,4" the fourth part
    // is ignored without an error.
    while (parts < 3 && start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        // Parsing stands before "&& ok" so that one bad part doesn't skip the parts after it.
        ok = NumberText::ParseFloat(text.substr(start, comma - start), xyz[parts]) && ok;
        ++parts;
        start = comma + 1;
    }
    if (!ok || parts < 3) {
        Log::Error("Vector text \"{}\" is not x,y,z; using ({}, {}, {})", text, xyz[0], xyz[1],
                   xyz[2]);
    }
    return Vector3(xyz[0], xyz[1], xyz[2]);
}
