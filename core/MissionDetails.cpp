/*
 * Holds the mission catalogue, read from a property list on the first GetInstance call and kept
 * until an engine reset. ReadDataFromPlist stores the raw mission and chapter lists and sizes
 * chaptersList; PopulateMissionsList then turns each entry into a Mission, shared between the flat
 * list and its chapter's list. Bad entries are logged and filled with fallbacks rather than
 * dropped, so positions in the flat list match the file. The lookups convert between flat
 * positions, chapter places and enum values.
 */
#include "core/MissionDetails.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/data/NumberText.h"
#include "engine/data/PropertyList.h"
#include "engine/localization/Localization.h"

std::unique_ptr<MissionDetails> MissionDetails::instance_;
// After a reset the next GetInstance reads the table again; references and raw Mission pointers
// taken earlier must not be kept across it.
const int MissionDetails::resetHook_ = EngineHooks::reset().Add([] { instance_.reset(); });

namespace {

constexpr const char* kTable       = "Plists/MissionConfigurations";
constexpr int         kMaxChapters = 100;  // a bad count is not allowed to build millions of lists

// The entry's text read as an integer; logged and `fallback` when absent or not a number. `where`
// names the entry in the log line ("mission 3", "chapter 1", "the table").
int IntEntry(const PlistValue& dict, std::string_view key, const std::string& where, int fallback,
             bool required) {
    const PlistValue* v = dict.Find(key);
    // An absent optional key is silent, but a value that is present and not an integer is logged
    // even when the key is optional.
    if (!v) {
        if (required) Log::Error("{}: {} has no \"{}\"; using {}", kTable, where, key, fallback);
        return fallback;
    }
    std::int32_t               n    = fallback;
    std::optional<std::string> text = v->ScalarText();
    if (!text || !NumberText::ParseInt(*text, n)) {
        Log::Error("{}: {} has \"{}\" = \"{}\", not an integer; using {}", kTable, where, key,
                   text.value_or(PlistValue::KindName(v->kind())), fallback);
        return fallback;
    }
    return n;
}

std::string TextEntry(const PlistValue& dict, std::string_view key, const std::string& where,
                      bool required) {
    const PlistValue*          v    = dict.Find(key);
    // A value with no scalar form, such as a list, is treated like a missing one and gives empty
    // text.
    std::optional<std::string> text = v ? v->ScalarText() : std::nullopt;
    if (!text && required) Log::Error("{}: {} has no \"{}\" text", kTable, where, key);
    return text.value_or("");
}

}  // namespace

MissionDetails& MissionDetails::GetInstance() {
    if (!instance_) {
        instance_.reset(new MissionDetails());
        // Reading must come first: populating walks the lists it stores and indexes chaptersList,
        // which it sizes from totalChapters.
        instance_->ReadDataFromPlist();
        instance_->PopulateMissionsList();
    }
    return *instance_;
}

std::string MissionDetails::Mission::Translate(std::string_view text) const {
    return GameState::GetInstance().GetLocalizedString(text, Localization::CurrentLanguage());
}

std::string MissionDetails::Mission::TranslateName(std::string_view text) const {
    return GameState::GetInstance().GetLocalizedString(text, Localization::CurrentLanguage());
}

void MissionDetails::ReadDataFromPlist() {
    PlistDocument doc = PropertyList::Load(kTable);
    if (!doc.ok()) {
        Log::Error("{}: {}; the mission catalogue stays empty", kTable, doc.error);
        return;
    }
    if (const PlistValue* m = doc.root.Find("Missions"); m && m->IsArray()) missionDetails = *m;
    if (const PlistValue* c = doc.root.Find("Chapters"); c && c->IsArray()) chapterDetails = *c;
    if (!missionDetails.IsArray()) Log::Error("{}: no \"Missions\" list", kTable);

    int count = IntEntry(doc.root, "totalChapters", "the table", 0, true);
    if (count < 0 || count > kMaxChapters) {
        Log::Error("{}: \"totalChapters\" = {} is outside 0..{}; using 0", kTable, count,
                   kMaxChapters);
        count = 0;
    }
    totalChapters = count;
    chaptersList.assign(static_cast<size_t>(count), {});
}

void MissionDetails::PopulateMissionsList() {
    const PlistValue::Array& chapters = chapterDetails.array();
    for (size_t c = 0; c < chapters.size(); ++c) {
        const std::string where = "chapter " + std::to_string(c + 1);
        // One figure per entry of the "Chapters" list, whose length is independent of
        // totalChapters, so the size of this list may differ from that of chaptersList.
        starsQualificationsList.push_back(
            IntEntry(chapters[c], "qualificationStars", where, 0, true));
    }
    const PlistValue::Array& entries = missionDetails.array();
    for (size_t i = 0; i < entries.size(); ++i) {
        const PlistValue& e     = entries[i];
        const int         index = static_cast<int>(i);
        const std::string where = "mission " + std::to_string(index);
        auto              m     = std::make_shared<Mission>();

        const std::string enumName = TextEntry(e, "enumValue", where, true);
        // An unknown name is logged and the mission stays in the list, since skipping it would
        // shift the index of the missions after it.
        if (!GameState::TryParse(enumName, m->enumValue)) {
            Log::Error("{}: mission {} names \"{}\", which is no mission", kTable, index, enumName);
        }
        m->title         = TextEntry(e, "Title", where, true);
        m->description   = TextEntry(e, "Description", where, true);
        m->reward        = IntEntry(e, "reward", where, 0, true);
        m->playerHealth  = IntEntry(e, "playerHealth", where, 0, true);
        m->chapter       = IntEntry(e, "chapter", where, 0, true);
        m->videoName     = TextEntry(e, "videoName", where, false);
        m->SpriteNo      = IntEntry(e, "SpriteNo", where, 1, false);
        m->missionIndex  = index;
        m->latLong       = GetLatLong(static_cast<int>(m->enumValue));
        m->imageFileName = GetFileName(static_cast<int>(m->enumValue));
        missionsList.push_back(m);

        // Chapters count from 1 in the table and from 0 in chaptersList: chapter 3 goes to element
        // 2. A chapter of 0 or less leaves the mission in the flat list alone, without a log line.
        if (m->chapter > totalChapters) {
            Log::Error("{}: mission {} is in chapter {}, beyond the {} chapters; it stays in none",
                       kTable, index, m->chapter, totalChapters);
        } else if (m->chapter >= 1) {
            chaptersList[static_cast<size_t>(m->chapter - 1)].push_back(m);
        }
    }
}

// Gives the 1-based position of the first mission with this value, one more than the index
// MissionAt takes, or -1 when there is none.
int MissionDetails::GetMissionNumberFromEnum(GameState::AllMissions enumVal) const {
    for (size_t i = 0; i < missionsList.size(); ++i) {
        if (missionsList[i]->enumValue == enumVal) return static_cast<int>(i) + 1;
    }
    return -1;
}

// Takes a 0-based flat position and returns the 0-based chapter as x and the place within it as y.
// The search compares pointers, which works because both lists share the same Mission objects. A
// mission in no chapter gives (0, 0).
Vector2 MissionDetails::GetMissionChapterAndIndex(int sequence) const {
    const Mission* m = MissionAt(sequence);
    if (!m) {
        Log::Error("MissionDetails: no mission at position {} of {}", sequence,
                   missionsList.size());
        return Vector2(0, 0);
    }
    for (size_t c = 0; c < chaptersList.size(); ++c) {
        for (size_t j = 0; j < chaptersList[c].size(); ++j) {
            if (chaptersList[c][j].get() == m)
                return Vector2(static_cast<float>(c), static_cast<float>(j));
        }
    }
    return Vector2(0, 0);
}

// Adds the sizes of the chapters before this one to the index: with 5 and 6 missions in the first
// two, chapter 2 and index 3 give 5 + 6 + 3 = 14. This matches the flat position only if the table
// lists its missions in chapter order, with none outside a chapter.
int MissionDetails::GetSequenceNumber(int chapter, int index) const {
    if (chapter > static_cast<int>(chaptersList.size())) {
        Log::Error("MissionDetails: chapter index {} is past the {} chapters", chapter,
                   chaptersList.size());
        chapter = static_cast<int>(chaptersList.size());
    }
    int sequence = index;
    for (int c = 0; c < chapter; ++c)
        sequence += static_cast<int>(chaptersList[static_cast<size_t>(c)].size());
    return sequence;
}

// The catalogue keeps ownership of the result; an index outside the list gives null, which callers
// must check.
const MissionDetails::Mission* MissionDetails::MissionAt(int index) const {
    if (index < 0 || index >= static_cast<int>(missionsList.size())) return nullptr;
    return missionsList[static_cast<size_t>(index)].get();
}

std::string MissionDetails::GetLatLong(int missionNum) const {
    struct Place {
        int latDeg, latMin, lonDeg, lonMin;
    };
    const std::string scene = GameState::GetInstance().SceneName(missionNum);
    // This place stands for each scene that none of the tests below names.
    Place             p{32, 22, 69, 21};
    if (scene == "GamePlay1" || scene == "GamePlay4") p = {32, 32, 69, 42};
    if (scene == "GamePlay5") p = {32, 51, 69, 55};
    if (scene == "GamePlay6") p = {32, 41, 69, 18};
    if (scene == "GamePlay7") p = {25, 41, 59, 18};
    return fmt::format("{}\u00B0 {}\" N, {}\u00B0 {}\" E", p.latDeg, p.latMin, p.lonDeg, p.lonMin);
}

std::string MissionDetails::GetFileName(int missionNum) const {
    // Pads single digits to two: 9 gives "SL_09", 10 gives "SL_10".
    return (missionNum <= 9 ? "SL_0" : "SL_") + std::to_string(missionNum);
}
