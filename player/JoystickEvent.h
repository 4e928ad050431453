#pragma once
// Listens to the movement stick "Move_Turn_Joystick" while enabled: a move marks the walker moving
// and sprints when the stick is pulled far (either way), a release stops the walker.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

struct JoystickMove;
class FPSRigidBodyWalker;
class InputControl;
class FPSPlayer;
class WeaponBehavior;
class PlayerWeapons;

class JoystickEvent : public Behaviour {
    COMPONENT(JoystickEvent, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    JoystickEvent();
    JoystickEvent(const JoystickEvent&);
    ~JoystickEvent() override;

    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<InputControl>       inputcontrol;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<WeaponBehavior>     WeaponBehaviorComponent;
    Ref<PlayerWeapons>      PlayerWeaponsComponent;
    Ref<GameObject>         playerObj;  // scene, else the object tagged "Player"

    static inline bool joystickended = true;  // true whenever the stick is let go; weapons read it

    void On_JoystickMove(const JoystickMove& move);
    void On_JoystickMoveEnd(const JoystickMove& move);
    void On_JoystickMoveStart(const JoystickMove& move);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void                Find();
    void                Unsubscribe();
    Ref<WeaponBehavior> Weapon() const;
    int                 moveId_ = 0, endId_ = 0, startId_ = 0;
};
