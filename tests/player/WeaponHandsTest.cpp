// The grenade throw and the goggles change through the hands slots, and the dark tunnel's power
// cut that kills a player without goggles.

#include "engine/ui/Text.h"
#include "hud/PowerUpNotifier.h"
#include "player/GrenadeScript.h"
#include "tests/player/WeaponsFixture.h"

namespace {

class WeaponHandsTest : public WeaponsTest {
  protected:
    void PressGrenade() {
        input->GrenadeThrow();
        Frames(2);
        input->GrenadeThrowDown();
    }
    void PressGoggles() {
        input->NightVisionYes();
        Frames(2);
        input->NightVisionNo();
    }
    std::string EmptyBanner() const {
        auto banner = holder->grenadeEmptyNotifier;
        auto text   = banner ? banner->GetComponentInChildren<Text>(true) : Ref<Text>();
        return text ? text->text : "";
    }
    Ref<GameObject> NightVision() const { return holder->nightVision; }
};

TEST_F(WeaponHandsTest, AThrowSpendsAGrenadeAndTheNextPressFindsNone) {
    BuildWith({});
    Ready();
    PlayerPrefs::SetInt("Grenades", 1);  // after the first-run seeding
    PressGrenade();
    RunGameTime(0.3f);
    EXPECT_EQ(Current(), static_cast<Gun>(PlayerWeapons::kGrenadeSlot));
    EXPECT_TRUE(InHand()->isGrenade);
    EXPECT_FALSE(FindObjectOfType<GrenadeScript>()) << "not before the last third of a second";

    RunGameTime(holder->grenadeTimer - 0.2f);
    auto grenade = FindObjectOfType<GrenadeScript>();
    ASSERT_TRUE(grenade);
    EXPECT_EQ(grenade->player, holder->grenOrigin);
    EXPECT_TRUE(grenade->grenade || grenade->forceDirection != Vector3(0, 0, 0))
        << "thrown, or to be thrown at the next physics step";
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades"), 0);
    EXPECT_EQ(holder->GrenadeLabel->text, "0");
    RunGameTime(0.5f);
    EXPECT_EQ(Current(), Gun::Mp5) << "the gun comes back";
    EXPECT_FALSE(holder->throwGrenade);

    const int empties = AudioHistory::Count("Sounds/GrenadeEmpty");
    PressGrenade();
    RunGameTime(0.5f);
    EXPECT_EQ(AudioHistory::Count("Sounds/GrenadeEmpty"), empties + 1);
    EXPECT_EQ(EmptyBanner(), "Empty");
    EXPECT_FALSE(holder->throwGrenade);
    EXPECT_EQ(Current(), Gun::Mp5);
}

TEST_F(WeaponHandsTest, NoThrowWhileASniperRifleIsAimed) {
    Loadout loadout;
    loadout.primary = Gun::Sniper;
    BuildWith({}, loadout);
    Ready();
    PlayerPrefs::SetInt("Grenades", 3);
    input->ZoomDown();
    Frames(3);
    ASSERT_TRUE(player->zoomed);
    const int empties = AudioHistory::Count("Sounds/GrenadeEmpty");
    PressGrenade();
    RunGameTime(0.5f);
    EXPECT_FALSE(holder->throwGrenade);
    EXPECT_EQ(Current(), Gun::Sniper);
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades"), 3);
    EXPECT_EQ(AudioHistory::Count("Sounds/GrenadeEmpty"), empties);
}

// A change puts the goggles hands up for nightTimer, switches the night vision and returns;
// with the switch button locked (mission 7) the hands still come and go.
TEST_F(WeaponHandsTest, TheGogglesGoOnAndOffThroughTheirHands) {
    const std::pair<Mission, Gun> cases[] = {{Mission::k_CompoundNight_Documents, Gun::Mp5},
                                             {Mission::k_JungleNight_First, Gun::Knife}};
    for (const auto& [mission, gun] : cases) {
        SCOPED_TRACE("mission " + std::to_string(static_cast<int>(mission)));
        Restart();
        BuildWith({.mission = mission});
        Ready();
        ASSERT_EQ(Current(), gun);
        for (const bool on : {true, false}) {
            SCOPED_TRACE(on ? "on" : "off");
            PressGoggles();
            RunGameTime(0.3f);
            EXPECT_EQ(Current(), static_cast<Gun>(PlayerWeapons::kGoggleSlot));
            EXPECT_EQ(holder->switchGoggle, on);
            RunGameTime(holder->nightTimer);
            EXPECT_EQ(NightVision()->activeSelf(), on);
            EXPECT_EQ(Current(), gun);
            EXPECT_FALSE(holder->equipNight);
        }
    }
}

// Mission 6: 5 s in the goggles button lights up, 1 s later the power goes, and 15 s after that
// a player without goggles dies; goggles put on in time save the player and stay on.
TEST_F(WeaponHandsTest, ThePowerCutKillsAPlayerWithoutGoggles) {
    struct Case {
        const char* name;
        bool        putOn;
        bool        dies;
    };
    const Case cases[] = {{"no goggles", false, true}, {"goggles on", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildWith({.mission = Mission::k_TunnelDark});
        RunGameTime(8);
        if (c.putOn) {
            PressGoggles();
            RunGameTime(4);
            ASSERT_TRUE(holder->switchGoggle);
            PressGoggles();  // they cannot come off in the tunnel
            RunGameTime(1);
            EXPECT_TRUE(holder->switchGoggle);
            EXPECT_FALSE(holder->equipNight);
        }
        while (Time::time() < 20.5f) Engine::Step();
        EXPECT_GE(player->hitPoints, 1) << "alive before the 15 s are up";
        while (Time::time() < 21.5f) Engine::Step();
        EXPECT_EQ(player->hitPoints < 1, c.dies);
        EXPECT_EQ(NightVision()->activeSelf(), c.putOn);
    }
}

}  // namespace
