#pragma once
// A mission scene for the level objects: the in-mission screens, the controller, the objectives
// and a player whose body is a kinematic capsule (so triggers hear it), and the shipped level
// prefabs instantiated into it. The player stands far from everything until a test moves it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "hud/PowerUpNotifier.h"
#include "tests/hud/MissionScreenFixture.h"

class LevelObjectTest : public MissionScreenTest {
  protected:
    static constexpr Vector3 kFarAway{500, 0, -500};

    // The mission scene, begun unless told otherwise; its first frame has run.
    void StartLevel(Mission mission, int kills = 5, bool begun = true) {
        StartMission(mission, kills, begun);
        auto body = player->gameObject();
        body->AddComponent<CapsuleCollider>();
        body->AddComponent<Rigidbody>()->isKinematic = true;
        MovePlayer(kFarAway);
    }

    // A fresh engine and store between the cases of a table.
    void Reset() {
        Restart();
        banners.clear();
        lastAlert_.clear();
        GameState::GetInstance().shouldFinishLevel = false;
    }

    // A shipped prefab, instantiated at the root of the scene.
    static Ref<GameObject> Spawn(const char* prefab, Vector3 at = {0, 0, 0}) {
        auto obj = Instantiate(Prefabs::Load(prefab));
        EXPECT_TRUE(obj) << "prefab " << prefab;
        if (obj) obj->transform()->SetPosition(at);
        return obj;
    }

    // Places the player, facing `yaw` degrees about the vertical (0 is +z).
    void MovePlayer(Vector3 at, float yaw = 0) {
        auto t = player->transform();
        t->SetPosition(at);
        t->SetRotation(Quat::Euler(0, yaw, 0));
    }

    // Frames of `frame` s until `seconds` have passed, noting every banner that appears.
    void RunSeconds(float seconds, float frame = 1.f / 60) {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            Engine::Step(frame);
            const std::string text = Alert();
            if (!text.empty() && text != lastAlert_) banners.push_back({Time::time(), text});
            lastAlert_ = text;
        }
    }

    // The notification banner's text now ("" while none shows).
    static std::string Alert() {
        auto banner = GameObject::FindWithTag("Notification")->GetComponent<PowerUpNotifier>();
        return banner->GetComponentInChildren<Text>(true)->text;
    }

    // When a banner with that text first appeared (at `since` s of game time or later); -1 when
    // it never did.
    float BannerAt(const std::string& text, float since = 0) const {
        for (const auto& [at, shown] : banners)
            if (shown == text && at >= since) return at;
        return -1;
    }
    int BannerCount(const std::string& text) const {
        int n = 0;
        for (const auto& banner : banners) n += banner.text == text;
        return n;
    }

    struct Banner {
        float       at;
        std::string text;
    };
    std::vector<Banner> banners;  // in order of appearance

    bool Ticked(int objective) const {
        return objectives->missionObjectives.at(objective).isComplete;
    }

    // Whether the HUD's low-time warning is on (the timer text's animator runs).
    bool LowTimeWarningOn() const {
        auto animator = screens->levelTimeText->GetComponent<Animator>();
        return animator && animator->enabled();
    }

  private:
    std::string lastAlert_;
};
