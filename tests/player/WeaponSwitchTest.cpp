// The weapon in hand at the mission start and the switch lock, the switch button's cycle, the
// selections of a scene's first two seconds, refused selections and the drop at death.

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "tests/player/WeaponsFixture.h"

namespace {

constexpr char kKnifeImage[] = "HUD/Knife";
constexpr char kGunImage[]   = "HUD/Shoot";

class WeaponSwitchTest : public WeaponsTest {
  protected:
    Ref<Image> Action() const { return holder->action; }
    // The weapon object in hand is the only active slot.
    std::vector<int> ActiveSlots() const {
        std::vector<int> active;
        for (int i = 0; i < static_cast<int>(holder->weaponOrder.size()); ++i)
            if (holder->weaponOrder[static_cast<size_t>(i)]->activeSelf()) active.push_back(i);
        return active;
    }
    void PressSwitch() {
        input->SwitchDown();
        Frames(2);
        input->SwitchUp();
        RunGameTime(1);
    }
};

// The shipped rig: a slot per gun numbered by its place, the knife owned, the two hands slots.
TEST_F(WeaponSwitchTest, TheRigHoldsASlotPerGun) {
    LogCapture log;
    BuildWith({});
    Frames(2);
    for (const auto& line : log.Lines()) {
        // The bare mission scene's own complaints are the controller's.
        const bool scene = line.text.starts_with("GameController") ||
                           line.text.starts_with("INVALID CURRENT LEVEL");
        if (line.level != LogLevel::Info && !scene) ADD_FAILURE() << line.text;
    }
    ASSERT_EQ(holder->weaponOrder.size(), 21u);
    for (int i = 0; i <= static_cast<int>(Gun::M1911S); ++i) {
        SCOPED_TRACE(i);
        auto weapon = holder->Slot(i);
        ASSERT_TRUE(weapon);
        EXPECT_EQ(weapon->weaponNumber, i);
        EXPECT_EQ(weapon->isGrenade,
                  i == PlayerWeapons::kGoggleSlot || i == PlayerWeapons::kGrenadeSlot);
    }
    EXPECT_TRUE(Slot(Gun::Unarmed)->unarmed);
    EXPECT_TRUE(Slot(Gun::Knife)->haveWeapon);
    EXPECT_TRUE(Slot(Gun::Knife)->Melee());
    EXPECT_EQ(holder->weaponCamera->name, "Weapon Camera");
    EXPECT_TRUE(holder->grenadeEmptyNotifier) << "the canvas's banner tagged GrenadeUp";
}

TEST_F(WeaponSwitchTest, EachMissionStartsWithItsWeaponAndSwitchLock) {
    struct Case {
        Mission mission;
        Gun     inHand;      // GameState.currentWeapon once the start is done
        Gun     shown;       // the slot object that is active
        bool    switchable;  // the switch button works
        bool    knifeImage;
        bool    goggles;  // the goggles go on at once
    };
    const Case cases[] = {
        {Mission::k_JungleDay_Easy, Gun::Mp5, Gun::Mp5, true, false, false},
        {Mission::k_JungleNight_Sniper, Gun::Sniper_2, Gun::Sniper_2, false, false, false},
        {Mission::k_JungleNight_Getaway, Gun::AK47_2, Gun::AK47_2, false, false, false},
        {Mission::k_JungleDaySniper_Legendary, Gun::Sniper_2, Gun::Sniper_2, false, false, false},
        {Mission::k_SeaPortSniper, Gun::Sniper_2, Gun::Sniper_2, false, false, false},
        {Mission::k_SeaPortSniper2, Gun::Sniper_2, Gun::Sniper_2, false, false, false},
        // Its third gun is not owned: the selection is refused and the rig's primary stays.
        {Mission::k_SeaPortNight_Flares, Gun::Sniper_2, Gun::Mp5, false, false, false},
        {Mission::k_JungleNight_First, Gun::Knife, Gun::Knife, false, true, false},
        {Mission::k_TunnelBombs, Gun::Knife, Gun::Knife, true, true, false},
        {Mission::k_TunnelHostages_Legendary, Gun::Knife, Gun::Knife, true, true, false},
        {Mission::k_PathwayRescue_Hostage, Gun::Knife, Gun::Knife, true, true, false},
        {Mission::k_JungleDay_Hostages, Gun::Knife, Gun::Knife, true, false, false},
        {Mission::k_CompoundNight_Boss, Gun::Knife, Gun::Knife, true, false, false},
        {Mission::k_SeaPortEnemyBazookas, Gun::Knife, Gun::Knife, true, false, false},
        {Mission::k_JungleNightStealth_Legendary, Gun::Knife, Gun::Knife, true, true, true},
        {Mission::k_CompoundNight_StealthHostage, Gun::Knife, Gun::Knife, true, true, true},
        {Mission::k_JungleDay_Endless, Gun::Mp5, Gun::Mp5, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(static_cast<int>(c.mission)));
        Restart();
        BuildWith({.mission = c.mission});
        Frames(2);
        if (c.goggles) {
            EXPECT_TRUE(holder->equipNight);
            EXPECT_TRUE(holder->switchGoggle);
            EXPECT_EQ(Current(), static_cast<Gun>(PlayerWeapons::kGoggleSlot));
            EXPECT_EQ(holder->currentLoadedWeapon, static_cast<int>(Gun::Knife));
            RunGameTime(3.5f);  // the change ends and the knife comes back
        }
        EXPECT_FALSE(holder->equipNight);
        EXPECT_EQ(Current(), c.inHand);
        EXPECT_EQ(ActiveSlots(), std::vector<int>{static_cast<int>(c.shown)});
        EXPECT_EQ(GameState::GetInstance().shouldAllowWeaponSwitch, c.switchable);
        EXPECT_EQ(Action()->sprite.name == kKnifeImage, c.knifeImage);
    }
}

TEST_F(WeaponSwitchTest, TheSwitchButtonCyclesPrimarySecondaryKnife) {
    BuildWith({});
    Ready();
    const std::pair<Gun, const char*> cycle[] = {
        {Gun::M1911, kGunImage}, {Gun::Knife, kKnifeImage}, {Gun::Mp5, kGunImage}};
    for (const auto& [gun, image] : cycle) {
        SCOPED_TRACE(GameState::NameOf(gun));
        PressSwitch();
        EXPECT_EQ(Current(), gun);
        EXPECT_EQ(InHand(), Slot(gun));
        EXPECT_EQ(ActiveSlots(), std::vector<int>{static_cast<int>(gun)});
        EXPECT_EQ(Action()->sprite.name, image);
    }

    GameState::GetInstance().shouldAllowWeaponSwitch = false;
    PressSwitch();
    EXPECT_EQ(Current(), Gun::Mp5) << "a locked switch does nothing";
}

// Before the scene is 2 s old a selection is instant and silent; later the old weapon is lowered
// for 0.2 s first and the switch is heard.
TEST_F(WeaponSwitchTest, SelectionsOfTheFirstTwoSecondsAreInstantAndSilent) {
    struct Case {
        const char* name;
        float       age;  // s of scene time when selecting
        bool        instant;
    };
    const Case cases[] = {{"at the start", 0.5f, true}, {"later", 2.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildWith({});
        RunUntilSceneAge(c.age);
        const int sounds = AudioHistory::Count("Sounds/WeaponSwitch");
        holder->SelectWeaponNext();
        EXPECT_EQ(Current(), Gun::M1911);
        EXPECT_EQ(InHand() == Slot(Gun::M1911), c.instant);
        EXPECT_EQ(AudioHistory::Count("Sounds/WeaponSwitch"), sounds + (c.instant ? 0 : 1));
        if (!c.instant) {
            RunGameTime(0.15f);
            EXPECT_EQ(InHand(), Slot(Gun::Mp5)) << "still lowering";
            RunGameTime(0.1f);
            EXPECT_EQ(InHand(), Slot(Gun::M1911));
        }
    }
}

// A refused selection still names the slot in GameState.currentWeapon; the hand keeps its weapon.
TEST_F(WeaponSwitchTest, ARefusedSelectionKeepsTheWeaponInHand) {
    BuildWith({});
    Ready();
    const int refused[] = {static_cast<int>(Gun::Shotgun), 25, -1};
    for (int slot : refused) {
        SCOPED_TRACE(slot);
        holder->StartCoroutine(holder->SelectWeapon(slot));
        RunGameTime(0.5f);
        EXPECT_EQ(static_cast<int>(Current()), slot);
        EXPECT_EQ(InHand(), Slot(Gun::Mp5));
        EXPECT_EQ(ActiveSlots(), std::vector<int>{static_cast<int>(Gun::Mp5)});
    }
    holder->AssignWeaponProperties(25);  // logged, nothing indexed
}

// At death the weapon in hand is thrown (impulse 2 without forward input) and the hands go empty.
TEST_F(WeaponSwitchTest, DeathDropsTheWeaponInHand) {
    BuildWith({});
    Ready();
    auto pickup = GameObject::Create("Mp5Pickup");
    pickup->transform()->SetPosition(Vector3(50, 5, 50));
    pickup->layer    = 12;  // never touches the player's body
    auto body        = pickup->AddComponent<Rigidbody>();
    body->mass       = 2;
    body->useGravity = false;
    pickup->AddComponent<BoxCollider>();
    Slot(Gun::Mp5)->weaponDropObj = pickup;

    player->ApplyDamage(100000, false);
    RunGameTime(0.5f);
    EXPECT_TRUE(holder->deadDropped);
    EXPECT_FALSE(Slot(Gun::Mp5)->haveWeapon);
    EXPECT_EQ(Current(), Gun::Unarmed);
    EXPECT_EQ(ActiveSlots(), std::vector<int>{0});
    auto thrown = GameObject::Find("Mp5Pickup(Clone)");
    ASSERT_TRUE(thrown);
    const Vector3 v = thrown->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(std::hypot(v.x, v.z), 2.0f / 2, 0.05f);
}

}  // namespace
