// The weapon catalogue: figures per upgrade level, records and damaged entries.

#include "DataTestSupport.h"
#include "core/WeaponProperties.h"

namespace {

using Weapons = WeaponProperties::Weapons;

// Checks the figures a gun has at each upgrade step, and how the weapon table turns into records.
// The first test fills Weapons records by hand and needs no table. The fixture's tests go through
// the WeaponProperties singleton, first with the shipped table and then with tables they write
// themselves after UseOwnResources. Damaged entries should give zeros, empty optionals and log
// lines in place of a failure.
TEST(WeaponStats, FiguresPerUpgradeStep) {
    // A step is (final - initial) / maxUpgrades in whole numbers, multiplied by the step count and
    // added to the initial value. From 20 to 27 in 4 upgrades the step is 7 / 4 = 1, so one step
    // gives 21. A count of -1 goes one step below the initial value, 20 - 5 = 15.
    const struct {
        const char* name;
        int         initial, final, maxUpgrades, steps, expected;
    } cases[] = {
        {"level 1 is the initial value", 20, 40, 4, 0, 20},
        {"two steps of five", 20, 40, 4, 2, 30},
        {"the top level stays a step short", 20, 40, 4, 3, 35},
        {"the shop's top level reaches the final", 20, 40, 4, 4, 40},
        {"a never-bought gun in a mission", 20, 40, 4, -1, 15},
        {"the step truncates", 20, 27, 4, 1, 21},
        {"a falling figure", 40, 27, 4, 1, 37},  // -13 / 4 truncates toward zero to -3
        {"no upgrades, no step", 20, 40, 0, 3, 20},
    };
    for (const auto& c : cases) {
        Weapons w;
        // Damage, range and clip size get the same ends, so one expected number checks that all
        // three follow the same rule.
        w.DMGi = w.RNGi = w.BPRi = c.initial;
        w.DMGf = w.RNGf = w.BPRf = c.final;
        w.maxUpgrades            = c.maxUpgrades;
        EXPECT_EQ(w.DamageAt(c.steps), c.expected) << c.name;
        EXPECT_EQ(w.RangeAt(c.steps), c.expected) << c.name;
        EXPECT_EQ(w.BulletsPerClipAt(c.steps), c.expected) << c.name;
    }
    Weapons w;
    w.accuracyMin = 50;
    w.accuracyMax = 57;
    w.maxUpgrades = 4;
    // The step is 7 / 4 = 1.75, kept as a fraction, and four of them reach 57 exactly.
    EXPECT_FLOAT_EQ(w.AccuracyAt(1), 51.75f);  // accuracy steps are not truncated
    EXPECT_FLOAT_EQ(w.AccuracyAt(4), 57.0f);
    // With no upgrades the minimum is returned, and nothing is divided by zero.
    w.maxUpgrades = 0;
    EXPECT_FLOAT_EQ(w.AccuracyAt(2), 50.0f);
}

class WeaponPropertiesTest : public GameDataTest {
  protected:
    WeaponProperties& wp() { return WeaponProperties::GetInstance(); }
};

// Known keys give full records; an unknown key gives an empty optional and the name "No Name", so
// callers must test the record before using it.
TEST_F(WeaponPropertiesTest, RecordsOfTheShippedTable) {
    std::optional<Weapons> mp5 = wp().GetWeaponProperties("Mp5");
    ASSERT_TRUE(mp5);
    EXPECT_EQ(mp5->usedGameIndex, 4);
    EXPECT_EQ(mp5->currency, "soft");
    EXPECT_EQ(mp5->gunName, "MP5");
    EXPECT_GT(mp5->DMGf, mp5->DMGi);
    EXPECT_FLOAT_EQ(mp5->fireRate, 0.09f);

    std::optional<Weapons> other = wp().GetWeaponProperties("Mp5");
    // Changing one caller's record must not alter what the next caller gets.
    other->DMGi += 100;  // each request builds its own record
    EXPECT_NE(wp().GetWeaponProperties("Mp5")->DMGi, other->DMGi);

    EXPECT_FALSE(wp().GetWeaponProperties("Katana"));
    EXPECT_EQ(wp().GetWeaponName("Katana"), "No Name");
    EXPECT_EQ(wp().GetWeaponName("Sniper_2"), "DRS-50 Sniper");
    for (int level = 1; level <= 4; ++level) {
        EXPECT_TRUE(wp().GetGrenadeProperties(level)) << level;
        EXPECT_TRUE(wp().GetArmorProperties(level)) << level;
    }
    // Grenade and armor levels run from 1 to 4, so 5 and 0 lie just outside.
    EXPECT_FALSE(wp().GetGrenadeProperties(5));
    EXPECT_FALSE(wp().GetArmorProperties(0));
    EXPECT_EQ(wp().GrenadeMaxUpdates(), 4);
    EXPECT_EQ(wp().ArmorMaxUpdates(), 4);
    EXPECT_FLOAT_EQ(wp().stealthPistolDamageMultiplier, 2.0f);
}

// A bad field costs only its own value: DMGi has the wrong element type and DMGf is not a number,
// so both read 0, while price and fire rate in the same entry still load.
TEST_F(WeaponPropertiesTest, DamagedEntriesAreLoggedAndReadAsZero) {
    UseOwnResources();
    Write("Plists/WeaponsConfigurations.xml", Plist(R"(
        <key>Weapons</key><dict><key>M4</key><dict>
            <key>Price</key><string>1200</string>
            <key>DMGi</key><integer>30</integer>
            <key>DMGf</key><string>forty</string>
            <key>FireRate</key><string>0.1</string>
            <key>MaxUpgrades</key><string>4</string>
        </dict></dict>
        <key>Armor</key><dict><key>Level1</key><dict><key>Health</key><string>200.5</string>
        </dict></dict>)"));
    // Capturing starts before the test's first use of the table, so messages logged while it is
    // read are caught too.
    LogCapture             log;
    std::optional<Weapons> m4 = wp().GetWeaponProperties("M4");
    ASSERT_TRUE(m4);
    EXPECT_EQ(m4->price, 1200);
    EXPECT_EQ(m4->DMGi, 0);
    EXPECT_EQ(m4->DMGf, 0);
    EXPECT_FLOAT_EQ(m4->fireRate, 0.1f);
    // Missing texts stay empty instead of becoming empty strings, and the name lookup then falls
    // back to "No Name".
    EXPECT_FALSE(m4->gunName);
    EXPECT_FALSE(m4->currency);
    EXPECT_EQ(wp().GetWeaponName("M4"), "No Name");
    EXPECT_TRUE(log.Contains("no \"Grenade\" dict"));
    EXPECT_TRUE(log.Contains("Weapons/M4 \"DMGi\" is a <integer>, where a <string> belongs"));
    EXPECT_TRUE(log.Contains("Weapons/M4 \"DMGf\" = \"forty\" is not an integer"));
    EXPECT_TRUE(log.Contains("Weapons/M4 has no \"RNGi\""));
    EXPECT_FALSE(wp().GetGrenadeProperties(1));
    EXPECT_FLOAT_EQ(wp().GetArmorProperties(1)->Health, 200.5f);
}

// The XML is cut off inside a key, so nothing of it is used: the configuration is none, and
// lookups answer as they do for an unknown gun.
TEST_F(WeaponPropertiesTest, ABrokenTableLeavesNoGuns) {
    UseOwnResources();
    Write("Plists/WeaponsConfigurations.xml", "<plist version=\"1.0\"><dict><key>Weapons");
    LogCapture log;
    EXPECT_TRUE(wp().weaponsConfiguration.IsNone());
    EXPECT_FALSE(wp().GetWeaponProperties("Mp5"));
    EXPECT_EQ(wp().GetWeaponName("Mp5"), "No Name");
    EXPECT_TRUE(log.Contains("Plists/WeaponsConfigurations: not well-formed XML"));
}

}  // namespace
