/*
 * Runs a hostage as a small state machine that Update steps once per frame. While it is tied, its
 * timer counts down and the trigger callbacks drain diffuseTime as long as the player stays close.
 * When that is used up, ReleaseHostage starts the stand-up, Update waits for the animator to
 * report 2, and the run to the goal begins. After Start, SwitchState keeps hostageState, the
 * animator's integer and the colliders in step, so changes of state go through it. Damage takes a
 * separate path: ApplyDamage wears hitPoints down and then schedules Die, which reports to
 * HostageManager.
 */
#include "mission/HostageScript.h"

#include <algorithm>

#include "core/GameState.h"
#include "enemies/EnemyAI.h"
#include "enemies/FadeOut.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/HostageManager.h"
#include "mission/LevelObjects_Shared.h"

using M     = GameState::AllMissions;
using State = HostageScript::HostageState;
using namespace levelobjects;

namespace {

void SetObjectActive(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// The object of a widget, and the object above it.
void ShowWithParent(const Ref<Slider>& bar, bool on) {
    if (!bar) return;
    bar->gameObject()->SetActive(on);
    if (auto parent = bar->transform()->parent()) parent->gameObject()->SetActive(on);
}

// The cast relies on the enum's numbers: StandIdle reaches the animator as 3. Renumbering the enum
// would break the tests for 2 in Update and RunToGoal.
void SetAnimatorState(const Ref<Animator>& animator, State state) {
    if (animator) animator->SetInteger("state", static_cast<int>(state));
}

}  // namespace

// --- Start-up and per frame

void HostageScript::Start() {
    if (sittingCollider) sittingCollider->SetEnabled(true);
    if (standingCollider) standingCollider->SetEnabled(false);
    if (agent) {
        agent->stoppingDistance = 1;
        agent->speed            = speed;
        // Stays off until SwitchState enters Running, so navigation cannot move a tied hostage.
        agent->SetEnabled(false);
    }
    hostageState = State::TiedUp;
    diffuseTime  = totalDiffuseTime;
    if (slider) {
        slider->SetMaxValue(totalDiffuseTime);
        slider->SetValue(0);
    }
    ShowReleaseBar(false);
}

void HostageScript::Update() {
    switch (hostageState) {
        case State::TiedUp:
            if (activated && MissionBegun()) CountDown();
            break;
        case State::StandTransition:
            // HostageStandup writes 2 as the stand-up animation ends.
            if (animator && animator->GetInteger("state") == 2) SwitchState(State::Running);
            break;
        case State::Running:
            RunToGoal();
            break;
        case State::StandIdle:
            break;
    }
    // The bar is given a fraction, such as 25 / 100 = 0.25, and only while its parent is shown,
    // which EnableHealth sees to. The maxHitPoints test keeps the division away from zero.
    if (healthSlider && maxHitPoints > 0) {
        auto parent = healthSlider->transform()->parent();
        if (parent && parent->gameObject()->activeSelf())
            healthSlider->SetValue(hitPoints / maxHitPoints);
    }
}

// Running out of time sends the soldiers; it fails nothing by itself.
void HostageScript::CountDown() {
    const auto screens = GUIManagerInGame::instance;
    const int  cutoff  = screens ? screens->lowTimeCutoff : 10;
    // Passed on in each counted frame, false as well as true, so added time that lifts the timer
    // past the cutoff is reported too. With a cutoff of 10, 9.5 warns and 10 does not.
    LowTimeWarning(timerValue > 0 && timerValue < cutoff);
    // Zero still counts as time left: 0.01 less a frame of 0.02 s gives -0.01, and the next frame
    // takes the other branch. IncrementTime refuses a negative timer, and enemiesActivated keeps
    // the soldiers from being sent again each frame.
    if (timerValue >= 0) {
        RewardOfferLowTime(timerValue);
        SetTimerValue(timerValue - Time::deltaTime());
    } else if (!enemiesActivated) {
        enemiesActivated = true;
        ActivateEnemies();
    }
}

void HostageScript::RunToGoal() {
    if (!target) {
        // This runs every frame, so the flag limits the log to one entry.
        if (!missingGoalLogged_) LogMissing(*this, "goal point (target)", "it runs nowhere");
        missingGoalLogged_ = true;
    } else if (Vec3::Distance(transform()->position(), target->position()) < 2) {
        // The 2 m radius is wider than the agent's stopping distance of 1 m from Start, so a
        // hostage halted just short of the point still arrives. The return keeps the rest of the
        // method off an object that is being destroyed.
        if (!rescuableHostage) {
            Destroy(gameObject());  // it has left the map
            return;
        }
        // SwitchState writes 3 and leaves Running, so this happens once; from the next frame
        // Update has no more steps for the run.
        if (animator && animator->GetInteger("state") == 2) SwitchState(State::StandIdle);
    }
    if (rescuableHostage) WarnWhenLeftBehind();
}

// At most every 15 s, and not in the first 15 s of the run.
void HostageScript::WarnWhenLeftBehind() {
    if (!player) {
        if (auto found = GameObject::FindWithTag("Player")) player = found->transform();
    }
    if (player) {
        dist = Vec3::Distance(transform()->position(), player->position());
        // The exact test against 0 works because std::max below clamps the timer to 0 instead of
        // letting it pass under.
        if (dist > 15 && msgWaitTimer == 0) {
            msgWaitTimer = 15;
            Banner(*this, "Stay close to the hostage!", 1);
        }
    }
    msgWaitTimer = std::max(msgWaitTimer - Time::deltaTime(), 0.f);
}

// --- Freeing

void HostageScript::OnTriggerEnter(const Ref<Collider>& other) {
    if (!other->CompareTag("Player")) return;
    ShowReleaseBar(true);
    player = other->transform();
}

// With a total of 5, after 2 s inside diffuseTime is 3 and the slider shows 5 - 3 = 2. Once it is
// 0 or less, the next call releases the hostage; SwitchState then clears activated, so later calls
// end at the first test.
void HostageScript::OnTriggerStay(const Ref<Collider>& other) {
    if (!other->CompareTag("Player") || !activated) return;
    if (diffuseTime > 0) {
        ShowReleaseBar(true);
        diffuseTime -= Time::deltaTime();
        if (slider) slider->SetValue(totalDiffuseTime - diffuseTime);
    } else {
        ReleaseHostage();
    }
}

// Leaving before the end loses the progress.
void HostageScript::OnTriggerExit(const Ref<Collider>& other) {
    // At 0 or below the freeing is complete, and leaving must not restore the wait.
    if (!other->CompareTag("Player") || diffuseTime <= 0) return;
    diffuseTime = totalDiffuseTime;
    ShowReleaseBar(false);
}

// A dead hostage is never counted as saved.
void HostageScript::ReleaseHostage() {
    // Lets one release through: SwitchState leaves TiedUp before the manager is told, so a second
    // call ends here and the same id is not reported twice.
    if (hostageState != State::TiedUp || dead) return;
    SwitchState(State::StandTransition);
    if (auto manager = HostageManager::instance)
        manager->HostagesSaved(id);
    else
        LogMissing(*this, "hostage manager", "the release is not counted");
    if (rescuableHostage) {
        EnableHealth();
        if (mission::IsMission({M::k_PathwayRescue_Hostage})) {
            // The size is tested before entry 1 is read, so a short list or an unset entry ends in
            // the log instead of a bad access.
            auto controller = GameController::instance;
            if (controller && controller->EnableWithWaveNumber.size() > 1 &&
                controller->EnableWithWaveNumber[1])
                controller->EnableWithWaveNumber[1]->SetActive(true);
            else
                LogMissing(*this, "entry 1 of GameController.EnableWithWaveNumber",
                           "nothing switched on");
        }
    }
    RemoveChild(*this, "Canvas/SaveMe", "SaveMe");
}

// Applies what entering a state needs and records the state last. The sitting collider stays on
// through StandTransition and is exchanged for the standing one when the run begins.
void HostageScript::SwitchState(State newState) {
    switch (newState) {
        case State::StandTransition:
            SetAnimatorState(animator, newState);
            // Ends the countdown, the freeing in OnTriggerStay and IncrementTime together;
            // timerValue stays at what was left.
            activated = false;
            ShowWithParent(slider, false);
            SetObjectActive(blindFoldObj, false);
            break;
        case State::Running:
            if (sittingCollider) sittingCollider->SetEnabled(false);
            if (standingCollider) standingCollider->SetEnabled(true);
            SetAnimatorState(animator, newState);
            if (agent) {
                // The agent has been off since Start, so it is switched on before it is given its
                // goal.
                agent->SetEnabled(true);
                if (target) agent->SetDestination(target->position());
            }
            ShowWithParent(slider, false);
            break;
        case State::StandIdle:
            if (sittingCollider) sittingCollider->SetEnabled(false);
            if (standingCollider) standingCollider->SetEnabled(true);
            SetAnimatorState(animator, newState);
            if (agent) agent->SetEnabled(false);
            ShowWithParent(healthSlider, false);
            break;
        // Start sets up the tied state itself, so only the assignment below applies here.
        case State::TiedUp:
            break;
    }
    hostageState = newState;
}

// Showing the parent is what lets Update start filling the bar. Health is set, not added: with the
// default values 10 becomes 100.
void HostageScript::EnableHealth() {
    if (healthSlider) {
        if (auto parent = healthSlider->transform()->parent())
            parent->gameObject()->SetActive(true);
    }
    hitPoints = maxHitPoints;
}

// Every soldier that is not static turns on the hostage.
void HostageScript::ActivateEnemies() {
    for (const auto& soldier : GameObject::FindGameObjectsWithTag("EnemySoldier")) {
        // EnemyAI is looked up on the tagged object's parent, so a soldier without a parent or
        // without that component is skipped.
        auto parent = soldier->transform()->parent();
        auto brain  = parent ? parent->gameObject()->GetComponent<EnemyAI>() : Ref<EnemyAI>();
        if (!brain || brain->isStaticEnemy) continue;
        brain->target       = transform();
        brain->targetTag    = gameObject()->tag.str();
        brain->targetPlayer = false;
        brain->GoToAttack();
    }
}

// Only a tied hostage of an open wave whose time has not run out.
void HostageScript::IncrementTime(float addTime) {
    if (!activated || !MissionBegun() || hostageState != State::TiedUp || timerValue < 0) return;
    // SetTimerValue has to come first because it rebuilds timerString, which the manager is then
    // given. For example, 12.5 plus 30 gives 42.5.
    SetTimerValue(timerValue + addTime);
    if (auto manager = HostageManager::instance) manager->currentTimerString = timerString;
}

// --- Damage and death

void HostageScript::ApplyDamage(float damage, Vector3, Vector3, bool, bool shotByPlayer) {
    // The hit that empties the health does not kill yet. From 10, hits of 4 leave 6, 2 and -2, and
    // the fourth one goes on to the lines below.
    if (hitPoints > 0) {
        hitPoints -= damage;
        return;
    }
    friendlyFire = shotByPlayer;
    // Takes the hit volumes away for the quarter second before Die. If another killing call still
    // arrives, the dead test in Die drops the repeat.
    SetHitVolumesAndAgent(false);
    Invoke("Die", 0.25f);
}

bool HostageScript::CanBeHitByEnemies() const {
    const auto controller = GameController::instance;
    // A freed hostage's timer stands still, so one released with 40 s left does not pass the first
    // test, while a tied one down to 0.9 s does.
    return timerValue < 1 || (controller && controller->alarmRaised) ||
           mission::IsMission({M::k_PathwayRescue_Hostage});
}

void HostageScript::Die() {
    if (dead) return;
    dead = true;
    // Repeated after ApplyDamage because a stand-up that ends during the delay makes SwitchState
    // enable the standing collider and the agent again. Die can also be called by name, without
    // ApplyDamage.
    SetHitVolumesAndAgent(false);
    if (healthSlider) healthSlider->gameObject()->SetActive(false);
    if (!dieSound.empty() && SoundOn()) {
        if (auto clip = AudioClip::Load(dieSound))
            AudioSource::PlayClipAtPoint(clip, transform()->position());
    }
    // The animator stops before the child bodies are handed to physics; left running, it would
    // keep posing the parts against their fall.
    if (animator) animator->SetEnabled(false);
    for (auto& body : GetComponentsInChildren<Rigidbody>(true)) body->isKinematic = false;
    // GetComponents also returns this script, so in this case its own Update stops too.
    if (!CompareTag("EnemyGunner") && !GetComponentInChildren<SkinnedMeshRenderer>(true)) {
        for (auto& behaviour : GetComponents<Behaviour>()) behaviour->SetEnabled(false);
    }
    for (const auto& fade : {fadeOut1, fadeOut2})
        if (fade) fade->EnableFading();
    if (auto manager = HostageManager::instance)
        manager->HostageDied(id, friendlyFire);
    else
        LogMissing(*this, "hostage manager", "the death fails nothing");
}

// --- Helpers

void HostageScript::ShowReleaseBar(bool on) {
    // Switches the bar alone, whereas SwitchState hides its parent as well once the hostage is
    // freed.
    if (slider) slider->gameObject()->SetActive(on);
}

// Number and text change together here, so code that alters the timer should call this instead of
// writing timerValue directly.
void HostageScript::SetTimerValue(float value) {
    timerValue  = value;
    timerString = CountdownText(value);
}

// Treats both postures alike, which suits switching off at death. A living hostage needs just one
// collider, and SwitchState picks it.
void HostageScript::SetHitVolumesAndAgent(bool on) {
    if (sittingCollider) sittingCollider->SetEnabled(on);
    if (standingCollider) standingCollider->SetEnabled(on);
    if (agent) agent->SetEnabled(on);
}

// Invoke finds its method by name, so "Die" here must match the string used in ApplyDamage.
REGISTER_COMPONENT(HostageScript) {
    using H = HostageScript;
    type.Field("hostageState", &H::hostageState)
        .Field("timerValue", &H::timerValue)
        .Field("activated", &H::activated)
        .Field("dead", &H::dead)
        .Field("timerString", &H::timerString)
        .Field("totalDiffuseTime", &H::totalDiffuseTime)
        .Field("diffuseTime", &H::diffuseTime)
        .Field("id", &H::id)
        .Field("enemiesActivated", &H::enemiesActivated)
        .Field("msgWaitTimer", &H::msgWaitTimer)
        .Field("dist", &H::dist)
        .Field("friendlyFire", &H::friendlyFire)
        .Field("hitPoints", &H::hitPoints)
        .Field("maxHitPoints", &H::maxHitPoints)
        .Field("slider", &H::slider)
        .Field("animator", &H::animator)
        .Field("blindFoldObj", &H::blindFoldObj)
        .Field("agent", &H::agent)
        .Field("target", &H::target)
        .Field("fadeOut1", &H::fadeOut1)
        .Field("fadeOut2", &H::fadeOut2)
        .Field("sittingCollider", &H::sittingCollider)
        .Field("standingCollider", &H::standingCollider)
        .Field("healthSlider", &H::healthSlider)
        .Field("rescuableHostage", &H::rescuableHostage)
        .Field("speed", &H::speed)
        .Field("player", &H::player)
        .Field("dieSound", &H::dieSound)
        .Method("ReleaseHostage", &H::ReleaseHostage)
        .Method("EnableHealth", &H::EnableHealth)
        .Method("ActivateEnemies", &H::ActivateEnemies)
        .Method("IncrementTime", &H::IncrementTime)
        .Method("Die", &H::Die);
}
