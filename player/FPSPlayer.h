#pragma once
// The player's vitals on the object tagged "Player": health and armor, every damage through
// ApplyDamage, healing and regeneration, the death that fails the mission, the armor buttons, the
// health text and crosshair, the zoom state the sights read, and the easing of the game clock
// back to normal speed. Split by concern: FPSPlayer.cpp (start, frame steps, death),
// FPSPlayer_Health.cpp (damage and healing), FPSPlayer_Armor.cpp, FPSPlayer_Aim.cpp (zoom,
// crosshair, "use" ray).

#include <optional>
#include <string>
#include <vector>

#include "core/WeaponProperties.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Ironsights;
class InputControl;
class FPSRigidBodyWalker;
class PlayerWeapons;
class WorldRecenter;
class WeaponBehavior;
class FPSController;
class WeaponEffects;
class HealthText;
class RectTransform;

class FPSPlayer : public Behaviour {
    COMPONENT(FPSPlayer, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    FPSPlayer();
    FPSPlayer(const FPSPlayer&);
    ~FPSPlayer() override;

    // --- Components, found at the first frame
    Ref<Ironsights>         IronsightsComponent;
    Ref<InputControl>       InputComponent;
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<PlayerWeapons>      PlayerWeaponsComponent;
    Ref<WorldRecenter>      WorldRecenterComponent;
    Ref<WeaponBehavior>     WeaponBehaviorComponent;  // the weapon in hand
    Ref<FPSController>      MouseLookComponent;
    Ref<WeaponEffects>      WeaponEffectsComponent;

    // --- Scene objects and templates
    std::vector<Ref<GameObject>> children;  // their behaviours stop on a restart
    Ref<GameObject>              weaponCameraObj, weaponObj, weaponCamera;
    Ref<GameObject> painFadeObj, levelLoadFadeObj, healthGuiObj, CrosshairGuiObj;  // templates
    Ref<GameObject> healthGuiObjInstance, CrosshairGuiObjInstance, pf;  // made at the first frame

    // --- Health
    float hitPoints        = 100;  // below 1 is dead
    float maximumHitPoints = 200;  // cap for this mission
    bool  regenerateHealth = false;
    float maxRegenHealth   = 100;  // regeneration stops here
    float healthRegenDelay = 7;    // s without damage before regeneration
    float healthRegenRate  = 25;   // health per s of regeneration
    float timeLastDamaged  = 0;    // game time of the last accepted hit

    // --- Dormant hunger and thirst
    bool  usePlayerHunger = false;
    float maxHungerPoints = 100, hungerInterval = 7, hungerPoints = 0, starveInterval = 3;
    float starveAmt       = -5;
    bool  usePlayerThirst = false;
    float maxThirstPoints = 100, thirstInterval = 7, thirstPoints = 0, thirstDamInterval = 3;
    float thirstDamAmt = -5;

    // --- Game clock
    bool  allowBulletTime  = true;   // eases a slowed clock back to 1
    float bulletTimeSpeed  = 0.35f;  // clock speed of the slow-motion toggle (no input)
    float pausedTime       = 0;
    bool  bulletTimeActive = false;

    // --- Zoom
    bool  zoomBtnState = true;          // latch of zoomStopTime
    float zoomStopTime = 0;             // game time the zoom last ended
    bool  zoomed       = false;         // aiming down the sights
    float zoomStart = -2, zoomEnd = 0;  // game times of the last press and release
    bool  zoomStartState = false, zoomEndState = false;
    float zoomDelay = 0.4f;  // s of press that separate a tap from a hold

    // --- Crosshair
    bool        crosshairEnabled      = true;
    bool        crosshairVisibleState = true;
    bool        useSwapReticle        = true;
    std::string aimingReticle;  // the crosshair texture
    Color       pickupReticleColor{1, 1, 1, 1}, reticleColor{1, 1, 1, 1};
    Rect        orignalScaleMax;  // base rectangle, pixels
    float       factor = 1;       // crosshair scale

    // --- "Use" ray
    LayerMask rayMask        = Physics::DefaultRaycastLayers;
    bool      pickUpBtnState = true;

    bool restarting = false;

    // --- Sounds (clip names)
    std::string die, dieDrown, enterBulletTimeFx, exitBulletTimeFx;

    // --- Armor
    int             isArmor       = 0;     // 1 while armor is worn
    float           ArmorProgress = 0;     // armor points left
    Ref<Image>      ArmorBar;              // fill = ArmorProgress / ArmorHitPoints
    Ref<Text>       ArmorAmount;           // armor units owned
    float           ArmorHitPoints = 200;  // points of one armor unit
    Ref<GameObject> medalGained, notifier, ArmorMedalsPrice;
    bool            isTraining = false;  // the training range: armor is neither loaded nor saved
    std::optional<WeaponProperties::Armor> armorObject;  // the owned armor level's record

    bool  autofireTargetLocked       = false;  // autofire wants to shoot
    float lowHealthTriggerMultiplier = 0.5f;   // share of the maximum under which the bar pulses

    // --- Operations
    void ApplyDamage(float damage, bool fromFall);
    void ApplyDamage(float damage) { ApplyDamage(damage, false); }
    void HealPlayer(float healAmt);
    void EquipArmor();
    void UpdateArmor();
    void UpdateArmorPricing();
    void RecoveryKitCalled();
    void Die();
    void SetDeath();
    void OffMedalAnim();
    void OffCashAnim();
    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    void UpdateReticle(int reticleType) { (void)reticleType; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    // First frame (FPSPlayer.cpp)
    void LoadHealth();
    void LoadArmor();
    void FindComponents();
    void IgnoreLayerPairs();
    void StartFade();
    void CreateHud();

    // Frame steps
    void DeveloperKeys();
    void SaveArmor();
    void EaseGameClock();
    void FollowZoomMode();
    void Regenerate();

    // Physics steps (FPSPlayer_Aim.cpp)
    void                TiltWeaponCamera();
    void                UpdateZoom();
    void                UpdateCrosshair();
    Ref<Image>          CrosshairImage();
    void                UseRay();
    Ref<WeaponBehavior> CurrentWeapon();

    // Health text (FPSPlayer_Health.cpp)
    void ShowHealth();
    void PulseHealthBar(float health);

    // Armor (FPSPlayer_Armor.cpp)
    void Banner(const std::string& text, const std::string& addText = "");
    void DropArmor();

    bool dying_ = false;  // Die ran: a second one does nothing

    // The crosshair's image and rectangle, looked up again once gone or when the instance changes.
    Ref<GameObject>    crosshairOwner_;
    Ref<Image>         crosshairImage_;
    Ref<RectTransform> crosshairRect_;
};
