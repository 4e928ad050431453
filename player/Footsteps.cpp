/*
 * Plays one footstep per call of FootstepSfx. The walker's state chooses the set of clips first,
 * and the ground tag that the walker's ground probe writes into materialType decides only on dry
 * ground. A random clip of that set is then played at the camera.
 */
#include "player/Footsteps.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerShared.h"

Footsteps::Footsteps()                 = default;
Footsteps::Footsteps(const Footsteps&) = default;
Footsteps::~Footsteps()                = default;

void Footsteps::Start() {
    walker_ = GetComponent<FPSRigidBodyWalker>();
}

void Footsteps::FootstepSfx() {
    const std::vector<std::string>* steps  = nullptr;
    float                           volume = 1;
    const auto                      pick   = [&](const std::vector<std::string>& set, float vol) {
        steps  = &set;
        volume = vol;
    };
    // The first match wins, so a prone player in water still makes prone sounds.
    if (walker_ && walker_->prone) {
        pick(proneSteps, proneVol);
    } else if (walker_ && walker_->climbing) {
        pick(climbSteps, climbVol);
    } else if (walker_ && walker_->inWater) {
        pick(waterSteps, waterVol);
    } else if (!walker_ || (walker_->grounded && Time::time() - walker_->landStartTime > 0.3f)) {
        // Reached only when grounded for more than 0.3 s since landing, which keeps a step from
        // sounding on top of the landing; in the air no set is chosen. Without a walker the tag
        // alone decides. Tags must match exactly, and unknown or empty ones use the default set.
        if (materialType == "Wood")
            pick(woodSteps, woodVol);
        else if (materialType == "Metal")
            pick(metalSteps, metalVol);
        else if (materialType == "Dirt")
            pick(dirtSteps, dirtVol);
        else if (materialType == "Stone")
            pick(stoneSteps, stoneVol);
        else
            pick(defaultSteps, defaultVol);
    }
    if (!steps || steps->empty() || !player::SoundFxOn()) return;
    // The upper bound has to be exclusive, since size() is not a valid index: four clips give 0 to
    // 3. The check for an empty set above must come first.
    footStepClip = (*steps)[static_cast<size_t>(Random::Range(0, static_cast<int>(steps->size())))];
    volumeAmt    = volume;
    auto clip    = AudioClip::Load(footStepClip);
    if (!clip) return;
    Ref<Camera> camera = Camera::main();
    // Without a main camera the sound comes from the player's own position.
    AudioSource::PlayClipAtPoint(
        clip, camera ? camera->transform()->position() : transform()->position(), volume);
}

void Footsteps::OnDestroy() {
    walker_ = nullptr;
}

REGISTER_COMPONENT(Footsteps) {
    using F = Footsteps;
    type.Field("materialType", &F::materialType)
        .Field("defaultSteps", &F::defaultSteps)
        .Field("dirtSteps", &F::dirtSteps)
        .Field("woodSteps", &F::woodSteps)
        .Field("metalSteps", &F::metalSteps)
        .Field("waterSteps", &F::waterSteps)
        .Field("climbSteps", &F::climbSteps)
        .Field("stoneSteps", &F::stoneSteps)
        .Field("proneSteps", &F::proneSteps)
        .Field("defaultVol", &F::defaultVol)
        .Field("dirtVol", &F::dirtVol)
        .Field("woodVol", &F::woodVol)
        .Field("metalVol", &F::metalVol)
        .Field("waterVol", &F::waterVol)
        .Field("climbVol", &F::climbVol)
        .Field("stoneVol", &F::stoneVol)
        .Field("proneVol", &F::proneVol)
        .Field("dirtLand", &F::dirtLand)
        .Field("metalLand", &F::metalLand)
        .Field("woodLand", &F::woodLand)
        .Field("waterLand", &F::waterLand)
        .Field("stoneLand", &F::stoneLand)
        .Method("FootstepSfx", &F::FootstepSfx);
}
