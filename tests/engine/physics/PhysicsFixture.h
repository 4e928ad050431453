/*
 * Gives physics tests a shared base that prepares the engine through EngineTest and fixes the
 * frame time, so that simulated time is counted in steps. Tests build static shapes with the
 * helpers, then advance the world with Steps; at 0.02 s a frame, 50 steps make one second. The
 * helpers add a collider but no rigid body, so what they return stays put until a test adds one.
 */
#pragma once
// Small physics scenes built in code: a clean engine per test and helpers for bodies and shapes.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/core/EngineFixture.h"

class PhysicsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::SetFrameTime(0.02f);  // one fixed step per frame
    }

    static Ref<GameObject> Box(const char* name, Vector3 pos, Vector3 size, int layer = 0) {
        Ref<GameObject> go = GameObject::Create(name);
        go->layer          = layer;
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    static Ref<GameObject> Ball(const char* name, Vector3 pos, float radius, int layer = 0) {
        Ref<GameObject> go = GameObject::Create(name);
        go->layer          = layer;
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->radius = radius;
        return go;
    }
    static Ref<GameObject> Ground(float size = 100) {
        // The box is 1 high and centred at y -0.5, which puts its top face at y 0. A body at rest
        // therefore has its centre at its own half height.
        return Box("Ground", {0, -0.5f, 0}, {size, 1, size});
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
};
