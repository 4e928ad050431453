#pragma once
// The blast of the explosive prop and the proximity mine: every collider found in the search
// radius that the blast reaches unblocked (a line from it to the charge meets the charge's own
// collider first) takes the damage by its layer and has its rigid body pushed. Props on layer 19
// take it through their own ApplyDamage, so chains go off within the same step. Sounds of the
// charges obey the sound setting.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class AudioSource;

namespace propblast {

constexpr int kFallingPropLayer = 9;
constexpr int kPlayerLayer      = 11;
constexpr int kCharacterLayer   = 13;
constexpr int kPropLayer        = 19;

struct Blast {
    Vector3   at{0, 0, 0};        // the charge's position
    float     searchRadius = 0;   // m, where colliders are looked for
    float     forceRadius  = 0;   // m, the reach of the push
    LayerMask mask;               // searched, and blocking the line to the charge
    float     damage     = 0;     // at the centre
    bool      fallOff    = true;  // damage falls to 0 at the search radius; none below 1 counts
    float     blastForce = 0;     // times each body's mass
};

struct Result {
    int   found      = 0;   // colliders in the search radius, the charge's own included
    float lastDamage = -1;  // the damage computed for the last collider reached; -1 for none
};

// Runs the blast of `charge`, skipping its own colliders.
Result Run(const Component& charge, const Blast& blast);

// The share of the centre's damage at `distance`: 1 at the centre, 0 at the radius and beyond;
// none without a radius.
float FallOff(float distance, float radius);

// Plays the source's clip at a pitch drawn from [low x time scale, time scale], muted while the
// sound setting is off (the charge still waits for it to end).
void PlayBlastSound(AudioSource& source, float low);

}  // namespace propblast
