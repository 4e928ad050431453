#pragma once
// The shipped rig with its weapon slots in a mission scene, the loadout set before it starts, and
// helpers to hold fire and to count the shots of the weapon in hand.

#include <vector>

#include "engine/audio/AudioHistory.h"
#include "player/Ironsights.h"
#include "tests/player/PlayerFixture.h"

using Gun = GameState::AllGuns;

class WeaponsTest : public PlayerTest {
  protected:
    struct Loadout {
        Gun primary = Gun::Mp5, secondary = Gun::M1911, tertiary = Gun::Sniper_2,
            jeep = Gun::AK47_2;
    };

    void BuildWith(const Options& o) { BuildWith(o, Loadout{}); }
    void BuildWith(const Options& o, const Loadout& l) {
        auto& game                   = GameState::GetInstance();
        game.primaryWeapon           = l.primary;
        game.secondaryWeapon         = l.secondary;
        game.tertiaryWeapon          = l.tertiary;
        game.jeepWeapon              = l.jeep;
        game.currentWeapon           = Gun::Knife;
        game.shouldAllowWeaponSwitch = true;
        Build(o);
        holder = playerObj->GetComponentInChildren<PlayerWeapons>(true);
        ASSERT_TRUE(holder);
    }

    Ref<WeaponBehavior> Slot(Gun gun) const { return holder->Slot(static_cast<int>(gun)); }
    Ref<WeaponBehavior> InHand() const { return holder->CurrentWeaponBehaviorComponent; }
    static Gun          Current() { return GameState::GetInstance().currentWeapon; }

    // Frames until the scene is older than `seconds` (switches after 2 s are lowered and heard).
    static void RunUntilSceneAge(float seconds) {
        while (Time::timeSinceLevelLoad() < seconds) Engine::Step();
    }
    // Lets the start's switch and readiness pass.
    void Ready() { RunUntilSceneAge(2.5f); }

    // Runs `frames` frames and returns the frame numbers (from 0) in which the magazine shrank.
    std::vector<int> ShotFrames(int frames) {
        std::vector<int> shots;
        auto             weapon = InHand();
        for (int i = 0; i < frames; ++i) {
            const int before = weapon->bulletsLeft;
            Engine::Step();
            if (weapon->bulletsLeft < before) shots.push_back(i);
        }
        return shots;
    }
    int ShotsFired() const { return stats->shotsFiredCurrentLevel; }

    Ref<PlayerWeapons> holder;
};
