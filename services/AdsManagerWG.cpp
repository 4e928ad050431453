/*
 * Turns an offer for a reward into an ad request and, once the ad is earned, into the reward
 * itself. KorvaShowRewardedAd stores the offered amount in the field of its kind, copies kind and
 * amount into a Request and hands ServerManager a callback holding it. The callback and
 * OnVideoClosed both end in Answer, which settles a request once, puts its kind and amount back
 * into the shared fields and calls Deliver. Deliver reads only those fields, so they must be
 * restored first.
 */
#include "services/AdsManagerWG.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/GameStatisticsManager.h"
#include "core/MissionDetails.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "hud/GUIManagerInGame.h"
#include "menus/GUIManager.h"
#include "mission/BombManager.h"
#include "mission/HostageManager.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "services/AdButton.h"
#include "services/AdRewardPopup.h"
#include "services/AnalyticsManager.h"
#include "services/ServerManager.h"

namespace {

// The static instance outlives any scene, so an engine reset has to clear it. Initialising this
// constant is what registers the hook at program start.
const int resetHook = EngineHooks::reset().Add([] { AdsManagerWG::instance = nullptr; });

// A float amount truncated toward zero, kept inside the int range.
int Truncate(double amount) {
    // The negated test also catches NaN, for which every comparison is false; NaN becomes 0.
    // Casting a double outside the int range is undefined, so both ends are clamped before the
    // cast: 37.5 gives 37, -2.9 gives -2 and 1e12 gives INT_MAX.
    if (!(amount > INT_MIN)) return std::isnan(amount) ? 0 : INT_MIN;
    if (!(amount < INT_MAX)) return INT_MAX;
    return static_cast<int>(amount);
}

}  // namespace

REGISTER_COMPONENT(AdsManagerWG) {
    using A = AdsManagerWG;
    // The registered names are plain text, separate from the C++ identifiers.
    // InvokeGameEndInterstitial names "ShowInterstitial" as a string, so renaming that method
    // means changing both places.
    type.Field("adSettings", &A::adSettings)
        .Field("showMenu", &A::showMenu)
        .Field("armorAmountReward", &A::armorAmountReward)
        .Field("grenadeAmountReward", &A::grenadeAmountReward)
        .Field("hpAmountReward", &A::hpAmountReward)
        .Field("ammoAmountReward", &A::ammoAmountReward)
        .Field("timerAmountReward", &A::timerAmountReward)
        .Field("cashAmountReward", &A::cashAmountReward)
        .Field("lastIncentive", &A::lastIncentive)
        .Field("adsDebug", &A::adsDebug)
        .Field("firstLoadCalled", &A::firstLoadCalled)
        .Field("firstLoadDone", &A::firstLoadDone)
        .Field("priorityAd", &A::priorityAd)
        .Method("KorvaRewardedAdAvailable", &A::KorvaRewardedAdAvailable)
        .Method("OnVideoClosed", &A::OnVideoClosed)
        .Method("AddAmmo", &A::AddAmmo)
        .Method("ShowTestMenu", &A::ShowTestMenu)
        .Method("HideTestMenu", &A::HideTestMenu)
        .Method("AdmobShowBanner", &A::AdmobShowBanner)
        .Method("AdmobHideBanner", &A::AdmobHideBanner)
        .Method("AdmobRequestBanner", &A::AdmobRequestBanner)
        .Method("AdmobRequestInterstitial", &A::AdmobRequestInterstitial)
        .Method("AdmobShowInterstitial", &A::AdmobShowInterstitial)
        .Method("AdmobShowForceInterstitial", &A::AdmobShowForceInterstitial)
        .Method("KorvaShowAd", &A::KorvaShowAd)
        .Method("KorvaAdAvailable", &A::KorvaAdAvailable)
        .Method("ShowInterstitial", &A::ShowInterstitial)
        .Method("ShowInterstitialAdmobPriority", &A::ShowInterstitialAdmobPriority)
        .Method("InvokeGameEndInterstitial", &A::InvokeGameEndInterstitial)
        .Method("WaitForAd", &A::WaitForAd);
}

void AdsManagerWG::Start() {
    // Both branches act, so the active state the test canvas had in the scene is overridden by
    // showMenu.
    if (showMenu)
        ShowTestMenu();
    else
        HideTestMenu();
}

// --- Rewarded offers

bool AdsManagerWG::KorvaRewardedAdAvailable(const std::string& /*zone*/) {
    if (NoAds()) return false;
    const Ref<ServerManager> server = ServerManager::instance;
    return server && server->IsRewardInterstitialAdLoaded();
}

// The order matters: the amount is stored before the ad check, so a request that finds no ad still
// changes the pending field, while lastIncentive and lastRequest_ keep describing the previous
// request.
void AdsManagerWG::KorvaShowRewardedAd(Reward kind, const std::string& zone, int amount) {
    if (NoAds()) return;
    // Counts requests, not completed views, since it runs before an ad is known to be ready.
    // Values outside 0 to mission_unlock are left out of the log.
    if (static_cast<int>(kind) >= 0 && kind <= Reward::mission_unlock)
        AnalyticsManager::GetInstance().WatchAd(kind);
    switch (kind) {
        case Reward::hp_refill:
            // The caller gives a percentage for this kind. It is turned into points now, so the
            // heal is based on the mission current at the time of the request.
            hpAmountReward = HealthPointsFor(amount);
            break;
        case Reward::armor_buy:
        case Reward::armor_equip:
        case Reward::grenade_buy:
        case Reward::ammo_refill:
        case Reward::timer_refill:
        case Reward::additional_cash:
            // Both armour kinds write the same field, which is why each request also takes its own
            // copy of the amount below.
            PendingAmount(kind) = amount;
            break;
        default:  // the other kinds pay fixed amounts or nothing
            break;
    }
    if (!zone.empty()) Log::Info("My ZONE = " + zone);
    Log::Info("AAA");

    const Ref<ServerManager> server = ServerManager::instance;
    if (!server || !server->IsRewardInterstitialAdLoaded()) {
        Log::Info("AdsManagerWG on '{}': no rewarded ad ready for {}", name(),
                  GameState::NameOf(kind));
        return;
    }
    // The answer may come frames later, after other requests: it pays what this one asked for.
    auto request  = std::make_shared<Request>(Request{kind, PendingAmount(kind)});
    // Recorded before the ad is started, so OnVideoClosed can find the request even if the answer
    // comes during the call.
    lastRequest_  = request;
    lastIncentive = kind;
    // The lambda shares ownership of the request, so the request survives when a newer one
    // replaces lastRequest_. The self reference is tested on arrival because the component may be
    // gone by then.
    server->ShowRewardinterstitialVideo([self = Ref<AdsManagerWG>(this), request](bool ok) {
        if (!self) {
            Log::Warning(
                "AdsManagerWG: the answer of a {} ad came after its scene's ads layer had "
                "gone; nothing is paid",
                GameState::NameOf(request->kind));
            return;
        }
        self->Answer(request, ok);
    });
}

// Carries no request of its own, so it answers the latest one. lastRequest_ is not cleared
// afterwards; a second call is stopped by the answered flag in Answer.
void AdsManagerWG::OnVideoClosed(bool ok) {
    if (!lastRequest_) {
        Log::Warning("AdsManagerWG on '{}': an ad answer with no rewarded ad asked for; ignored",
                     name());
        return;
    }
    Answer(lastRequest_, ok);
}

void AdsManagerWG::Answer(const std::shared_ptr<Request>& request, bool ok) {
    if (request->answered) {
        Log::Warning("AdsManagerWG on '{}': the {} ad answered again; it was paid for once", name(),
                     GameState::NameOf(request->kind));
        return;
    }
    // Set before the result is looked at, so a failed answer settles the request too: a later
    // success for the same request pays nothing.
    request->answered = true;
    if (!ok) {
        Log::Info("Reward failed, user didnt watched ad fully");
        return;
    }
    Log::Info("Reward given, user watched ad fully");
    // Later requests may have overwritten these fields. If armour is asked for with 2 and then
    // with 5, the first answer puts 2 back and pays 2, and the second puts 5 back and pays 5.
    lastIncentive                = request->kind;
    PendingAmount(request->kind) = request->amount;
    Deliver();
}

// The delivery table: what each kind grants and which amount its popup names.
void AdsManagerWG::Deliver() {
    // The managers belong to different scenes or may not exist yet, so each case below checks the
    // one it needs.
    const Ref<GUIManagerInGame>      screens = GUIManagerInGame::instance;
    const Ref<GameStatisticsManager> stats   = GameStatisticsManager::instance;
    const GameState&                 game    = GameState::GetInstance();
    const Reward                     kind    = lastIncentive;
    const auto                       noStats = [this, kind] {
        Log::Warning("AdsManagerWG on '{}': no statistics manager; the {} reward pays nothing",
                                           name(), GameState::NameOf(kind));
    };
    switch (kind) {
        case Reward::armor_buy:
            if (screens) screens->IncrementArmor(armorAmountReward);
            return Announce(kind, armorAmountReward);
        case Reward::grenade_buy:
            if (screens) screens->IncrementGrenades(grenadeAmountReward);
            return Announce(kind, grenadeAmountReward);
        // hpAmountReward already holds points here, not a percentage, so it goes to the player
        // unscaled.
        case Reward::hp_refill:
            if (Ref<GameObject> tagged = GameObject::FindWithTag("Player")) {
                if (Ref<FPSPlayer> player = tagged->GetComponent<FPSPlayer>())
                    player->HealPlayer(static_cast<float>(hpAmountReward));
            } else {
                Log::Warning("AdsManagerWG on '{}': no player; the health reward heals nothing",
                             name());
            }
            return Announce(kind, hpAmountReward);
        case Reward::ammo_refill:
            AddAmmo(ammoAmountReward);
            return Announce(kind, ammoAmountReward);
        case Reward::timer_refill:
            // Announced only when the refill was accepted; outside a countdown the player sees no
            // popup.
            if (RefillTimer()) Announce(kind, timerAmountReward);
            return;
        // These amounts are read from GameState at delivery, not from the request, so a change
        // made while the ad was playing counts.
        case Reward::IAP_cash:
        case Reward::low_currency_cash:
            if (!stats) return noStats();
            stats->IncrementCash(game.cashRewardAmount);
            return Announce(kind, game.cashRewardAmount);
        case Reward::IAP_medals:
        case Reward::low_currency_medals:
            if (!stats) return noStats();
            stats->IncrementMedals(game.medalsRewardAmount);
            return Announce(kind, game.medalsRewardAmount);
        case Reward::additional_cash:
            // The popup must come after the payment, because PayAdditionalCash replaces the
            // percentage in cashAmountReward with the cash paid.
            if (PayAdditionalCash()) Announce(kind, cashAmountReward);
            return;
        // Shares its amount field with armor_buy but equips the armour as well, and shows no
        // popup.
        case Reward::armor_equip:
            if (screens) screens->IncrementArmorAndEquip(armorAmountReward);
            return;
        case Reward::mission_unlock:
            if (Ref<GUIManager> menu = GUIManager::instance)
                menu->ForceUnlockNextMission();
            else
                Log::Warning("AdsManagerWG on '{}': no main menu; no mission unlocked", name());
            return;
        case Reward::autofire_enable:
        case Reward::cash_multiplier:
        case Reward::none:
            return;
    }
}

// Only during a bomb or hostage countdown; the hostages' countdown comes first.
bool AdsManagerWG::RefillTimer() {
    // Checked at delivery, since the countdown may have ended while the ad was on screen.
    if (!GameState::GetInstance().TimerAvailable()) return false;
    const Ref<HostageManager> hostages = HostageManager::instance;
    const Ref<BombManager>    bombs    = BombManager::instance;
    // One countdown at most is extended: with both managers active in the scene, the bomb timer
    // gets nothing.
    if (hostages && hostages->activeInScene) {
        hostages->IncreaseHostageTime(timerAmountReward);
        Log::Info("AdsManagerWG: +{} s on the hostage countdown", timerAmountReward);
    } else if (bombs && bombs->activeInScene) {
        bombs->IncreaseBombTime(timerAmountReward);
        Log::Info("AdsManagerWG: +{} s on the bomb countdown", timerAmountReward);
    }
    // This flag and the true result depend on TimerAvailable alone, not on which countdown was
    // extended. The flag is static, so it is not tied to one button.
    AdButton::timerAdWatched = true;
    return true;
}

// A share of the success cash of the mission in "currentLevel", added onto the success screen.
bool AdsManagerWG::PayAdditionalCash() {
    const Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    if (!stats) {
        Log::Warning("AdsManagerWG on '{}': no statistics manager; no additional cash", name());
        return false;
    }
    // Missions count from 1 here, so a missing key reads as 0 and is refused below.
    const int  mission = PlayerPrefs::GetInt("currentLevel", 0);
    // Converted to a signed type so that the comparison with the int mission number stays signed.
    const auto entries = static_cast<long long>(stats->missionCashOnSuccess.size());
    if (mission < 1 || mission > entries) {
        Log::Warning(
            "AdsManagerWG on '{}': no success cash for mission {} ({} entries); no "
            "additional cash",
            name(), mission, entries);
        return false;
    }
    // Mission 1 uses entry 0; the range check above keeps the index inside the list.
    const int success = stats->missionCashOnSuccess[static_cast<size_t>(mission - 1)];
    // The field changes meaning here, from a percentage to cash: 50 with a success cash of 3000
    // becomes 1500. Running this again without resetting the field would take 1500 percent, which
    // Answer prevents by restoring the requested percentage before each delivery.
    cashAmountReward =
        Truncate(static_cast<float>(cashAmountReward) / 100.0f * static_cast<float>(success));
    stats->IncrementCash(cashAmountReward);
    // The cash is already paid by now; without the in-game screens only the displayed total is
    // skipped.
    if (Ref<GUIManagerInGame> screens = GUIManagerInGame::instance) {
        // Added as doubles, which hold every int exactly, so a sum past the int range is clamped
        // instead of overflowing: 2147483000 plus 1500 gives INT_MAX.
        screens->randomCash = Truncate(static_cast<double>(screens->randomCash) + cashAmountReward);
        if (screens->totalCahsOnSuccessText)
            screens->totalCahsOnSuccessText->text = std::to_string(screens->randomCash);
    }
    return true;
}

void AdsManagerWG::Announce(Reward kind, int amount) {
    // The popup is optional: where none exists, the reward stands without an announcement.
    if (Ref<AdRewardPopup> popup = AdRewardPopup::instance) popup->ShowPopup(kind, amount, true);
}

// Mission numbers count from 1 while MissionAt takes an index, hence the minus one. Without a
// record the result is 0, so the offer goes on but heals nothing.
int AdsManagerWG::HealthPointsFor(int percent) const {
    const GameState&               game      = GameState::GetInstance();
    const MissionDetails&          catalogue = MissionDetails::GetInstance();
    const MissionDetails::Mission* record =
        catalogue.MissionAt(catalogue.GetMissionNumberFromEnum(game.currentMission) - 1);
    if (!record) {
        Log::Warning(
            "AdsManagerWG on '{}': no mission record for mission {}; the health offer "
            "heals nothing",
            name(), GameState::NameOf(game.currentMission));
        return 0;
    }
    // With 25 percent and a full health of 150 this is 0.25 * 150 = 37.5, truncated to 37 points.
    return Truncate(static_cast<float>(percent) / 100.0f *
                    static_cast<float>(record->playerHealth));
}

// Returns a reference so that storing, copying and restoring an amount all go through one mapping.
// A new kind with its own amount needs a case here and in KorvaShowRewardedAd.
int& AdsManagerWG::PendingAmount(Reward kind) {
    switch (kind) {
        case Reward::armor_buy:
        case Reward::armor_equip:
            return armorAmountReward;
        case Reward::grenade_buy:
            return grenadeAmountReward;
        case Reward::hp_refill:
            return hpAmountReward;
        case Reward::ammo_refill:
            return ammoAmountReward;
        case Reward::timer_refill:
            return timerAmountReward;
        case Reward::additional_cash:
            return cashAmountReward;
        default:
            // Kinds without an amount share this spare. It stays 0, because Answer only writes
            // back the 0 that was copied from it.
            return noPending_;
    }
}

void AdsManagerWG::AddAmmo(int n) {
    const Ref<PlayerWeapons> holder = FindObjectOfType<PlayerWeapons>();
    if (!holder) {
        Log::Warning("AdsManagerWG on '{}': no weapon holder; the ammo reward fills nothing",
                     name());
        return;
    }
    // The current weapon's enum value serves directly as the index into weaponOrder, so the two
    // orders must agree. An index outside the list leaves gunObject null and ends in the warning
    // below.
    const int       slot = static_cast<int>(GameState::GetInstance().currentWeapon);
    Ref<GameObject> gunObject;
    if (slot >= 0 && slot < static_cast<int>(holder->weaponOrder.size()))
        gunObject = holder->weaponOrder[static_cast<size_t>(slot)];
    const Ref<WeaponBehavior> gun = gunObject ? gunObject->GetComponent<WeaponBehavior>() : nullptr;
    if (!gun) {
        Log::Warning("AdsManagerWG on '{}': no gun in slot {}; the ammo reward fills nothing",
                     name(), slot);
        return;
    }
    // Returns only when both are full; a full reserve with a part-used magazine still gets the
    // refill.
    if (gun->ammo >= gun->maxAmmo && gun->bulletsLeft >= gun->bulletsPerClip) return;
    // The magazine is filled for free and n goes to the reserve alone. With n 25, a magazine of 5
    // out of 30 and a reserve of 80 out of 90, the gun ends with 30 and 90.
    gun->bulletsLeft = gun->bulletsPerClip;
    // The sum is made in long long so that a large n cannot overflow before the cap is applied.
    gun->ammo =
        static_cast<int>(std::min<long long>(static_cast<long long>(gun->ammo) + n, gun->maxAmmo));
}

// --- Test canvas

Ref<Canvas> AdsManagerWG::TestCanvas() const {
    // Inactive children are searched too, otherwise ShowTestMenu could not find a canvas that
    // HideTestMenu switched off. A canvas on this object itself is passed over, since deactivating
    // it would switch off the ads layer.
    for (const Ref<Canvas>& canvas : GetComponentsInChildren<Canvas>(true))
        if (canvas->gameObject() != gameObject()) return canvas;
    return nullptr;
}

void AdsManagerWG::ShowTestMenu() {
    if (Ref<Canvas> canvas = TestCanvas()) canvas->gameObject()->SetActive(true);
}

void AdsManagerWG::HideTestMenu() {
    if (Ref<Canvas> canvas = TestCanvas()) canvas->gameObject()->SetActive(false);
}

// --- Older facade

void AdsManagerWG::AdmobShowBanner() {
    Log::Info("AdsManagerWG: banner requested; no banner in this build");
}

void AdsManagerWG::AdmobHideBanner() {
    Log::Info("AdsManagerWG: banner hidden; no banner in this build");
}

void AdsManagerWG::AdmobRequestBanner() {}

void AdsManagerWG::AdmobRequestInterstitial() {}

void AdsManagerWG::AdmobShowInterstitial() {}

void AdsManagerWG::AdmobShowForceInterstitial(bool priority) {
    Log::Info("AdsManagerWG: forced interstitial requested (priority {}); no ad loaded", priority);
}

void AdsManagerWG::KorvaShowAd(const std::string& zone) {
    Log::Info("AdsManagerWG: video requested for zone '{}'; no ad loaded", zone);
}

bool AdsManagerWG::KorvaAdAvailable(const std::string& /*zone*/) {
    return false;
}

void AdsManagerWG::ShowInterstitial() {}

void AdsManagerWG::ShowInterstitialAdmobPriority() {}

void AdsManagerWG::InvokeGameEndInterstitial(float seconds) {
    // The delayed call is made by name and lands in an empty method, so nothing appears when the
    // time is up.
    Invoke("ShowInterstitial", seconds);
}

Routine AdsManagerWG::WaitForAd() {
    // This statement is what makes the function a coroutine; without it the body would return no
    // Routine.
    co_return;
}

void AdsManagerWG::HandleOnAdLoadedI(const Ref<Object>&, const AdEventArgs&) {
    if (adSettings != AdSettings::allAds) return;
    adsDebug = "ADMOB SUCCESS: ";
    // Latches: a load counts only after firstLoadCalled is set, and no handler here sets
    // firstLoadDone back to false.
    if (firstLoadCalled) firstLoadDone = true;
    priorityAd = false;
}

void AdsManagerWG::HandleAdClosed(const Ref<Object>&, const AdEventArgs&) {
    if (adSettings == AdSettings::allAds) adsDebug = "ADMOB CLOSED: ";
}

void AdsManagerWG::HandleAdLeftApplication(const Ref<Object>&, const AdEventArgs&) {
    if (adSettings == AdSettings::allAds) adsDebug = "ADMOB LeftApp: ";
}

void AdsManagerWG::HandleOnAdOpened(const Ref<Object>&, const AdEventArgs&) {
    if (adSettings == AdSettings::allAds) adsDebug = "ADMOB OPENED: ";
}
