/*
 * Offers one reward per calendar day along a streak and pays it on a claim. Awake schedules
 * DailyBonusStart, which compares the stored claim date with today and picks the day to offer;
 * ArrangeDailyBonus then paints the tiles and opens the offer. ClaimBonus closes the offer, stores
 * the day and date, and pays from the reward table, while a delayed popup leads to closing the
 * menu. The streak lives in "DailyClaim" and the date in three "Bonus" keys, so both carry over
 * between sessions.
 */
#include "menus/DailyBonusManager.h"

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "menus/MenuWidgets.h"
#include "services/AdsManagerWG.h"

using menus::Show;

REGISTER_COMPONENT(DailyBonusManager) {
    using M = DailyBonusManager;
    // Awake and ShowPopUp schedule DailyBonusStart and CloseDailyBonus by string, so the names
    // registered here and those used there must match.
    type.Field("day", &M::day)
        .Field("showTimer", &M::showTimer)
        .Field("_dailyBonuses", &M::_dailyBonuses)
        .Field("DailyBonusMenu", &M::DailyBonusMenu)
        .Field("PopupView", &M::PopupView)
        .Field("scroller", &M::scroller)
        .Field("content", &M::content)
        .Field("ClaimClip", &M::ClaimClip)
        .Field("bonus1", &M::bonus1)
        .Field("bonus2", &M::bonus2)
        .Field("bonus3", &M::bonus3)
        .Field("grenade", &M::grenade)
        .Field("medal", &M::medal)
        .Field("armor", &M::armor)
        .Method("DailyBonusStart", &M::DailyBonusStart)
        .Method("ClaimBonus", &M::ClaimBonus)
        .Method("CloseDailyBonus", &M::CloseDailyBonus)
        .Method("VanishBonus", &M::VanishBonus)
        .Method("ResetPrevious", &M::ResetPrevious)
        .Method("ArrangeDailyBonus", &M::ArrangeDailyBonus)
        .Method("ResetDailyBonus", &M::ResetDailyBonus);
}

namespace {

using Gun = GameState::AllGuns;

enum class RewardKind { Medals, Grenades, Armor, Gun };

// The kind decides which other member counts: amount is ignored for a gun, and gun is ignored for
// the rest.
struct DayReward {
    RewardKind kind;
    int        amount;  // medals, grenades or armor units
    Gun        gun;
};

// Indexed by day minus one, so day 5 reads entry 4 and gives the M4_3. If kDays grew without new
// rows, the language would zero-fill the extra entries, making them days that pay 0 medals.
constexpr DayReward kRewards[DailyBonusManager::kDays] = {
    {RewardKind::Medals, 5, Gun::Unarmed},    // day 1
    {RewardKind::Grenades, 2, Gun::Unarmed},  // day 2
    {RewardKind::Armor, 3, Gun::Unarmed},     // day 3
    {RewardKind::Medals, 10, Gun::Unarmed},   // day 4
    {RewardKind::Gun, 0, Gun::M4_3},          // day 5
    {RewardKind::Medals, 12, Gun::Unarmed},   // day 6
    {RewardKind::Medals, 15, Gun::Unarmed},   // day 7
    {RewardKind::Medals, 20, Gun::Unarmed},   // day 8
    {RewardKind::Medals, 25, Gun::Unarmed},   // day 9
    {RewardKind::Gun, 0, Gun::AK47_2},        // day 10
};

// For a player with no stored claim this old date gives a gap of far more than one day, which
// leads to an offer of day 1.
constexpr CalendarDate kNoClaimDate{2017, 1, 1};  // the keys' defaults

void SetMainCameraDepth(float depth) {
    if (Ref<Camera> camera = Camera::main()) camera->depth = depth;
}

void AddToKey(const std::string& key, int amount) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + amount);
    PlayerPrefs::Save();
}

void PayMedals(int medals) {
    // Medals take one route or the other: the manager when it exists, otherwise the stored key
    // directly.
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) {
        stats->IncrementMedals(medals);
        return;
    }
    Log::Warning("DailyBonusManager: no statistics manager; {} medals go to the stored balance",
                 medals);
    AddToKey("StatstotalMedals", medals);
}

// Owned from now on, one level up: a gun not owned before arrives at level 1.
void GiveGun(Gun gun) {
    const std::string name = GameState::NameOf(gun);
    PlayerPrefs::SetInt("WeaponPurchased" + name, 1);
    // A gun already at level 2 goes to 3, so the reward is still worth something to an owner.
    PlayerPrefs::SetInt("WeaponLevel" + name, PlayerPrefs::GetInt("WeaponLevel" + name, 0) + 1);
    PlayerPrefs::Save();
}

}  // namespace

void DailyBonusManager::Awake() {
    Invoke("DailyBonusStart", showTimer);
}

void DailyBonusManager::Start() {
    Log::Info("FirstPlay: {}", PlayerPrefs::GetInt("FirstPlay", 0));
}

// --- Check

void DailyBonusManager::DailyBonusStart() {
    // Kept for the claim, which stores this date: an offer opened before midnight and claimed
    // after it still counts for the day it was opened.
    today = WallClock::Today();
    if (PlayerPrefs::GetInt("FirstPlay", 0) < 1) return;
    previous    = StoredDate();
    const int n = CompareDates(previous, today);
    // Zero means a bonus was already claimed today, and a negative gap means the clock now stands
    // before the last claim; neither opens an offer.
    if (n <= 0) return;
    int d = PlayerPrefs::GetInt("DailyClaim", 0);
    // A missed day breaks the streak. A claim on the 3rd followed by a visit on the 5th gives 2,
    // so the count is cleared and day 1 is offered.
    if (n > 1) {
        ResetDailyBonus();
        ArrangeDailyBonus(PlayerPrefs::GetInt("DailyClaim", 0) + 1);
        return;
    }
    // A count of kDays means the last reward was claimed yesterday, so the calendar starts over.
    if (d >= kDays || d < 0) {
        if (d < 0)
            Log::Warning("DailyBonusManager: \"DailyClaim\" {} is no day; the streak restarts", d);
        ResetDailyBonus();
        // The local count must follow the reset key, because the offer below is computed from it.
        d = 0;
    } else if (d >= 2) {
        MoveRowTo(d);
    }
    if (scroller) scroller->SetEnabled(true);
    ArrangeDailyBonus(d + 1);
    Log::Info("Difference: {}", n);
}

int DailyBonusManager::CompareDates(const CalendarDate& dateOld, const CalendarDate& dateNew) {
    Log::Info("Today: {}", dateNew.ToString());
    Log::Info("Previous: {}", dateOld.ToString());
    return WallClock::DaysBetween(dateOld, dateNew);
}

// The parts are read separately and can form an impossible date, such as 30 February. That is
// replaced by the default, so date arithmetic gets a valid date.
CalendarDate DailyBonusManager::StoredDate() const {
    const CalendarDate stored{PlayerPrefs::GetInt("BonusYear", kNoClaimDate.year),
                              PlayerPrefs::GetInt("BonusMonth", kNoClaimDate.month),
                              PlayerPrefs::GetInt("BonusDay", kNoClaimDate.day)};
    if (stored.Valid()) return stored;
    Log::Warning("DailyBonusManager: the stored claim date {} is no calendar date; taken as none",
                 stored.ToString());
    return kNoClaimDate;
}

void DailyBonusManager::MoveRowTo(int claimedDay) {
    // Two claimed days give a move of 0, and five give three row steps. The shift is relative to
    // the row's present position, so a second call would move it again.
    const float move = kRowStep * static_cast<float>(claimedDay) - 2 * kRowStep;
    Log::Info("Move: {}", move);
    if (!scroller || !scroller->content) {
        Log::Warning("DailyBonusManager on '{}': no tile row to move", name());
        return;
    }
    RectTransform& row   = *scroller->content;
    const float    lower = content ? content->anchoredPosition.y : 0;
    row.anchoredPosition = Vector2(row.anchoredPosition.x - move, row.anchoredPosition.y - lower);
}

// The claim date is left alone, so restarting the streak does not count as a claim.
void DailyBonusManager::ResetDailyBonus() {
    PlayerPrefs::SetInt("DailyClaim", 0);
    PlayerPrefs::Save();
}

// With day 4 on offer, tiles 1 to 3 become claimed, 4 ready and those from 5 on not ready. A
// missing tile is skipped and the rest are still painted.
void DailyBonusManager::ArrangeDailyBonus(int _dailyClaim) {
    // Raised while the calendar is open; CloseDailyBonus sets the depth to 1.
    SetMainCameraDepth(3);
    day = _dailyClaim;
    for (int i = 1; i <= kDays; ++i) {
        Ref<DailyBonus> tile = Tile(i);
        if (!tile) continue;
        tile->_claimState = i < day    ? DailyBonus::ClaimState::claimed
                            : i == day ? DailyBonus::ClaimState::readyToclaim
                                       : DailyBonus::ClaimState::notReadyToClaim;
        tile->StateUpdate();
    }
    offerOpen_ = true;
    Show(DailyBonusMenu, true);
    if (Ref<AdsManagerWG> ads = AdsManagerWG::instance) ads->AdmobHideBanner();
}

Ref<DailyBonus> DailyBonusManager::Tile(int dayNumber) const {
    // For day 0 the cast wraps to a huge index, which is harmless because the day is tested before
    // the index is used.
    const auto i = static_cast<size_t>(dayNumber - 1);
    if (dayNumber >= 1 && i < _dailyBonuses.size() && _dailyBonuses[i]) return _dailyBonuses[i];
    Log::Warning("DailyBonusManager on '{}': no tile for day {}", name(), dayNumber);
    return {};
}

// --- Claim

void DailyBonusManager::ClaimBonus() {
    if (!offerOpen_) {
        Log::Warning("DailyBonusManager: no bonus on offer; the claim pays nothing");
        return;
    }
    // Cleared before anything is paid, so a second press during the popup delay stops at the check
    // above.
    offerOpen_ = false;
    Log::Info("Claimed Bonus for day: {}", day);
    // Not saved here: the save in AwardDailyBonus writes it out together with the date.
    PlayerPrefs::SetInt("DailyClaim", day);
    // The day is passed by value, so the popup belongs to the claimed tile even if the member
    // changes during the wait.
    StartCoroutine(ShowPopUp(kPopupDelay, day));
    if (Ref<DailyBonus> tile = Tile(day)) {
        tile->_claimState = DailyBonus::ClaimState::claimed;
        tile->StateUpdate();
    }
    // The claim is on record before PayReward runs, so the same day is not offered again if the
    // payout is cut short.
    AwardDailyBonus(today);
    if (!ClaimClip.empty())
        AudioSource::PlayClipAtPoint(AudioClip::Load(ClaimClip), transform()->position());
    PayReward(day);
}

Routine DailyBonusManager::ShowPopUp(float seconds, int shownDay) {
    co_await WaitForSeconds{seconds};
    Show(PopupView, true);
    if (Ref<DailyBonus> tile = Tile(shownDay)) tile->ShowPopUpView(true);
    Invoke("CloseDailyBonus", kCloseDelay);
}

void DailyBonusManager::AwardDailyBonus(const CalendarDate& date) {
    PlayerPrefs::SetInt("BonusDay", date.day);
    PlayerPrefs::SetInt("BonusMonth", date.month);
    PlayerPrefs::SetInt("BonusYear", date.year);
    PlayerPrefs::Save();
    // Read back from the keys so that the member matches what the next check will load.
    previous = StoredDate();
    Log::Info("DAILY BONUS :) :) :)");
}

void DailyBonusManager::PayReward(int dayNumber) {
    // Keeps the table index below within 0 to kDays - 1.
    if (dayNumber < 1 || dayNumber > kDays) {
        Log::Warning("DailyBonusManager: day {} has no reward", dayNumber);
        return;
    }
    const DayReward& r = kRewards[dayNumber - 1];
    switch (r.kind) {
        case RewardKind::Medals:
            PayMedals(r.amount);
            break;
        case RewardKind::Grenades:
            AddToKey("Grenades", r.amount);
            break;
        case RewardKind::Armor:
            AddToKey("HasArmor", r.amount);
            break;
        case RewardKind::Gun:
            GiveGun(r.gun);
            break;
    }
}

// --- Closing

void DailyBonusManager::CloseDailyBonus() {
    SetMainCameraDepth(1);
    Show(DailyBonusMenu, false);
    Show(PopupView, false);
}

// Hides objects and nothing more: unlike CloseDailyBonus, it leaves the camera depth as it is.
void DailyBonusManager::VanishBonus() {
    for (const Ref<GameObject>& obj :
         {DailyBonusMenu, bonus1, bonus2, bonus3, grenade, medal, armor})
        Show(obj, false);
}

// Stores 4 February 2000, so the next check sees a long gap and offers day 1. "DailyClaim" needs
// no change here, since that check clears it.
void DailyBonusManager::ResetPrevious() {
    PlayerPrefs::SetInt("BonusYear", 2000);
    PlayerPrefs::SetInt("BonusMonth", 2);
    PlayerPrefs::SetInt("BonusDay", 4);
}
