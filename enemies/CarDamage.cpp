/*
 * Runs a car's health down through hits and fire, then settles the mission's account when it
 * explodes. Hit only lowers Health and lights the flame; Update takes the burn, draws the bar and
 * starts Explode, so a fatal hit goes off at the next Update. Explode splits on isFriendly: one
 * path hurts the player and fails the mission, the other kills the gunner, counts the car and
 * starts DestroyDelay, which removes the wreck and asks the spawner for the next car.
 */
#include "enemies/CarDamage.h"

#include "core/GameState.h"
#include "enemies/CarAI.h"
#include "enemies/CarSpawner.h"
#include "enemies/CarSpawnerManager.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/MarksmanShared.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"
#include "mission/ObjectivesManager.h"
#include "player/FPSPlayer.h"

namespace {

constexpr float kFlameHealth     = 200;   // below it the car burns
constexpr float kBurnRate        = 30;    // health lost per s while burning
constexpr float kPlayerDeath     = 1000;  // damage to the player when the friendly car goes
constexpr float kFailDelay       = 2;     // s
const char*     kFriendlyBanner  = "Vehicle has been destroyed";
const char*     kDestroyedBanner = "Vehicles Destroyed";

// Empty when there is no driver, no gunner or no gunner brain in the rig, so callers can test the
// result directly.
Ref<EnemyGunnerAI> GunnerBrain(const Ref<CarAI>& driver) {
    if (!driver || !driver->gunner) return {};
    return driver->gunner->GetComponentInChildren<EnemyGunnerAI>(true);
}

}  // namespace

CarDamage::CarDamage()                 = default;
CarDamage::CarDamage(const CarDamage&) = default;
CarDamage::~CarDamage()                = default;

void CarDamage::Start() {
    // Taken at the start, so a Health set in the level counts as a full bar: 250 left of 500 fills
    // it to 0.5.
    totalHealth = Health;
    if (!carAI) carAI = GetComponentInParent<CarAI>();
    // Needs carAI from the line above. The answer is kept because the gunner may be dead or gone
    // by the time the car explodes, and ExplodeEnemy must still know whether there was one.
    carriedGunner_ = static_cast<bool>(GunnerBrain(carAI));
}

void CarDamage::Hit(float damage) {
    if (isExploded) return;
    Health -= damage;
    if (Health < kFlameHealth && Flame) Flame->SetActive(true);
}

void CarDamage::Update() {
    if (Health > 0 && healthBar)
        healthBar->SetFillAmount(totalHealth > 0 ? Health / totalHealth : 0);
    // The active flame object is itself the burning state: a car lit at 199 loses 30 a second and
    // explodes after about 6.6 s without another hit.
    if (Flame && Flame->activeInHierarchy()) Health -= kBurnRate * Time::deltaTime();
    if (Health <= 0 && !isExploded) Explode();
}

void CarDamage::Explode() {
    if (isExploded) return;
    const Ref<Transform> at = Car ? Car->transform() : transform();
    if (ExplosionPrefab) Instantiate(ExplosionPrefab, at->position(), Quat::identity());
    // Set before the outcome runs, so that a call back into Hit or Explode from there returns at
    // once.
    isExploded = true;
    if (isFriendly)
        ExplodeFriendly();
    else
        ExplodeEnemy();
}

void CarDamage::ExplodeFriendly() {
    auto           controller = GameController::instance;
    Ref<FPSPlayer> vitals;
    if (controller && controller->player1) {
        vitals = controller->player1->GetComponent<FPSPlayer>();
        if (!vitals) vitals = controller->player1->GetComponentInChildren<FPSPlayer>(true);
    }
    if (vitals)
        vitals->ApplyDamage(kPlayerDeath, false);
    else
        Log::Warning("CarDamage on '{}': no player (GameController.player1); nobody is hurt",
                     name());
    if (auto screens = GUIManagerInGame::instance)
        screens->FailMissionWithWait(kFailDelay);
    else
        Log::Warning("CarDamage on '{}': no in-mission screens; the mission does not fail", name());
    if (auto objectives = ObjectivesManager::instance)
        objectives->ShowNotificiationAlert(kFriendlyBanner, 0);
}

// One kill per car: its gunner's death, or the car itself when it carried none. A car from no
// spawner or without the scene's manager is neither counted nor followed by another.
void CarDamage::ExplodeEnemy() {
    auto manager = CarSpawnerManager::instance;
    KillGunner();
    // Started before the manager check, so without a manager the car is still removed after
    // destroyTimer and its spawner still asked for the next.
    StartCoroutine(DestroyDelay());
    if (!manager) {
        Log::Warning("CarDamage on '{}': no CarSpawnerManager; the car is not counted", name());
        return;
    }
    if (!carriedGunner_) marksman::CountForMission();
    CountCar();
}

// A gunner killed before the explosion has counted already.
void CarDamage::KillGunner() {
    if (auto brain = GunnerBrain(carAI)) brain->Die();
}

void CarDamage::CountCar() {
    auto      manager    = CarSpawnerManager::instance;
    // ExplodeEnemy has checked the manager, so it is used here untested. With totalCars 3, the
    // third explosion makes count 3, completes objective 0 and sets shouldFinishLevel; the banner
    // then ends in 3/3.
    const int count      = ++manager->destroyedCars;
    auto      objectives = ObjectivesManager::instance;
    if (count >= manager->totalCars) {
        if (objectives) objectives->ObjectiveCompleted(0);
        GameState::GetInstance().shouldFinishLevel = true;
    }
    if (!objectives) return;
    const std::string text = GameState::GetInstance().GetLocalizedString(kDestroyedBanner) + ": " +
                             std::to_string(count) + "/" + std::to_string(manager->totalCars);
    objectives->ShowNotificiationAlert(text, 0);
}

Routine CarDamage::DestroyDelay() {
    co_await WaitForSeconds{destroyTimer};
    if (Car) Destroy(Car);
    if (carAI && carAI->gunnerGun) Destroy(carAI->gunnerGun);
    if (carAI && carAI->gunnerTripod) Destroy(carAI->gunnerTripod);
    const Ref<CarSpawner> spawner = carAI ? carAI->carSpawner : Ref<CarSpawner>();
    // SpawnCar makes nothing once its count is used up, which ends the chain of cars.
    if (spawner)
        spawner->SpawnCar();
    else
        Log::Warning("CarDamage on '{}': the car came from no spawner; no car follows it", name());
}

REGISTER_COMPONENT(CarDamage) {
    using C = CarDamage;
    type.Field("Health", &C::Health)
        .Field("hitDamage", &C::hitDamage)
        .Field("isExploded", &C::isExploded)
        .Field("carAI", &C::carAI)
        .Field("Car", &C::Car)
        .Field("ExplosionPrefab", &C::ExplosionPrefab)
        .Field("Flame", &C::Flame)
        .Field("destroyTimer", &C::destroyTimer)
        .Field("isFriendly", &C::isFriendly)
        .Field("healthBar", &C::healthBar)
        .Method("Hit", &C::Hit)
        .Method("Explode", &C::Explode)
        .Method("DestroyDelay", &C::DestroyDelay);
}
