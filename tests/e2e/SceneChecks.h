#pragma once
// What the mission-scene tests share: a fixture on the shipped resources, the start of a mission
// as the menu makes it, the spawn points of a mission's waves and a walk test on the baked
// navigation.

#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "tests/e2e/MissionBoot.h"
#include "tests/engine/core/EngineFixture.h"

// The spawn points of a list of waves, with the alternative points of an entry; entries whose
// preset names `heldPost` (the posts of gunners or snipers, which never walk) are left out.
inline std::vector<Vector3> SpawnPoints(const PlistValue& waves, const std::string& heldPost) {
    std::vector<Vector3> points;
    auto                 add = [&](const PlistValue* at) {
        if (at) points.push_back(GameState::ParseVector3(at->ScalarText().value_or("")));
    };
    for (const PlistValue& wave : waves.array())
        for (const PlistValue& entry : wave.array()) {
            const PlistValue* kind = entry.Find("difficulty");
            if (kind && kind->string().find(heldPost) != std::string::npos) continue;
            add(entry.Find("position"));
            if (const PlistValue* all = entry.Find("allPositions"))
                for (const PlistValue& spot : all->array()) add(spot.Find("position"));
        }
    return points;
}

// A path on foot leads from `from` to `to`.
inline bool Walkable(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
    return path.status == NavMeshPathStatus::PathComplete;
}
