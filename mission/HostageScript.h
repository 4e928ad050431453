#pragma once
// One hostage of a hostage wave. Tied up it counts down while its wave is open; the player frees
// it by standing beside it for totalDiffuseTime seconds; it then stands up and runs to its goal
// point (an escorted hostage gets a health bar and waits there). When its time runs out the
// soldiers are sent at it; its death fails the mission.

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Slider.h"

class FadeOut;

class HostageScript : public Behaviour {
    COMPONENT(HostageScript, Behaviour)
  public:
    // The same numbers go to the animator's integer "state".
    enum class HostageState : std::int32_t {
        TiedUp          = 0,
        StandTransition = 1,
        Running         = 2,
        StandIdle       = 3,
    };

    // --- State
    HostageState hostageState = HostageState::TiedUp;
    float        timerValue   = 210;    // s left; the wave's timer when the wave opens
    bool         activated    = false;  // its wave is open and it is still tied
    bool         dead         = false;
    std::string  timerString;               // timerValue as "mm:ss"
    float        totalDiffuseTime = 5;      // s beside it that free it
    float        diffuseTime      = 0;      // s still needed
    int          id               = 0;      // 10 x wave + index within the wave
    bool         enemiesActivated = false;  // its time ran out and the soldiers were sent
    float        msgWaitTimer     = 15;     // s until the next stay-close warning may show
    float        dist             = 0;      // m to the player, last measured
    bool         friendlyFire     = false;  // the killing hit was the player's

    // --- Health
    float hitPoints    = 10;
    float maxHitPoints = 100;  // of a freed escorted hostage

    // --- Scene
    Ref<Slider>          slider;        // release progress, 0..totalDiffuseTime
    Ref<Animator>        animator;      // integer "state"
    Ref<GameObject>      blindFoldObj;  // hidden when freed
    Ref<NavMeshAgent>    agent;         // moves the freed hostage
    Ref<Transform>       target;        // the goal point
    Ref<FadeOut>         fadeOut1, fadeOut2;
    Ref<CapsuleCollider> sittingCollider, standingCollider;
    Ref<Slider>          healthSlider;  // an escorted hostage's bar, shown with its parent
    bool                 rescuableHostage = false;  // escorted
    float                speed            = 7;      // m/s of the agent
    Ref<Transform>       player;                    // from the trigger, or by tag "Player"
    std::string          dieSound;                  // clip name

    // --- Operations
    void ReleaseHostage();
    void SwitchState(HostageState newState);
    void EnableHealth();
    void ActivateEnemies();
    void IncrementTime(float addTime);
    // A bullet: only damage and shotByPlayer count. A hit that finds no health left kills.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot,
                     bool shotByPlayer);
    void Die();
    // Whether the enemy weapon's bullets reach it: once its time is nearly out, after the alarm,
    // and always in mission 22.
    bool CanBeHitByEnemies() const;

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
    void OnTriggerStay(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;

  private:
    void CountDown();
    void RunToGoal();
    void WarnWhenLeftBehind();
    void ShowReleaseBar(bool on);
    void SetTimerValue(float value);
    void SetHitVolumesAndAgent(bool on);

    bool missingGoalLogged_ = false;
};
