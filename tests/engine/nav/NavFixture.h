#pragma once
// A clean engine per test and a small walled courtyard to walk in:
//   floor   40 x 40 m, top at y = 0, centred on the origin
//   wall    1 m thick along z from -15 to 15 at x = 0, 3 m high (gaps of 5 m at both ends)
//   block   4 x 4 x 3 m centred on (-10, 1.5, -10), its top out of reach
//   island  a 10 x 10 m floor centred on (40, 0, 0), 15 m beyond the courtyard: unreachable

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/core/EngineFixture.h"

struct Box {
    Vector3 center;
    Vector3 size;
    bool    Contains(Vector3 p, float margin = 0) const {
           const Vector3 h = size * 0.5f + Vector3(margin, margin, margin);
           return std::abs(p.x - center.x) < h.x && std::abs(p.y - center.y) < h.y &&
                  std::abs(p.z - center.z) < h.z;
    }
};

inline const Box kFloor{{0, -0.5f, 0}, {40, 1, 40}};
inline const Box kWall{{0, 1.5f, 0}, {1, 3, 30}};
inline const Box kBlock{{-10, 1.5f, -10}, {4, 3, 4}};
inline const Box kIsland{{40, -0.5f, 0}, {10, 1, 10}};

class NavTest : public EngineTest {
  protected:
    static bool BakeCourtyard(const NavMeshBuildSettings& settings = {}) {
        std::vector<NavMeshBuildSource> sources;
        for (const Box* b : {&kFloor, &kWall, &kBlock, &kIsland})
            sources.push_back(NavMeshBuildSource::Box(b->center, b->size));
        return NavMesh::Bake(sources, settings);
    }
    static float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};
