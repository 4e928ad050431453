// Each slot's stats from the weapon catalogue and the upgrade level bought, the rounds of the
// endless missions and the training's perfect aim.

#include "core/WeaponProperties.h"
#include "tests/player/WeaponsFixture.h"

namespace {

// Checks the numbers a gun ends up with once its catalogue record and its saved upgrade level are
// combined. The first test writes a made-up record and a level, has the holder assign them again
// and reads the slot back. The others leave the catalogue as it is and look at a slot it does not
// cover and at missions that override its values. The slot is filled when the properties are
// assigned, so the record and the level have to be in place before that.
struct Record {
    int   DMGi, DMGf, RNGi, RNGf, BPRi, BPRf, maxUpgrades;
    float accuracyMin, accuracyMax;
};

// Numbers go into the record as text, floats with six decimals (50 becomes "50.000000"). Fire
// rate, distance factor and magazine cap are the same for all cases, which is why the checks on
// them compare with constants.
PlistValue Entry(const Record& r) {
    auto text = [](auto v) { return PlistValue::MakeString(std::to_string(v)); };
    return PlistValue::MakeDict({{"FireRate", PlistValue::MakeString("0.1")},
                                 {"RNGi", text(r.RNGi)},
                                 {"RNGf", text(r.RNGf)},
                                 {"DMGi", text(r.DMGi)},
                                 {"DMGf", text(r.DMGf)},
                                 {"AccuracyMin", text(r.accuracyMin)},
                                 {"AccuracyMax", text(r.accuracyMax)},
                                 {"DistanceDMGX", PlistValue::MakeString("12")},
                                 {"MagazineCap", PlistValue::MakeString("240")},
                                 {"BPRi", text(r.BPRi)},
                                 {"BPRf", text(r.BPRf)},
                                 {"MaxUpgrades", text(r.maxUpgrades)}});
}

class WeaponStatsTest : public WeaponsTest {};

TEST_F(WeaponStatsTest, StatsFollowTheUpgradeLevel) {
    BuildWith({});
    struct Case {
        const char* name;
        Record      record;
        int         level;
        int         damage, range, clip;
        float       accuracy;
    };
    // The step is (final - initial) / maxUpgrades and the value is initial + step * (level - 1).
    // Damage steps by 20 / 4 = 5, so level 3 gives 20 + 5 * 2 = 30 and level 0 gives 15. The clip
    // steps by 10 / 4 = 2 in integers, so level 4 gives 36.
    const Record even{20, 40, 30, 50, 30, 40, 4, 50, 90};
    // Accuracy divides as a float: 7 / 4 = 1.75, so level 3 gives 50 + 3.5 = 53.5, while damage
    // moves by whole points to 22.
    const Record odd{20, 27, 30, 33, 30, 31, 4, 50, 57};   // integer steps of 1, 0 and 0
    const Record flat{20, 40, 30, 50, 30, 40, 0, 50, 90};  // no upgrades: no step
    const Case   cases[] = {
          {"never bought: one step below", even, 0, 15, 25, 28, 40},
          {"just bought: the initial values", even, 1, 20, 30, 30, 50},
          {"level 3", even, 3, 30, 40, 34, 70},
          {"the top level stays a step below the final values", even, 4, 35, 45, 36, 80},
          {"truncated integer steps, exact accuracy steps", odd, 3, 22, 30, 30, 53.5f},
          {"no upgrades", flat, 3, 20, 30, 30, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One rig serves all the cases: the record under the same key is replaced, then assigned
        // anew.
        WeaponProperties::GetInstance().weaponsConfiguration.Set("Mp5", Entry(c.record));
        PlayerPrefs::SetInt("WeaponLevelMp5", c.level);
        holder->AssignWeaponProperties(static_cast<int>(Gun::Mp5));
        auto gun = Slot(Gun::Mp5);
        EXPECT_EQ(gun->damage, c.damage);
        EXPECT_FLOAT_EQ(gun->range, static_cast<float>(c.range));
        EXPECT_EQ(gun->bulletsPerClip, c.clip);
        EXPECT_EQ(gun->bulletsToReload, c.clip) << "catalogue guns reload by the magazine";
        EXPECT_FLOAT_EQ(gun->accuracy, c.accuracy);
        EXPECT_FLOAT_EQ(gun->fireRate, 0.1f);
        EXPECT_FLOAT_EQ(gun->damageX, 12);
        EXPECT_EQ(gun->maxAmmo, 240);
    }
}

// A slot without a catalogue record keeps its own values.
TEST_F(WeaponStatsTest, ASlotWithoutARecordKeepsItsValues) {
    BuildWith({});
    auto katana    = Slot(Gun::Katana);
    // A marker value that an assignment from a record would overwrite.
    katana->damage = 77;
    holder->AssignWeaponProperties(static_cast<int>(Gun::Katana));
    EXPECT_EQ(katana->damage, 77);
    EXPECT_EQ(Slot(Gun::Knife)->damage, 2499) << "the knife's kill damage";
}

// Which missions change the catalogue's values for every catalogue gun, read at the start.
TEST_F(WeaponStatsTest, EndlessRoundsAndTheTrainingsPerfectAim) {
    struct Case {
        Mission mission;
        bool    endless, training;
    };
    const Case cases[] = {{Mission::k_JungleDay_Easy, false, false},
                          {Mission::k_SeaPort_Endless, true, false},
                          {Mission::k_Tutorial, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(static_cast<int>(c.mission)));
        // The overrides are applied while the mission starts, so a case needs a fresh start.
        Restart();
        BuildWith({.mission = c.mission});
        Frames(2);
        const auto& catalogue = WeaponProperties::GetInstance();
        for (int g = 0; g <= static_cast<int>(Gun::M1911S); ++g) {
            const std::string name   = GameState::NameOf(static_cast<Gun>(g));
            const auto        record = catalogue.GetWeaponProperties(name);
            // Slots the catalogue does not know have no values to compare with.
            if (!record) continue;
            SCOPED_TRACE(name);
            auto gun = holder->Slot(g);
            EXPECT_EQ(gun->maxAmmo, c.endless ? 9999 : record->magazineCap);
            // No level is bought here, and the record counts from the level minus one: -1 is one
            // step below the initial value.
            EXPECT_FLOAT_EQ(gun->accuracy, c.training ? 100 : record->AccuracyAt(-1));
            EXPECT_FLOAT_EQ(gun->range, c.training ? 999 : record->RangeAt(-1));
        }
        EXPECT_EQ(InHand()->ammo, c.endless ? 9999 : InHand()->maxAmmo)
            << "the gun in hand starts with its whole reserve";
    }
}

}  // namespace
