#pragma once
// The kill statistics of one soldier, scored by its brain at the killing hit: the mission's kill
// counters, kill points, accuracy and longest shot, and the kill achievements.

namespace enemies {

// headHits and bodyHits: the soldier's hits by kind; secondsToKill: from its first hit to the
// kill; distance: m from the soldier to its target.
void ScoreKill(int headHits, int bodyHits, float secondsToKill, float distance);

}  // namespace enemies
