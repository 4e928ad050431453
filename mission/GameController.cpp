// GameController: set-up when the scene wakes and before its first frame, the rig assembly, the
// start camera choice and the per-frame step.

#include "mission/GameController.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/MissionDetails.h"
#include "enemies/CharacterDamage.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/BombManager.h"
#include "mission/GameController_Shared.h"
#include "mission/HostageManager.h"
#include "services/AnalyticsManager.h"

using mission::M;

namespace {

// Class-level mission state starts clean for every test and program restart.
const int resetHook = EngineHooks::reset().Add([] {
    GameController::instance         = nullptr;
    GameController::waveIndexCounter = 0;
    GameController::enemiesShouldDie = 0;
});

// --- The start of each mission: where the player stands, how it is turned, which start camera
// it opens with and who spawns the first wave.

enum class StartPoint { Pos, Dark, Pos3, Pos4, PB1, PB2, Plus0, Plus1, Plus2 };
// Cam2 and Cam2Child both look up "StartCam2", but Cam2Child goes on to the object that holds the
// camera in its hierarchy. With None, GetStartCamObject picks nothing and switches off whichever
// of the four start cameras it finds.
enum class StartCam { None, Cam, Cam2, Cam2Child, Cam3, Cam4 };
enum class Opening {
    Begin,              // BeginMission(0), then the first wave
    CameraSpawnNow,     // the start camera begins; the first wave now
    CameraJeep,         // the start camera begins; the scripted jeep spawns the first wave
    CameraBeginSpawns,  // the start camera begins; BeginMission spawns the first wave
};

// NaN marks a row without a yaw of its own, because 0 is a real value in the table. NaN compares
// unequal even to itself, so the test for it has to be std::isnan, as in TurnPlayer.
constexpr float kOwnTurn = std::numeric_limits<float>::quiet_NaN();  // startRotation as set

// How one mission opens. The columns are read at separate steps of Start: point by PlacePlayer,
// cam by GetStartCamObject, opening by OpenMission, and yaw with tunnelLog by TurnPlayer.
struct StartRow {
    M          mission;
    StartPoint point;
    float      yaw;  // degrees about the vertical axis, added to the scene's rotation
    StartCam   cam;
    Opening    opening;
    bool       tunnelLog = false;  // logs "TUNNEL BOMBS!"
};

using P = StartPoint;
using C = StartCam;
using O = Opening;

// StartRowFor uses the mission number as the index and does not compare the mission column, so the
// rows must stay in the order of the mission numbers. A row inserted in the middle shifts the
// start of every mission after it. The array size has to grow with the table: too many rows fail
// to compile, while too few leave zeroed rows at the end without an error.
constexpr std::array<StartRow, 41> kStartRows = {{
    {M::k_Tutorial, P::Pos, kOwnTurn, C::None, O::Begin},
    {M::k_JungleDay_Easy, P::Dark, kOwnTurn, C::None, O::Begin},
    {M::k_JungleDay_Hostages, P::Pos, kOwnTurn, C::Cam, O::CameraSpawnNow},
    {M::k_PathwayToTunnel_Part1, P::Pos, 55, C::None, O::Begin},
    {M::k_PathwayToTunnel_Part2, P::Pos3, 45, C::None, O::Begin},
    {M::k_TunnelBombs, P::Pos, 330, C::Cam, O::CameraSpawnNow, true},
    {M::k_TunnelDark, P::Dark, 235, C::None, O::Begin},
    {M::k_JungleNight_First, P::Dark, 155, C::Cam2, O::CameraSpawnNow},
    {M::k_JungleNight_Sniper, P::Pos, 50, C::Cam, O::CameraJeep},
    {M::k_JungleNight_Getaway, P::Pos3, 200, C::None, O::Begin},
    {M::k_CompoundNight_Boss, P::Pos, 210, C::Cam, O::CameraSpawnNow},
    {M::k_CompoundDay_Gunners, P::Pos, kOwnTurn, C::Cam, O::CameraSpawnNow},
    {M::k_CompoundDay_Bombers, P::Dark, kOwnTurn, C::None, O::Begin},
    {M::k_PathwayBackwards_Part1, P::PB1, 240, C::None, O::Begin},
    {M::k_PathwayBackwards_Part2, P::PB2, 300, C::None, O::Begin},
    {M::k_TunnelHostages_Legendary, P::Pos3, 5, C::None, O::Begin},
    {M::k_JungleDaySniper_Legendary, P::Pos3, kOwnTurn, C::None, O::Begin},
    {M::k_JungleNightStealth_Legendary, P::Pos4, 270, C::None, O::Begin},
    {M::k_CompoundNight_StealthHostage, P::Dark, 150, C::None, O::Begin},
    {M::k_CompoundNight_Documents, P::Pos3, 270, C::None, O::Begin},
    {M::k_TunnelCollection, P::Pos, 330, C::None, O::Begin, true},
    {M::k_TunnelDestruction, P::Pos, 330, C::None, O::Begin, true},
    {M::k_PathwayRescue_Hostage, P::PB1, 240, C::None, O::Begin},
    {M::k_PathwayDocuments, P::PB1, 240, C::None, O::Begin},
    {M::k_PathwayBlockage, P::Pos, 55, C::None, O::Begin},
    {M::k_SeaPortFirst, P::Pos, -90, C::Cam, O::CameraSpawnNow},
    {M::k_SeaPortSecond, P::Dark, 180, C::None, O::Begin},
    {M::k_SeaPortCollection, P::Pos3, 270, C::None, O::Begin},
    {M::k_SeaPortSniper, P::Pos4, -90, C::Cam2Child, O::CameraBeginSpawns},
    {M::k_SeaPortEnemySnipers, P::Plus0, 270, C::Cam3, O::CameraSpawnNow},
    {M::k_SeaPortSniper2, P::Plus1, 0, C::None, O::Begin},
    {M::k_SeaPortEnemyBazookas, P::Plus2, 0, C::Cam4, O::CameraSpawnNow},
    {M::k_SeaPortNight_CarGunners, P::Pos4, -90, C::None, O::Begin},
    {M::k_SeaPortNight_CarProtect, P::Pos, 0, C::None, O::Begin},
    {M::k_SeaPortNight_Flares, P::Dark, 80, C::None, O::Begin},
    {M::k_SeaPortNight_Thunder, P::Pos3, -90, C::None, O::Begin},
    {M::k_SeaPortNight_Escape, P::Plus0, 90, C::None, O::Begin},
    {M::k_JungleDay_Endless, P::Pos, kOwnTurn, C::None, O::Begin},
    {M::k_JungleNight_Endless, P::Pos4, 270, C::None, O::Begin},
    {M::k_SeaPort_Endless, P::Pos3, 0, C::None, O::Begin},
    {M::k_SeaPortNight_Endless, P::Pos, -90, C::None, O::Begin},
}};

// The part is the holder or hangs below it.
bool Carries(const Ref<GameObject>& holder, const Ref<GameObject>& part) {
    // Climbs from the part to the root of its hierarchy, starting with the part itself, so an
    // object counts as carrying itself. TurnPlayer, ResetValues and RideVehicle use this to leave
    // alone what already moves with its holder.
    for (Ref<Transform> t = part->transform(); t; t = t->parent())
        if (t == holder->transform()) return true;
    return false;
}

// A mission number outside the table starts like the missions without a row of their own.
const StartRow& StartRowFor(M mission) {
    static const StartRow kDefault{M::k_None, P::Pos, kOwnTurn, C::None, O::Begin};
    const int             n = static_cast<int>(mission);
    // The table has 41 rows, so numbers 0 to 40 find one; -1 or 41 gets the default row, which
    // starts at playerStartPos with the scene's own rotation and no start camera.
    return n >= 0 && n < static_cast<int>(kStartRows.size()) ? kStartRows[n] : kDefault;
}

// The alert radius of a shooting enemy, by scene.
float ActionRangeFor(const std::string& scene) {
    // The names are compared whole and by case, so a scene that is not listed here, or is renamed,
    // falls through to the widest radius of 20.
    if (scene == "GamePlay6") return 10;
    if (scene == "GamePlay2" || scene == "GamePlay3" || scene == "GamePlay5") return 15;
    return 20;
}

// The vehicles the player rides from the start.
struct RideRow {
    M           mission;
    const char* vehicle;
    bool        escape;  // also kinematic, no gravity, no capsule and no character controller
};
// RideVehicle looks up the vehicle by this exact object name, so renaming it in the scene must be
// matched here. The jeep row leaves the player's capsule and gravity as they are; the escape row
// switches them off.
constexpr RideRow kRides[] = {
    {M::k_JungleNight_Getaway, "JeepPrefabGetAway", false},
    {M::k_SeaPortNight_Escape, "VehicleEscape", true},
};

}  // namespace

// --- Shared helpers

namespace mission {

M CurrentMission() {
    return GameState::GetInstance().currentMission;
}

bool IsMission(std::initializer_list<M> missions) {
    const M current = CurrentMission();
    for (M m : missions)
        if (m == current) return true;
    return false;
}

void SetActive(const GameController& owner, const Ref<GameObject>& obj, bool on,
               std::string_view what) {
    // A missing object is not an error: the call logs what was skipped and the set-up goes on. The
    // owner is passed in so that the warning can name the object the controller sits on.
    if (obj)
        obj->SetActive(on);
    else
        LogMissing(owner, what, on ? "not switched on" : "not switched off");
}

void LogMissing(const GameController& owner, std::string_view what, std::string_view skipped) {
    Log::Warning("GameController on '{}': no {} in {}; {}", owner.name(), what,
                 GameState::NameOf(CurrentMission()), skipped);
}

}  // namespace mission

// --- Set-up, part 1 (waking)

void GameController::Awake() {
    // Published while waking, so that components can reach the controller from their Start, which
    // the engine runs after waking.
    instance               = this;
    auto& game             = GameState::GetInstance();
    // This flag lives in the shared game state and not in this component, so a value left by an
    // earlier mission would otherwise still be there.
    game.shouldFinishLevel = false;
    Application::SetTargetFrameRate(60);
    // The table above puts the endless missions at 37 to 40, and 36 is the escape by vehicle. The
    // flag has to be known before Start, where it decides which level data is read and how the
    // kill target is set.
    isEndless = static_cast<int>(game.currentMission) > 36;
    PlayMissionVideo();
    ApplyMusicAndMinimap();
    Invoke("ResetValues", 1);
    if (!game.isInTutorial) {
        AnalyticsManager::GetInstance().MissionStart();
        AnalyticsManager::GetInstance().FunnelMission();
    }
    actionRange = ActionRangeFor(game.SceneName(static_cast<int>(game.currentMission)));
}

void GameController::PlayMissionVideo() {
    // The stored level counts from 1 and the list from 0, so level 3 reads entry 2. With nothing
    // stored, the default 0 becomes -1, which is logged as invalid and ends the method before the
    // clock is touched.
    const int   index    = PlayerPrefs::GetInt("currentLevel", 0) - 1;
    const auto& missions = MissionDetails::GetInstance().missionsList;
    if (index < 0 || index >= static_cast<int>(missions.size())) {
        Log::Error("INVALID CURRENT LEVEL = {}", index);
        return;
    }
    const std::string& video = missions[static_cast<size_t>(index)]->videoName;
    // A name of one character counts as no video, just like an empty one. For a longer name the
    // clock is stopped first, and PlayVideoFromStorage must set it going again, or the mission
    // would stay frozen.
    if (video.size() > 1) {
        Time::SetTimeScale(0);
        StartCoroutine(PlayVideoFromStorage(video));
    }
}

// Videos are not played: the sequence gives the clock back at once.
Routine GameController::PlayVideoFromStorage(std::string) {
    Time::SetTimeScale(1);
    co_return;
}

void GameController::ApplyMusicAndMinimap() {
    // The two settings have opposite defaults. Music needs a stored 1, so it is off when nothing
    // has been saved; the minimap is hidden only by a stored 2, so it shows by default.
    const bool music = PlayerPrefs::GetInt("music", 0) == 1;
    mission::SetActive(*this, bgmusic, music, "bgmusic");
    mission::SetActive(*this, bgmusic2, music, "bgmusic2");
    mission::SetActive(*this, minimap, PlayerPrefs::GetInt("minimap", 0) != 2, "minimap");
}

// --- Set-up, part 2 (before the first frame)

void GameController::Start() {
    // The order matters from here on. The level data must be read before the kills are counted and
    // the first wave is spawned, and the counters must be cleared before either of those steps can
    // use them.
    PlacePlayer();
    Ref<GameObject> camObject = GetStartCamObject();
    startCam                  = camObject ? camObject->GetComponent<Camera>() : Ref<Camera>();
    if (camObject && !startCam) mission::LogMissing(*this, "camera on the start camera", "none");
    ReadLevelData();
    // waveIndexCounter and enemiesShouldDie are static and outlive the controller, so a new
    // mission would otherwise begin with the numbers of the one before.
    waveIndexCounter = enemiesGenerated = generatedInThisWave = enemiesShouldDie = 0;
    CountKillsNeeded();
    // Replaces whatever CountKillsNeeded arrived at, so this line has to stay below that call. An
    // endless mission gets a fixed target of 999.
    if (isEndless) enemiesShouldDie = 999;
    OpenMission();
    ActivateFirstObjectives();
    TurnPlayer();
    // This delay of 0.25 s is shorter than the 1 s that Awake gives ResetValues, so the adjustment
    // is normally due before the rig is assembled.
    Invoke("ReAdjustPlayerAndCamAccordingToLevel", 0.25f);
}

void GameController::PlacePlayer() {
    struct Start {
        Ref<Transform> at;
        const char*    field = "";
    };
    auto object = [](const Ref<GameObject>& obj) {
        return obj ? obj->transform() : Ref<Transform>();
    };
    // A list in the scene that is too short gives an empty reference instead of a read past its
    // end. The missing element is then reported by the same check as an unset start point.
    auto plus = [&](size_t i) {
        return i < playerStartPos5Plus.size() ? playerStartPos5Plus[i] : Ref<Transform>();
    };
    Start start;
    // Each case pairs the start point with the name of its field, so that the warning below can
    // say which one has to be set in the scene.
    switch (StartRowFor(mission::CurrentMission()).point) {
        case P::Pos:
            start = {playerStartPos, "playerStartPos"};
            break;
        case P::Dark:
            start = {playerStartPosDark, "playerStartPosDark"};
            break;
        case P::Pos3:
            start = {playerStartPos3, "playerStartPos3"};
            break;
        case P::Pos4:
            start = {playerStartPos4, "playerStartPos4"};
            break;
        case P::PB1:
            start = {object(playerStartPB1), "playerStartPB1"};
            break;
        case P::PB2:
            start = {object(playerStartPB2), "playerStartPB2"};
            break;
        case P::Plus0:
            start = {plus(0), "playerStartPos5Plus element 0"};
            break;
        case P::Plus1:
            start = {plus(1), "playerStartPos5Plus element 1"};
            break;
        case P::Plus2:
            start = {plus(2), "playerStartPos5Plus element 2"};
            break;
    }
    if (!player) return mission::LogMissing(*this, "player", "the player is not placed");
    if (!start.at) return mission::LogMissing(*this, start.field, "the player stays where it is");
    // Only the position is taken over. The rotation of the start point is ignored, since
    // TurnPlayer applies the yaw from the mission's row later.
    player->transform()->SetPosition(start.at->position());
}

void GameController::ReadLevelData() {
    auto&             game = GameState::GetInstance();
    const std::string name = GameState::NameOf(game.currentMission);
    // Both are emptied first, so a lookup that fails leaves them empty and the check further down
    // can tell that no table was found.
    levelData              = PlistValue();
    enemyWaves             = PlistValue();
    // The tutorial comes before the endless check and has its own table. An endless mission fills
    // endlessData and leaves levelData empty, which is what later leads it to ChooseStartingSector
    // instead of the wave list.
    if (game.isInTutorial) {
        if (const PlistValue* table = game.GetLevelDataTutorial()) levelData = *table;
    } else if (isEndless) {
        endlessData = game.GetEndlessData(name);
    } else if (const PlistValue* table = game.GetLevelData(name)) {
        levelData = *table;
    }

    if (!levelData.IsNone()) {
        // The list is copied only if it really is an array. With any other kind of value
        // enemyWaves stays empty and the error is logged, but the mission still opens.
        const PlistValue* waves = levelData.Find("Terrorists");
        if (waves && waves->IsArray())
            enemyWaves = *waves;
        else
            Log::Error("GameController: {} has no \"Terrorists\" list; the mission has no waves",
                       game.isInTutorial ? "k_Tutorial" : name);
        totalWaves       = static_cast<int>(enemyWaves.size());
        currentWaveIndex = 0;
    } else if (isEndless) {
        ChooseStartingSector();
    } else {
        Log::Error("GameController: the configuration has no table {}; the mission has no waves",
                   game.isInTutorial ? "k_Tutorial" : name);
    }

    const PlistValue* presets = game.allGamesConfiguration.Find("TerroristsProperties");
    // A value that is not a dictionary is treated like a missing one, so both end in the same
    // warning.
    terroristsPresets         = presets && presets->IsDict() ? *presets : PlistValue();
    if (terroristsPresets.IsNone())
        Log::Warning(
            "GameController: the configuration has no \"TerroristsProperties\" table; "
            "enemies get no presets");
}

void GameController::OpenMission() {
    // For CameraJeep and CameraBeginSpawns nothing is spawned here, because the first wave comes
    // from elsewhere; a spawn in this place would bring it a second time. CameraSpawnNow spawns
    // but does not call BeginMission, which is left to the start camera.
    switch (StartRowFor(mission::CurrentMission()).opening) {
        case O::Begin:
            BeginMission(0);
            SpawnMissionEnemies();
            break;
        case O::CameraSpawnNow:
            SpawnMissionEnemies();
            break;
        case O::CameraJeep:
        case O::CameraBeginSpawns:
            break;
    }
}

// Both managers are given currentWaveIndex, which ReadLevelData sets back to 0 when it finds a
// level table, so this has to run after it.
void GameController::ActivateFirstObjectives() {
    if (mission::IsMission({M::k_TunnelBombs})) {
        if (BombManager::instance)
            BombManager::instance->ActivateBombs(currentWaveIndex);
        else
            mission::LogMissing(*this, "bomb manager", "no bombs are armed");
    }
    if (mission::IsMission({M::k_JungleDay_Hostages, M::k_TunnelHostages_Legendary,
                            M::k_CompoundNight_StealthHostage, M::k_PathwayRescue_Hostage})) {
        if (HostageManager::instance)
            HostageManager::instance->ActivateHostages(currentWaveIndex);
        else
            mission::LogMissing(*this, "hostage manager", "no hostages are opened");
    }
}

void GameController::TurnPlayer() {
    const StartRow& row = StartRowFor(mission::CurrentMission());
    if (row.tunnelLog) Log::Info("TUNNEL BOMBS!");
    // A row with 330 turns the player by 330 degrees, whatever startRotation says; a kOwnTurn row
    // uses startRotation from the scene. The yaw is added to the present rotation, so a second
    // call would turn the player again.
    const float yaw = std::isnan(row.yaw) ? startRotation : row.yaw;
    for (const auto& [obj, what] : {std::pair{player, "player"}, {playerupper, "playerupper"}}) {
        // An upper rig that hangs from the player has turned with it; a second turn would
        // double the yaw of the view.
        if (obj == playerupper && player && Carries(player, playerupper)) continue;
        if (obj)
            obj->transform()->Rotate(Vec3::up, yaw, Transform::Space::World);
        else
            mission::LogMissing(*this, what, "not turned");
    }
    // The yaw actually used is written back, so code that reads startRotation afterwards sees the
    // table's value and not the one set in the scene.
    startRotation = yaw;
}

// --- The start camera

Ref<GameObject> GameController::GetStartCamObject() {
    const char* names[] = {"StartCam", "StartCam2", "StartCam3", "StartCam4"};
    // -1 stands for no start camera. It matches no index in the loop at the end, so that loop then
    // covers all four names.
    int         chosen  = -1;
    switch (StartRowFor(mission::CurrentMission()).cam) {
        case C::None:
            break;
        case C::Cam:
            chosen = 0;
            break;
        case C::Cam2:
        case C::Cam2Child:
            chosen = 1;
            break;
        case C::Cam3:
            chosen = 2;
            break;
        case C::Cam4:
            chosen = 3;
            break;
    }
    Ref<GameObject> result;
    if (chosen >= 0) {
        result = GameObject::Find(names[chosen]);
        if (result && StartRowFor(mission::CurrentMission()).cam == C::Cam2Child) {
            // The camera's own object is returned because Start looks for the Camera component
            // directly on the result. If there is no camera in the hierarchy the result becomes
            // empty, and the warning below is logged.
            Ref<Camera> camera = result->GetComponentInChildren<Camera>();
            result             = camera ? camera->gameObject() : Ref<GameObject>();
        }
        if (!result) mission::LogMissing(*this, names[chosen], "no start camera");
    }
    for (int i = 0; i < 4; ++i) {
        // Skipping by index and not by object matters for Cam2Child: the result is then the
        // camera's object, but its holder "StartCam2" must also stay active for the camera to
        // work.
        if (i == chosen) continue;
        if (Ref<GameObject> other = GameObject::Find(names[i])) other->SetActive(false);
    }
    return result;
}

// --- Rig assembly (1 s after waking)

void GameController::ResetValues() {
    if (playerupper && player1) {
        // The upper rig is moved to the player root before the camera and the weapon are attached,
        // so this move does not drag along parts that were separate until now.
        playerupper->transform()->SetPosition(player1->transform()->position());
        for (const auto& [obj, what] : {std::pair{cam11, "cam11"}, {weapon1, "weapon1"}}) {
            // A part the upper rig already carries keeps its place in the rig (the weapons stay
            // below the weapon camera).
            if (obj && Carries(playerupper, obj)) continue;
            if (obj)
                obj->transform()->SetParent(playerupper->transform(), true);
            else
                mission::LogMissing(*this, what, "not attached to the upper rig");
        }
        // Switched on last, once the loop has dealt with the camera and the weapon, so the rig
        // does not become active half assembled.
        playerupper->SetActive(true);
    } else {
        mission::LogMissing(*this, playerupper ? "player1" : "playerupper",
                            "the rig is not assembled");
    }
    // Called even when the rig could not be assembled, since the player root may still be able to
    // ride. It comes last because it decides what to attach from the hierarchy as it stands by
    // then.
    RideVehicle();
}

void GameController::RideVehicle() {
    for (const RideRow& ride : kRides) {
        if (!mission::IsMission({ride.mission})) continue;
        Ref<GameObject> vehicle = GameObject::Find(ride.vehicle);
        // Leaves the whole method, so without the vehicle the player keeps his parent, his physics
        // settings and his colliders.
        if (!vehicle) return mission::LogMissing(*this, ride.vehicle, "the player rides nothing");
        if (player1) {
            player1->transform()->SetParent(vehicle->transform(), true);
            if (auto body = player1->GetComponent<Rigidbody>()) {
                // Frozen on all axes, the body is not moved or turned by the physics, and its
                // place comes from the vehicle it now hangs from. For the escape it is also made
                // kinematic, so forces and collisions no longer drive it.
                body->constraints = RigidbodyConstraints::FreezeAll;
                if (ride.escape) {
                    body->isKinematic = true;
                    body->useGravity  = false;
                }
            }
            if (ride.escape)
                if (auto capsule = player1->GetComponent<CapsuleCollider>())
                    capsule->SetEnabled(false);
        } else {
            mission::LogMissing(*this, "player1", "the player root does not ride");
        }
        if (playerupper) {
            // An upper rig the player carries rides with him: below the vehicle it would no
            // longer turn with the look, which turns the player.
            if (!player1 || !Carries(player1, playerupper))
                playerupper->transform()->SetParent(vehicle->transform(), true);
            // Applies whether or not the rig was attached just above, as a rig that rides along
            // below the player must not keep its own character controller running either.
            if (ride.escape)
                if (auto controller = playerupper->GetComponent<CharacterController>())
                    controller->SetEnabled(false);
        } else {
            mission::LogMissing(*this, "playerupper", "the upper rig does not ride");
        }
    }
}

// --- Per-frame step

void GameController::Update() {
    // Counted in frames, not seconds: at the target rate of 60 frames a second this comes about
    // twice a second, and less often when the game runs slower.
    if (Time::frameCount() % 30 == 0) Memory::Collect();
    // Both flags must be up before waves advance or hostages are released. The developer key below
    // does not depend on them.
    if (missionBegun && startEnemySpawn) {
        AdvanceWaves();
        ReleaseHostagesOfClearedWave();
    }
    KillSoldiersOnDeveloperKey();
}

// While Left Shift is held, releasing K kills every living soldier.
void GameController::KillSoldiersOnDeveloperKey() {
    // The release of K is reported for a single frame, so one press runs the loop once. Shift must
    // still be down in that frame; letting go of it first does nothing.
    if (!Input::GetKey(KeyCode::LeftShift) || !Input::GetKeyUp(KeyCode::K)) return;
    for (const Ref<GameObject>& soldier : GameObject::FindGameObjectsWithTag("EnemySoldier")) {
        Ref<Transform>    parent     = soldier->transform()->parent();
        // A soldier at the root of the scene has no parent, and the empty name lets it pass the
        // check for bodies below.
        const std::string parentName = parent ? parent->name() : std::string();
        Log::Info("My Name = " + soldier->name + " , My Parent = " + parentName);
        // Bodies kept under "DeadBodies" can still carry the soldier tag, and calling Die on them
        // would count a death twice.
        if (parentName == "DeadBodies") continue;
        // The search goes up the hierarchy because the tagged object may be a part of the soldier,
        // with the damage component on an object above it.
        if (auto damage = soldier->GetComponentInParent<CharacterDamage>()) damage->Die();
    }
}

REGISTER_COMPONENT(GameController) {
    // The strings are what calls by name use: Awake and Start pass "ResetValues" and
    // "ReAdjustPlayerAndCamAccordingToLevel" to Invoke. Renaming a method means changing the
    // string in both places, because the compiler does not check that they agree.
    type.Field("missionBegun", &GameController::missionBegun)
        .Field("startEnemySpawn", &GameController::startEnemySpawn)
        .Field("disablePlayerMovement", &GameController::disablePlayerMovement)
        .Field("holdLastWave", &GameController::holdLastWave)
        .Field("isEndless", &GameController::isEndless)
        .Field("alarmRaised", &GameController::alarmRaised)
        .Field("actionRange", &GameController::actionRange)
        .Field("currentWaveIndex", &GameController::currentWaveIndex)
        .Field("player1", &GameController::player1)
        .Field("EnableWithWaveNumber", &GameController::EnableWithWaveNumber)
        .Field("startCam", &GameController::startCam)
        .Field("player", &GameController::player)
        .Field("playerupper", &GameController::playerupper)
        .Field("cam11", &GameController::cam11)
        .Field("weapon1", &GameController::weapon1)
        .Field("playerStartPos", &GameController::playerStartPos)
        .Field("playerStartPosDark", &GameController::playerStartPosDark)
        .Field("playerStartPos3", &GameController::playerStartPos3)
        .Field("playerStartPos4", &GameController::playerStartPos4)
        .Field("playerStartPos5Plus", &GameController::playerStartPos5Plus)
        .Field("playerStartPB1", &GameController::playerStartPB1)
        .Field("playerStartPB2", &GameController::playerStartPB2)
        .Field("bgmusic", &GameController::bgmusic)
        .Field("bgmusic2", &GameController::bgmusic2)
        .Field("minimap", &GameController::minimap)
        .Field("terrorists", &GameController::terrorists)
        .Field("wayPoints", &GameController::wayPoints)
        .Field("tunnelMapEntryPoint", &GameController::tunnelMapEntryPoint)
        .Field("weaponLight", &GameController::weaponLight)
        .Field("levelLoadFadeObject", &GameController::levelLoadFadeObject)
        .Field("mapRenderers", &GameController::mapRenderers)
        .Field("replaceMaterials", &GameController::replaceMaterials)
        .Field("replaceSkyBox", &GameController::replaceSkyBox)
        .Field("ambientReplaceColor", &GameController::ambientReplaceColor)
        .Field("startRotation", &GameController::startRotation)
        .Method("ResetValues", &GameController::ResetValues)
        .Method("ReAdjustPlayerAndCamAccordingToLevel",
                &GameController::ReAdjustPlayerAndCamAccordingToLevel)
        .Method("BeginMission", &GameController::BeginMission)
        .Method("FadeInAndBegin", &GameController::FadeInAndBegin)
        .Method("PlayVideoFromStorage", &GameController::PlayVideoFromStorage)
        .Method("unlocksGuns", &GameController::unlocksGuns)
        .Method("ForceNextWave", &GameController::ForceNextWave)
        .Method("ForceNextWaveRepeated", &GameController::ForceNextWaveRepeated)
        .Method("RaiseAlarm", &GameController::RaiseAlarm)
        .Method("RaiseAlarmHostage", &GameController::RaiseAlarmHostage)
        .Method("RaiseAlarmAllHostages", &GameController::RaiseAlarmAllHostages);
}
