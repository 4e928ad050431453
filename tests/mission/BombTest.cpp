// The timed bombs of the shipped bomb manager: arming the waves, the slanted defuse, the count of
// defused bombs, the countdown and its refill, and a bomb going off.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MiniMap.h"
#include "hud/GUI_Controller.h"
#include "mission/BombManager.h"
#include "player/GrenadeScript.h"
#include "player/WeaponBehavior.h"
#include "services/AdButtonScheduling.h"
#include "tests/mission/LevelObjectFixture.h"

namespace {

// The bombs are reached through the manager that Bombs() spawns and remembers. A test therefore
// starts the level first, calls Bombs() next, and only then uses At().
class BombTest : public LevelObjectTest {
  protected:
    // The shipped manager: three waves of two bombs (120, 100 and 90 s).
    Ref<BombManager> Bombs() {
        manager = Spawn("BombManager")->GetComponent<BombManager>();
        return manager;
    }
    // The checked access throws for a wave or index outside the lists instead of reading past
    // their end.
    Ref<BombScript> At(int wave, int index) const { return manager->bombs.at(wave).at(index); }

    // A unit direction off +z by `degrees`; for a whole number of degrees exactly that, as the
    // bomb measures it.
    static Vector3 AtAngle(float degrees) {
        // Sine and cosine are rounded, so the measured angle can miss the wanted one by a tiny
        // amount. The loop moves x one float at a time until Vec3::Angle returns the exact value.
        // Without this a direction meant as 30 degrees could measure slightly more and defuse the
        // bomb.
        const float rad = degrees * Mathf::Deg2Rad;
        Vector3     v{std::sin(rad), 0, std::cos(rad)};
        for (int i = 0; i < 1000 && Vec3::Angle(Vec3::forward, v) != degrees; ++i)
            v.x = std::nextafter(v.x, Vec3::Angle(Vec3::forward, v) < degrees ? 2.f : -2.f);
        // A fraction such as 29.5 need not be hit exactly, because it lies well away from the
        // limits at 30 and 50. For whole degrees the exact value is required.
        if (degrees == std::floor(degrees)) {
            EXPECT_EQ(Vec3::Angle(Vec3::forward, v), degrees);
        }
        return v;
    }

    // The player beside the bomb, facing +z with the bomb 40 degrees off.
    void StandAtTheSlant(const Ref<BombScript>& bomb) {
        // Subtracting the direction from the bomb's position puts the player one unit away, with
        // the bomb at 40 degrees. That is the middle of the range between 30 and 50 in which
        // defusing works.
        MovePlayer(bomb->transform()->position() - AtAngle(40));
    }

    // The flag alone is not enough, since a bomb that has gone off is no longer activated either.
    // The text tells the two apart.
    static bool Defused(const Ref<BombScript>& bomb) {
        return !bomb->activated && bomb->timerText->text == "Diffused";
    }

    Ref<BombManager> manager;
};

TEST_F(BombTest, ArmingAWaveShowsItsBombsWithItsTimerAndLaterWavesABannerAtOnce) {
    struct Case {
        int   wave;
        float timer;
        bool  banner;
    };
    // Wave 4 lies past the three waves. Arming it still raises the banner, but it has no bombs, so
    // its timer of 0 is not compared.
    const Case cases[] = {{0, 120, false}, {1, 100, true}, {4, 0, true}};
    // The localized text drops the term's dots.
    const std::string hurry = "Hurry up! More explosives need to be diffused";
    StartLevel(Mission::k_TunnelBombs);
    Bombs();
    EXPECT_EQ(manager->totalBombs, 6);
    EXPECT_TRUE(manager->activeInScene);
    EXPECT_EQ(At(2, 1)->id, 21);
    EXPECT_FALSE(At(0, 0)->gameObject()->activeSelf());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        // Taken before the arming, so that the banner is looked for from this moment on and one
        // from an earlier wave does not count.
        const float armed = Time::time();
        manager->ActivateBombs(c.wave);
        EXPECT_EQ(manager->currentWave, c.wave);
        RunSeconds(0.05f);
        EXPECT_EQ(BannerAt(hurry, armed) >= 0, c.banner);
        RunSeconds(2.5f, 0.05f);  // the banner is gone
        // The loop must stop here for wave 4, because At() would throw. A wave past the list
        // counts as fully defused, while the negative wave checked after the loop does not.
        if (c.wave > 2) {
            EXPECT_TRUE(manager->AllBombsDiffusedForWave(c.wave)) << "a wave past the list";
            continue;
        }
        for (int j = 0; j < 2; ++j) {
            EXPECT_TRUE(At(c.wave, j)->gameObject()->activeSelf());
            EXPECT_TRUE(At(c.wave, j)->activated);
            // 0.05 s and 2.5 s have been run since the arming, so a bomb of the first wave has
            // about 117.45 s left.
            EXPECT_NEAR(At(c.wave, j)->timerValue, c.timer - 2.55f, 0.1f);
        }
        // The HUD has a single display, and after arming it follows the last bomb of the wave.
        EXPECT_EQ(manager->currentTimerText, At(c.wave, 1)->timerText);
        EXPECT_FALSE(manager->AllBombsDiffusedForWave(c.wave));
    }
    EXPECT_FALSE(manager->AllBombsDiffusedForWave(-1));
}

// Exactly 30 and exactly 50 degrees do not count.
TEST_F(BombTest, OnlyASlantedFacingForFiveSecondsDefuses) {
    struct Case {
        float degrees;
        bool  defuses;
    };
    const Case cases[] = {{0, false},  {29.5f, false}, {30, false}, {30.5f, true},
                          {40, true},  {49.5f, true},  {50, false}, {50.5f, false},
                          {90, false}, {180, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        Reset();
        StartLevel(Mission::k_TunnelBombs);
        Bombs();
        // This bomb is spawned apart from the manager's waves, so it has to be activated by hand.
        // It lies on the unit circle around the origin, where the player is placed, so the case's
        // angle is the one the bomb measures.
        auto bomb         = Spawn("Bomb", AtAngle(c.degrees))->GetComponent<BombScript>();
        bomb->activated   = true;
        const int markers = MiniMap::MarkerCount();
        MovePlayer({0, 0, 0});
        // The two runs bracket the five seconds: at 4.9 s the bomb is still armed, at 5.2 s it is
        // defused if the angle was right.
        RunSeconds(4.9f, 0.05f);
        EXPECT_TRUE(bomb->activated);
        EXPECT_EQ(bomb->slider->gameObject()->activeSelf(), c.defuses) << "the bar";
        if (!c.defuses) {
            // The defuse time counts down from the total. Outside the range it is set back, so no
            // progress can be gathered while facing the wrong way.
            EXPECT_EQ(bomb->diffuseTime, bomb->totalDiffuseTime) << "reset each step";
        }
        RunSeconds(0.3f, 0.05f);
        EXPECT_EQ(Defused(bomb), c.defuses);
        if (!c.defuses) continue;
        EXPECT_EQ(bomb->timerText->color, (Color{0, 1, 0, 1}));
        EXPECT_FALSE(bomb->redLight->GetComponent<Animator>()) << "the blink is gone";
        EXPECT_EQ(bomb->redLight->GetComponent<Renderer>()->sharedMaterial()->name,
                  "BombLightGreen");
        EXPECT_FALSE(bomb->GetComponent<AudioSource>()->isPlaying()) << "the ticking stops";
        EXPECT_FALSE(bomb->slider->gameObject()->activeSelf());
        EXPECT_EQ(MiniMap::MarkerCount(), markers - 1);
        EXPECT_FALSE(bomb->transform()->Find("C4_Bomb/Canvas/BombText"));
        // The manager counts this bomb although it belongs to none of its waves; the 6 in the
        // banner is its own total.
        EXPECT_EQ(manager->diffusedBombs, 1);
        EXPECT_GE(BannerAt("Bombs Diffused = 1/6"), 0);
    }
}

TEST_F(BombTest, LeavingTheTriggerLosesTheProgress) {
    StartLevel(Mission::k_TunnelBombs);
    Bombs();
    manager->ActivateBombs(0);
    RunSeconds(0.05f);
    auto bomb = At(0, 0);
    StandAtTheSlant(bomb);
    RunSeconds(4);
    // Four of the five seconds are used up, so about 1 s is left.
    EXPECT_NEAR(bomb->diffuseTime, 1, 0.05f);
    MovePlayer(kFarAway);
    RunSeconds(0.1f);
    EXPECT_EQ(bomb->diffuseTime, bomb->totalDiffuseTime);
    EXPECT_FALSE(bomb->slider->gameObject()->activeSelf());
    StandAtTheSlant(bomb);
    // If the progress had been kept, one more second would have been enough. The bomb still being
    // armed after 4.9 s shows that the time began anew.
    RunSeconds(4.9f);
    EXPECT_TRUE(bomb->activated) << "the full time again";
    RunSeconds(0.2f);
    EXPECT_TRUE(Defused(bomb));
}

TEST_F(BombTest, DefusingAllSixCompletesObjectiveOne) {
    StartLevel(Mission::k_TunnelBombs);
    Bombs();
    // With 0.1 s instead of five seconds, a stay of 0.3 s at each bomb is enough.
    for (auto& wave : manager->bombs)
        for (auto& bomb : wave) bomb->totalDiffuseTime = 0.1f;
    for (int w = 0; w < 3; ++w) {
        manager->ActivateBombs(w);
        RunSeconds(0.05f);
        for (int j = 0; j < 2; ++j) {
            StandAtTheSlant(At(w, j));
            RunSeconds(0.3f);
            ASSERT_TRUE(Defused(At(w, j))) << "bomb " << w << "-" << j;
            MovePlayer(kFarAway);
            RunSeconds(2.5f, 0.05f);  // one banner at a time
            // When the first bomb is done its display no longer counts, so the HUD must point to
            // the second, which is still armed.
            if (j == 0) {
                EXPECT_EQ(manager->currentTimerText, At(w, 1)->timerText)
                    << "the HUD follows the bomb that still ticks";
            }
        }
        EXPECT_TRUE(manager->AllBombsDiffusedForWave(w));
        // The objective may be ticked only after the third wave; finishing one wave alone is not
        // enough.
        EXPECT_EQ(Ticked(1), w == 2);
    }
    EXPECT_TRUE(manager->AllBombsDiffused());
    EXPECT_EQ(manager->diffusedBombs, 6);
    EXPECT_GE(BannerAt("Bombs Diffused = 6/6"), 0);
}

TEST_F(BombTest, TheCountdownWaitsForTheBeginAndBelowZeroTheBombFailsTheMissionAtOnce) {
    struct Case {
        const char* name;
        float       armedAt;  // the timer an enemy hit or the countdown leaves
        bool        tagged;   // the player carries the tag "Player"
        bool        explodes;
    };
    const Case cases[] = {{"below zero", -1, true, true},
                          {"exactly zero waits", 0, true, false},
                          {"no tagged player", -1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The level starts with the mission not yet begun. The test sets missionBegun itself
        // further down, so both sides of that moment can be checked.
        StartLevel(Mission::k_TunnelBombs, 5, false);
        Bombs();
        manager->ActivateBombs(0);
        RunSeconds(2);
        EXPECT_EQ(At(0, 0)->timerValue, 120) << "no countdown before the begin";
        auto bomb        = At(0, 1);
        bomb->activated  = true;
        // The timer is set directly while the countdown still stands. A value of -1 must do
        // nothing until the mission begins and then set the bomb off, while exactly 0 does not.
        bomb->timerValue = c.armedAt;
        if (!c.tagged) player->gameObject()->tag = "Untagged";
        RunSeconds(1);
        EXPECT_EQ(screens->stateGame, Screen::GAME) << "an enemy hit waits for the begin";
        controller->missionBegun = true;
        RunSeconds(0.05f);
        EXPECT_EQ(screens->stateGame, c.explodes ? Screen::FAILED : Screen::GAME);
        EXPECT_EQ(GUIManagerInGame::missionfailed, c.explodes);
        EXPECT_EQ(GUI_Controller::missionfailed, c.explodes);
        auto blast = bomb->GetComponent<GrenadeScript>();
        EXPECT_EQ(blast->isTrigger || blast->broken, c.explodes) << "lit, or gone off already";
        if (!c.explodes) continue;
        EXPECT_LE(blast->explodeTimer, 0);
        EXPECT_FALSE(bomb->activated);
        EXPECT_FALSE(bomb->GetComponent<AudioSource>()->isPlaying());
        // A second bomb is moved to the player and set off there. It finds the player by the tag,
        // so without the tag it stays where it is, but the mission fails all the same.
        auto playerBomb  = manager->playerDeathBomb;
        auto playerBlast = playerBomb->GetComponent<GrenadeScript>();
        EXPECT_EQ(playerBlast->isTrigger || playerBlast->broken, c.tagged);
        EXPECT_EQ(playerBomb->transform()->position() == player->transform()->position(), c.tagged);
    }
}

TEST_F(BombTest, AShotSetsOffAnArmedOrADefusedBomb) {
    for (bool defusedFirst : {false, true}) {
        SCOPED_TRACE(defusedFirst ? "defused" : "armed");
        Reset();
        StartLevel(Mission::k_TunnelBombs);
        Bombs();
        // Only this bomb gets the short defuse time, and it has to be set before the player steps
        // up to it.
        At(0, 0)->totalDiffuseTime = 0.1f;
        manager->ActivateBombs(0);
        RunSeconds(0.05f);
        if (defusedFirst) {
            StandAtTheSlant(At(0, 0));
            RunSeconds(0.3f);
            ASSERT_TRUE(Defused(At(0, 0)));
        }
        // Defusing stops the timer but does not make the bomb harmless: the forced explosion works
        // on it as on an armed one, and the mission fails.
        At(0, 0)->ForceExplode();
        EXPECT_EQ(screens->stateGame, Screen::FAILED);
        EXPECT_TRUE(At(0, 0)->GetComponent<GrenadeScript>()->isTrigger);
    }
}

// The player's hit on the bomb's "C4" collider, found by a ray as a shot finds it: a gun's sets
// the bomb off, a knife's leaves it ticking.
TEST_F(BombTest, AShotOnTheC4FailsTheMissionAndAKnifeHitDoesNot) {
    struct Case {
        const char* name;
        float       meleeSwingDelay;  // s; a knife swings, a gun has none
        bool        fails;
    };
    const Case cases[] = {{"a shot", 0, true}, {"a knife hit", 0.25f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartLevel(Mission::k_TunnelBombs);
        Bombs();
        manager->ActivateBombs(0);
        RunSeconds(0.05f);
        auto weapon = GameObject::Create("Weapon")->AddComponent<WeaponBehavior>();
        // The weapon is disabled so that its own updates do not run. The test needs only
        // HitObject, which it calls directly, and the swing delay that tells a knife from a gun.
        weapon->SetEnabled(false);
        weapon->meleeSwingDelay = c.meleeSwingDelay;

        auto c4 = At(0, 0)->transform()->Find("C4");
        ASSERT_TRUE(c4);
        // The ray starts two units in front of the collider and runs 5 units along +z, so it
        // passes through it. The mask lets it hit layer 10 alone.
        const Vector3 from = c4->position() - Vec3::forward * 2.f;
        RaycastHit    hit;
        ASSERT_TRUE(Physics::Raycast(from, Vec3::forward, hit, 5, 1 << 10));
        // If the ray met something else first, the call below would say nothing about the bomb, so
        // the tag is required here.
        ASSERT_TRUE(hit.collider->CompareTag("C4"));
        weapon->HitObject(hit, Vec3::forward);
        RunSeconds(0.05f);

        EXPECT_EQ(screens->stateGame, c.fails ? Screen::FAILED : Screen::GAME);
        EXPECT_EQ(GUIManagerInGame::missionfailed, c.fails);
        EXPECT_EQ(At(0, 0)->activated, !c.fails) << "still ticking";
        auto blast = At(0, 0)->GetComponent<GrenadeScript>();
        EXPECT_EQ(blast->isTrigger || blast->broken, c.fails) << "lit, or gone off already";
    }
}

TEST_F(BombTest, ARefillOfFifteenAtATenthsLeftReadsFifteenAndEndsTheWarnings) {
    StartLevel(Mission::k_TunnelBombs);
    // The offers object has to exist before the timers run low, so that its flag can be seen going
    // on and off again.
    auto offers = GameObject::Create("Offers")->AddComponent<AdButtonScheduling>();
    Bombs();
    manager->ActivateBombs(0);
    RunSeconds(0.05f);
    // After the next 0.05 s about 0.25 s are left. The refill is added to that, giving about 15.25
    // s, which the display shows as 00:15.
    for (auto& bomb : manager->bombs[0]) bomb->timerValue = 0.3f;
    RunSeconds(0.05f);
    EXPECT_TRUE(LowTimeWarningOn());
    EXPECT_TRUE(offers->timeLow);
    manager->IncreaseBombTime(15);
    // The bomb's display changes within the call itself, while the HUD text is checked only after
    // the next frames have run.
    EXPECT_EQ(At(0, 0)->timerText->text, "00:15");
    EXPECT_EQ(manager->currentTimerText, At(0, 1)->timerText);
    RunSeconds(0.05f);
    EXPECT_EQ(screens->levelTimeText->text, "00:15") << "the HUD copies the live display";
    EXPECT_FALSE(LowTimeWarningOn());
    EXPECT_FALSE(offers->timeLow);

    manager->ActivateBombs(1);  // a bomb not armed is not refilled
    RunSeconds(0.05f);
    // Both bombs of the wave were armed together and show the same time, so the value of the first
    // also serves to check the second: the first stays at it, the second gains 15.
    At(1, 0)->activated = false;
    const float before  = At(1, 0)->timerValue;
    manager->IncreaseBombTime(15);
    EXPECT_EQ(At(1, 0)->timerValue, before);
    EXPECT_NEAR(At(1, 1)->timerValue, before + 15, 0.1f);
}

}  // namespace
