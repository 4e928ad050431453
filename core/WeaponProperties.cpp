/*
 * Serves gun, grenade and armor records from one property list. The first GetInstance call loads
 * the list and keeps its three dicts raw; each getter then finds an entry by key and converts its
 * texts into a fresh struct. An absent entry gives an empty result, while a bad number inside an
 * entry is logged and the rest of the record is still returned. Step and AccuracyAt work out the
 * values between the first and last upgrade.
 */
#include "core/WeaponProperties.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/data/NumberText.h"
#include "engine/data/PropertyList.h"

std::unique_ptr<WeaponProperties> WeaponProperties::instance_;
// After an engine reset the next GetInstance reads the table again, so a reference obtained before
// the reset must not be used after it.
const int WeaponProperties::resetHook_ = EngineHooks::reset().Add([] { instance_.reset(); });

namespace {

constexpr const char* kTable = "Plists/WeaponsConfigurations";

// Reads the entries of one record; a missing or unreadable number is logged and read as 0.
class EntryReader {
  public:
    // The entry is held by reference and must outlive the reader; where is the record's path for
    // the log messages.
    EntryReader(const PlistValue& entry, std::string where)
        : entry_(entry), where_(std::move(where)) {}

    int Int(std::string_view key) const {
        std::int32_t v = 0;
        if (const std::string* text = Text(key); text && !NumberText::ParseInt(*text, v)) {
            Bad(key, *text, "an integer");
        }
        return v;
    }
    float Float(std::string_view key) const {
        float v = 0;
        if (const std::string* text = Text(key); text && !NumberText::ParseFloat(*text, v)) {
            Bad(key, *text, "a number");
        }
        return v;
    }
    // Texts that may be absent.
    std::optional<std::string> Optional(std::string_view key) const {
        // An absent entry and one that is not a string both give an empty result, with no log
        // message, unlike the number readers.
        const PlistValue* v = entry_.Find(key);
        if (v && v->IsString()) return v->string();
        return std::nullopt;
    }

  private:
    // Returns null after logging the reason itself, so Int and Float report only texts that fail
    // to parse. The pointer leads into the entry's own string.
    const std::string* Text(std::string_view key) const {
        const PlistValue* v = entry_.Find(key);
        if (!v) {
            Log::Error("{}: {} has no \"{}\"; read as 0", kTable, where_, key);
            return nullptr;
        }
        if (!v->IsString()) {
            Log::Error("{}: {} \"{}\" is a <{}>, where a <string> belongs; read as 0", kTable,
                       where_, key, PlistValue::KindName(v->kind()));
            return nullptr;
        }
        return &v->string();
    }
    void Bad(std::string_view key, const std::string& text, const char* what) const {
        Log::Error("{}: {} \"{}\" = \"{}\" is not {}; read as 0", kTable, where_, key, text, what);
    }

    const PlistValue& entry_;
    std::string       where_;
};

// Treats a missing key and a value of another kind alike, so callers test for null only.
const PlistValue* DictEntry(const PlistValue& table, std::string_view key) {
    const PlistValue* v = table.Find(key);
    return v && v->IsDict() ? v : nullptr;
}

}  // namespace

// Whole-number gain per upgrade, with the remainder dropped: from 10 to 25 over 4 upgrades it is
// 15 / 4 = 3. It is negative when final is below initial, and the test for 0 prevents a division
// by zero.
int WeaponProperties::Weapons::Step(int initial, int final, int maxUpgrades) {
    if (maxUpgrades == 0) return 0;
    return (final - initial) / maxUpgrades;
}

// Linear from accuracyMin at 0 steps to accuracyMax at maxUpgrades: 0.5 to 0.9 over 4 upgrades
// gives 0.7 at 2 steps. steps is not clamped, so a caller has to keep it within 0 to maxUpgrades.
float WeaponProperties::Weapons::AccuracyAt(int steps) const {
    if (maxUpgrades == 0) return accuracyMin;
    return accuracyMin + (accuracyMax - accuracyMin) / static_cast<float>(maxUpgrades) *
                             static_cast<float>(steps);
}

WeaponProperties& WeaponProperties::GetInstance() {
    if (!instance_) instance_ = std::make_unique<WeaponProperties>();  // published once read
    return *instance_;
}

WeaponProperties::WeaponProperties() {
    // Runs before instance_ is set, so nothing called from here may use GetInstance; it would
    // begin another construction.
    ReadDataFromPlist();
}

void WeaponProperties::ReadDataFromPlist() {
    PlistDocument doc = PropertyList::Load(kTable);
    if (!doc.ok()) Log::Error("{}: {}; no guns, grenades or armor", kTable, doc.error);
    const struct {
        const char* key;
        PlistValue* field;
    } parts[] = {{"Weapons", &weaponsConfiguration},
                 {"Grenade", &grenadeConfiguration},
                 {"Armor", &armorConfiguration}};
    for (const auto& part : parts) {
        // Points into doc, which ends with this function, so the dict is copied into the member.
        const PlistValue* v = DictEntry(doc.root, part.key);
        *part.field         = v ? *v : PlistValue();
        // When the load itself failed, the error above covers all three parts and is not repeated
        // for each.
        if (doc.ok() && !v) Log::Error("{}: no \"{}\" dict", kTable, part.key);
    }
}

// The record is built anew on each call, so a bad entry is logged each time it is asked for.
// gunName is the key in the "Weapons" dict, not the "Name" text inside the entry.
std::optional<WeaponProperties::Weapons> WeaponProperties::GetWeaponProperties(
    std::string_view gunName) const {
    const PlistValue* entry = DictEntry(weaponsConfiguration, gunName);
    if (!entry) return std::nullopt;
    const EntryReader r(*entry, fmt::format("Weapons/{}", gunName));
    Weapons           w;
    w.price           = r.Int("Price");
    w.currency        = r.Optional("Currency");
    w.fireRate        = r.Float("FireRate");
    w.RNGi            = r.Int("RNGi");
    w.RNGf            = r.Int("RNGf");
    w.DMGi            = r.Int("DMGi");
    w.DMGf            = r.Int("DMGf");
    w.accuracyMin     = r.Float("AccuracyMin");
    w.accuracyMax     = r.Float("AccuracyMax");
    w.distanceDMGX    = r.Float("DistanceDMGX");
    w.magazineCap     = r.Int("MagazineCap");
    w.BPRi            = r.Int("BPRi");
    w.BPRf            = r.Int("BPRf");
    w.upgradeCost     = r.Int("UpgradeCost");
    w.upgradeCurrency = r.Optional("UpgradeCurrency");
    // If this reads as 0, Step returns 0 and AccuracyAt stays at accuracyMin.
    w.maxUpgrades     = r.Int("MaxUpgrades");
    w.gunName         = r.Optional("Name");
    w.usedGameIndex   = r.Int("UsedGameIndex");
    w.order           = r.Int("order");
    return w;
}

// Looks up the name alone, without converting or logging the other entries. An unknown gun, a
// missing name and a name that is not a string all give "No Name".
std::string WeaponProperties::GetWeaponName(std::string_view gunName) const {
    const PlistValue* entry = DictEntry(weaponsConfiguration, gunName);
    const PlistValue* name  = entry ? entry->Find("Name") : nullptr;
    if (!name || !name->IsString()) return "No Name";
    return name->string();
}

std::optional<WeaponProperties::Grenade> WeaponProperties::GetGrenadeProperties(int level) const {
    // Levels are separate dicts keyed by number, so level 2 is read from "Level2"; a level without
    // a dict gives an empty result.
    const std::string key   = "Level" + std::to_string(level);
    const PlistValue* entry = DictEntry(grenadeConfiguration, key);
    if (!entry) return std::nullopt;
    const EntryReader r(*entry, "Grenade/" + key);
    Grenade           g;
    g.price           = r.Int("Price");
    g.currency        = r.Optional("Currency");
    g.RNG             = r.Float("RNG");
    g.DMG             = r.Float("DMG");
    g.upgradeCost     = r.Int("UpgradeCost");
    g.upgradeCurrency = r.Optional("UpgradeCurrency");
    return g;
}

// Follows the same "Level" key scheme as the grenades, in the "Armor" dict.
std::optional<WeaponProperties::Armor> WeaponProperties::GetArmorProperties(int level) const {
    const std::string key   = "Level" + std::to_string(level);
    const PlistValue* entry = DictEntry(armorConfiguration, key);
    if (!entry) return std::nullopt;
    const EntryReader r(*entry, "Armor/" + key);
    Armor             a;
    a.price           = r.Int("Price");
    a.currency        = r.Optional("Currency");
    a.Health          = r.Float("Health");
    a.upgradeCost     = r.Int("UpgradeCost");
    a.upgradeCurrency = r.Optional("UpgradeCurrency");
    return a;
}
