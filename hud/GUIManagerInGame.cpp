/*
 * Drives the in-game screens as a state machine held in stateGame. Update runs the handler of the
 * current state every frame, and the handlers set the visibility of their panels anew, while the
 * buttons change screens by writing stateGame. Update notices such a change and calls EnterState
 * before the handler, which restarts the clock for the two end states. PauseBtn and SettingsButton
 * stop the clock after a delay through FreezeTime, and ResumePlay undoes that. Retry, Menu and
 * Next all leave through LeaveMission. Sound, grenade and armor values are kept in PlayerPrefs.
 */
#include "hud/GUIManagerInGame.h"

#include "core/AchievementsManager.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "core/MissionDetails.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Cursor.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "hud/GUIManagerInGame_Shared.h"
#include "hud/SensitivityManager.h"
#include "mission/GameController.h"
#include "mission/LevelSoundManager.h"
#include "player/FPSPlayer.h"
#include "services/AdsManagerWG.h"
#include "services/ServerManager.h"

using State = GUIManagerInGame::GamePlayState;
using hud::Show;

namespace {

// Each text is the key passed to GetLocalizedString. Awake draws its index with a literal 10, so
// that number must follow the length of this table. The shop hint fills four of the ten slots and
// so has more weight than the others.
const char* const kHintTerms[] = {
    "Strafe to avoid heavy damage during gunfights whenever possible.",
    "Use cover behind walls when fighting to avoid enemy fire.",
    "Rifles are powerful than pistols. Use them as much as you can.",
    "Take out one enemy at a time. Don't over burden yourself.",
    "Flee contact if you are taking too much damage and re-work your attack strategy.",
    "You may use silencer gun for stealth killing isolated enemies",
    "Upgrade weapons from shop to increase weapon performance.",
    "Upgrade weapons from shop to increase weapon performance.",
    "Upgrade weapons from shop to increase weapon performance.",
    "Upgrade weapons from shop to increase weapon performance.",
};

// The shared mission state starts clean for every test and program restart.
const int resetHook = EngineHooks::reset().Add([] {
    // Statics outlive the component. Awake and Start set the first three again for each scene; the
    // other four are cleared here.
    GUIManagerInGame::instance                = nullptr;
    GUIManagerInGame::KilledAnimals           = 0;
    GUIManagerInGame::missionfailed           = false;
    GUIManagerInGame::health                  = 0;
    GUIManagerInGame::magazinebullets         = 0;
    GUIManagerInGame::totalbullets            = 0;
    GUIManagerInGame::totalbulletsPerMagazine = 0;
});

// Without a controller the mission counts as not begun: the gameplay panel stays hidden and the
// pause button does nothing.
bool MissionBegun() {
    return GameController::instance && GameController::instance->missionBegun;
}

}  // namespace

namespace hud {

// A null object is skipped, so callers can pass optional scene references without testing them
// first.
void Show(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// The current mission as a number; 0 is the training, which several methods here treat apart.
int Mission() {
    return static_cast<int>(GameState::GetInstance().currentMission);
}

bool IsEndless() {
    return GameController::instance && GameController::instance->isEndless;
}

// The "soundfx" preference holds 1 for on and 2 for off; 0 means it was never written and counts
// as off here.
bool SoundOn() {
    return PlayerPrefs::GetInt("soundfx", 0) == 1;
}

bool RewardedAdAvailable() {
    auto ads = AdsManagerWG::instance;
    return ads && ads->KorvaRewardedAdAvailable("rewardedVideo");
}

}  // namespace hud

// --- Creation

void GUIManagerInGame::Awake() {
    Resources::UnloadUnusedAssets();
    Memory::Collect();
    instance = this;

    auto& game = GameState::GetInstance();
    hintno     = Random::Range(0, 10);
    hints.clear();
    for (const char* term : kHintTerms) hints.push_back(game.GetLocalizedString(term));

    // The flag is true while the step is still to come: EndDecided reads a false calledOnce as the
    // success wait having begun.
    calledOnce  = true;
    calledOnce2 = true;
    // Starts on a running clock even if the time scale was left at 0.
    Time::SetTimeScale(1);
    missionfailed = false;
    minZoom       = 2;
    maxZoom       = 45;
    // In training the button keeps the state the scene gave it.
    if (hud::Mission() != 0) Show(nightVisionButton, game.IsNightMission());
    Show(gamePlayPanelObj, false);
}

void GUIManagerInGame::OnEnable() {
    PrepareControlHints();
}

void GUIManagerInGame::Start() {
    if (auto ads = AdsManagerWG::instance) ads->AdmobHideBanner();
    // The training scene keeps its own setup: its loading and injection panels are left alone, and
    // so are its two stats panels unless the mission is endless.
    const bool training = hud::Mission() == 0;
    if (!training) Show(loadingPanel, false);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);

    playerObj       = GameObject::FindWithTag("Player");
    powerUpNotifier = GameObject::FindWithTag("PowerUp");
    sniperZoomScope = GameObject::Find("SniperZoomCanvas");
    Show(sniperZoomScope, false);

    if (hud::IsEndless()) {
        Show(endlessStatsPanel, true);
        Show(otherStatsPanel, false);
    } else if (!training) {
        Show(endlessStatsPanel, false);
        Show(otherStatsPanel, true);
    }

    // The statistics manager is a shared instance, so the figures of the previous level have to be
    // cleared at each start, here for the time and below for the points.
    if (auto stats = GameStatisticsManager::instance) stats->totalTimePlayedCurrentLevel = 0;
    KilledAnimals = 0;
    missionfailed = false;
    // Turns sound on when no choice is stored yet. A player who switched it off has 2 stored,
    // which this leaves alone.
    if (PlayerPrefs::GetInt("soundfx", 0) == 0) PlayerPrefs::SetInt("soundfx", 1);
    if (auto stats = GameStatisticsManager::instance) stats->ResetCurrentLevelPoints();

    Show(suicideAttackWarning, false);
    SetUpZoomSlider();
    if (!training) Show(injectionPanel, false);
    DeAnimateLowHealth();
    if (healthCounter)
        if (auto fill = healthCounter->GetComponentInChildren<Image>(true)) fill->SetFillAmount(1);

    ReportMissingReferences();
}

// Scene references the screens need; one line names every missing one.
void GUIManagerInGame::ReportMissingReferences() const {
    // Pairs each name with whether its reference is set. A missing one is only logged, since Show
    // skips null objects and the mission can go on without that panel.
    const std::pair<const char*, bool> required[] = {
        {"gamePlayPanelObj", static_cast<bool>(gamePlayPanelObj)},
        {"pausePanelObj", static_cast<bool>(pausePanelObj)},
        {"settingsPanel", static_cast<bool>(settingsPanel)},
        {"successFailedPanelObj", static_cast<bool>(successFailedPanelObj)},
        {"succesPanelObj", static_cast<bool>(succesPanelObj)},
        {"failedPanelObj", static_cast<bool>(failedPanelObj)},
        {"pauseBtnObj", static_cast<bool>(pauseBtnObj)},
        {"settingsButton", static_cast<bool>(settingsButton)},
        {"joystick", static_cast<bool>(joystick)},
        {"loadingPanel", static_cast<bool>(loadingPanel)},
    };
    std::string missing;
    // The separator goes in front of every name but the first: with joystick and loadingPanel
    // unset the text is "joystick, loadingPanel".
    for (const auto& [field, present] : required)
        if (!present) missing += missing.empty() ? field : std::string(", ") + field;
    if (!missing.empty())
        Log::Warning("GUIManagerInGame on '{}': scene references not set: {}", name(), missing);
}

// --- The frame

void GUIManagerInGame::Update() {
    // Read again each frame, because Next and other writers change the stored level; the control
    // hints run for level 1 alone.
    currentLevel = PlayerPrefs::GetInt("currentLevel", 0);
    if (currentLevel == 1) UpdateControlHints();
    // The gift offer needs both the end panel on screen and a rewarded ad ready at this moment, so
    // it can come and go while the end screen is up. Training has no such offer.
    if (hud::Mission() != 0)
        Show(watchVideoGiftBox, successFailedPanelObj && successFailedPanelObj->activeSelf() &&
                                    hud::RewardedAdAvailable());
    if (auto stats = GameStatisticsManager::instance) {
        if (totalPointsText) totalPointsText->text = std::to_string(stats->totalCash);
        if (totalMedalsText) totalMedalsText->text = std::to_string(stats->totalMedals);
    }

    // Compares with the last state handled, so the entry step runs once per change, whoever wrote
    // stateGame. It must come before the switch, so that an end screen's handler already starts on
    // a running clock. A change made inside a handler is picked up in the next frame.
    if (stateGame != enteredState_) EnterState(stateGame);
    // Repeated every frame of the pause, settings and end screens; ResumePlay starts the music
    // again. EMPTY leaves the music as it is.
    if (stateGame != State::GAME && stateGame != State::EMPTY && LevelSoundManager::instance)
        LevelSoundManager::instance->PauseBgMusic();
    switch (stateGame) {
        case State::GAME:
            StateGame();
            break;
        case State::PAUSE:
            StatePause();
            break;
        case State::SETTINGS:
            StateSettings();
            break;
        case State::FAILED:
            StateFailed();
            break;
        case State::SUCCESS:
            StateSuccess();
            break;
        case State::EMPTY:
            break;
    }
    // Works in every state, the end screens and a frozen pause included, since it stands outside
    // the switch.
    if (Input::GetKeyDown(KeyCode::Backspace)) Retry();
}

// The end screens' timed steps (interstitial, count-ups, rate prompt) run on game time: a freeze
// still pending from the pause or settings button must not stop them.
void GUIManagerInGame::EnterState(GamePlayState state) {
    // Recorded before the early return, so that the states without an entry step also count as
    // handled.
    enteredState_ = state;
    // For the pause and settings screens a pending freeze is wanted and must be left to fire.
    if (state != State::SUCCESS && state != State::FAILED) return;
    CancelInvoke("FreezeTime");
    Time::SetTimeScale(1);
}

// Decided by a death or another failure writer (missionfailed), or by the success wait having
// begun; the end screen may still be a game second or a few away.
bool GUIManagerInGame::EndDecided() const {
    // PauseBtn, SettingsButton and FreezeTime all ask this first, so that no menu opens over an
    // ending and no freeze holds it up.
    return missionfailed || !calledOnce || stateGame == State::SUCCESS ||
           stateGame == State::FAILED;
}

void GUIManagerInGame::StateGame() {
    CheckMissionEndStatus();
    const float dt = Time::deltaTime();
    // Play time grows only from this handler, so the running moments between a press of pause or
    // settings and the freeze are not added to it here.
    if (auto stats = GameStatisticsManager::instance) stats->totalTimePlayedCurrentLevel += dt;
    Achievements::AchievementsManager::GetInstance().UpdateTime(dt);
    UpdateTimerText();

    // Counts game time from the start of the mission. The panel appears once more than 1.5 s have
    // passed: at exactly 1.5 it is still hidden.
    if (MissionBegun()) timeSinceMissionBegun += dt;
    Show(gamePlayPanelObj, MissionBegun() && timeSinceMissionBegun > 1.5f);
    // These lines undo what the pause, settings and end handlers did to the panels, so coming back
    // to play needs little more than a change of stateGame.
    Show(pauseBtnObj, true);
    Show(settingsPanel, false);
    Show(pausePanelObj, false);
    Show(successFailedPanelObj, false);
    // Without a controller nothing forbids movement, so the joystick is shown.
    Show(joystick, !(GameController::instance && GameController::instance->disablePlayerMovement));
    // 1 shows the map and 2 hides it; with any other value, such as the unset 0, its present state
    // is kept.
    const int minimap = PlayerPrefs::GetInt("minimap", 0);
    if (minimap == 2) Show(miniMap, false);
    if (minimap == 1) Show(miniMap, true);

    UpdateKillCounter();
    UpdateHealthBar();
    UpdateAmmo();
    HandleGameKeys();
}

void GUIManagerInGame::HandleGameKeys() {
    // Releasing L flips the choice. While the lock is off the cursor is freed again every frame,
    // which overrides code that locks it in between. Turning the lock back on merely stops the
    // freeing; nothing in this method locks the cursor.
    if (Input::GetKeyUp(KeyCode::L)) {
        keepCursorLocked = !keepCursorLocked;
        if (!keepCursorLocked) ReleaseCursor();
    } else if (!keepCursorLocked) {
        ReleaseCursor();
    }
    if (Input::GetKeyUp(KeyCode::C)) SettingsButton();
    // The wheel moves the zoom only while the slider is visible: a value of 10 and a scroll of -1
    // give 9. Elsewhere scrolling leaves the zoom untouched.
    if (sniperZoomSlider && sniperZoomSlider->gameObject()->activeInHierarchy())
        sniperZoomSlider->SetValue(sniperZoomSlider->value() + Input::mouseScrollDelta().y);
}

void GUIManagerInGame::StatePause() {
    // The list holds pointers to the members, so the loop does not copy the references.
    for (auto* obj : {&pauseBtnObj, &settingsButton, &gamePlayPanelObj, &successFailedPanelObj,
                      &joystick, &miniMap})
        Show(*obj, false);
    Show(pausePanelObj, true);
    // PauseBtn draws the number once per pause, so the text stays the same though it is written
    // every frame.
    if (hint) hint->text = HintText();
    ReleaseCursor();
}

void GUIManagerInGame::StateSettings() {
    // Unlike the pause screen, this one leaves the minimap as it is.
    for (auto* obj :
         {&settingsButton, &pauseBtnObj, &gamePlayPanelObj, &successFailedPanelObj, &joystick})
        Show(*obj, false);
    Show(settingsPanel, true);
    ReleaseCursor();
}

void GUIManagerInGame::StateFailed() {
    // This handler runs in every frame of the state, so the bookkeeping is guarded by a flag to
    // keep it from being repeated.
    if (onceStatsUpdate) FailureBookkeeping();
    for (auto* obj : {&gamePlayPanelObj, &pausePanelObj, &succesPanelObj, &successAdPanelObj})
        Show(*obj, false);
    // The two panels exclude each other: an endless run ends on its own panel, a normal mission on
    // the failed one.
    Show(endlessPanelObj, hud::IsEndless());
    Show(failedPanelObj, !hud::IsEndless());
    Show(successFailedPanelObj, true);
    for (auto* obj : {&joystick, &miniMap, &pauseBtnObj}) Show(*obj, false);

    auto&      game    = GameState::GetInstance();
    const int  mission = hud::Mission();
    // The missions that get the stealth hint on failure. A sniper kill is tested first and wins:
    // in mission 18 it shows sniperKillHint, any other failure there shows stealthHint.
    const bool stealth = mission == 15 || mission == 18 || mission == 22;
    if (hintOnFailed) {
        if (killedBySniper)
            hintOnFailed->text = game.GetLocalizedString(sniperKillHint);
        else if (stealth)
            hintOnFailed->text = game.GetLocalizedString(stealthHint);
        else
            hintOnFailed->text = HintText();
    }
    ReleaseCursor();
    DisablePlayerLook();
}

void GUIManagerInGame::StateSuccess() {
    Show(pauseBtnObj, false);
    for (auto* obj : {&gamePlayPanelObj, &pausePanelObj, &failedPanelObj, &failedAdPanelObj,
                      &endlessPanelObj, &joystick, &miniMap})
        Show(*obj, false);
    // The outer end panel is shared with the failed screen, so the inner failed and endless panels
    // have to be off, as done above, for success to show alone.
    for (auto* obj : {&succesPanelObj, &successAdPanelObj, &successFailedPanelObj})
        Show(*obj, true);
    if (onceStatsUpdate) SuccessBookkeeping();
    if (hintOnSuccess) hintOnSuccess->text = HintText();
    ReleaseCursor();
    DisablePlayerLook();
}

std::string GUIManagerInGame::HintText() const {
    // Covers a list that is still empty: with no hints even number 0 is out of range, and the text
    // is blank.
    if (hintno < 0 || hintno >= static_cast<int>(hints.size())) return {};
    return hints[hintno];
}

void GUIManagerInGame::ReleaseCursor() {
    Cursor::visible   = true;
    Cursor::lockState = CursorLockMode::None;
}

void GUIManagerInGame::DisablePlayerLook() {
    // The object is looked up on each call, which the end screens make every frame; a player
    // without the controller is skipped. Nothing in this file turns the look back on.
    if (auto player = GameObject::Find("Player"))
        if (auto look = player->GetComponent<FPSController>()) look->SetEnabled(false);
}

// --- Buttons

void GUIManagerInGame::PauseBtn() {
    // Ignored before the mission begins, in training, and once the ending is decided.
    // SettingsButton checks just the last of these, so the settings also open in training.
    if (!MissionBegun() || hud::Mission() == 0 || EndDecided()) return;
    if (auto ads = AdsManagerWG::instance) {
        ads->AdmobShowBanner();
        if (ads->KorvaAdAvailable("video")) ads->KorvaShowAd("video");
    }
    Show(pauseBtnObj, false);
    Show(joystick, false);
    stateGame = State::PAUSE;
    // Draws from the actual list size, so each pause can bring another hint.
    hintno    = Random::Range(0, static_cast<int>(hints.size()));
    // The panel is already up during this second of running time. ResumePlay cancels the call if
    // the player returns sooner.
    Invoke("FreezeTime", 1);
}

void GUIManagerInGame::SettingsButton() {
    if (EndDecided()) return;
    Show(settingsButton, false);
    Show(joystick, false);
    stateGame = State::SETTINGS;
    // The same delayed freeze as for the pause, but after half a second.
    Invoke("FreezeTime", 0.5f);
}

// A death inside the freeze delay keeps the clock running, so that its failed screen comes.
void GUIManagerInGame::FreezeTime() {
    if (EndDecided()) return;
    Time::SetTimeScale(0);
}

void GUIManagerInGame::Resume() {
    // Takes down the banner that PauseBtn put up; the settings screen shows none, so SettingDone
    // has nothing to hide.
    if (auto ads = AdsManagerWG::instance) ads->AdmobHideBanner();
    ResumePlay(true);
}

void GUIManagerInGame::SettingDone() {
    ResumePlay(false);
}

// A freeze still pending from the pause or settings button would stop the clock during play.
void GUIManagerInGame::ResumePlay(bool showPauseButton) {
    CancelInvoke("FreezeTime");
    if (LevelSoundManager::instance) LevelSoundManager::instance->ResumeBgMusic();
    // StateGame brings back the pause button and the joystick by itself but not the settings
    // button, so without this line it would stay hidden after either screen.
    Show(settingsButton, true);
    if (showPauseButton) Show(pauseBtnObj, true);
    Time::SetTimeScale(1);
    stateGame = State::GAME;
    // Runs on the way out of both screens, so a changed sensitivity is also stored when the player
    // leaves through the pause menu's resume.
    if (SensitivityManager::instance) SensitivityManager::instance->saveSensitivity();
}

// Every end-screen way out asks the pacing for an interstitial after starting its load.
void GUIManagerInGame::LeaveMission(const std::string& scene) {
    // The pause and settings screens may have left the scale at 0, which would otherwise still
    // hold while the scene changes.
    Time::SetTimeScale(1);
    SceneManager::LoadScene(scene);
    if (auto server = ServerManager::instance)
        server->ShowInterstitialNoRateMe(false);
    else
        Log::Info("GUIManagerInGame on '{}': no ServerManager; no interstitial", name());
}

void GUIManagerInGame::Retry() {
    Show(loadingPanel, true);
    auto&     game    = GameState::GetInstance();
    const int mission = hud::Mission();
    // Training is not replayed from here: mission 0 goes to the menu, while any other mission
    // loads its own scene again.
    LeaveMission(mission == 0 ? std::string("Menu 1") : game.SceneName(mission));
}

void GUIManagerInGame::Menu() {
    Show(loadingPanel, true);
    auto& game        = GameState::GetInstance();
    game.isInTutorial = false;
    // Asks for the mission screen after a real mission; after training the flag is not touched.
    if (hud::Mission() != 0) {
        game.openMissionScreen = true;
        Log::Warning("turning on OPenMission:{}", game.openMissionScreen);
    }
    LeaveMission("Menu 1");
}

void GUIManagerInGame::Next() {
    Show(loadingPanel, true);
    auto&       game    = GameState::GetInstance();
    const int   n       = PlayerPrefs::GetInt("currentLevel", 0);
    // Levels are numbered from 1 and wrap after the last, while the catalogue is indexed from 0.
    // With lastMission 20, level 4 leads to 5 at index 4, and level 20 gives 21, which becomes 1
    // at index 0.
    const int   nextNum = n + 1 > game.lastMission ? 1 : n + 1;
    // Looked up before anything is stored, so a gap in the catalogue leaves both the saved level
    // and the current mission unchanged.
    const auto* next    = MissionDetails::GetInstance().MissionAt(nextNum - 1);
    if (!next) {
        Log::Error("GUIManagerInGame on '{}': no mission {} in the catalogue; back to the menu",
                   name(), nextNum);
        LeaveMission("Menu 1");
        return;
    }
    PlayerPrefs::SetInt("currentLevel", nextNum);
    Log::Info("Current = {}", GameState::NameOf(game.currentMission));
    // Must change together with the stored level above, since Retry picks its scene by the mission
    // and Update reads the level.
    game.currentMission = next->enumValue;
    Log::Info("Next = {}", GameState::NameOf(game.currentMission));
    LeaveMission("MissionIntro");
}

void GUIManagerInGame::SoundOnOff() {
    // Taken before the write below, because SoundOn reads the same preference and would then give
    // the new state.
    const bool wasOn = hud::SoundOn();
    // Off is stored as 2, not 0, because Start takes 0 for an unset choice and would switch the
    // sound on again in the next mission.
    PlayerPrefs::SetInt("soundfx", wasOn ? 2 : 1);
    Show(soundOnTexture, !wasOn);
    Show(soundOffTexture, wasOn);
    if (auto sound = LevelSoundManager::instance) {
        if (wasOn)
            sound->SoundFxOff();
        else
            sound->SoundFxOn();
    }
}

void GUIManagerInGame::EnableGameUI() {
    stateGame = State::GAME;
    // Acts on the parent, so everything under it returns at once; the panel's own visibility stays
    // in the hands of StateGame.
    if (gamePlayPanelObj)
        if (auto parent = gamePlayPanelObj->transform()->parent())
            parent->gameObject()->SetActive(true);
    Show(joystick, true);
}

void GUIManagerInGame::DisableGameUI() {
    // EMPTY has no handler, so no later frame shows the joystick or panels again until stateGame
    // changes.
    stateGame = State::EMPTY;
    if (gamePlayPanelObj)
        if (auto parent = gamePlayPanelObj->transform()->parent())
            parent->gameObject()->SetActive(false);
    Show(joystick, false);
}

void GUIManagerInGame::FacebookButton() {
    if (fbPanel) fbPanel->SetActive(!fbPanel->activeInHierarchy());
}

// --- Sounds

void GUIManagerInGame::PlayOnce(const std::string& clip) {
    // Sound being off or a clip name left unset is a normal case and passes in silence; a missing
    // audio source is logged below.
    if (!hud::SoundOn() || clip.empty()) return;
    auto source = GetComponent<AudioSource>();
    if (!source) {
        Log::Warning("GUIManagerInGame on '{}': no audio source for '{}'", name(), clip);
        return;
    }
    source->PlayOneShot(AudioClip::Load(clip));
}

void GUIManagerInGame::ButtonClick() {
    PlayOnce(btnClick);
}
void GUIManagerInGame::PopSound() {
    PlayOnce(popClip);
}
void GUIManagerInGame::GrenadeThrowSound() {
    PlayOnce(grenadeThrowSound);
}
void GUIManagerInGame::MissionPassSound() {
    PlayOnce(missionPass);
}
void GUIManagerInGame::MissionFailSound() {
    PlayOnce(missionFail);
}

// --- Grants

void GUIManagerInGame::IncrementGrenades(int n) {
    // The stored total grows, while the two labels differ: with 3 stored and n = 2, the preference
    // and GrenText become 5 and grenadeCount shows "2X". Unset labels do not stop the grant.
    PlayerPrefs::SetInt("Grenades", PlayerPrefs::GetInt("Grenades", 0) + n);
    if (grenadeCount) grenadeCount->text = std::to_string(n) + "X";
    if (GrenText) GrenText->text = std::to_string(PlayerPrefs::GetInt("Grenades", 0));
}

// The common part of both armor grants, with the same split as for grenades: armorCount shows the
// amount granted, ArmorText the new total.
void GUIManagerInGame::AddArmor(int armorAmount) {
    PlayerPrefs::SetInt("HasArmor", PlayerPrefs::GetInt("HasArmor", 0) + armorAmount);
    if (armorCount) armorCount->text = std::to_string(armorAmount) + "X";
    if (ArmorText) ArmorText->text = std::to_string(PlayerPrefs::GetInt("HasArmor", 0));
}

// Searches the scene on each call, so no reference is held; the result is null when no object has
// the tag or it lacks an FPSPlayer.
static Ref<FPSPlayer> TaggedPlayer() {
    auto obj = GameObject::FindWithTag("Player");
    return obj ? obj->GetComponent<FPSPlayer>() : Ref<FPSPlayer>();
}

// The amount is stored before the player is told, so the grant is kept even when no player is
// found.
void GUIManagerInGame::IncrementArmor(int armorAmount) {
    AddArmor(armorAmount);
    if (auto player = TaggedPlayer()) player->UpdateArmorPricing();
}

// Differs from IncrementArmor in the last step alone: the player puts the armor on instead of
// refreshing its pricing.
void GUIManagerInGame::IncrementArmorAndEquip(int armorAmount) {
    AddArmor(armorAmount);
    if (auto player = TaggedPlayer()) player->EquipArmor();
}

// Binds members to names given as strings. Invoke and CancelInvoke name FreezeTime the same way,
// so renaming it means changing those strings too, which the compiler does not check. Running
// state such as stateGame, hintno and calledOnce is not listed; Awake and the handlers look after
// it.
REGISTER_COMPONENT(GUIManagerInGame) {
    using G = GUIManagerInGame;
    type.Field("gamePlayPanelObj", &G::gamePlayPanelObj)
        .Field("pausePanelObj", &G::pausePanelObj)
        .Field("settingsPanel", &G::settingsPanel)
        .Field("successFailedPanelObj", &G::successFailedPanelObj)
        .Field("succesPanelObj", &G::succesPanelObj)
        .Field("successAdPanelObj", &G::successAdPanelObj)
        .Field("failedPanelObj", &G::failedPanelObj)
        .Field("failedAdPanelObj", &G::failedAdPanelObj)
        .Field("endlessPanelObj", &G::endlessPanelObj)
        .Field("loadingPanel", &G::loadingPanel)
        .Field("leaderBoardMenu", &G::leaderBoardMenu)
        .Field("fbPanel", &G::fbPanel)
        .Field("endlessStatsPanel", &G::endlessStatsPanel)
        .Field("otherStatsPanel", &G::otherStatsPanel)
        .Field("pauseBtnObj", &G::pauseBtnObj)
        .Field("settingsButton", &G::settingsButton)
        .Field("joystick", &G::joystick)
        .Field("miniMap", &G::miniMap)
        .Field("soundOnTexture", &G::soundOnTexture)
        .Field("soundOffTexture", &G::soundOffTexture)
        .Field("nightVisionButton", &G::nightVisionButton)
        .Field("watchVideoGiftBox", &G::watchVideoGiftBox)
        .Field("hint", &G::hint)
        .Field("hintOnSuccess", &G::hintOnSuccess)
        .Field("hintOnFailed", &G::hintOnFailed)
        .Field("totalPointsText", &G::totalPointsText)
        .Field("totalMedalsText", &G::totalMedalsText)
        .Field("sniperKillHint", &G::sniperKillHint)
        .Field("stealthHint", &G::stealthHint)
        .Field("btnClick", &G::btnClick)
        .Field("popClip", &G::popClip)
        .Field("missionPass", &G::missionPass)
        .Field("missionFail", &G::missionFail)
        .Field("grenadeThrowSound", &G::grenadeThrowSound)
        .Field("keepCursorLocked", &G::keepCursorLocked)
        .Field("lowTimeCutoff", &G::lowTimeCutoff)
        .Field("injectionPrice", &G::injectionPrice)
        .Field("maxBonusPoints", &G::maxBonusPoints)
        .Field("armorGlow", &G::armorGlow)
        .Field("armorHUDEquipButton", &G::armorHUDEquipButton)
        .Field("armorHUDAdButton", &G::armorHUDAdButton)
        .Field("medalsGainedAnim", &G::medalsGainedAnim)
        .Field("cashGainedAnim", &G::cashGainedAnim)
        .Field("ArmorText", &G::ArmorText)
        .Field("GrenText", &G::GrenText)
        .Field("armorCount", &G::armorCount)
        .Field("grenadeCount", &G::grenadeCount)
        .Field("medalCount", &G::medalCount)
        .Field("suicideDistance", &G::suicideDistance)
        .Field("sniperZoomSlider", &G::sniperZoomSlider)
        .Field("offOnSniperZoom", &G::offOnSniperZoom)
        .Field("LogText", &G::LogText)
        .Field("levelTimeText", &G::levelTimeText)
        .Field("killCounter", &G::killCounter)
        .Field("healthCounter", &G::healthCounter)
        .Field("ammoCounter", &G::ammoCounter)
        .Field("ammoBulletsHUD", &G::ammoBulletsHUD)
        .Field("suicideAttackWarning", &G::suicideAttackWarning)
        .Field("attackWarning", &G::attackWarning)
        .Field("rangeWarning", &G::rangeWarning)
        .Field("moveArea", &G::moveArea)
        .Field("lookArea", &G::lookArea)
        .Field("FPSControl", &G::FPSControl)
        .Field("FPSWalker", &G::FPSWalker)
        .Field("injectionPanel", &G::injectionPanel)
        .Field("injectionButtonAds", &G::injectionButtonAds)
        .Field("injectionButtonMedals", &G::injectionButtonMedals)
        .Field("endScreenButtons", &G::endScreenButtons)
        .Field("endScreenTexts", &G::endScreenTexts)
        .Field("rpScript", &G::rpScript)
        .Field("headShotGameOverText", &G::headShotGameOverText)
        .Field("accuracyGameOverText", &G::accuracyGameOverText)
        .Field("longestShotGameOverText", &G::longestShotGameOverText)
        .Field("BonusPointsGameOverText", &G::BonusPointsGameOverText)
        .Field("statsBar", &G::statsBar)
        .Field("totalCahsOnSuccessText", &G::totalCahsOnSuccessText)
        .Field("totalQuestsOnSuccessText", &G::totalQuestsOnSuccessText)
        .Field("totalCahsOnSuccessImage", &G::totalCahsOnSuccessImage)
        .Field("totalQuestsOnSuccessImage", &G::totalQuestsOnSuccessImage)
        .Field("totalCashEndlessText", &G::totalCashEndlessText)
        .Field("totalQuestsEndlessText", &G::totalQuestsEndlessText)
        .Field("totalKillsEndlessText", &G::totalKillsEndlessText)
        .Field("totalTimeEndlessText", &G::totalTimeEndlessText)
        .Field("totalCashEndlessImage", &G::totalCashEndlessImage)
        .Field("totalQuestsEndlessImage", &G::totalQuestsEndlessImage)
        .Field("totalKillsEndlessImage", &G::totalKillsEndlessImage)
        .Field("totalTimeEndlessImage", &G::totalTimeEndlessImage)
        .Field("GiftBox", &G::GiftBox)
        .Field("completeFade", &G::completeFade)
        .Field("canvas", &G::canvas)
        .Field("gift1", &G::gift1)
        .Field("gift1Ray", &G::gift1Ray)
        .Field("gift2", &G::gift2)
        .Field("gift2Ray", &G::gift2Ray)
        .Field("gift3", &G::gift3)
        .Field("gift3Ray", &G::gift3Ray)
        .Method("PauseBtn", &G::PauseBtn)
        .Method("SettingsButton", &G::SettingsButton)
        .Method("FreezeTime", &G::FreezeTime)
        .Method("Resume", &G::Resume)
        .Method("SettingDone", &G::SettingDone)
        .Method("Retry", &G::Retry)
        .Method("Menu", &G::Menu)
        .Method("Next", &G::Next)
        .Method("SoundOnOff", &G::SoundOnOff)
        .Method("EnableGameUI", &G::EnableGameUI)
        .Method("DisableGameUI", &G::DisableGameUI)
        .Method("FacebookButton", &G::FacebookButton)
        .Method("ButtonClick", &G::ButtonClick)
        .Method("PopSound", &G::PopSound)
        .Method("GrenadeThrowSound", &G::GrenadeThrowSound)
        .Method("IncrementGrenades", &G::IncrementGrenades)
        .Method("IncrementArmor", &G::IncrementArmor)
        .Method("IncrementArmorAndEquip", &G::IncrementArmorAndEquip)
        .Method("FailMissionWithWait", &G::FailMissionWithWait)
        .Method("ShowInterstitial", &G::ShowInterstitial)
        .Method("EnableEndScreenButtons", &G::EnableEndScreenButtons)
        .Method("GameEndSequence", &G::GameEndSequence)
        .Method("CheckAndShowRatePopup", &G::CheckAndShowRatePopup)
        .Method("ShowSuccessRewardImages", &G::ShowSuccessRewardImages)
        .Method("ShowSuccessRewardTexts", &G::ShowSuccessRewardTexts)
        .Method("CashCountUp", &G::CashCountUp)
        .Method("QuestsCountUp", &G::QuestsCountUp)
        .Method("KillsCountUp", &G::KillsCountUp)
        .Method("TimeCountUp", &G::TimeCountUp)
        .Method("UpdateStats", &G::UpdateStats)
        .Method("LeaderBoardButton", &G::LeaderBoardButton)
        .Method("LeaderBoardBack", &G::LeaderBoardBack)
        .Method("TrigGift", &G::TrigGift)
        .Method("GiftBoxAward", &G::GiftBoxAward)
        .Method("EnableVanishGift", &G::EnableVanishGift)
        .Method("VanishGift", &G::VanishGift)
        .Method("WatchVideoForGiftBox", &G::WatchVideoForGiftBox)
        .Method("TriggerLowTime", &G::TriggerLowTime)
        .Method("UnTriggerLowTime", &G::UnTriggerLowTime)
        .Method("AnimateLowHealth", &G::AnimateLowHealth)
        .Method("DeAnimateLowHealth", &G::DeAnimateLowHealth)
        .Method("DisableSuicideWarning", &G::DisableSuicideWarning)
        .Method("EnableInjection", &G::EnableInjection)
        .Method("DisableInjection", &G::DisableInjection)
        .Method("InjectionWithAds", &G::InjectionWithAds)
        .Method("InjectionWithMedals", &G::InjectionWithMedals);
}
