// AchievementsManager and Achievement: counters, the table build and the milestone states.

#include "core/AchievementsManager.h"

#include <cmath>
#include <unordered_set>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/data/NumberText.h"
#include "engine/data/PropertyList.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AnalyticsManager.h"

namespace Achievements {

namespace {

using Types = AchievementsManager::AchievementTypes;
using Gun   = GameState::AllGuns;

constexpr const char* kTable = "Plists/Achievements";

// The form decides more than the wording in UpdateText: UpdateWeaponKills counts only GunKills
// rows, and UpdateLongestDistanceShot only Distance rows.
enum class TextForm { Kills, HeadShots, Minutes, Missions, GunKills, Distance };

// One row per type: its counter (none for the play time and the missions), the gun it counts,
// the form of its text and, for the distance types, the distance in metres.
struct TypeRow {
    Types       type;
    const char* name;
    // Suffix of the store key, passed through DbKey. Renaming one makes LoadAll start that counter
    // at 0, as the old value stays under the old key.
    const char* counterKey;
    // A pointer to an int member, so one loop can load, save or raise any counter. The play time
    // is a float and the missions live in a preference of their own, so both have null here and
    // are handled by name.
    int AchievementsManager::*counter;
    Gun                       gun;
    const char*               gunLabel;
    TextForm                  form;
    float                     distance;
};

using M                = AchievementsManager;
// Filler for the rows that count no gun. UpdateWeaponKills also tests the form, so a kill made
// with Unarmed does not match these rows.
constexpr Gun kNoGun   = Gun::Unarmed;
// RowOf searches by value or name, so the order of the rows carries no meaning for it. Gun and
// label are paired by hand and need not resemble each other: Gun::M4_3 is shown as "FNP-90".
const TypeRow kTypes[] = {
    {Types::k_totalKills, "k_totalKills", "totalKills", &M::totalKills, kNoGun, "", TextForm::Kills,
     0},
    {Types::k_totalHeadKills, "k_totalHeadKills", "totalHeadKills", &M::totalHeadKills, kNoGun, "",
     TextForm::HeadShots, 0},
    {Types::k_totalTimePlayed, "k_totalTimePlayed", "totalTimePlayed", nullptr, kNoGun, "",
     TextForm::Minutes, 0},
    {Types::k_mission, "k_mission", "", nullptr, kNoGun, "", TextForm::Missions, 0},
    {Types::k_weaponAK47Kills, "k_weaponAK47Kills", "weaponAK47Kills", &M::weaponAK47Kills,
     Gun::AK47, "AK-47", TextForm::GunKills, 0},
    {Types::k_weaponM4Kills, "k_weaponM4Kills", "weaponM4Kills", &M::weaponM4Kills, Gun::M4, "M-4",
     TextForm::GunKills, 0},
    {Types::k_weaponMP5Kills, "k_weaponMP5Kills", "weaponMP5Kills", &M::weaponMP5Kills, Gun::Mp5,
     "MP-5", TextForm::GunKills, 0},
    {Types::k_weaponM1911Kills, "k_weaponM1911Kills", "weaponM1911Kills", &M::weaponM1911Kills,
     Gun::M1911, "M-1911", TextForm::GunKills, 0},
    {Types::k_weaponShotgunKills, "k_weaponShotgunKills", "weaponShotgunKills",
     &M::weaponShotgunKills, Gun::Shotgun, "Shotgun", TextForm::GunKills, 0},
    {Types::k_weaponSWAT_ShotgunKills, "k_weaponSWAT_ShotgunKills", "weaponSWAT_ShotgunKills",
     &M::weaponSWAT_ShotgunKills, Gun::Shotgun_1, "SWAT Shotgun", TextForm::GunKills, 0},
    {Types::k_weaponFNP_90Kills, "k_weaponFNP_90Kills", "weaponFNP_90Kills", &M::weaponFNP_90Kills,
     Gun::M4_3, "FNP-90", TextForm::GunKills, 0},
    {Types::k_weaponUzi_CO2Kills, "k_weaponUzi_CO2Kills", "weaponUzi_CO2Kills",
     &M::weaponUzi_CO2Kills, Gun::AK47_2, "Uzi-CO2", TextForm::GunKills, 0},
    {Types::k_weaponSniperRifleKills, "k_weaponSniperRifleKills", "weaponSniperRifleKills",
     &M::weaponSniperRifleKills, Gun::Sniper, "Sniper", TextForm::GunKills, 0},
    {Types::k_weaponSniperRifle_1Kills, "k_weaponSniperRifle_1Kills", "weaponSniperRifle_1Kills",
     &M::weaponSniperRifle_1Kills, Gun::Sniper_1, "Dragunov Sniper", TextForm::GunKills, 0},
    {Types::k_weaponDRS_50_Kills, "k_weaponDRS_50_Kills", "weaponDRS_50_Kills",
     &M::weaponDRS_50_Kills, Gun::Sniper_2, "DRS-50 Sniper", TextForm::GunKills, 0},
    {Types::k_longest_30, "k_longest_30", "k_longest_30", &M::k_longest_30, kNoGun, "",
     TextForm::Distance, 30},
    {Types::k_longest_40, "k_longest_40", "k_longest_40", &M::k_longest_40, kNoGun, "",
     TextForm::Distance, 40},
    {Types::k_longest_50, "k_longest_50", "k_longest_50", &M::k_longest_50, kNoGun, "",
     TextForm::Distance, 50},
    {Types::k_longest_60, "k_longest_60", "k_longest_60", &M::k_longest_60, kNoGun, "",
     TextForm::Distance, 60},
    {Types::k_longest_70, "k_longest_70", "k_longest_70", &M::k_longest_70, kNoGun, "",
     TextForm::Distance, 70},
    {Types::k_longest_80, "k_longest_80", "k_longest_80", &M::k_longest_80, kNoGun, "",
     TextForm::Distance, 80},
    {Types::k_longest_90, "k_longest_90", "k_longest_90", &M::k_longest_90, kNoGun, "",
     TextForm::Distance, 90},
    {Types::k_longest_100, "k_longest_100", "k_longest_100", &M::k_longest_100, kNoGun, "",
     TextForm::Distance, 100},
    {Types::k_longest_110, "k_longest_110", "k_longest_110", &M::k_longest_110, kNoGun, "",
     TextForm::Distance, 110},
};
// Stops the build when a type is added to the enum and kTypeCount without a row here. It compares
// the number of rows only, not which types they hold.
static_assert(std::size(kTypes) == AchievementsManager::kTypeCount);

// Null for a value outside the table. NameOf turns that into a number, while RaiseCounter relies
// on getting a row.
const TypeRow* RowOf(Types type) {
    for (const TypeRow& row : kTypes) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

const TypeRow* RowOf(std::string_view name) {
    for (const TypeRow& row : kTypes) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

// For example, "totalKills" becomes "ACHIEVEMENT_DB_totalKills".
std::string DbKey(const char* suffix) {
    return std::string(AchievementsManager::achievementSaveGetDBKey) + suffix;
}

// Text that is no whole number counts as 0. Conditions from the table have already passed
// IntegerElement, so for them the fallback does not come into play.
int IntOf(const std::string& text) {
    std::int32_t v = 0;
    return NumberText::ParseInt(text, v) ? v : 0;
}

std::string L(std::string_view word) {
    return GameState::GetInstance().GetLocalizedString(word);
}

// A "string" element holding a whole number.
bool IntegerElement(const PlistValue& v, std::int32_t& out) {
    return v.IsString() && NumberText::ParseInt(v.string(), out);
}

}  // namespace

std::unique_ptr<AchievementsManager> AchievementsManager::instance_;
// The int exists for its initialiser, which registers the hook during static initialisation,
// before any manager is asked for.
const int AchievementsManager::resetHook_ = EngineHooks::reset().Add([] { instance_.reset(); });

AchievementsManager& AchievementsManager::GetInstance() {
    if (!instance_) {
        // Published before the build: each milestone asks for it while it is made.
        instance_.reset(new AchievementsManager());
        // The counters have to be in place before the milestones: each Achievement compares its
        // condition with them while it is constructed, and against zeros a milestone reached
        // earlier would start as not completed.
        instance_->LoadAll();
        instance_->LoadAchievements();
    }
    return *instance_;
}

// Saves nothing. Raised counters are already in the store, but play time added since the last
// UpdateTimeAchievement or SaveAll is lost. References obtained from GetInstance before this call
// dangle afterwards.
void AchievementsManager::Unload() {
    instance_.reset();
}

std::string AchievementsManager::NameOf(AchievementTypes type) {
    const TypeRow* row = RowOf(type);
    return row ? row->name : std::to_string(static_cast<int>(type));
}

bool AchievementsManager::TryParse(std::string_view name, AchievementTypes& out) {
    const TypeRow* row = RowOf(name);
    if (row) out = row->type;
    return row != nullptr;
}

// --- Store and table

void AchievementsManager::LoadAll() {
    for (const TypeRow& row : kTypes) {
        if (row.counter) this->*row.counter = PlayerPrefs::GetInt(DbKey(row.counterKey), 0);
    }
    // Loaded apart from the loop because the rows can only point to int members.
    totalTimePlayed = PlayerPrefs::GetFloat(DbKey("totalTimePlayed"), 0);
}

// Covers the counters only. Claimed flags are written by Achievement::Claim, and
// "MissionsCompleted" is read by this class but not written.
void AchievementsManager::SaveAll() {
    for (const TypeRow& row : kTypes) {
        if (row.counter) PlayerPrefs::SetInt(DbKey(row.counterKey), this->*row.counter);
    }
    PlayerPrefs::SetFloat(DbKey("totalTimePlayed"), totalTimePlayed);
}

// Expects the completed, claimed and medal totals at zero, as in a new instance: the Achievement
// constructors add to them and this method does not clear them.
void AchievementsManager::LoadAchievements() {
    // Leaves an empty dictionary and no milestones behind if the table cannot be loaded.
    achievementsData = PlistValue::MakeDict();
    allAchievements.clear();
    PlistDocument doc = PropertyList::Load(kTable);
    if (!doc.ok()) {
        Log::Error("{}: {}; no achievements", kTable, doc.error);
        return;
    }
    // Moved before the lookups, so that the pointers below refer to the member that keeps the
    // data.
    achievementsData      = std::move(doc.root);
    const PlistValue* top = achievementsData.Find("Achievements");
    const PlistValue* all = top ? top->Find("AllAchievements") : nullptr;
    if (!all || !all->IsArray()) {
        Log::Error("{}: no \"Achievements\" / \"AllAchievements\" list; no achievements", kTable);
        return;
    }
    for (size_t i = 0; i < all->array().size(); ++i) {
        if (!AddTypeFromTable(all->array()[i], i)) return;  // the types built so far stay
    }
}

bool AchievementsManager::AddTypeFromTable(const PlistValue& entry, size_t index) {
    const PlistValue* typeValue  = entry.Find("type");
    const PlistValue* rewards    = entry.Find("rewards");
    const PlistValue* conditions = entry.Find("conditions");
    const std::string type       = typeValue ? typeValue->string() : "";
    // Logs the reason and returns false, so each check can refuse the entry in a single return
    // statement.
    auto              fail       = [&](std::string_view why) {
        Log::Error("{}: entry {} (type \"{}\") {}; it and the entries after it are left out",
                                      kTable, index, type, why);
        return false;
    };
    if (!typeValue || !typeValue->IsString() || type.empty()) return fail("has no \"type\" text");
    if (allAchievements.contains(type)) return fail("repeats its type");
    if (!rewards || !rewards->IsArray() || !conditions || !conditions->IsArray())
        return fail("lacks its \"rewards\" or \"conditions\" list");
    // Rewards and conditions are paired by index and the rewards set the count: 3 rewards with 5
    // conditions make 3 milestones, and the last 2 conditions are ignored.
    if (conditions->size() < rewards->size()) return fail("has fewer conditions than rewards");
    // All pairs are checked before the first Achievement is made. Its constructor already changes
    // the manager's totals, so an entry refused halfway through building would leave them counting
    // milestones that are in no list.
    std::vector<std::int32_t> rewardValues;
    for (size_t i = 0; i < rewards->size(); ++i) {
        // The parsed condition only proves that the text is a number. The milestone keeps the text
        // itself, which becomes part of its id.
        std::int32_t r = 0, c = 0;
        if (!IntegerElement(rewards->array()[i], r) || !IntegerElement(conditions->array()[i], c))
            return fail(
                fmt::format("has a reward or condition at {} that is no whole-number text", i));
        rewardValues.push_back(r);
    }
    // The type need not have a row in kTypes. An unknown one still gets its milestones, with "0"
    // as current value and an empty text.
    auto& list = allAchievements[type];
    for (size_t i = 0; i < rewardValues.size(); ++i) {
        list.push_back(
            std::make_shared<Achievement>(type, rewardValues[i], conditions->array()[i].string()));
    }
    return true;
}

// --- Queries

std::string AchievementsManager::GetAchievementProgressCurrentValue(
    std::string_view typeName) const {
    const TypeRow* row = RowOf(typeName);
    if (!row) return "0";
    switch (row->type) {
        case Types::k_totalTimePlayed:
            // Whole minutes, rounded down: 150.9 s gives 150 / 60 = "2". UpdateTimeAchievement
            // uses the same formula, so completion and progress agree.
            return std::to_string(static_cast<int>(totalTimePlayed) / 60);
        case Types::k_mission:
            return std::to_string(PlayerPrefs::GetInt("MissionsCompleted", 0));
        default:
            // Valid because the two rows with a null counter have their own cases above; a new
            // type without an int counter needs one too.
            return std::to_string(this->*row->counter);
    }
}

void AchievementsManager::UpdateAchievements(AchievementTypes type, const std::string& value) {
    const std::string name = NameOf(type);
    auto              it   = allAchievements.find(name);
    if (it == allAchievements.end()) {
        Log::Info("Achievements List With Key [{}] does not exists", name);
        return;
    }
    // Visits each milestone of the type, so a value that jumps several thresholds completes them
    // together: "50" completes the conditions 10, 25 and 50 in one call.
    for (const auto& achievement : it->second) achievement->UpdateList(value, achievement->reward);
}

// --- Counter updates

void AchievementsManager::RaiseCounter(AchievementTypes type) {
    // Only for types whose row has an int counter; the play time and the missions have none to
    // raise.
    const TypeRow* row = RowOf(type);
    int&           n   = this->*row->counter;
    // Raised before UpdateAchievements, because the milestones read their progress from the
    // counter itself and not from the value passed along.
    ++n;
    PlayerPrefs::SetInt(DbKey(row->counterKey), n);
    UpdateAchievements(type, std::to_string(n));
}

void AchievementsManager::UpdateTotalKills() {
    RaiseCounter(Types::k_totalKills);
}

void AchievementsManager::UpdateHeadKills() {
    RaiseCounter(Types::k_totalHeadKills);
}

void AchievementsManager::UpdateWeaponKills() {
    // The kill is credited to the gun that is current at the time of this call. A gun without a
    // row changes no counter.
    const Gun gun = GameState::GetInstance().currentWeapon;
    Log::Info("Current Weapon Achievement = {}", GameState::NameOf(gun));
    for (const TypeRow& row : kTypes) {
        if (row.form == TextForm::GunKills && row.gun == gun) {
            RaiseCounter(row.type);
            return;
        }
    }
}

void AchievementsManager::UpdateLongestDistanceShot(float distance) {
    for (const TypeRow& row : kTypes) {
        // A shot counts for each distance it reaches, limits included: 57 m raises the 30, 40 and
        // 50 counters, exactly 60 m raises the 60 one as well, and 29 m raises none.
        if (row.form != TextForm::Distance || row.distance > distance) continue;
        int& n = this->*row.counter;
        ++n;
        UpdateAchievements(row.type, std::to_string(n));
    }
    // Stores all the distance counters in one pass, including those this shot left unchanged.
    for (const TypeRow& row : kTypes) {
        if (row.form == TextForm::Distance)
            PlayerPrefs::SetInt(DbKey(row.counterKey), this->*row.counter);
    }
}

// Milestones are not checked here; added time takes effect on them at the next
// UpdateTimeAchievement.
void AchievementsManager::UpdateTime(float seconds) {
    totalTimePlayed += seconds;
}

void AchievementsManager::UpdateTimeAchievement() {
    UpdateAchievements(Types::k_totalTimePlayed,
                       std::to_string(static_cast<int>(totalTimePlayed) / 60));
    PlayerPrefs::SetFloat(DbKey("totalTimePlayed"), totalTimePlayed);
}

// The count decides completion, but progress is read from "MissionsCompleted". The caller has to
// store that preference first for the two to agree.
void AchievementsManager::UpdateMissions(int count) {
    UpdateAchievements(Types::k_mission, std::to_string(count));
}

// --- Achievement

Achievement::Achievement(std::string type_, int tableReward, std::string condition_)
    : type(std::move(type_)), condition(std::move(condition_)) {
    // A table reward of 7 gives 4.2, rounded up to 5 medals.
    reward = static_cast<int>(std::ceil(static_cast<float>(tableReward) * 0.6f));
    // Built from the unscaled table reward, for example "7_k_totalKills_50". The claimed flag is
    // stored under this id, so changing a reward or condition in the table makes the milestone
    // unclaimed again.
    id     = std::to_string(tableReward) + "_" + type + "_" + condition;
    AchievementsManager& manager = AchievementsManager::GetInstance();
    UpdateCompleted(manager.GetAchievementProgressCurrentValue(type));
    claimed = PlayerPrefs::GetInt(achievementClaimedKey + id, 0);
    // Claimed is tested first, so a reward already collected does not return to the pending medals
    // when the manager is rebuilt.
    if (claimed == 1) {
        ++manager.claimedUchievement;
    } else if (completed == 1) {
        manager.unclaimedMedals += reward;
    }
    UpdateText();
    UpdateProgress();
}

// Meant for one call per object, from the constructor: each call with a reached value adds to the
// completed total. It reports nothing to analytics, so milestones reached in earlier sessions are
// not announced again.
void Achievement::UpdateCompleted(const std::string& value) {
    if (IntOf(value) >= IntOf(condition)) {
        completed = 1;
        ++AchievementsManager::GetInstance().completedAchievements;
    }
}

void Achievement::UpdateProgress() {
    const int threshold = IntOf(condition);
    // Read afresh from the manager, so the counter must already hold its new value. With 30 of 50
    // the progress is 0.6.
    const int current =
        IntOf(AchievementsManager::GetInstance().GetAchievementProgressCurrentValue(type));
    // A threshold of 0 or less is reached from the start.
    progress = threshold > 0 ? static_cast<float>(current) / static_cast<float>(threshold) : 1.0f;
}

void Achievement::UpdateList(const std::string& value, int rewardToAdd) {
    // Comes before the early return so that progress keeps growing after completion.
    UpdateProgress();
    if (completed == 1 || IntOf(value) < IntOf(condition)) return;
    // Not stored: the next construction derives it again from the saved counter. Setting it here
    // makes the return above keep later updates from counting the milestone twice.
    completed                    = 1;
    AchievementsManager& manager = AchievementsManager::GetInstance();
    ++manager.completedAchievements;
    AnalyticsManager::GetInstance().AchievementUnlocked(text);
    // Has to equal the milestone's own reward, as UpdateAchievements passes it, because Claim
    // later subtracts that same amount.
    manager.unclaimedMedals += rewardToAdd;
}

// The words are fixed in the language current at the time of the call, so a language change shows
// only after another call.
void Achievement::UpdateText() {
    const TypeRow* row = RowOf(type);
    if (!row) return;
    switch (row->form) {
        case TextForm::Kills:
            text = L("Kill") + " " + condition + " " + L("Enemies");
            break;
        case TextForm::HeadShots:
            text = condition + " " + L("HeadShots");
            break;
        case TextForm::Minutes:
            text = L("Loyalty Bonus") + " " + condition + "(" + L("minutes") + ")";
            break;
        case TextForm::Missions:
            text = L("Clear Mission") + " " + condition;
            break;
        case TextForm::GunKills:
            text = std::string(row->gunLabel) + " [" + condition + "] " + L("Kills");
            break;
        case TextForm::Distance:
            // The metres come from the type's name, "k_longest_30" giving "30". The condition,
            // which is the number of such shots, does not appear in the text.
            text = L("Distance Shot") + " " +
                   std::string(type.substr(std::string_view("k_longest_").size())) + "(" +
                   L("meters") + ")";
            break;
    }
}

bool Achievement::Claim() {
    if (completed != 1 || claimed == 1) {
        Log::Warning("Achievement {} not claimed: {}", id,
                     claimed == 1 ? "it was claimed before" : "it is not completed");
        return false;
    }
    // Written under the same key the constructor reads, so the milestone comes back as claimed
    // after a reload.
    PlayerPrefs::SetInt(achievementClaimedKey + id, 1);
    claimed                      = 1;
    AchievementsManager& manager = AchievementsManager::GetInstance();
    ++manager.claimedUchievement;
    // Takes back what the constructor or UpdateList added on completion; the check above ensures
    // that this happens once.
    manager.unclaimedMedals -= reward;
    AnalyticsManager::GetInstance().AchievementClaimed(text);
    return true;
}

// Clears the stored flag only. The claimed field and the manager's totals keep their values until
// the manager is unloaded and built again.
void Achievement::Reset() {
    PlayerPrefs::SetInt(achievementClaimedKey + id, 0);
}

void Achievement::ShowData() const {
    Log::Info("Id = {} Completed = {} Claimed = {}", id, completed, claimed);
}

}  // namespace Achievements
