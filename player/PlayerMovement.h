#pragma once
// Walking: the movement keys, or else the on-screen stick's axes, move the player rig directly
// every frame, and a stick pushed far enough forward sprints.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class FPSRigidBodyWalker;
class InputControl;
class FPSPlayer;
class PlayerWeapons;
class WeaponBehavior;

class PlayerMovement : public Behaviour {
    COMPONENT(PlayerMovement, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    PlayerMovement();
    PlayerMovement(const PlayerMovement&);
    ~PlayerMovement() override;

    Ref<GameObject>         playerObj;  // scene, else the object tagged "Player"
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<InputControl>       inputcontrol;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<PlayerWeapons>      PlayerWeaponsComponent;

    Vector3 movement{0, 0, 0};  // this frame's input: x sideways, z forward
    Vector3 prevMov{0, 0, 0};
    float   speedX = 5;  // m/s sideways
    float   speedZ = 6;  // m/s forward
    float   NOS    = 1;  // boost, 1..5

    static inline bool joystickended = true;  // false while the stick sprints; not read

    void On_JoystickMove();
    void On_JoystickMoveEnd();
    void On_JoystickMoveStart(const std::string& joystickName);

  protected:
    void Start() override;
    void Update() override;

  private:
    void                ReadMovement();
    void                Boost();
    void                Translate();
    Vector3             Blocked(Vector3 step) const;  // the part of a step the walls allow
    Ref<WeaponBehavior> Weapon() const;
    void                SetSprint(bool on);
};
