#pragma once
// The weapon holder of the player: one slot object per GameState::AllGuns value, which of them the
// player owns, the weapon in hand at the mission start, switching with its lowering and raising,
// each gun's stats from the catalogue and its upgrade level, the grenade throw and the goggles
// through the two hands slots (14 goggles, 17 grenade), dropping, and the power cut of the dark
// tunnel. Split by concern: PlayerWeapons.cpp (first frame, frame steps), _Select (selection,
// switch button, dropping), _Stats (catalogue stats), _Hands (grenade, goggles, power cut).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "player/WeaponBehavior.h"

class Animation;
class AnimationState;
class AudioSource;
class CameraKick;
class FPSPlayer;
class FPSRigidBodyWalker;
class Image;
class InputControl;
class Ironsights;
class MeshRenderer;
class Text;

class PlayerWeapons : public Behaviour {
    COMPONENT(PlayerWeapons, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    PlayerWeapons();
    PlayerWeapons(const PlayerWeapons&);
    ~PlayerWeapons() override;

    static constexpr int kGoggleSlot  = 14;  // Katana_1: the goggles hands
    static constexpr int kGrenadeSlot = 17;  // Katana_2: the grenade hands

    int currentIndexForFullWeaponsList = 0;  // the show-all cycle's place in the inventory

    // --- Components, found at the first frame
    Ref<InputControl>       InputComponent;
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<WeaponBehavior>     CurrentWeaponBehaviorComponent;  // the weapon in hand
    Ref<Ironsights>         IronsightsComponent;
    Ref<CameraKick>         CameraKickComponent;

    // --- Inventory
    int                          firstWeapon   = 0;   // GameState.primaryWeapon
    int                          backupWeapon  = 1;   // GameState.secondaryWeapon
    int                          maxWeapons    = 10;  // full when totalWeapons reaches it
    int                          totalWeapons  = 0;   // owned slots from 1 up that count
    int                          currentWeapon = 0;   // slot in hand
    std::vector<Ref<GameObject>> weaponOrder;         // the slots, by AllGuns value

    Ref<GameObject> playerObj, cameraObj, weaponObj;  // cameraObj and weaponObj are not read
    Ref<GameObject> ammoGuiObj, ammoGuiObjInstance;   // template, and its copy
    Ref<Transform>  myTransform, mainCamTransform;
    Color           waterMuzzleFlashColor{0.3f, 0.6f, 1, 1};

    // --- Switching
    float       switchTime = 0, sprintSwitchTime = 0;  // game times of the last switch, sprint clip
    bool        switching = false, sprintSwitching = false;  // 0.87 s and 0.44 s after them
    bool        proneMove   = false;                         // not read
    bool        dropWeapon  = false;  // a weapon was dropped; the next owned one follows
    bool        deadDropped = false;  // the weapon in hand was dropped at death
    std::string changesnd;            // switch sound
    bool        audioPaused = false;  // the second source was paused by a game pause

    // --- Grenade and goggles
    bool                          throwGrenade = false, equipNight = false;  // under way
    Ref<GameObject>               grenadePlayer, nightPlayer;                // the hands models
    std::vector<Ref<AudioSource>> aSources;
    float                         grenadeTimer = 5, nightTimer = 3;  // s of a throw, a change
    float                         timerGren = 0, timerN = 0;         // s left
    Ref<GameObject>               nightVision;                       // the night-vision effect
    Ref<Image>                    action;                            // the action button's image
    std::string                   shoot, knifeImg;                   // its sprites
    Ref<Animation>                fireAnim;                          // the grenade hands' clips
    bool                          once = true;    // one-shot latch of a throw or goggles change
    Ref<GameObject>               GrenadeObject;  // template of the thrown grenade
    Ref<GameObject>               GrenadeButton;  // not read
    Ref<GameObject>               grenOrigin;     // where the grenade leaves the hand
    Ref<Text>                     GrenadeLabel;   // grenades owned
    int                           currentLoadedWeapon = 0;  // slot to return to
    Ref<GameObject>               mainCamera, weaponCamera;
    Ref<GameObject>               Goggle;                // goggles model, shown while they are off
    bool                          switchGoggle = false;  // the goggles are on
    bool                          isTunnel     = false;  // materials follow the goggles
    Ref<MeshRenderer>             tunnelGroundMesh, tunnelWoodMesh, tunnelLightsMesh;
    std::string     tunnelGround, tunnelWood, tunnelGroundN, tunnelWoodN;  // material names
    std::string     tunnelGroundDark, tunnelLightsDark, tunnelWoodsDark;
    std::string     notifyGren = "Empty";  // shown when no grenade is left
    Ref<GameObject> grenadeEmptyNotifier;  // the banner tagged "GrenadeUp"
    std::string     fullSound;             // played when no grenade is left

    // --- Selection and inventory (PlayerWeapons_Select.cpp)
    Routine SelectWeapon(int slot);
    void    SelectWeaponPrimary();
    void    SelectWeaponTertiary(int gun);
    void    SelectWeaponNext();
    void    SelectPrevious();
    void    SelectNext();
    void    SelectAny();
    Routine GrenadeThrow(int slot);
    Routine WaitForAnimation(Ref<Animation> animation);
    void    DropWeapon(int slot);
    void    UpdateTotalWeapons();
    // The weapon in the slot in hand, or an empty handle when the slot holds none.
    Ref<WeaponBehavior> CurrentWeaponBehavior() const;
    Ref<WeaponBehavior> Slot(int slot) const;  // empty outside the slots

    // --- Stats (PlayerWeapons_Stats.cpp)
    void AssignWeaponProperties(int gun);

    // --- Hands and the power cut (PlayerWeapons_Hands.cpp)
    void UpdateGrenadeStats();
    void grenadeThrowFunc();
    void equipNightFunc(int equip);
    void KillPlayer();
    void TunnelDark();
    void AnimateDarkTunnel();

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    // First frame (PlayerWeapons.cpp)
    void PrepareHands();
    void TakeLoadout();
    void OwnExtraSlot();
    void FindReferences();
    void StartWeaponOfMission();

    // Frame steps
    void ReadGogglesInput();
    void ChangeGoggles();
    void ReadGrenadeInput();
    void ThrowGrenade();
    void SwitchAndDrop();
    void UpdateSwitchFlags();
    void FollowPause();

    // Shared
    void Select(int slot);            // starts SelectWeapon
    void ToHands(int slot);           // remember the slot in hand, then select the hands
    void ShowGoggleHint(bool shown);  // the "GoggleText" hint of the goggles button
    void SetTunnelLook(const std::string& ground, const std::string& wood);
    bool Owned(int slot) const;
    int  SlotCount() const { return static_cast<int>(weaponOrder.size()); }
    bool WalkerHidesWeapon() const;
    void PlayAt(const std::string& clip, Vector3 position) const;

    bool grenadeHeld_ = false;  // the grenade button was held last frame
};
