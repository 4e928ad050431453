#pragma once
// The mission controller of a mission scene: places the player, reads the mission's waves and
// enemy presets, begins play (at once or when the start camera is done), applies the mission's
// render settings and advances the waves. It holds the shared mission state that the player,
// enemies, level objects and in-mission screens read and write.
// Split by concern: GameController.cpp (set-up, rig, per-frame step), _Begin (the begin and its
// hints), _Render (cameras and render settings), _Waves (kills needed, spawning, presets, the
// wave advance and its gates), _Endless (sectors), _Alarms, _Steps (the per-mission steps at
// wave changes).

#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/PlistValue.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

class GameController : public Behaviour {
    COMPONENT(GameController, Behaviour)
  public:
    // --- Shared mission state
    static inline Ref<GameController> instance;
    static inline int                 waveIndexCounter = 0;  // enemies killed in the current wave
    static inline int                 enemiesShouldDie = 0;  // kills the mission needs; 999 endless

    bool                         missionBegun          = false;  // play has begun
    bool                         startEnemySpawn       = false;  // the first wave is out
    bool                         disablePlayerMovement = false;  // no walking, joystick hidden
    bool                         holdLastWave = false;  // the advance waits for a level object
    bool                         isEndless    = false;  // current mission above 36
    bool                         alarmRaised  = false;  // stealth broken
    float                        actionRange  = 20;     // m a shooting enemy alerts soldiers within
    int                          currentWaveIndex = 0;  // from 0
    Ref<GameObject>              player1;               // root of the player rig
    std::vector<Ref<GameObject>> EnableWithWaveNumber;  // goals switched on by wave; [6] extraction
    Ref<Camera>                  startCam;              // the mission's start camera, or none

    // --- Scene references (never assigned here)
    Ref<GameObject> player;       // placed at the start point
    Ref<GameObject> playerupper;  // upper rig: camera and weapons
    Ref<GameObject> cam11;        // camera holder
    Ref<GameObject> weapon1;      // carries PlayerWeapons
    Ref<Transform>  playerStartPos, playerStartPosDark, playerStartPos3, playerStartPos4;
    std::vector<Ref<Transform>>  playerStartPos5Plus;  // three start transforms
    Ref<GameObject>              playerStartPB1, playerStartPB2;
    Ref<GameObject>              bgmusic, bgmusic2;
    Ref<GameObject>              minimap;
    std::vector<Ref<GameObject>> terrorists;           // the eleven enemy templates, by index
    std::vector<Ref<GameObject>> wayPoints;            // patrol waypoints
    Ref<GameObject>              tunnelMapEntryPoint;  // map-entry side detector
    Ref<GameObject>              weaponLight;
    Ref<GameObject>              levelLoadFadeObject;  // fade template of a start-camera end
    std::vector<Ref<Renderer>>   mapRenderers;         // parallel to replaceMaterials
    std::vector<std::string>     replaceMaterials;     // material names
    std::string                  replaceSkyBox;        // material name
    Color                        ambientReplaceColor = Color::white;
    float startRotation = 180;  // degrees; the start turn of missions without their own

    // --- Run-time state (this controller, waves, endless sectors, alarms)
    PlistValue                         levelData;          // the mission's table; None without
    PlistValue                         terroristsPresets;  // "TerroristsProperties"; None without
    PlistValue                         enemyWaves;         // list of waves; None without
    int                                totalWaves           = 0;  // 999 endless
    int                                enemiesInCurrentWave = 0;
    int                                enemiesSpawnCount    = 0;  // in the running spawn, from 1
    int                                enemiesGenerated     = 0;  // by completed spawns
    int                                generatedInThisWave  = 0;
    PlistValue                         spawnThisEnemyPack;  // the wave being spawned
    int                                lastWaveCount = 0;   // size of a held-back wave
    std::vector<GameState::SectorData> endlessData;
    Ref<Behaviour>                     ai;                // the released car of missions 33 and 36
    bool                               callOnce = false;  // the one-time banner of mission 27

    static Ref<GameController> Instance() { return instance; }

    // --- Set-up and begin
    void            ResetValues();  // rig assembly and vehicle parenting, 1 s after waking
    void            ReAdjustPlayerAndCamAccordingToLevel();  // cameras and render settings
    Ref<GameObject> GetStartCamObject();       // the mission's start camera; the others off
    void            BeginMission(float wait);  // play begins `wait` s later
    void            FadeInAndBegin();          // the begin step
    Routine         PlayVideoFromStorage(std::string videoName);  // plays nothing
    void            unlocksGuns() {}

    // --- Waves and spawning
    Ref<GameObject> SpawnMissionEnemies();  // the current wave; the last enemy spawned or none
    Ref<GameObject> spawnEnemies(const PlistValue& wave);
    void            AssignEnemyProperties(const Ref<GameObject>& enemy, const PlistValue& entry);
    void            AssignPatrolling(const Ref<GameObject>& enemy, const PlistValue& entry);
    void            ForceNextWave(int num);
    void            ForceNextWaveRepeated(int num);

    // --- Endless sectors
    std::string GetEndlessDifficulty();
    int         GetEndlessWaveStep();

    // --- Alarms
    void RaiseAlarm(int soundEffectIndex);
    void RaiseAlarmHostage(int soundEffectIndex);
    void RaiseAlarmAllHostages(int soundEffectIndex);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // Set-up
    void PlayMissionVideo();
    void ApplyMusicAndMinimap();
    void PlacePlayer();
    void ReadLevelData();
    void OpenMission();
    void ActivateFirstObjectives();
    void TurnPlayer();
    void RideVehicle();

    // Waves
    void            CountKillsNeeded();
    bool            CurrentWaveCleared();
    bool            AnySpawnedEnemyAlive();
    bool            WaveGateOpen();
    void            OpenWaveObjectives();  // the bombs or hostages of the wave just started
    void            AdvanceWaves();
    Ref<GameObject> StartWave(int index);  // wave `index` of enemyWaves, as the advance does
    Ref<GameObject> SpawnEntry(const PlistValue& entry);
    bool            PlayerOnNearSideOfTunnel();
    void            ReleaseHostagesOfClearedWave();

    // Endless sectors
    void            ChooseStartingSector();
    size_t          FarthestSector(Vector3 from, bool logChoice) const;
    void            AdvanceEndlessWave();
    Ref<GameObject> SpawnRandomWave();
    int             EndlessWaveSize();

    // Per-mission steps at wave changes (_Steps)
    void WaveClearedSteps();        // the wave is cleared and a further one exists, before its gate
    void WaveHeldSteps();           // ... and the gate holds it
    void BeforeWaveAdvanceSteps();  // right before the advance
    void AfterWaveAdvanceSteps();   // right after it
    void ForcedWaveSteps();         // after ForceNextWave started a wave

    // Alarms
    void RaiseAlarmWithoutHostages(int soundEffectIndex);

    // Begin
    void QueueStealthHints(float wait);
    void ObjectiveBanner(float seconds);

    // Developer key
    void KillSoldiersOnDeveloperKey();

    std::vector<Ref<GameObject>> spawned_;  // enemies spawned that were still there last asked
    bool missingGoalStepsRun_ = false;      // a held row without its goal object ran once
};
