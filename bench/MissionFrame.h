#pragma once
// What the benchmarks on hand-built mission scenes start from: the log off, the shipped resources,
// in-memory preferences and a reset engine in a mission, and the floor they stand on.

#include "core/GameState.h"
#include "enemies/BulletTrailManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"

inline void ResetForMission(
    GameState::AllMissions mission = GameState::AllMissions::k_JungleDay_Easy) {
    Log::SetEnabled(false);
    Resources::SetRoot(GAME_RESOURCES_DIR);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    GameState::GetInstance().currentMission = mission;  // the state is made anew by the reset
}

// A floor `size` m square whose top is at y = 0; a static one is baked into the navigation.
inline Ref<GameObject> Floor(float size, bool isStatic) {
    auto floor      = GameObject::Create("Floor");
    floor->isStatic = isStatic;
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vector3(size, 1, size);
    return floor;
}

// The shooters' tracer pool on the shipped tracer, and the folder of the dead soldiers.
inline void TracerPoolAndDeadBodies() {
    auto pool               = GameObject::Create("Tracers")->AddComponent<BulletTrailManager>();
    pool->bulletTrailPrefab = Prefabs::Load("BulletTrail");
    GameObject::Create("DeadBodies")->tag = "DeadBodies";
}
