// PlayerWeapons: the first frame (loadout, the mission's start weapon, stats) and the frame steps
// (goggles and grenade input, switching and dropping, the pause).

#include "player/PlayerWeapons.h"

#include <array>

#include "core/GameState.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/GUIManagerInGame.h"
#include "hud/PowerUpNotifier.h"
#include "hud/WarningNotify.h"
#include "mission/ObjectivesManager.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerShared.h"
#include "services/AnalyticsManager.h"

PlayerWeapons::PlayerWeapons()                     = default;
PlayerWeapons::PlayerWeapons(const PlayerWeapons&) = default;
PlayerWeapons::~PlayerWeapons()                    = default;

namespace {

using M = GameState::AllMissions;

// Says where the starting slot number comes from: the first three are read from GameState at run
// time, Knife is a fixed gun. StartWeaponOfMission does the mapping.
enum class StartSlot { Primary, Tertiary, Jeep, Knife };

// The weapon in hand when the mission starts, whether the switch button works, and whether the
// action button shows the knife; two missions also put the goggles on at once.
struct StartRow {
    M         mission;
    StartSlot slot;
    bool      switchAllowed;
    bool      knifeImage;
    bool      goggles;
};
// Searched from the top, so if a mission were listed twice its first row would count. A mission
// without a row falls back to kOtherMissions.
constexpr std::array kStartRows = {
    StartRow{M::k_JungleNight_Sniper, StartSlot::Tertiary, false, false, false},
    StartRow{M::k_JungleNight_Getaway, StartSlot::Jeep, false, false, false},
    StartRow{M::k_JungleDaySniper_Legendary, StartSlot::Tertiary, false, false, false},
    StartRow{M::k_SeaPortSniper, StartSlot::Tertiary, false, false, false},
    StartRow{M::k_SeaPortSniper2, StartSlot::Tertiary, false, false, false},
    StartRow{M::k_SeaPortNight_Flares, StartSlot::Tertiary, false, false, false},
    StartRow{M::k_JungleNight_First, StartSlot::Knife, false, true, false},
    StartRow{M::k_TunnelBombs, StartSlot::Knife, true, true, false},
    StartRow{M::k_TunnelHostages_Legendary, StartSlot::Knife, true, true, false},
    StartRow{M::k_PathwayRescue_Hostage, StartSlot::Knife, true, true, false},
    StartRow{M::k_JungleDay_Hostages, StartSlot::Knife, true, false, false},
    StartRow{M::k_CompoundNight_Boss, StartSlot::Knife, true, false, false},
    StartRow{M::k_CompoundDay_Gunners, StartSlot::Knife, true, false, false},
    StartRow{M::k_SeaPortFirst, StartSlot::Knife, true, false, false},
    StartRow{M::k_SeaPortEnemySnipers, StartSlot::Knife, true, false, false},
    StartRow{M::k_SeaPortEnemyBazookas, StartSlot::Knife, true, false, false},
    StartRow{M::k_JungleNightStealth_Legendary, StartSlot::Knife, true, true, true},
    StartRow{M::k_CompoundNight_StealthHostage, StartSlot::Knife, true, true, true},
};
// The mission field here is filler: StartRowOf returns this row without comparing it.
constexpr StartRow kOtherMissions{M::k_None, StartSlot::Primary, true, false, false};

// The reference points at constant data of static lifetime, so callers may keep it.
const StartRow& StartRowOf(M mission) {
    for (const StartRow& row : kStartRows)
        if (row.mission == mission) return row;
    return kOtherMissions;
}

// Missions whose third gun is owned from the start (9 owns the jeep's gun instead).
constexpr std::array kTertiaryOwned = {M::k_JungleNight_Sniper, M::k_JungleDaySniper_Legendary,
                                       M::k_SeaPortSniper, M::k_SeaPortSniper2};

constexpr int kKnifeDamage = 2499;  // the soldiers treat this amount as a knife kill

}  // namespace

// --- First frame

void PlayerWeapons::Start() {
    // Set before anything else because StartWeaponOfMission clears it for some missions; a false
    // left from earlier must not carry over into a mission that allows switching.
    GameState::GetInstance().shouldAllowWeaponSwitch = true;
    PrepareHands();
    TakeLoadout();
    OwnExtraSlot();
    // Comes before the first selection, so the player's components and each weapon's number are in
    // place when it starts.
    FindReferences();
    StartWeaponOfMission();

    auto& game = GameState::GetInstance();
    // The secondary can't be dropped and stays out of the weapon total. The flag has to be set
    // before UpdateTotalWeapons counts below.
    if (auto secondary = Slot(backupWeapon)) {
        secondary->droppable        = false;
        secondary->addsToTotalWeaps = false;
    }
    if (game.showAllWeapons)
        for (GameState::AllGuns gun : game.playerWeaponsInInventory)
            if (auto weapon = Slot(static_cast<int>(gun))) weapon->haveWeapon = true;

    if (auto knife = Slot(static_cast<int>(GameState::AllGuns::Knife)))
        knife->damage = kKnifeDamage;
    // Counted once the loadout, the mission's extra gun and the show-all guns are marked as owned;
    // a count taken earlier would miss some of them.
    UpdateTotalWeapons();
    // Called by its name, five seconds from now, so the string has to match the method's entry in
    // the registration at the end of the file.
    if (game.currentMission == M::k_TunnelDark) Invoke("AnimateDarkTunnel", 5);
    // The bound is inclusive, so M1911S gets its stats too, and guns the player doesn't own are
    // covered as well.
    for (int gun = 0; gun <= static_cast<int>(GameState::AllGuns::M1911S); ++gun)
        AssignWeaponProperties(gun);
    AnalyticsManager::GetInstance().WeaponUsed();
    AnalyticsManager::GetInstance().WeaponUsedMission();
}

void PlayerWeapons::PrepareHands() {
    grenadeEmptyNotifier = player::FindTagged("GrenadeUp");
    // Rewinds both goggles clips so that the first change plays from the start.
    if (nightPlayer)
        if (auto clips = nightPlayer->GetComponent<Animation>())
            for (const char* clip : {"Goggle", "GoggleDown"})
                if (auto* state = clips->FindState(clip)) state->SetNormalizedTime(0);
    // A label assigned in the scene wins. Otherwise it is looked up by name, hidden objects
    // included, before the grenade count is refreshed.
    if (!GrenadeLabel)
        if (auto label = player::FindNamed("GrenadeCount"))
            GrenadeLabel = label->GetComponent<Text>();
    UpdateGrenadeStats();
    // Both countdowns hold the seconds left, so they are loaded with the full duration and the
    // first throw or goggles change gets its whole time.
    timerGren = grenadeTimer;
    timerN    = nightTimer;
    if (grenadePlayer) fireAnim = grenadePlayer->GetComponent<Animation>();
}

void PlayerWeapons::TakeLoadout() {
    auto& game   = GameState::GetInstance();
    firstWeapon  = static_cast<int>(game.primaryWeapon);
    backupWeapon = static_cast<int>(game.secondaryWeapon);
    // The primary is the weapon the rig shows until a selection replaces it (a refused start
    // selection, as in mission 34, leaves it in hand).
    CurrentWeaponBehaviorComponent = Slot(firstWeapon);
    // If the primary's number has no weapon behind it, nothing is shown and currentWeapon keeps
    // its earlier value.
    if (CurrentWeaponBehaviorComponent) {
        CurrentWeaponBehaviorComponent->haveWeapon = true;
        CurrentWeaponBehaviorComponent->gameObject()->SetActive(true);
        currentWeapon = firstWeapon;
    }
    // ToHands compares with this copy and remembers it as the slot to return to, so it has to name
    // a weapon before the first grenade or goggles request.
    game.currentWeapon = game.primaryWeapon;
    if (auto secondary = Slot(backupWeapon)) secondary->haveWeapon = true;
}

void PlayerWeapons::OwnExtraSlot() {
    auto&   game    = GameState::GetInstance();
    const M mission = game.currentMission;
    if (mission == M::k_JungleNight_Sniper)
        if (auto tree = GameObject::FindWithTag("PolyTree")) tree->SetActive(false);
    // Ownership is granted here, ahead of StartWeaponOfMission, which asks for the same tertiary
    // slot in each of these missions.
    for (M owned : kTertiaryOwned)
        if (mission == owned)
            if (auto third = Slot(static_cast<int>(game.tertiaryWeapon))) third->haveWeapon = true;
    if (mission == M::k_JungleNight_Getaway)
        if (auto jeep = Slot(static_cast<int>(game.jeepWeapon))) jeep->haveWeapon = true;
}

// Most references are looked up only when the scene left them empty; the transforms, the main
// camera and the audio sources are set here regardless, when found.
void PlayerWeapons::FindReferences() {
    myTransform = transform();
    if (auto camera = Camera::main()) {
        mainCamTransform = camera->transform();
        mainCamera       = camera->gameObject();
    }
    // The tagged object replaces the one taken from Camera::main, but mainCamTransform still
    // belongs to Camera::main. The two can differ: LateUpdate follows the transform, while the
    // camera kick is looked up on the object.
    if (auto tagged = GameObject::FindWithTag("MainCamera")) mainCamera = tagged;
    if (!weaponCamera) weaponCamera = player::FindNamed("Weapon Camera");
    if (!playerObj) playerObj = player::FindTagged("Player");
    if (playerObj) {
        if (!InputComponent) InputComponent = playerObj->GetComponent<InputControl>();
        if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
        if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
        // The player's hierarchy is searched first, inactive children included, and this object
        // itself is the fallback.
        if (!IronsightsComponent)
            IronsightsComponent = playerObj->GetComponentInChildren<Ironsights>(true);
    }
    if (!IronsightsComponent) IronsightsComponent = GetComponent<Ironsights>();
    if (mainCamera && !CameraKickComponent)
        CameraKickComponent = mainCamera->GetComponent<CameraKick>();
    // The order of the sources matters: FollowPause pauses and resumes the second one.
    aSources = GetComponents<AudioSource>();
    if (ammoGuiObj)
        ammoGuiObjInstance = Instantiate(ammoGuiObj, Vec3::zero, myTransform->rotation());
    if (!action)
        if (auto button = player::FindNamed("FireButton")) action = button->GetComponent<Image>();
    // Makes weaponNumber equal to the weapon's index in weaponOrder, whatever the scene had
    // stored. Empty slots are skipped but still use up an index.
    for (int i = 0; i < SlotCount(); ++i)
        if (auto weapon = Slot(i)) weapon->weaponNumber = i;
}

void PlayerWeapons::StartWeaponOfMission() {
    auto&           game = GameState::GetInstance();
    const StartRow& row  = StartRowOf(game.currentMission);
    switch (row.slot) {
        case StartSlot::Primary:
            Select(static_cast<int>(game.primaryWeapon));
            break;
        case StartSlot::Tertiary:
            Select(static_cast<int>(game.tertiaryWeapon));
            break;
        case StartSlot::Jeep:
            Select(static_cast<int>(game.jeepWeapon));
            break;
        case StartSlot::Knife:
            Select(static_cast<int>(GameState::AllGuns::Knife));
            break;
    }
    // Only the refusal needs an action, since Start has already allowed switching.
    if (!row.switchAllowed) game.shouldAllowWeaponSwitch = false;
    if (row.knifeImage && action) action->sprite.name = knifeImg;
    // Raises the same two flags as the goggles button, and the change itself then runs from
    // Update. With the goggles off, switchGoggle goes from false to true, so equipNightFunc will
    // receive 1.
    if (row.goggles) {
        equipNight   = true;
        switchGoggle = !switchGoggle;
    }
}

// --- Every frame

void PlayerWeapons::Update() {
    // Each request is read just before the step that acts on it, so it takes effect in the same
    // frame. UpdateSwitchFlags follows SwitchAndDrop, which therefore sees flags worked out in the
    // previous frame unless a selection has changed them since.
    ReadGogglesInput();
    ChangeGoggles();
    ReadGrenadeInput();
    ThrowGrenade();
    SwitchAndDrop();
    UpdateSwitchFlags();
    FollowPause();
}

void PlayerWeapons::ReadGogglesInput() {
    auto&      game = GameState::GetInstance();
    // The key counts on release, the on-screen button for as long as nightPress is set. The
    // equipNight test below keeps a held button from repeating the request during a change.
    const bool pressed =
        Input::GetKeyUp(KeyCode::N) || (InputComponent && InputComponent->nightPress);
    if (!pressed || !game.IsNightMission()) return;
    const bool tunnel = game.currentMission == M::k_TunnelDark;
    if (tunnel && switchGoggle) return;  // the goggles stay on in the dark tunnel
    // A press during a change is ignored; otherwise switchGoggle would flip back halfway through.
    if (equipNight) return;
    if (auto screens = GUIManagerInGame::instance; screens && screens->nightVisionButton)
        if (auto animator = screens->nightVisionButton->GetComponent<Animator>())
            animator->SetEnabled(false);
    ShowGoggleHint(false);
    // switchGoggle flips at the request, not at the end of the change, so from here on it holds
    // the wanted state.
    equipNight   = true;
    switchGoggle = !switchGoggle;
    // The rest belongs to the dark tunnel, where putting the goggles on completes the first
    // objective. switchGoggle is true by now, so the tunnel test above turns later presses away
    // while it stays true.
    if (!tunnel) return;
    if (auto button = GameObject::FindWithTag("Night")) {
        // The button object stays active: it stops reacting to touches, and an alpha of 0 makes
        // its image invisible.
        if (auto selectable = button->GetComponent<Selectable>()) selectable->interactable = false;
        if (auto image = button->GetComponent<Image>()) image->color = Color(1, 1, 1, 0);
    }
    if (WarningNotify::instance) WarningNotify::instance->Disable();
    if (auto objectives = ObjectivesManager::instance) {
        objectives->ObjectiveCompleted(0);
        // The second objective is announced only when it exists and has a map text; a mission with
        // a single objective shows nothing.
        if (objectives->missionObjectives.size() > 1 &&
            objectives->missionObjectives[1].inMapObjective)
            objectives->ShowNotificiationAlert(
                objectives->missionObjectives[1].inMapObjective->text, 2);
    }
}

void PlayerWeapons::ChangeGoggles() {
    // The change spans several frames. While a gun is in hand, ToHands asks for the goggles hands;
    // once a hands weapon is out (isGrenade), equipNightFunc runs every frame for as long as
    // equipNight stays set.
    if (!equipNight) return;
    if (CurrentWeaponBehaviorComponent && CurrentWeaponBehaviorComponent->isGrenade)
        equipNightFunc(switchGoggle ? 1 : 0);
    else
        ToHands(kGoggleSlot);
}

void PlayerWeapons::ReadGrenadeInput() {
    const bool held    = InputComponent && InputComponent->grenadePress;
    // True only in the first frame of a hold: with the button down for frames 1 to 5, it is true
    // in frame 1 alone.
    const bool newHold = held && !grenadeHeld_;
    // Stored before the early returns below, so the next frame compares with the right value
    // whichever way this one ends.
    grenadeHeld_       = held;
    // A release of the G key arrives with held false, so it passes the once-per-press test further
    // down.
    const bool pressed = held || Input::GetKeyUp(KeyCode::G);
    if (!pressed) return;
    auto&      game   = GameState::GetInstance();
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    // A zoomed sniper rifle blocks the throw and the empty warning alike.
    if (game.CurrentWeaponIsSniper() && zoomed) return;
    if (PlayerPrefs::GetInt("Grenades", 0) >= 1) {
        // throwGrenade is still false only when the request is new, so holding the button doesn't
        // restart the sound while a throw is under way. The tutorial stays silent.
        if (!throwGrenade && game.currentMission != M::k_Tutorial && GUIManagerInGame::instance)
            GUIManagerInGame::instance->GrenadeThrowSound();
        throwGrenade = true;
        return;
    }
    // Once per press: the button stays held for several frames.
    if (held && !newHold) return;
    if (player::SoundFxOn()) PlayAt(fullSound, transform()->position());
    if (grenadeEmptyNotifier)
        if (auto banner = grenadeEmptyNotifier->GetComponent<PowerUpNotifier>())
            banner->Picked(notifyGren);
}

void PlayerWeapons::ThrowGrenade() {
    // Works in the same two stages as ChangeGoggles: bring out the grenade hands, then run
    // grenadeThrowFunc each frame while throwGrenade stays set.
    if (!throwGrenade) return;
    if (CurrentWeaponBehaviorComponent && CurrentWeaponBehaviorComponent->isGrenade)
        grenadeThrowFunc();
    else
        ToHands(kGrenadeSlot);
}

void PlayerWeapons::ToHands(int slot) {
    auto& game = GameState::GetInstance();
    // The callers repeat this every frame until the hands are out. Once GameState names the hands
    // slot, returning here keeps currentLoadedWeapon from being overwritten by it. With gun 3 in
    // hand, a throw stores 3 and selects 17; a later call that finds 17 changes nothing.
    if (static_cast<int>(game.currentWeapon) == slot) return;
    currentLoadedWeapon = static_cast<int>(game.currentWeapon);
    Log::Info("current: {}", currentLoadedWeapon);
    Select(slot);
}

void PlayerWeapons::SwitchAndDrop() {
    // No switching or dropping in the first two seconds of a level, the drop at death included.
    if (Time::timeSinceLevelLoad() <= 2) return;
    const auto& walker = FPSWalkerComponent;
    const auto& inHand = CurrentWeaponBehaviorComponent;
    const bool  dead   = FPSPlayerComponent && FPSPlayerComponent->hitPoints < 1;
    // The walker stands in the way when it sprints off the ground or carries an object; sprinting
    // on the ground is allowed. A missing walker counts as free.
    const bool  walkerFree =
        !walker || ((walker->grounded || !walker->sprintActive) && !walker->holdingObject);
    if (!walkerFree || switching || sprintSwitching) return;
    // A living player has to finish shooting first. A dead one passes, so the drop at death
    // doesn't wait for the shot to end.
    if (inHand && inHand->shooting && !dead) return;

    const auto& input = InputComponent;
    // Dropping on request is stricter than switching: it needs a slot other than 0, no sprint even
    // on the ground, and a weapon that may be dropped and would not be duplicated.
    if (input && input->dropPress && currentWeapon != 0 && inHand &&
        !(walker && walker->sprintActive) && inHand->droppable && !inHand->dropWillDupe)
        DropWeapon(currentWeapon);

    // Runs once per death, guarded by deadDropped. It overrides the ban on dropping that Start
    // puts on the secondary.
    if (dead && !deadDropped) {
        if (inHand) {
            inHand->droppable = true;
            // Death can cut a shot short, so a flash that is still lit is hidden before the weapon
            // leaves the hand.
            if (inHand->muzzleFlash)
                if (auto flash = inHand->muzzleFlash->GetComponent<Renderer>())
                    flash->SetEnabled(false);
        }
        deadDropped = true;
        DropWeapon(currentWeapon);
    }

    // A negative wheel or the previous button is tested first, so it wins when both directions
    // arrive in one frame. A pending dropWeapon counts as a request for the next weapon.
    const float wheel = input ? input->mouseWheel : 0;
    if (wheel < 0 || (input && input->selectPrevPress)) {
        SelectPrevious();
    } else if (wheel > 0 || (input && input->selectNextPress) || (dropWeapon && totalWeapons > 0)) {
        // Only when another owned slot exists: hands skipped, and after a drop not the secondary.
        const int n = SlotCount();
        // Walks the ring of slots, starting after the one in hand. With 20 slots and slot 18 in
        // hand, steps 1, 2 and 3 test slots 19, 0 and 1. Stopping at n - 1 steps leaves out the
        // slot in hand.
        for (int step = 1; step < n; ++step) {
            int i = currentWeapon + step;
            if (i >= n) i -= n;
            auto weapon = Slot(i);
            if (!weapon || !weapon->haveWeapon || weapon->isGrenade || i == currentWeapon) continue;
            if (dropWeapon && i == backupWeapon) continue;
            // The loop only establishes that there is something to switch to; i is not passed on,
            // and SelectWeaponNext makes its own choice.
            SelectWeaponNext();
            break;
        }
    } else if (input && input->holsterPress && currentWeapon != 0) {
        // Holstering is a selection of slot 0, which is why it is skipped when that slot is
        // already in hand.
        Select(0);
    }
}

// Both flags are derived from the stored times: a switch at 10.00 s keeps switching true until
// 10.87 s. Code that starts a switch therefore has to record switchTime, or the flag drops at the
// next call.
void PlayerWeapons::UpdateSwitchFlags() {
    const float now = Time::time();
    switching       = now < switchTime + 0.87f;
    sprintSwitching = now < sprintSwitchTime + 0.44f;
}

void PlayerWeapons::FollowPause() {
    // Needs a second audio source; with fewer, a pause is ignored.
    if (aSources.size() < 2 || !aSources[1]) return;
    const auto& source = aSources[1];
    if (Time::timeScale() == 0) {
        // audioPaused is set only if the source was playing, so the end of the pause resumes just
        // what was stopped here and leaves a silent source alone.
        if (source->isPlaying()) {
            source->Pause();
            audioPaused = true;
        }
    } else if (audioPaused) {
        source->UnPause();
        audioPaused = false;
    }
}

void PlayerWeapons::LateUpdate() {
    // Done after the Update steps, so the holder takes the position the camera has by then and
    // doesn't trail behind it. Rotation is not copied.
    if (mainCamTransform) transform()->SetPosition(mainCamTransform->position());
}

// --- Shared

bool PlayerWeapons::Owned(int slot) const {
    // Slot returns an empty handle for a number outside the slots, so callers needn't check the
    // range first.
    auto weapon = Slot(slot);
    return weapon && weapon->haveWeapon;
}

bool PlayerWeapons::WalkerHidesWeapon() const {
    // Without a walker the weapon counts as visible.
    return FPSWalkerComponent && FPSWalkerComponent->hideWeapon;
}

void PlayerWeapons::PlayAt(const std::string& clip, Vector3 position) const {
    // An empty name means no sound is assigned; a clip that fails to load is skipped just as
    // quietly.
    if (clip.empty()) return;
    if (auto sound = AudioClip::Load(clip)) AudioSource::PlayClipAtPoint(sound, position);
}

REGISTER_COMPONENT(PlayerWeapons) {
    using P = PlayerWeapons;
    // The strings are the names by which fields and methods are reached from outside the code, so
    // renaming a member must leave its string alone. Run-time state such as totalWeapons,
    // switching and timerGren is not listed and starts from the defaults in the header.
    type.Field("currentIndexForFullWeaponsList", &P::currentIndexForFullWeaponsList)
        .Field("InputComponent", &P::InputComponent)
        .Field("FPSWalkerComponent", &P::FPSWalkerComponent)
        .Field("FPSPlayerComponent", &P::FPSPlayerComponent)
        .Field("IronsightsComponent", &P::IronsightsComponent)
        .Field("CameraKickComponent", &P::CameraKickComponent)
        .Field("CurrentWeaponBehaviorComponent", &P::CurrentWeaponBehaviorComponent)
        .Field("ammoGuiObjInstance", &P::ammoGuiObjInstance)
        .Field("myTransform", &P::myTransform)
        .Field("mainCamTransform", &P::mainCamTransform)
        .Field("aSources", &P::aSources)
        .Field("fireAnim", &P::fireAnim)
        .Field("mainCamera", &P::mainCamera)
        .Field("grenadeEmptyNotifier", &P::grenadeEmptyNotifier)
        .Field("maxWeapons", &P::maxWeapons)
        .Field("currentWeapon", &P::currentWeapon)
        .Field("weaponOrder", &P::weaponOrder)
        .Field("playerObj", &P::playerObj)
        .Field("cameraObj", &P::cameraObj)
        .Field("weaponObj", &P::weaponObj)
        .Field("ammoGuiObj", &P::ammoGuiObj)
        .Field("waterMuzzleFlashColor", &P::waterMuzzleFlashColor)
        .Field("changesnd", &P::changesnd)
        .Field("grenadePlayer", &P::grenadePlayer)
        .Field("nightPlayer", &P::nightPlayer)
        .Field("grenadeTimer", &P::grenadeTimer)
        .Field("nightTimer", &P::nightTimer)
        .Field("nightVision", &P::nightVision)
        .Field("action", &P::action)
        .Field("shoot", &P::shoot)
        .Field("knifeImg", &P::knifeImg)
        .Field("GrenadeObject", &P::GrenadeObject)
        .Field("GrenadeButton", &P::GrenadeButton)
        .Field("grenOrigin", &P::grenOrigin)
        .Field("GrenadeLabel", &P::GrenadeLabel)
        .Field("weaponCamera", &P::weaponCamera)
        .Field("Goggle", &P::Goggle)
        .Field("isTunnel", &P::isTunnel)
        .Field("tunnelGroundMesh", &P::tunnelGroundMesh)
        .Field("tunnelWoodMesh", &P::tunnelWoodMesh)
        .Field("tunnelLightsMesh", &P::tunnelLightsMesh)
        .Field("tunnelGround", &P::tunnelGround)
        .Field("tunnelWood", &P::tunnelWood)
        .Field("tunnelGroundN", &P::tunnelGroundN)
        .Field("tunnelWoodN", &P::tunnelWoodN)
        .Field("tunnelGroundDark", &P::tunnelGroundDark)
        .Field("tunnelLightsDark", &P::tunnelLightsDark)
        .Field("tunnelWoodsDark", &P::tunnelWoodsDark)
        .Field("notifyGren", &P::notifyGren)
        .Field("fullSound", &P::fullSound)
        .Method("SelectWeapon", &P::SelectWeapon)
        .Method("SelectWeaponPrimary", &P::SelectWeaponPrimary)
        .Method("SelectWeaponTertiary", &P::SelectWeaponTertiary)
        .Method("SelectWeaponNext", &P::SelectWeaponNext)
        .Method("SelectPrevious", &P::SelectPrevious)
        .Method("SelectNext", &P::SelectNext)
        .Method("SelectAny", &P::SelectAny)
        .Method("GrenadeThrow", &P::GrenadeThrow)
        .Method("DropWeapon", &P::DropWeapon)
        .Method("UpdateTotalWeapons", &P::UpdateTotalWeapons)
        .Method("UpdateGrenadeStats", &P::UpdateGrenadeStats)
        .Method("AssignWeaponProperties", &P::AssignWeaponProperties)
        .Method("KillPlayer", &P::KillPlayer)
        .Method("TunnelDark", &P::TunnelDark)
        .Method("AnimateDarkTunnel", &P::AnimateDarkTunnel)
        .Method("grenadeThrowFunc", &P::grenadeThrowFunc)
        .Method("equipNightFunc", &P::equipNightFunc);
}
