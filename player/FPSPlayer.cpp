/*
 * Carries the player through a mission, from loading health and armor to the failed screen. Start
 * fills the state from the mission record and the stored preferences, finds the sibling components
 * and then builds the HUD from those values. Update saves the armor, eases the clock, follows the
 * zoom mode and regenerates health. Die stops the body, slows the clock and marks the mission
 * failed; the same Update then brings the clock back, while SetDeath switches the HUD state after
 * a delay.
 */
#include "player/FPSPlayer.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/MissionDetails.h"
#include "enemies/EnemyAI.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "player/CameraKick.h"
#include "player/FPSController.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HealthText.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/LevelLoadFade.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponEffects.h"
#include "player/WorldRecenter.h"

FPSPlayer::FPSPlayer()                 = default;
FPSPlayer::FPSPlayer(const FPSPlayer&) = default;
FPSPlayer::~FPSPlayer()                = default;

namespace {

// The layer pairs that never collide in a mission: the player's body, cars, falling props,
// characters and the layers 2 and 8 of the scenes.
constexpr int kIgnoredLayerPairs[][2] = {{11, 12}, {12, 12}, {11, 9}, {9, 13}, {8, 2},
                                         {8, 13},  {8, 12},  {8, 11}, {8, 10}, {8, 9}};

// A reference that is already set wins over the one found. The search is passed as an argument, so
// it runs in either case.
template <class T>
void FindIfUnset(Ref<T>& field, const Ref<T>& found) {
    if (!field) field = found;
}

}  // namespace

// --- Creation and first frame

void FPSPlayer::Awake() {
    ArmorMedalsPrice = player::FindTagged("ArmorMedal");
}

void FPSPlayer::Start() {
    // Health comes first because CreateHud copies hitPoints into the health labels; loaded later,
    // the labels would start with the old value.
    LoadHealth();
    LoadArmor();
    FindComponents();
    // The time scale belongs to the whole game and Die lowers it, so a mission sets normal speed
    // itself.
    Time::SetTimeScale(1);
    IgnoreLayerPairs();
    StartFade();
    CreateHud();
    if (!isTraining) UpdateArmorPricing();
}

void FPSPlayer::LoadHealth() {
    auto&      game    = GameState::GetInstance();
    const auto mission = game.currentMission;
    // The tutorial has no lookup and keeps this value.
    float      health  = 150;
    if (mission != GameState::AllMissions::k_Tutorial) {
        const auto& catalogue = MissionDetails::GetInstance();
        // MissionAt is asked for one less than the mission number, so mission 5 reads
        // MissionAt(4). Without a record the method returns early and the three health fields keep
        // what they had.
        const auto* record = catalogue.MissionAt(catalogue.GetMissionNumberFromEnum(mission) - 1);
        if (!record) {
            Log::Warning("FPSPlayer on '{}': no mission record for mission {}; health stays {}",
                         name(), static_cast<int>(mission), hitPoints);
            return;
        }
        health = static_cast<float>(record->playerHealth);
    }
    // All three get the same value, so the player starts at full health and regeneration can bring
    // him all the way back to it.
    hitPoints = maximumHitPoints = maxRegenHealth = health;
}

void FPSPlayer::LoadArmor() {
    const int level = PlayerPrefs::GetInt("ArmorLevel", 1);
    auto&     table = WeaponProperties::GetInstance();
    // A stored level of 0 or below asks for level 1.
    armorObject     = table.GetArmorProperties(std::max(level, 1));
    // The search counts up from level 1 until a level has no record: with records for 1 to 4 and a
    // stored 9, highest ends at 4. It gives up at 1000, and an empty table leaves highest at 0 and
    // armorObject null. The stored level is not rewritten.
    if (!armorObject) {
        // A level the table lacks (a newer save, an edited store) gets the best level it has.
        int highest = 0;
        while (highest < 1000 && table.GetArmorProperties(highest + 1)) ++highest;
        Log::Warning("FPSPlayer on '{}': no armor record for level {}; level {} is used", name(),
                     level, highest);
        if (highest > 0) armorObject = table.GetArmorProperties(highest);
    }
    if (armorObject) ArmorHitPoints = armorObject->Health;
    Log::Info("ARMORLEVEL:{}", level);
    if (!isTraining) {
        if (ArmorAmount) ArmorAmount->text = std::to_string(PlayerPrefs::GetInt("HasArmor", 0));
        isArmor       = PlayerPrefs::GetInt("Armor", 0);
        ArmorProgress = PlayerPrefs::GetFloat("ArmorProgress", 0);
    }
    // Training skips the stored values above, so there this tests the ArmorProgress the component
    // already had.
    if (ArmorProgress <= 0) DropArmor();
}

void FPSPlayer::FindComponents() {
    notifier = GameObject::FindWithTag("PowerUp");
    if (!ArmorMedalsPrice) ArmorMedalsPrice = player::FindTagged("ArmorMedal");
    // The HUD pieces of the armor live on the in-mission canvas, a prefab of its own.
    if (!ArmorAmount)
        if (auto obj = player::FindNamed("ArmorAmount")) ArmorAmount = obj->GetComponent<Text>();
    if (!ArmorBar)
        if (auto obj = player::FindNamed("ArmorBar")) ArmorBar = obj->GetComponent<Image>();
    // LoadArmor ran before the label was looked up and may have had nothing to write to, so the
    // count is written again here.
    if (ArmorAmount) ArmorAmount->text = std::to_string(PlayerPrefs::GetInt("HasArmor", 0));

    FindIfUnset(InputComponent, GetComponent<InputControl>());
    FindIfUnset(FPSWalkerComponent, GetComponent<FPSRigidBodyWalker>());
    FindIfUnset(WorldRecenterComponent, GetComponent<WorldRecenter>());
    FindIfUnset(MouseLookComponent, GetComponent<FPSController>());
    FindIfUnset(IronsightsComponent, GetComponentInChildren<Ironsights>(true));
    FindIfUnset(PlayerWeaponsComponent, GetComponentInChildren<PlayerWeapons>(true));
    FindIfUnset(WeaponEffectsComponent, GetComponentInChildren<WeaponEffects>(true));
    // The player's own children were searched first; the weapon object only fills what is still
    // unset.
    if (weaponObj) {
        FindIfUnset(IronsightsComponent, weaponObj->GetComponentInChildren<Ironsights>(true));
        FindIfUnset(PlayerWeaponsComponent, weaponObj->GetComponentInChildren<PlayerWeapons>(true));
    }
    CurrentWeapon();
}

void FPSPlayer::IgnoreLayerPairs() {
    for (const auto& pair : kIgnoredLayerPairs) Physics::IgnoreLayerCollision(pair[0], pair[1]);
}

void FPSPlayer::StartFade() {
    if (!levelLoadFadeObj) return;
    Ref<GameObject> fade = Instantiate(levelLoadFadeObj);
    fade->tag            = "fadein";
    if (auto fader = fade->GetComponent<LevelLoadFade>())
        fader->FadeAndLoadLevel(Color(0, 0, 0, 1), 2, true);
}

void FPSPlayer::CreateHud() {
    if (healthGuiObj) {
        healthGuiObjInstance = Instantiate(healthGuiObj, Vec3::zero, transform()->rotation());
        for (const Ref<HealthText>& text :
             healthGuiObjInstance->GetComponentsInChildren<HealthText>())
            text->healthGui = hitPoints;
    }
    // A square centred on zero with sides of 9% of the screen height: a height of 1080 gives a
    // corner at -48.6 and a side of 97.2. Using the height for both axes keeps it square on wide
    // screens.
    const float h   = static_cast<float>(Screen::height());
    orignalScaleMax = Rect(-0.045f * h, -0.045f * h, 0.09f * h, 0.09f * h);
    if (CrosshairGuiObj) {
        CrosshairGuiObjInstance =
            Instantiate(CrosshairGuiObj, Vector3(0.5f, 0.5f, 0), Quat::identity());
        if (auto image = CrosshairGuiObjInstance->GetComponentInChildren<Image>(true)) {
            image->sprite.name = aimingReticle;
            Color c            = image->color;
            // A disabled crosshair is still created, with alpha 0, so CrosshairGuiObjInstance
            // exists either way.
            c.a                = crosshairEnabled ? c.a : 0;
            image->color       = c;
            if (auto rect = image->GetComponent<RectTransform>())
                rect->sizeDelta = orignalScaleMax.size();
        }
    }
    if (painFadeObj) pf = Instantiate(painFadeObj);
}

// --- Every frame

void FPSPlayer::Update() {
    DeveloperKeys();
    if (!isTraining) SaveArmor();
    EaseGameClock();
    FollowZoomMode();
    Regenerate();
}

void FPSPlayer::DeveloperKeys() {
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKeyUp(KeyCode::Z)) ApplyDamage(5, false);
}

void FPSPlayer::SaveArmor() {
    // The bar shows a fraction: 50 of 200 fills 0.25. The test for a positive maximum also
    // prevents a division by zero.
    if (ArmorBar && ArmorHitPoints > 0) ArmorBar->SetFillAmount(ArmorProgress / ArmorHitPoints);
    // This runs each frame, so the preference is written only when the value differs from the
    // stored one. A missing key reads as 0 and is first written once the progress is something
    // else.
    if (PlayerPrefs::GetFloat("ArmorProgress", 0) != ArmorProgress)
        PlayerPrefs::SetFloat("ArmorProgress", ArmorProgress);
}

// Pulls a slowed clock back to normal speed; the death's slow motion ends this way. A paused clock
// (time scale 0) is left alone.
void FPSPlayer::EaseGameClock() {
    // The flag gates the return from Die's slow motion as well as the sound pitch.
    if (!allowBulletTime) return;
    const float scale = Time::timeScale();
    // The pitch is set before the pause test, so it follows the clock down to 0 too.
    if (auto source = GetComponent<AudioSource>()) source->pitch = scale;
    if (scale <= 0 || bulletTimeActive) return;
    // At scale 0.1 a delta of 0.01 s gives 0.13. From 0.95 up the clock jumps to exactly 1, and a
    // step that overshoots 1 is corrected the same way on the next frame.
    if (scale < 0.95f)
        Time::SetTimeScale(scale + 3 * Time::deltaTime());
    else if (scale != 1)
        Time::SetTimeScale(1);
}

void FPSPlayer::FollowZoomMode() {
    // zoomDelay is rewritten each frame from the mode, so a value set in the scene lasts only
    // while there is no IronsightsComponent.
    if (!IronsightsComponent) return;
    switch (IronsightsComponent->zoomMode) {
        case Ironsights::zoomType::hold:
            zoomDelay = 0;
            break;
        case Ironsights::zoomType::toggle:
            zoomDelay = 999;
            break;
        case Ironsights::zoomType::both:
            zoomDelay = 0.4f;
            break;
    }
}

void FPSPlayer::Regenerate() {
    if (!regenerateHealth || hitPoints >= maxRegenHealth) return;
    // With a delay of 5, damage at 20 s holds healing back until after 25 s. The rate is in points
    // per second: 10 with a delta of 0.02 s heals 0.2.
    if (Time::time() > timeLastDamaged + healthRegenDelay)
        HealPlayer(healthRegenRate * Time::deltaTime());
}

// --- Contact

void FPSPlayer::OnCollisionEnter(const Collision& collision) {
    // Bumping into an enemy in stealth mode makes it attack; one already out of stealth is left as
    // it is.
    if (!collision.gameObject || !collision.gameObject->CompareTag("Flesh")) return;
    if (auto enemy = collision.gameObject->GetComponent<EnemyAI>())
        if (enemy->isStealthMode) enemy->GoToAttack();
}

// --- Death

void FPSPlayer::Die() {
    // Die can also be called through its registered name. A second run would play the sound again,
    // slow the recovering clock again and schedule another SetDeath.
    if (dying_) return;
    dying_ = true;
    if (auto body = GetComponent<Rigidbody>()) body->isKinematic = true;
    // EaseGameClock returns early while this is set, so leaving it on would hold the clock at the
    // 0.1 set below.
    bulletTimeActive = false;

    Ref<Camera> camera   = Camera::main();
    // Read before StopForDeath, so the choice of sound does not depend on what that call changes
    // in the walker.
    const bool  drowning = FPSWalkerComponent && FPSWalkerComponent->drowning;
    if (!drowning && player::SoundFxOn() && !die.empty())
        if (auto clip = AudioClip::Load(die))
            AudioSource::PlayClipAtPoint(
                clip, camera ? camera->transform()->position() : transform()->position());
    if (FPSWalkerComponent) FPSWalkerComponent->StopForDeath();

    Time::SetTimeScale(0.1f);

    // Each effect is optional: a camera without one of these components skips that step, and the
    // rest of the death goes on even with no main camera.
    if (camera) {
        if (auto head = camera->GetComponentInChildren<CapsuleCollider>()) head->SetEnabled(false);
        if (auto grey = camera->GetComponent<GrayscaleEffect>()) grey->SetEnabled(true);
        if (auto blur = camera->GetComponent<MotionBlurEffect>()) blur->SetEnabled(true);
        if (auto kick = camera->GetComponent<CameraKick>()) kick->dead = true;
    }
    if (weaponCameraObj)
        if (auto weaponCam = weaponCameraObj->GetComponent<Camera>()) weaponCam->SetEnabled(false);

    // Two HUD classes each keep their own failure mark. Both are set at once; only the change of
    // HUD state waits for SetDeath.
    GUI_Controller::MarkMissionFailed();
    GUIManagerInGame::missionfailed = true;
    // The string matches the name registered below, so a rename has to change both.
    Invoke("SetDeath", 1);
}

void FPSPlayer::SetDeath() {
    // The HUD is looked up when the delay ends, and may no longer exist by then.
    if (GUIManagerInGame::instance)
        GUIManagerInGame::instance->stateGame = GUIManagerInGame::GamePlayState::FAILED;
}

REGISTER_COMPONENT(FPSPlayer) {
    using P = FPSPlayer;
    // ApplyDamage is overloaded, so its entry below needs the cast to pick the form that takes one
    // float; the member pointer alone would be ambiguous.
    type.Field("IronsightsComponent", &P::IronsightsComponent)
        .Field("healthGuiObjInstance", &P::healthGuiObjInstance)
        .Field("CrosshairGuiObjInstance", &P::CrosshairGuiObjInstance)
        .Field("pf", &P::pf)
        .Field("notifier", &P::notifier)
        .Field("ArmorMedalsPrice", &P::ArmorMedalsPrice)
        .Field("InputComponent", &P::InputComponent)
        .Field("FPSWalkerComponent", &P::FPSWalkerComponent)
        .Field("PlayerWeaponsComponent", &P::PlayerWeaponsComponent)
        .Field("WorldRecenterComponent", &P::WorldRecenterComponent)
        .Field("WeaponBehaviorComponent", &P::WeaponBehaviorComponent)
        .Field("MouseLookComponent", &P::MouseLookComponent)
        .Field("WeaponEffectsComponent", &P::WeaponEffectsComponent)
        .Field("children", &P::children)
        .Field("weaponCameraObj", &P::weaponCameraObj)
        .Field("weaponObj", &P::weaponObj)
        .Field("weaponCamera", &P::weaponCamera)
        .Field("painFadeObj", &P::painFadeObj)
        .Field("levelLoadFadeObj", &P::levelLoadFadeObj)
        .Field("healthGuiObj", &P::healthGuiObj)
        .Field("CrosshairGuiObj", &P::CrosshairGuiObj)
        .Field("hitPoints", &P::hitPoints)
        .Field("maximumHitPoints", &P::maximumHitPoints)
        .Field("regenerateHealth", &P::regenerateHealth)
        .Field("maxRegenHealth", &P::maxRegenHealth)
        .Field("healthRegenDelay", &P::healthRegenDelay)
        .Field("healthRegenRate", &P::healthRegenRate)
        .Field("usePlayerHunger", &P::usePlayerHunger)
        .Field("maxHungerPoints", &P::maxHungerPoints)
        .Field("hungerInterval", &P::hungerInterval)
        .Field("starveInterval", &P::starveInterval)
        .Field("starveAmt", &P::starveAmt)
        .Field("usePlayerThirst", &P::usePlayerThirst)
        .Field("maxThirstPoints", &P::maxThirstPoints)
        .Field("thirstInterval", &P::thirstInterval)
        .Field("thirstDamInterval", &P::thirstDamInterval)
        .Field("thirstDamAmt", &P::thirstDamAmt)
        .Field("allowBulletTime", &P::allowBulletTime)
        .Field("bulletTimeSpeed", &P::bulletTimeSpeed)
        .Field("zoomDelay", &P::zoomDelay)
        .Field("crosshairEnabled", &P::crosshairEnabled)
        .Field("useSwapReticle", &P::useSwapReticle)
        .Field("aimingReticle", &P::aimingReticle)
        .Field("pickupReticleColor", &P::pickupReticleColor)
        .Field("reticleColor", &P::reticleColor)
        .Field("rayMask", &P::rayMask)
        .Field("die", &P::die)
        .Field("dieDrown", &P::dieDrown)
        .Field("enterBulletTimeFx", &P::enterBulletTimeFx)
        .Field("exitBulletTimeFx", &P::exitBulletTimeFx)
        .Field("ArmorBar", &P::ArmorBar)
        .Field("ArmorAmount", &P::ArmorAmount)
        .Field("ArmorHitPoints", &P::ArmorHitPoints)
        .Field("medalGained", &P::medalGained)
        .Field("isTraining", &P::isTraining)
        .Field("lowHealthTriggerMultiplier", &P::lowHealthTriggerMultiplier)
        .Method("ApplyDamage", static_cast<void (P::*)(float)>(&P::ApplyDamage))
        .Method("HealPlayer", &P::HealPlayer)
        .Method("Die", &P::Die)
        .Method("SetDeath", &P::SetDeath)
        .Method("EquipArmor", &P::EquipArmor)
        .Method("UpdateArmor", &P::UpdateArmor)
        .Method("UpdateArmorPricing", &P::UpdateArmorPricing)
        .Method("RecoveryKitCalled", &P::RecoveryKitCalled)
        .Method("OffMedalAnim", &P::OffMedalAnim)
        .Method("OffCashAnim", &P::OffCashAnim)
        .Method("UpdateHunger", &P::UpdateHunger)
        .Method("UpdateThirst", &P::UpdateThirst)
        .ExecutionOrder(-100);  // the clock is eased before anything else reads it
}
