#pragma once
// The catalogue of the player's guns, grenade levels and armor levels: prices, currencies and the
// figures each upgrade level is derived from. Read once from "Plists/WeaponsConfigurations" when
// GameState is created. Records are built anew on each request and belong to the caller.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/PlistValue.h"
#include "engine/ui/Sprite.h"

class WeaponProperties {
  public:
    // A gun. Keys ending in i hold level 1, those ending in f the top level (maxUpgrades).
    struct Weapons {
        int                        price = 0;
        std::optional<std::string> currency;            // "soft" is cash, anything else medals
        float                      fireRate = 0;        // s between shots
        int                        RNGi = 0, RNGf = 0;  // range, m
        int                        DMGi = 0, DMGf = 0;  // damage per hit
        float                      accuracyMin = 0, accuracyMax = 0;  // percent
        float                      distanceDMGX = 0;    // point-blank damage bonus, percent
        int                        magazineCap  = 0;    // most ammunition carried
        int                        BPRi = 0, BPRf = 0;  // rounds per magazine
        int                        upgradeCost = 0;
        std::optional<std::string> upgradeCurrency;
        int                        maxUpgrades = 0;
        std::optional<std::string> gunName;            // display name
        int                        usedGameIndex = 0;  // the gun's GameState::AllGuns value
        int                        order         = 0;  // position in the shop, ascending
        Sprite                     gunImage, gunGlow;  // filled by the shop

        // Figures after `steps` upgrade steps above level 1: integer figures move by
        // (final - initial) / maxUpgrades truncated, accuracy by the exact fraction; no step
        // without upgrades. A mission passes level - 1, the shop the level itself.
        static int Step(int initial, int final, int maxUpgrades);
        int DamageAt(int steps) const { return DMGi + Step(DMGi, DMGf, maxUpgrades) * steps; }
        int RangeAt(int steps) const { return RNGi + Step(RNGi, RNGf, maxUpgrades) * steps; }
        int BulletsPerClipAt(int steps) const {
            return BPRi + Step(BPRi, BPRf, maxUpgrades) * steps;
        }
        float AccuracyAt(int steps) const;
    };
    struct Grenade {
        int                        price = 0;
        std::optional<std::string> currency;
        float                      RNG         = 0;  // blast range the shop shows
        float                      DMG         = 0;  // blast damage the shop shows
        int                        upgradeCost = 0;  // price of the step to the next level
        std::optional<std::string> upgradeCurrency;
    };
    struct Armor {
        int                        price = 0;
        std::optional<std::string> currency;
        float                      Health      = 0;  // hit points of one armor unit at this level
        int                        upgradeCost = 0;
        std::optional<std::string> upgradeCurrency;
    };

    float      stealthPistolDamageMultiplier = 2;  // silenced pistol in stealth-hostage missions
    PlistValue weaponsConfiguration;  // the "Weapons" dict; None when the table has none
    PlistValue grenadeConfiguration;  // "Grenade"
    PlistValue armorConfiguration;    // "Armor"

    static WeaponProperties& GetInstance();
    WeaponProperties();  // reads the table

    void ReadDataFromPlist();

    std::optional<Weapons> GetWeaponProperties(std::string_view gunName) const;
    std::string            GetWeaponName(std::string_view gunName) const;  // "No Name" without one
    std::optional<Grenade> GetGrenadeProperties(int level) const;
    std::optional<Armor>   GetArmorProperties(int level) const;
    int                    GrenadeMaxUpdates() const { return 4; }
    int                    ArmorMaxUpdates() const { return 4; }

  private:
    static std::unique_ptr<WeaponProperties> instance_;
    static const int                         resetHook_;  // Engine::Reset drops the catalogue
};
