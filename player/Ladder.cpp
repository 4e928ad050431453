#include "player/Ladder.h"

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Pickups_Shared.h"

namespace {

constexpr float kLandingHold = 0.25f;  // s the next landing (and so the next jump) waits

Ref<FPSRigidBodyWalker> WalkerOf(const Ref<Collider>& other) {
    auto vitals = pickups::PlayerOf(other);
    return vitals ? vitals->GetComponent<FPSRigidBodyWalker>() : Ref<FPSRigidBodyWalker>();
}

}  // namespace

Ladder::Ladder()              = default;
Ladder::Ladder(const Ladder&) = default;
Ladder::~Ladder()             = default;

void Ladder::Start() {
    playerObj = GameObject::FindWithTag("Player");
    if (playerObj) InputComponent = playerObj->GetComponent<InputControl>();
}

// Crouch has no input, so the crouch latch the original climb clears never sets.
void Ladder::OnTriggerStay(const Ref<Collider>& other) {
    auto walker = WalkerOf(other);
    if (!walker) return;
    walker->climbing = true;
    if (!playClimbingAudio) walker->noClimbingSfx = true;
}

// The walker's jump waits for landStartTime + its anti-hop time, which holds the jump off as the
// cleared jump latch would.
void Ladder::OnTriggerExit(const Ref<Collider>& other) {
    auto walker = WalkerOf(other);
    if (!walker) return;
    walker->climbing      = false;
    walker->noClimbingSfx = false;
    walker->landStartTime = Time::time() + kLandingHold;
}

REGISTER_COMPONENT(Ladder) {
    type.Field("playerObj", &Ladder::playerObj)
        .Field("playClimbingAudio", &Ladder::playClimbingAudio);
}
