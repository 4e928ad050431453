/*
 * Builds a comma-separated table with one row per LocalizedTerm component found in the scenes,
 * holding its translations and its term, and writes it as a file under dataPath. Both constructors
 * call Export, so creating or copying the component is what triggers the run. Export takes the
 * path from GetPath and gives up with a warning when it is empty; otherwise Table's text is
 * written in one go.
 */
#include "core/LocalizationCSVGenerator.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Files.h"
#include "engine/localization/LocalizedTerm.h"
#include "engine/localization/TermDatabase.h"

REGISTER_COMPONENT(LocalizationCSVGenerator) {
    type.Field("NoOfLanguages", &LocalizationCSVGenerator::NoOfLanguages);
}

namespace {

[[maybe_unused]] const int kResetHook =
    EngineHooks::reset().Add([] { LocalizationCSVGenerator::dataPath.clear(); });

constexpr const char* kHeader[] = {"English",    "Arabic",   "French",  "Russian",
                                   "Chinese",    "Japanese", "Persian", "Spanish",
                                   "Portuguese", "German",   "Turkish", "Term"};

// Cells are joined without quoting, so a comma inside one would shift the columns after it; Table
// replaces commas with spaces for that reason.
std::string Join(const std::vector<std::string>& cells) {
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
    return row + "\n";
}

}  // namespace

// Nothing can have changed NoOfLanguages at this point, so this export uses its initial 11; the
// copy constructor uses the count of its source.
LocalizationCSVGenerator::LocalizationCSVGenerator() {
    Export();
}

LocalizationCSVGenerator::LocalizationCSVGenerator(const LocalizationCSVGenerator& other)
    : Behaviour(other), NoOfLanguages(other.NoOfLanguages) {
    Export();
}

std::string LocalizationCSVGenerator::GetPath() const {
    if (dataPath.empty()) return {};
    return (dataPath / "Resources" / "FPSLocalizationFileNew.csv").string();
}

std::string LocalizationCSVGenerator::Table() const {
    std::string table = Join({std::begin(kHeader), std::end(kHeader)});
    // A database of more languages than the row has cells for gives only the first ones.
    const size_t languages =
        std::min(TermDatabase::Languages().size(), static_cast<size_t>(std::max(NoOfLanguages, 0)));
    for (const Ref<LocalizedTerm>& text : FindObjectsOfType<LocalizedTerm>()) {
        const TermDatabase::TermData* data = TermDatabase::GetTermData(text->term);
        if (!data) continue;
        // One cell per language plus one for the term: 11 languages give 12 cells, as many as the
        // header has. A negative count is taken as 0.
        std::vector<std::string> cells(static_cast<size_t>(std::max(NoOfLanguages, 0)) + 1);
        for (size_t i = 0; i < languages && i < data->languages.size(); ++i) {
            const TermDatabase::Translation& t    = data->languages[i];
            // The touch wording wins when there is one; the general text is the fallback.
            std::string                      cell = t.touchText.empty() ? t.text : t.touchText;
            std::replace(cell.begin(), cell.end(), ',', ' ');
            cells[i] = std::move(cell);
        }
        cells[languages] = text->term;
        table += Join(cells);
    }
    return table + "\n";
}

void LocalizationCSVGenerator::Export() const {
    const std::string path = GetPath();
    if (path.empty()) {
        Log::Warning("LocalizationCSVGenerator: no data path is set; the table is not written");
        return;
    }
    if (Files::WriteAtomic(path, Table())) Log::Info("CSV Saved Successfully To Path = {}", path);
}
