#pragma once
// Small helpers shared by the pickups and hazards of the levels: the sounds they play where they
// stand, the banners they show and how they tell the player apart.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class Collider;
class FPSPlayer;
class PowerUpNotifier;

namespace pickups {

// The clip at that point, when the sound setting is on and a clip is named.
void PlayAt(const std::string& clip, Vector3 at, float volume = 1);

// The banner on that object; empty without one.
Ref<PowerUpNotifier> Notifier(const Ref<GameObject>& banner);
// Shows the text; with `unlessRunning`, not while another banner is still showing.
void Show(const Ref<GameObject>& banner, const std::string& text, bool unlessRunning);

// The player's vitals behind a collider: on the collider's object or its body's object (the
// player's body carries the tag "Player"); empty for anything else.
Ref<FPSPlayer> PlayerOf(const Ref<Collider>& collider);
bool           IsPlayer(const Ref<Collider>& collider);  // tagged "Player"

}  // namespace pickups
