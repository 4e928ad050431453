/*
 * Declares the component that holds one reference per pickup group; the table in the source file
 * ties these fields to missions, and Start reads them once.
 */
#pragma once
// Switches on the pickup group of the mission being played at start; missions without a group
// (0, 15, 17, 22 and above) get none.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LevelPickupsManager : public Behaviour {
    COMPONENT(LevelPickupsManager, Behaviour)
  public:
    // The numbers beside the fields are mission numbers. A field with several numbers is shared,
    // so changing the object behind it changes the pickups of each of those missions.
    Ref<GameObject> pickupJungleDay_Easy;             // 1
    Ref<GameObject> pickupJungleDay_Hostages;         // 2
    Ref<GameObject> pickupPathwayToTunnel_Part1;      // 3
    Ref<GameObject> pickupPathwayToTunnel_Part2;      // 4
    Ref<GameObject> pickupTunnelBombs;                // 5, 20, 21
    Ref<GameObject> pickupTunnelDark;                 // 6
    Ref<GameObject> pickupJungleNight_First;          // 7
    Ref<GameObject> pickupJungleNight_Sniper;         // 8
    Ref<GameObject> pickupJungleNight_Getaway;        // 9
    Ref<GameObject> pickupCompoundNight_Boss;         // 10, 18, 19
    Ref<GameObject> pickupCompoundDay_Gunners;        // 11
    Ref<GameObject> pickupCompoundDay_Bombers;        // 12
    Ref<GameObject> pickupPathwayBackwards_Part1;     // 13
    Ref<GameObject> pickupPathwayBackwards_Part2;     // 14
    Ref<GameObject> pickupJungleDaySniper_Legendary;  // 16

  protected:
    // Runs the lookup once; a later change of mission within the same scene would not switch
    // groups.
    void Start() override;
};
