// Ejected shells from the weapon in hand's shell sequence: when they leave the gun (0.35 s, at
// once while sprinting or switching) and with what speed, the visible shell following, the
// first-contact sound, their removal after shellDuration or on a moving platform; and the shell
// prop's sounds and dust.

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/input/AxisJoystick.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/ShellDrop.h"
#include "player/ShellEjection.h"
#include "tests/player/WeaponsFixture.h"

namespace {

constexpr int kPlatformLayer = 15;

class ShellTest : public WeaponsTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Engine::SetFrameTime(0.02f);  // a physics step a frame
        BuildWith({});
        Ready();
        weapon = InHand();
        ASSERT_TRUE(weapon);
        ASSERT_TRUE(weapon->shellPrefabRB);
        weapon->shellEjectDelay = 0;
        axes                    = FindObjectOfType<AxisJoystick>();
        ASSERT_TRUE(axes);
    }
    // One shell from the weapon's own sequence, held still so that only the release moves it.
    Ref<ShellEjection> Eject() {
        const auto before = FindObjectsOfType<ShellEjection>();
        weapon->StartCoroutine("SpawnShell");
        for (const auto& shell : FindObjectsOfType<ShellEjection>()) {
            if (std::find(before.begin(), before.end(), shell) != before.end()) continue;
            auto body        = shell->GetComponent<Rigidbody>();
            body->useGravity = false;
            body->SetVelocity(Vector3(0, 0, 0));
            return shell;
        }
        return {};
    }
    // Steps until the shell leaves the gun (at most 1 s); its age then (0: at the first physics
    // step), or -1. playerSpeed is the player body's velocity as that step began.
    float UntilReleased(const Ref<ShellEjection>& shell) {
        auto        body  = playerObj->GetComponent<Rigidbody>();
        const float until = Time::time() + 1;
        while (shell && shell->parentState && Time::time() < until) {
            playerSpeed = body->velocity();
            Engine::Step();
        }
        return shell && !shell->parentState ? Time::time() - shell->startTime : -1;
    }

    Ref<WeaponBehavior> weapon;
    Ref<AxisJoystick>   axes;
    Vector3             playerSpeed{0, 0, 0};
};

// A shell takes the speed of the player's body (here falling from 8 m), but none while sprinting.
TEST_F(ShellTest, AShellLeavesTheGunByThePlayersMotion) {
    enum class Motion { Standing, Sprinting, Switching };
    struct Case {
        const char* name;
        Motion      motion;
        bool        falling;
        float       releasedAt;  // s of age
        bool        takesSpeed;  // of the player's body
    };
    const Case cases[] = {
        {"standing: after 0.35 s", Motion::Standing, false, 0.35f, true},
        {"falling: after 0.35 s, with the player's speed", Motion::Standing, true, 0.35f, true},
        {"sprinting: at once", Motion::Sprinting, false, 0, false},
        {"sprinting, falling: at once, without the player's speed", Motion::Sprinting, true, 0,
         false},
        {"switching: at once", Motion::Switching, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.motion == Motion::Sprinting ? axes->Drive({0, 1}) : axes->Release();
        RunGameTime(1.2f);
        if (c.motion == Motion::Switching) holder->SelectWeaponNext();
        if (c.falling) {
            auto t = playerObj->transform();
            t->SetPosition(t->position() + Vector3(0, 8, 0));
            RunGameTime(0.2f);  // under way
        }
        ASSERT_EQ(walker->sprintActive, c.motion == Motion::Sprinting);
        auto shell = Eject();
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell->transform()->parent(), weapon->transform()) << "held by the gun";
        EXPECT_TRUE(shell->parentState);
        const float age = UntilReleased(shell);
        ASSERT_GE(age, 0);
        EXPECT_NEAR(age, c.releasedAt, 0.021f);
        EXPECT_FALSE(shell->transform()->parent());
        EXPECT_FALSE(shell->lerpShell->transform()->parent()) << "the visible shell too";
        const Vector3 own = shell->GetComponent<Rigidbody>()->velocity();
        if (c.falling) {
            ASSERT_LT(playerSpeed.y, -1.5f) << "the player falls";
        }
        EXPECT_NEAR(Vec3::Distance(own, c.takesSpeed ? playerSpeed : Vector3(0, 0, 0)), 0, 0.1f);
        axes->Release();
        RunGameTime(1.5f);  // a switch settles, a fall lands
    }
}

// The visible shell follows the physical one closely, turned as it is.
TEST_F(ShellTest, TheVisibleShellFollows) {
    auto shell = Eject();
    ASSERT_TRUE(shell);
    auto body        = shell->GetComponent<Rigidbody>();
    body->useGravity = true;
    body->SetVelocity(Vector3(2, 3, 0));
    RunGameTime(0.5f);
    const auto visible = shell->lerpShell->transform();
    EXPECT_LT(Vec3::Distance(visible->position(), shell->transform()->position()), 0.05f);
    EXPECT_GT(Vec3::Distance(visible->position(), weapon->transform()->position()), 0.3f);
}

// The first contact plays one bounce at 0.75; the shell stays for shellDuration s, or goes at
// once on a moving platform.
TEST_F(ShellTest, AShellGoesAfterItsDurationOrOnAPlatform) {
    struct Case {
        const char* name;
        int         layer;
        float       gone;  // s after creation
    };
    const Case cases[] = {{"on the ground", 0, 5}, {"on a moving platform", kPlatformLayer, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shell = Eject();
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell->shellDuration, weapon->shellDuration);
        ASSERT_GE(UntilReleased(shell), 0);
        auto pad = GameObject::Create("Pad");
        pad->transform()->SetPosition(Vector3(5, 0.25f, 5));
        pad->layer                             = c.layer;
        pad->AddComponent<BoxCollider>()->size = Vector3(1, 0.5f, 1);
        shell->transform()->SetPosition(Vector3(5, 0.8f, 5));
        shell->GetComponent<Rigidbody>()->useGravity = true;
        auto        visible                          = shell->lerpShell;
        const int   bounces                          = AudioHistory::Count("Sounds/ShellBounce");
        const float born                             = shell->startTime;
        RunGameTime(0.45f);
        EXPECT_EQ(AudioHistory::Count("Sounds/ShellBounce"), bounces + 1);
        EXPECT_NEAR(AudioHistory::Entries().back().volume, 0.75f, 1e-4f);
        RunGameTime(born + c.gone - 0.1f - Time::time());
        EXPECT_EQ(static_cast<bool>(shell), c.gone > 1) << "still there 0.1 s before";
        RunGameTime(0.2f);
        EXPECT_FALSE(shell);
        EXPECT_FALSE(visible);
        EXPECT_EQ(AudioHistory::Count("Sounds/ShellBounce"), bounces + 1) << "one bounce heard";
        Destroy(pad);
    }
}

// A shell prop clinks on every contact through its own source, its pitch following the clock
// down to 0.5, and leaves dust for 3 s; without sounds it keeps no source.
TEST_F(ShellTest, AShellPropClinksAndLeavesDust) {
    auto dust = GameObject::Create("Dust");
    dust->transform()->SetPosition(Vector3(0, -50, 0));
    const auto prop = [&](bool sounds) {
        auto obj = GameObject::Create("Casing");
        obj->transform()->SetPosition(Vector3(4, 0.4f, -4));
        obj->AddComponent<SphereCollider>()->radius = 0.05f;
        obj->AddComponent<Rigidbody>();
        obj->AddComponent<AudioSource>();
        auto drop = obj->AddComponent<ShellDrop>();
        if (sounds) drop->Sounds = {"Sounds/ShellBounce"};
        drop->ParticleHit = dust;
        return drop;
    };
    auto      loud   = prop(true);
    auto      silent = prop(false);
    const int before = AudioHistory::Count("Sounds/ShellBounce");
    silent->transform()->SetPosition(Vector3(-4, 0.4f, -4));
    RunGameTime(0.5f);
    EXPECT_TRUE(loud->audiosource);
    EXPECT_FALSE(silent->audiosource);
    EXPECT_GE(AudioHistory::Count("Sounds/ShellBounce"), before + 1);
    const auto copies = [&] {
        int n = 0;
        for (const auto& obj : FindObjectsOfType<Transform>())
            if (obj->name() == "Dust(Clone)") ++n;
        return n;
    };
    EXPECT_GE(copies(), 2) << "dust where each landed";
    // The player eases a slowed clock back up by 3 a second, so the pitch is read near the scale.
    for (const auto& [scale, pitch] : {std::pair{1.0f, 1.0f}, {0.3f, 0.5f}, {0.7f, 0.7f}}) {
        Time::SetTimeScale(scale);
        Engine::Step();
        EXPECT_NEAR(loud->audiosource->pitch, pitch, 0.07f) << "time scale " << scale;
    }
    Time::SetTimeScale(1);
    RunGameTime(3.5f);
    EXPECT_EQ(copies(), 0) << "the dust goes after 3 s";
}

}  // namespace
