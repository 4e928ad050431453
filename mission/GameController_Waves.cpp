// GameController: the kills a mission needs, the spawning of its waves, the presets the spawned
// enemies get and the advance from wave to wave through each mission's gate.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "enemies/AutoWayPoint.h"
#include "enemies/BazookaFire.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAINew.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "enemies/NPCAttack.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/NumberText.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/BeforeAfterSystem.h"
#include "mission/BombManager.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/HostageManager.h"
#include "mission/ObjectivesManager.h"
#include "player/GrenadeScript.h"

using mission::M;

namespace {

bool Contains(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

std::string TextOf(const PlistValue& entry, std::string_view key) {
    const PlistValue* value = entry.Find(key);
    return value ? value->ScalarText().value_or("") : std::string();
}

// --- Presets

// One enemy preset (or grenade preset) as the spawner reads it: numbers written as text, in the
// "Damage", "Attack" and "AI" tables of a preset or straight in a grenade preset, parsed at every
// read. A missing preset, table or key, or a text that is no number, is logged and reads as
// nothing: the enemy keeps its template's value.
class Preset {
  public:
    Preset(const GameController& owner, std::string name, const PlistValue* table)
        : owner_(owner),
          name_(std::move(name)),
          table_(table && table->IsDict() ? table : nullptr) {
        if (!table_)
            mission::LogMissing(owner_, fmt::format("enemy preset \"{}\"", name_),
                                "the enemy keeps its template's values");
    }

    bool Found() const { return table_ != nullptr; }
    bool Has(std::string_view group, std::string_view key) const { return Node(group, key); }

    std::optional<float> Float(std::string_view group, std::string_view key) const {
        return Read<float>(
            group, key, [](std::string_view t, float& v) { return NumberText::ParseFloat(t, v); });
    }
    std::optional<int> Int(std::string_view group, std::string_view key) const {
        return Read<int>(group, key, [](std::string_view t, int& v) {
            std::int32_t n  = 0;
            const bool   ok = NumberText::ParseInt(t, n);
            v               = n;
            return ok;
        });
    }

  private:
    const PlistValue* Node(std::string_view group, std::string_view key) const {
        if (!table_) return nullptr;
        const PlistValue* sub = group.empty() ? table_ : table_->Find(group);
        return sub ? sub->Find(key) : nullptr;
    }

    template <class T, class Parse>
    std::optional<T> Read(std::string_view group, std::string_view key, Parse parse) const {
        if (!table_) return std::nullopt;  // logged once, at construction
        const std::string where =
            group.empty() ? fmt::format("\"{}\"", key) : fmt::format("\"{}\" \"{}\"", group, key);
        const PlistValue* node = Node(group, key);
        if (!node) {
            mission::LogMissing(owner_, fmt::format("{} in enemy preset \"{}\"", where, name_),
                                "the template's value stays");
            return std::nullopt;
        }
        const std::string text = node->ScalarText().value_or("");
        T                 value{};
        if (parse(text, value)) return value;
        Log::Warning(
            "GameController on '{}': {} of enemy preset \"{}\" is \"{}\", no number; the "
            "template's value stays",
            owner_.name(), where, name_, text);
        return std::nullopt;
    }

    const GameController& owner_;
    std::string           name_;
    const PlistValue*     table_;
};

template <class Field, class Value>
void Put(Field& field, const std::optional<Value>& value) {
    if (value) field = static_cast<Field>(*value);
}

// The values every enemy reads from its preset.
struct Common {
    std::optional<int>   hp, burstShots, shootRange, activateRange, listenRange;
    std::optional<float> dmg, distanceDmgX, fireRate, accuracy;
};

Common ReadCommon(const Preset& p) {
    return {p.Int("Damage", "HP"),
            p.Int("Attack", "BurstShots"),
            p.Int("AI", "ShootRange"),
            p.Int("AI", "ActivateRange"),
            p.Int("AI", "ListenRange"),
            p.Float("Attack", "DMG"),
            p.Float("Attack", "DistanceDMGX"),
            p.Float("Attack", "FireRate"),
            p.Float("Attack", "Accuracy")};
}

// The values of the foot soldiers' "AI" table.
struct Moves {
    std::optional<float> shootDurationMin, shootDurationMax, speed;
    std::optional<int>   stopDistance, deathAlertRadius;
};

Moves ReadMoves(const Preset& p) {
    return {p.Float("AI", "ShootDurationMin"), p.Float("AI", "ShootDurationMax"),
            p.Float("AI", "Speed"), p.Int("AI", "StopDistance"), p.Int("AI", "DeathAlertRadius")};
}

// Grenade preset "Grenade" + n, enabled; a missing preset leaves the template's settings.
void ApplyGrenadePreset(const GameController& owner, int n, EnemyAI::GrenadeConfig& config) {
    const std::string name = "Grenade" + std::to_string(n);
    const Preset      grenade(owner, name, owner.terroristsPresets.Find(name));
    if (!grenade.Found()) return;
    EnemyAI::GrenadeConfig values = config;
    Put(values.throwTime, grenade.Float("", "ThrowTime"));
    Put(values.throwDistanceActivate, grenade.Float("", "ThrowDistanceActivate"));
    Put(values.throwDistanceDeActivate, grenade.Float("", "ThrowDistanceDeActivate"));
    Put(values.damageRadius, grenade.Float("", "DamageRadius"));
    Put(values.DMG, grenade.Float("", "DMG"));
    config.SetGrenadeConfig(true, values.throwTime, values.throwDistanceActivate,
                            values.throwDistanceDeActivate, values.damageRadius, values.DMG);
}

void DisableGrenades(EnemyAI::GrenadeConfig& config) {
    config.SetGrenadeConfig(false, -1, -1, -1, -1, -1);
}

// A cover fighter's grenade preset: the number left of its name once "Cover" is taken out,
// rounded up ("Cover2.5" throws Grenade3); 1 when that is no number ("CoverE").
int CoverGrenadePreset(std::string name) {
    for (size_t at; (at = name.find("Cover")) != std::string::npos;) name.erase(at, 5);
    float n = 0;
    return NumberText::ParseFloat(name, n) ? static_cast<int>(std::ceil(n)) : 1;
}

// A soldier's grenade preset by its name; none for the names that throw no grenades.
std::optional<int> SoldierGrenadePreset(const std::string& name, const PlistValue& entry) {
    for (int digit = 2; digit <= 4; ++digit)
        if (name == "Normal" + std::to_string(digit)) return digit - 1;
    for (int digit = 1; digit <= 4; ++digit)
        if (name == "Static" + std::to_string(digit))
            return entry.Has("canThrowGrenade") ? std::optional<int>(digit) : std::nullopt;
    return std::nullopt;
}

// The template of a preset name, first match.
int TemplateFor(const std::string& name, const PlistValue& entry) {
    if (Contains(name, "Gunner")) return 5;
    if (Contains(name, "Suicide")) return 3;
    if (entry.Has("isTutorial")) return 0;
    if (Contains(name, "Sniper")) return 6;
    if (Contains(name, "Bazooka")) return 7;
    if (Contains(name, "Cover")) return Random::Range(8, 11);
    constexpr std::array<int, 4> kSoldiers = {0, 1, 2, 4};
    return kSoldiers[static_cast<size_t>(Random::Range(0, 4))];
}

// --- Per-mission rules of the presets

// Cover fighters of the sniping and target missions: a long sight and a drawn shooting range
// (m, both ends included), or only their target.
struct CoverRow {
    M    mission;
    bool snipes;              // attackRange 999, no cover below any range, range drawn
    int  shootFrom, shootTo;  // m
    bool keepsRangeOut;       // dontComeCloserRange = shootRange - 5
    bool attacks;             // SetTarget with attack on
};
constexpr CoverRow kCoverRows[] = {
    {M::k_SeaPortSniper, true, 35, 44, false, true},
    {M::k_SeaPortSniper2, true, 55, 64, false, true},
    {M::k_SeaPortNight_Flares, true, 55, 64, false, true},
    {M::k_SeaPortNight_CarGunners, true, 20, 24, true, true},
    {M::k_SeaPortNight_CarProtect, false, 0, 0, false, false},
};

// What a soldier that targets the player adds to its attack range and to its shooting and
// closing-in ranges (m), by mission.
struct RangeBoostRow {
    M     mission;
    float attack, shoot;
};
constexpr RangeBoostRow kRangeBoosts[] = {
    {M::k_JungleNight_First, 1014, 0},
    {M::k_JungleNight_Getaway, 1014, 7},
    {M::k_CompoundDay_Bombers, 15, 0},
    {M::k_JungleDaySniper_Legendary, 1014, 15},
};
constexpr RangeBoostRow kDefaultRangeBoost{M::k_None, 15, 15};

const RangeBoostRow& RangeBoostFor(M mission) {
    for (const RangeBoostRow& row : kRangeBoosts)
        if (row.mission == mission) return row;
    return kDefaultRangeBoost;
}

// The wave objects switched on whenever the first wave is spawned: the current wave's element,
// or a fixed one.
constexpr int kCurrentWaveElement = -1;
struct SpawnSwitchRow {
    M   mission;
    int element;
};
constexpr SpawnSwitchRow kSpawnSwitches[] = {
    {M::k_CompoundDay_Bombers, kCurrentWaveElement},
    {M::k_CompoundNight_Documents, 1},
};

// --- Wave gates

enum class Gate {
    Open,             // none
    Bombs,            // the current wave's bombs defused; the new wave's armed after
    Hostages,         // the current wave's hostages saved; the new wave's opened after
    FirstHostages,    // in wave 0 its hostages saved; later waves none
    HoldAtThirdLast,  // from the third-to-last wave only without the hold
    SniperHold,       // wave 1 raises the hold and passes; wave 2 waits for its release
    Hold,             // only without the hold
    HoldIntoLast,     // into the last wave only without the hold
};
struct GateRow {
    M    mission;
    Gate gate;
};
constexpr GateRow kGates[] = {
    {M::k_TunnelBombs, Gate::Bombs},
    {M::k_JungleDay_Hostages, Gate::Hostages},
    {M::k_TunnelHostages_Legendary, Gate::Hostages},
    {M::k_CompoundNight_StealthHostage, Gate::Hostages},
    {M::k_PathwayRescue_Hostage, Gate::FirstHostages},
    {M::k_JungleNight_Getaway, Gate::HoldAtThirdLast},
    {M::k_JungleDaySniper_Legendary, Gate::SniperHold},
    {M::k_CompoundNight_Documents, Gate::Hold},
    {M::k_TunnelCollection, Gate::Hold},
    {M::k_TunnelDestruction, Gate::Hold},
    {M::k_SeaPortCollection, Gate::HoldIntoLast},
};

Gate GateOf(M mission) {
    for (const GateRow& row : kGates)
        if (row.mission == mission) return row.gate;
    return Gate::Open;
}

// --- Configuring a spawned enemy, by kind

// The heavy gunner and the sniper keep their preset values on their own brain.
template <class Brain>
void ConfigureMarksman(Brain& brain, const Common& c) {
    Put(brain.damage, c.dmg);
    Put(brain.damageX, c.distanceDmgX);
    Put(brain.fireRate, c.fireRate);
    Put(brain.accuracy, c.accuracy);
    Put(brain.hitPoints, c.hp);
    Put(brain.shootRange, c.shootRange);
}

}  // namespace

// --- Kills needed

// The kills needed are the sizes of the waves, less the waves missions 20 and 21 hold back; the
// special enemies are counted for the objectives by their preset names.
void GameController::CountKillsNeeded() {
    auto        objectives = ObjectivesManager::Instance();
    const auto& waves      = std::as_const(enemyWaves).array();  // reading leaves None
    for (size_t i = 0; i < waves.size(); ++i) {
        const int size = static_cast<int>(waves[i].size());
        enemiesShouldDie += size;
        const bool heldBack =
            (mission::IsMission({M::k_TunnelCollection}) && i + 1 == waves.size()) ||
            (mission::IsMission({M::k_TunnelDestruction}) && i > 0);
        if (heldBack) {
            enemiesShouldDie -= size;
            lastWaveCount = size;
        }
        if (!objectives) continue;
        for (const PlistValue& entry : waves[i].array()) {
            const std::string name = TextOf(entry, "difficulty");
            if (Contains(name, "Gunner"))
                objectives->gunners += 1;
            else if (Contains(name, "Suicide"))
                objectives->suicdeBombers += 1;
            else if (Contains(name, "Sniper"))
                objectives->snipers += 1;
            else if (Contains(name, "Bazooka"))
                objectives->bazookas += 1;
        }
    }
    if (!objectives && !waves.empty())
        mission::LogMissing(*this, "objectives manager", "special enemies are not counted");
}

// --- Spawning

Ref<GameObject> GameController::SpawnMissionEnemies() {
    startEnemySpawn = true;
    if (isEndless) return SpawnRandomWave();
    const PlistValue* wave = std::as_const(enemyWaves).At(static_cast<size_t>(currentWaveIndex));
    spawnThisEnemyPack     = wave ? *wave : PlistValue();
    const M current        = mission::CurrentMission();
    for (const SpawnSwitchRow& row : kSpawnSwitches) {
        if (row.mission != current) continue;
        const int element = row.element == kCurrentWaveElement ? currentWaveIndex : row.element;
        if (element >= 0 && element < static_cast<int>(EnableWithWaveNumber.size()) &&
            EnableWithWaveNumber[static_cast<size_t>(element)])
            EnableWithWaveNumber[static_cast<size_t>(element)]->SetActive(true);
    }
    return spawnEnemies(spawnThisEnemyPack);
}

Ref<GameObject> GameController::spawnEnemies(const PlistValue& wave) {
    enemiesSpawnCount                  = 0;
    const PlistValue::Array entries    = wave.array();  // a copy: spawning may reach back here
    const int               size       = static_cast<int>(entries.size());
    const int               n          = isEndless ? EndlessWaveSize() : size;
    const int               spawnCount = std::min(n, size);
    enemiesInCurrentWave               = n;
    if (isEndless && spawnCount < n) {
        // A drawn wave shorter than its size spawns what it holds and is cleared by those; one
        // with nothing to spawn waits (the mission goes on until the player dies).
        Log::Warning("GameController: the endless wave drawn holds {} enemies of the {} wanted",
                     size, n);
        if (spawnCount > 0) enemiesInCurrentWave = spawnCount;
    }

    Ref<GameObject> last;
    for (int index = 0; index < spawnCount; ++index) {
        enemiesSpawnCount += 1;
        // The enemies spawned over the whole mission are capped at the kills needed.
        if (index < enemiesShouldDie - enemiesGenerated)
            if (Ref<GameObject> enemy = SpawnEntry(entries[static_cast<size_t>(index)]))
                last = enemy;
        if (index + 1 == size) {
            enemiesGenerated += generatedInThisWave;
            generatedInThisWave = 0;
        }
    }
    return last;
}

Ref<GameObject> GameController::SpawnEntry(const PlistValue& entry) {
    const std::string     name  = isEndless ? GetEndlessDifficulty() : TextOf(entry, "difficulty");
    const int             index = TemplateFor(name, entry);
    const Ref<GameObject> original = index < static_cast<int>(terrorists.size())
                                         ? terrorists[static_cast<size_t>(index)]
                                         : Ref<GameObject>();
    if (!original) {
        mission::LogMissing(*this, fmt::format("enemy template {} in terrorists", index),
                            fmt::format("an enemy \"{}\" is not spawned", name));
        return {};
    }

    const PlistValue* source = &entry;
    if (const PlistValue* all = entry.Find("allPositions")) {
        if (all->IsArray() && all->size() > 0)
            source = all->At(static_cast<size_t>(Random::Range(0, static_cast<int>(all->size()))));
        else
            mission::LogMissing(*this, "element of \"allPositions\"", "the entry's own is used");
    }
    Vector3 position = original->transform()->position();
    if (const PlistValue* at = source->Find("position"))
        position = GameState::ParseVector3(at->ScalarText().value_or(""));
    else
        mission::LogMissing(*this, fmt::format("position of an enemy \"{}\"", name),
                            "it stands where its template does");

    Ref<GameObject> enemy = Instantiate(original, position, Quat::identity());
    if (const PlistValue* rotation = source->Find("rotation"))
        enemy->transform()->SetLocalEulerAngles(
            GameState::ParseVector3(rotation->ScalarText().value_or("")));
    AssignEnemyProperties(enemy, entry);
    generatedInThisWave += 1;
    spawned_.push_back(enemy);
    return enemy;
}

// --- Configuring a spawned enemy

void GameController::AssignEnemyProperties(const Ref<GameObject>& enemy, const PlistValue& entry) {
    if (!enemy) return;
    std::string       name  = TextOf(entry, "difficulty");
    const PlistValue* table = nullptr;
    if (name == "Custom") {
        table = entry.Find("Custom");
    } else {
        if (isEndless) name = GetEndlessDifficulty();
        table = terroristsPresets.Find(name);
    }
    const Preset preset(*this, name, table);
    const Common common = ReadCommon(preset);

    // Heavy gunners and snipers.
    if (Contains(name, "Gunner") || Contains(name, "Sniper")) {
        if (Contains(name, "Gunner")) {
            if (auto gunner = enemy->GetComponentInChildren<EnemyGunnerAI>(true))
                return ConfigureMarksman(*gunner, common);
        } else if (auto sniper = enemy->GetComponentInChildren<EnemySniperAI>(true)) {
            return ConfigureMarksman(*sniper, common);
        }
        return mission::LogMissing(*this, fmt::format("brain on the enemy \"{}\"", name),
                                   "its preset is not applied");
    }

    // The kind of a foot soldier.
    Ref<EnemyAI> soldier = enemy->GetComponent<EnemyAI>();
    const bool   bomber  = Contains(name, "Suicide");
    if (bomber || Contains(name, "Static") || Contains(name, "Stealth")) {
        if (!soldier) {
            mission::LogMissing(*this, fmt::format("soldier brain on the enemy \"{}\"", name),
                                "its kind is not set");
        } else if (bomber) {
            soldier->isSuicideBomber = true;
            Put(soldier->suicideTimer, preset.Float("AI", "ExplodeTimer"));
            if (auto charge = enemy->GetComponent<GrenadeScript>())
                Put(charge->radius, preset.Float("Attack", "BlastRadius"));
            else
                mission::LogMissing(*this, "charge on a suicide bomber", "no blast radius set");
        } else if (Contains(name, "Static")) {
            soldier->isStaticEnemy = true;
        } else {
            soldier->isStealthMode = true;
            Put(soldier->viewAngle, preset.Float("AI", "ViewAngle"));
        }
    }
    const Moves moves = ReadMoves(preset);

    // Health and rifle.
    if (auto damage = enemy->GetComponent<CharacterDamage>())
        Put(damage->hitPoints, common.hp);
    else
        mission::LogMissing(*this, fmt::format("damage on the enemy \"{}\"", name),
                            "its hit points stay");
    Ref<NPCAttack> rifle = enemy->GetComponent<NPCAttack>();
    if (rifle) {
        Put(rifle->burstShots, common.burstShots);
        Put(rifle->damage, common.dmg);
        Put(rifle->damageX, common.distanceDmgX);
        Put(rifle->fireRate, common.fireRate);
        Put(rifle->accuracy, common.accuracy);
    } else {
        mission::LogMissing(*this, fmt::format("rifle on the enemy \"{}\"", name),
                            "its shots stay");
    }

    // The first bazooka soldier ever spawned on the device never misses.
    const bool bazooka = Contains(name, "Bazooka");
    if (bazooka) {
        if (auto launcher = enemy->GetComponentInChildren<BazookaFire>(true)) {
            Put(launcher->accuracy, common.accuracy);
            if (PlayerPrefs::GetInt("BazookaFireFirst", 0) == 0) {
                launcher->accuracy = 100;
                PlayerPrefs::SetInt("BazookaFireFirst", 1);
                PlayerPrefs::Save();
            }
        } else {
            mission::LogMissing(*this, "launcher on a bazooka soldier", "its aim stays");
        }
    }

    // Cover fighters and bazooka soldiers.
    if (bazooka || Contains(name, "Cover")) {
        auto cover = enemy->GetComponentInChildren<EnemyAINew>(true);
        if (!cover)
            return mission::LogMissing(*this, fmt::format("cover brain on the enemy \"{}\"", name),
                                       "its preset is not applied");
        const auto burstsInCover    = preset.Int("AI", "burstsInCover");
        const auto minBurstsInCover = preset.Int("AI", "minBurstsInCover");
        const auto stayInCover      = preset.Float("AI", "stayInCover");
        const auto coverRange       = preset.Float("AI", "percentageCoverRange");
        Put(cover->shootDurationMin, moves.shootDurationMin);
        Put(cover->shootDurationMax, moves.shootDurationMax);
        Put(cover->minBurstsInCover, minBurstsInCover);
        Put(cover->maxBurstsInCover, burstsInCover);
        Put(cover->coverTime, stayInCover);
        Put(cover->runSpeed, moves.speed);
        Put(cover->shootRange, common.shootRange);
        Put(cover->attackRange, common.activateRange);
        Put(cover->deathRange, moves.deathAlertRadius);
        Put(cover->dontComeCloserRange, moves.stopDistance);
        Put(cover->listenRange, common.listenRange);
        Put(cover->minCoverPercentage, coverRange);

        std::string tag = "Player";
        if (entry.Has("targetTag") && !alarmRaised) {
            tag = TextOf(entry, "targetTag");
            if (mission::IsMission({M::k_SeaPortSniper}))
                mission::SetActive(*this, cover->enemyMarker, true, "enemy marker");
        }
        if (preset.Has("AI", "viewAngle")) Put(cover->viewAngle, preset.Float("AI", "viewAngle"));

        const M current = mission::CurrentMission();
        for (const CoverRow& row : kCoverRows) {
            if (row.mission != current) continue;
            if (row.snipes) {
                cover->attackRange        = 999;
                cover->minCoverPercentage = 0;
                cover->shootRange =
                    static_cast<float>(Random::Range(row.shootFrom, row.shootTo + 1));
                cover->SetTarget(tag, true);
                if (row.keepsRangeOut) cover->dontComeCloserRange = cover->shootRange - 5;
            } else {
                cover->SetTarget(tag, row.attacks);
            }
        }

        if (isEndless) {
            // Tougher by the wave: +50 hit points and +0.5 damage a step.
            const int step = GetEndlessWaveStep();
            if (auto damage = enemy->GetComponent<CharacterDamage>())
                damage->hitPoints += 50.0f * static_cast<float>(step);
            if (rifle) rifle->damage += static_cast<float>(step) / 2;
            cover->attackRange = 999;
            cover->SetTarget(tag, true);
        }

        if (!bazooka) ApplyGrenadePreset(*this, CoverGrenadePreset(name), cover->grenadeConfig);
        return;
    }

    // Foot soldiers.
    if (!soldier)
        return mission::LogMissing(*this, fmt::format("soldier brain on the enemy \"{}\"", name),
                                   "its preset is not applied");
    if (std::optional<int> grenades = SoldierGrenadePreset(name, entry))
        ApplyGrenadePreset(*this, *grenades, soldier->grenadeConfig);
    else
        DisableGrenades(soldier->grenadeConfig);

    if (bomber) {
        Put(soldier->shootRange, moves.stopDistance);
        Put(soldier->dontComeCloserRange, common.shootRange);
        if (isEndless) {
            soldier->attackRange = 999;
            soldier->SetTarget(entry.Has("targetTag") ? TextOf(entry, "targetTag") : "Player",
                               true);
        }
    } else {
        Put(soldier->shootRange, common.shootRange);
        Put(soldier->dontComeCloserRange, moves.stopDistance);
    }
    Put(soldier->shootDurationMin, moves.shootDurationMin);
    Put(soldier->shootDurationMax, moves.shootDurationMax);
    soldier->enemyDifficulty = name;
    Put(soldier->attackRange, common.activateRange);
    Put(soldier->deathRange, moves.deathAlertRadius);
    Put(soldier->listenRange, common.listenRange);
    Put(soldier->runSpeed, moves.speed);

    const M current = mission::CurrentMission();
    if (mission::IsMission({M::k_JungleNight_Sniper, M::k_JungleDaySniper_Legendary}))
        mission::SetActive(*this, soldier->enemyMarker, true, "enemy marker");

    // The first target: mission 22 sends most of its later soldiers at the hostages.
    std::string tag;
    if (current == M::k_PathwayRescue_Hostage && currentWaveIndex > 0) {
        tag = Random::Range(0, 100) < 33 || soldier->isStaticEnemy ? "Player" : "Hostage";
        soldier->SetTarget(tag, false);
    } else if (!isEndless && entry.Has("targetTag")) {
        tag = alarmRaised ? "Player" : TextOf(entry, "targetTag");
        soldier->SetTarget(tag, true);
    } else if (alarmRaised) {
        tag = "Player";
        soldier->SetTarget(tag, true);
    }

    if (tag == "Target1" && current == M::k_JungleNight_Sniper) {
        soldier->shootRange = soldier->dontComeCloserRange =
            static_cast<float>(Random::Range(10, 22));
    } else if (tag == "Player" && !isEndless && current != M::k_PathwayRescue_Hostage) {
        const RangeBoostRow& boost = RangeBoostFor(current);
        soldier->attackRange += boost.attack;
        soldier->shootRange += boost.shoot;
        soldier->dontComeCloserRange += boost.shoot;
    }
    if (preset.Has("AI", "viewAngle")) Put(soldier->viewAngle, preset.Float("AI", "viewAngle"));
    AssignPatrolling(enemy, entry);
}

void GameController::AssignPatrolling(const Ref<GameObject>& enemy, const PlistValue& entry) {
    Ref<EnemyAI> soldier = enemy ? enemy->GetComponent<EnemyAI>() : Ref<EnemyAI>();
    if (!soldier) return mission::LogMissing(*this, "soldier brain to patrol", "no patrol set");
    if (!entry.Has("doPatrol")) {
        soldier->doPatrol = soldier->patrolOnce = soldier->walkOnPatrol = false;
        return;
    }
    soldier->doPatrol     = true;
    soldier->walkOnPatrol = true;
    soldier->patrolOnce   = entry.Has("patrolOnce");
    if (!entry.Has("wayPointIndex")) return;
    const std::string text  = TextOf(entry, "wayPointIndex");
    std::int32_t      index = -1;
    if (NumberText::ParseInt(text, index) && index >= 0 &&
        index < static_cast<int>(wayPoints.size()) && wayPoints[static_cast<size_t>(index)]) {
        if (auto node = wayPoints[static_cast<size_t>(index)]->GetComponent<AutoWayPoint>()) {
            soldier->firstWayPoint = node;
            return;
        }
    }
    // Without it the soldier stands watch where it was spawned.
    mission::LogMissing(*this, fmt::format("waypoint \"{}\" in wayPoints", text),
                        "the soldier keeps its template's first waypoint");
}

// --- The wave advance

bool GameController::CurrentWaveCleared() {
    if (waveIndexCounter == enemiesInCurrentWave) return true;
    // A counter that has passed the wave's size (two deaths between checks, survivors of a forced
    // change, a car's gunner) never equals it again: such a wave is cleared once none of the
    // enemies spawned is left.
    return waveIndexCounter > enemiesInCurrentWave && !AnySpawnedEnemyAlive();
}

bool GameController::AnySpawnedEnemyAlive() {
    std::erase_if(spawned_, [](const Ref<GameObject>& enemy) { return !enemy; });
    return !spawned_.empty();
}

bool GameController::WaveGateOpen() {
    switch (GateOf(mission::CurrentMission())) {
        case Gate::Open:
            return true;
        case Gate::Bombs:
            if (auto bombs = BombManager::instance)
                return bombs->AllBombsDiffusedForWave(currentWaveIndex);
            mission::LogMissing(*this, "bomb manager", "the wave advances without bombs");
            return true;
        case Gate::FirstHostages:
            if (currentWaveIndex != 0) return true;
            [[fallthrough]];
        case Gate::Hostages:
            if (auto hostages = HostageManager::instance)
                return hostages->AllHostagesSavedForWave(currentWaveIndex);
            mission::LogMissing(*this, "hostage manager", "the wave advances without hostages");
            return true;
        case Gate::HoldAtThirdLast:
            return currentWaveIndex != totalWaves - 3 || !holdLastWave;
        case Gate::SniperHold:
            if (currentWaveIndex == 1) {
                holdLastWave = true;  // the goal of wave 2 will release it
                return true;
            }
            return currentWaveIndex != 2 || !holdLastWave;
        case Gate::Hold:
            return !holdLastWave;
        case Gate::HoldIntoLast:
            return currentWaveIndex != totalWaves - 2 || !holdLastWave;
    }
    return true;
}

void GameController::OpenWaveObjectives() {
    switch (GateOf(mission::CurrentMission())) {
        case Gate::Bombs:
            if (auto bombs = BombManager::instance) bombs->ActivateBombs(currentWaveIndex);
            break;
        case Gate::Hostages:
            if (auto hostages = HostageManager::instance)
                hostages->ActivateHostages(currentWaveIndex);
            else
                mission::LogMissing(*this, "hostage manager", "no hostages are opened");
            break;
        default:
            break;
    }
}

// Equality clears a wave (see CurrentWaveCleared): a wave cut short by the kills cap is never
// cleared, and the mission ends on its total kills.
void GameController::AdvanceWaves() {
    if (!CurrentWaveCleared()) return;
    if (isEndless) return AdvanceEndlessWave();
    if (currentWaveIndex >= totalWaves - 1) return;
    WaveClearedSteps();
    if (!WaveGateOpen()) return WaveHeldSteps();
    BeforeWaveAdvanceSteps();
    waveIndexCounter = 0;
    currentWaveIndex += 1;
    StartWave(currentWaveIndex);
    OpenWaveObjectives();
    AfterWaveAdvanceSteps();
}

Ref<GameObject> GameController::StartWave(int index) {
    const PlistValue* wave = std::as_const(enemyWaves).At(static_cast<size_t>(index));
    spawnThisEnemyPack     = wave && wave->IsArray() ? *wave : PlistValue();
    if (!wave) mission::LogMissing(*this, fmt::format("enemy wave {}", index), "none spawned");
    return spawnEnemies(spawnThisEnemyPack);
}

// A tied hostage of a cleared wave is freed; each counts as saved, so the hostage gate opens on
// a following frame.
void GameController::ReleaseHostagesOfClearedWave() {
    if (!GameState::GetInstance().IsHostageMission() || !CurrentWaveCleared()) return;
    auto manager = HostageManager::instance;
    if (!manager || manager->AllHostagesSavedForWave(manager->currentWave)) return;
    const int wave = manager->currentWave;
    if (wave < 0 || wave >= static_cast<int>(manager->hostages.size())) return;
    const auto hostages = manager->hostages[static_cast<size_t>(wave)];
    for (const Ref<HostageScript>& hostage : hostages)
        if (hostage && hostage->hostageState == HostageScript::HostageState::TiedUp)
            hostage->ReleaseHostage();
}

// --- Waves forced by level objects

// Only the next wave starts, without a gate; in mission 20 the held-back last wave becomes due.
void GameController::ForceNextWave(int num) {
    if (num != currentWaveIndex + 1) return;
    if (mission::IsMission({M::k_TunnelCollection}) && currentWaveIndex == 1)
        enemiesShouldDie += lastWaveCount;
    currentWaveIndex = num;
    waveIndexCounter = 0;
    StartWave(num);
    ForcedWaveSteps();
}

// The next wave starts, or the current one comes again as reinforcements; either adds
// lastWaveCount to the kills needed, whatever the size of the wave spawned.
void GameController::ForceNextWaveRepeated(int num) {
    if (mission::IsMission({M::k_TunnelDestruction}) && PlayerOnNearSideOfTunnel()) return;
    if (num == currentWaveIndex + 1) currentWaveIndex = num;
    if (num != currentWaveIndex) return;
    waveIndexCounter = 0;
    enemiesShouldDie += lastWaveCount;
    StartWave(num);
}

bool GameController::PlayerOnNearSideOfTunnel() {
    auto detector = tunnelMapEntryPoint ? tunnelMapEntryPoint->GetComponent<BeforeAfterSystem>()
                                        : Ref<BeforeAfterSystem>();
    if (!detector) {
        mission::LogMissing(*this, "passage detector on tunnelMapEntryPoint",
                            "reinforcements come from either side");
        return false;
    }
    return detector->isBeforePoint && !detector->isAfterPoint;
}
