#pragma once
// The mission scene of MissionTest with the eleven enemy templates the spawner copies, waves put
// into the configuration before the controller starts, and a way to kill what it spawned.
// The templates are inactive scene objects named "T0" to "T10" with the components of their kind,
// so their copies stay inactive: no brain runs, and a test reads what the spawner wrote.
// The player object is tagged "Player"; "Target1" stands in the scene, hostages where asked.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "enemies/AutoWayPoint.h"
#include "enemies/BazookaFire.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAINew.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "enemies/NPCAttack.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "hud/GUIManagerInGame.h"
#include "player/GrenadeScript.h"
#include "tests/mission/MissionFixture.h"

class WavesTest : public MissionTest {
  public:
    using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

    // An enemy entry: its preset name, a position and any further keys.
    static PlistValue Entry(const std::string& difficulty, const std::string& position = "0,0,0",
                            Pairs more = {}) {
        PlistValue entry =
            PlistValue::MakeDict({{"difficulty", PlistValue::MakeString(difficulty)}});
        if (!position.empty()) entry.Set("position", PlistValue::MakeString(position));
        for (const auto& [key, value] : more) entry.Set(key, PlistValue::MakeString(value));
        return entry;
    }
    // A wave of `count` entries of one preset, the k-th standing at (k, 0, 0).
    static PlistValue Wave(int count, const std::string& difficulty = "Normal") {
        PlistValue wave = PlistValue::MakeArray();
        for (int k = 0; k < count; ++k)
            wave.array().push_back(Entry(difficulty, std::to_string(k) + ",0,0"));
        return wave;
    }
    static PlistValue Waves(std::initializer_list<int> sizes) {
        PlistValue waves = PlistValue::MakeArray();
        for (int size : sizes) waves.array().push_back(Wave(size));
        return waves;
    }

    // The scene of `mission` with `waves` as its "Terrorists" (none: the shipped waves); nothing
    // has run yet but the wake-up.
    void BuildWaves(Mission mission, const PlistValue& waves = {}, Options options = {}) {
        Build(mission, options);
        GUIManagerInGame::KilledAnimals = 0;
        player->SetTag("Player");
        if (!waves.IsNone()) SetConfig(GameState::NameOf(mission), "Terrorists", waves);
        BuildTemplates();
    }
    // Writes key of a top-level table of the configuration.
    static void SetConfig(const std::string& table, const std::string& key, PlistValue value) {
        auto& config = GameState::GetInstance().allGamesConfiguration;
        if (!config.Find(table)) config.Set(table, PlistValue::MakeDict());
        config.Find(table)->Set(key, std::move(value));
    }
    static PlistValue& Presets() {
        return *GameState::GetInstance().allGamesConfiguration.Find("TerroristsProperties");
    }
    // A preset added to the configuration and to the presets a started controller read from it.
    // The table is copied first: it may be one of the presets.
    void AddPreset(const std::string& name, PlistValue table) const {
        Presets().Set(name, table);
        if (!controller->terroristsPresets.IsNone()) controller->terroristsPresets.Set(name, table);
    }
    // A preset's number as the configuration writes it.
    static float PresetValue(const std::string& preset, const std::string& group,
                             const std::string& key) {
        const PlistValue* table = Presets().Find(preset);
        const PlistValue* sub   = group.empty() ? table : table->Find(group);
        return std::stof(sub->Find(key)->string());
    }

    void BuildTemplates() {
        templates.clear();
        for (int i = 0; i <= 10; ++i) {
            auto t = GameObject::Create("T" + std::to_string(i));
            t->SetActive(false);
            auto marker = GameObject::Create("Marker");
            marker->SetActive(false);
            marker->transform()->SetParent(t->transform());
            auto body = GameObject::Create("Body");
            body->transform()->SetParent(t->transform());
            if (i == 5) {
                body->AddComponent<EnemyGunnerAI>();
            } else if (i == 6) {
                body->AddComponent<EnemySniperAI>();
            } else {
                t->AddComponent<NPCAttack>();
                t->AddComponent<CharacterDamage>();
                if (i >= 7) {
                    auto cover          = t->AddComponent<EnemyAINew>();
                    cover->enemyMarker  = marker;
                    cover->bazookaEnemy = i == 7;
                    if (i == 7) t->AddComponent<BazookaFire>();
                } else {
                    auto soldier         = t->AddComponent<EnemyAI>();
                    soldier->enemyMarker = marker;
                    if (i == 3) {
                        soldier->isSuicideBomber                          = true;
                        t->AddComponent<GrenadeScript>()->isSuicideBomber = true;
                    }
                }
            }
            templates.push_back(t);
        }
        controller->terrorists = templates;
    }

    // The template a copy was made from.
    static int TemplateOf(const Ref<GameObject>& enemy) {
        const std::string& n = enemy->name;  // "T7(Clone)"
        return std::stoi(n.substr(1, n.find('(') - 1));
    }
    // The living copies of the templates, in scene order.
    static std::vector<Ref<GameObject>> Spawned() {
        std::vector<Ref<GameObject>> out;
        for (const Ref<GameObject>& obj : SceneManager::GetActiveScene().GetRootGameObjects())
            if (obj && obj->name.front() == 'T' && obj->name.find("(Clone)") != std::string::npos)
                out.push_back(obj);
        return out;
    }
    // Every copy spawned by the call, in order.
    static std::vector<Ref<GameObject>> SpawnedBy(const std::function<void()>& call) {
        const auto before = Spawned();
        call();
        std::vector<Ref<GameObject>> out;
        for (const Ref<GameObject>& obj : Spawned())
            if (std::find(before.begin(), before.end(), obj) == before.end()) out.push_back(obj);
        return out;
    }

    // A death as the enemy's damage code counts it: both kill counters and the wave counter, and
    // the body gone at the end of the frame.
    static void Kill(const Ref<GameObject>& enemy) {
        if (auto damage = enemy->GetComponent<CharacterDamage>()) return damage->Die();
        GUIManagerInGame::KilledAnimals += 1;
        GameController::waveIndexCounter += 1;
        Destroy(enemy);
    }
    static void KillAll() {
        for (const auto& enemy : Spawned()) Kill(enemy);
    }

    std::vector<Ref<GameObject>> templates;
};
