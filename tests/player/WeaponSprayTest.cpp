// The spray of a shot: centred on the point under the crosshair and as wide as the accuracy and
// the distance make it; the point itself for a perfect aim and for the cases the spray cannot
// be built (no accuracy, no range, an aim point straight above); the last point hit while the
// crosshair rests on the sky.

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/player/WeaponsFixture.h"

namespace {

class WeaponSprayTest : public WeaponsTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildWith({});
        Ready();
        weapon = InHand();
        ASSERT_TRUE(weapon);
        weapon->range = 40;
    }
    Vector3 Camera() const { return Camera::main()->transform()->position(); }
    // A wall across the view, `distance` m ahead of the camera.
    Ref<GameObject> Wall(float distance) {
        auto          wall  = GameObject::Create("Wall");
        const Vector3 ahead = Camera::main()->transform()->forward();
        wall->transform()->SetPosition(Camera() + ahead * (distance + 0.5f));
        wall->transform()->SetRotation(Quat::LookRotation(ahead));
        wall->AddComponent<BoxCollider>()->size = Vector3(40, 40, 1);
        Frames(2);
        return wall;
    }
    // The largest sideways and vertical distance of 200 spray points from the aim point.
    std::pair<float, float> Spread() {
        float side = 0, up = 0;
        for (int i = 0; i < 200; ++i) {
            const Vector3 off = Camera() + weapon->SprayDirection() - weapon->hitPoint;
            up                = std::max(up, std::abs(off.y));
            side              = std::max(side, std::hypot(off.x, off.z));
        }
        return {side, up};
    }

    Ref<WeaponBehavior> weapon;
};

TEST_F(WeaponSprayTest, BeforeTheAimRayFindsAnythingShotsGoAlongTheCrosshair) {
    const Vector3 along = weapon->SprayDirection();
    const Vector3 want  = Camera::main()->transform()->forward() * weapon->range;
    EXPECT_NEAR(Vec3::Distance(along, want), 0, 1e-3f);
}

TEST_F(WeaponSprayTest, TheSprayScalesWithAccuracyAndDistance) {
    Wall(20);
    ASSERT_TRUE(weapon->hitObject);
    ASSERT_FLOAT_EQ(weapon->aimDistance, 20);
    struct Case {
        const char* name;
        float       accuracy, range;
        float       halfWidth;  // m each way around the aim point
    };
    const Case cases[] = {
        {"perfect aim", 100, 40, 0},
        {"accuracy 50 at half the range", 50, 40, 0.35f},
        {"accuracy 50 at the full range", 50, 20, 0.7f},
        {"no accuracy: the aim point", 0, 40, 0},
        {"no range: the aim point", 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->accuracy             = c.accuracy;
        weapon->range                = c.range;
        weapon->inAccuracyFactorRand = 0;
        const auto [side, up]        = Spread();
        EXPECT_TRUE(std::isfinite(side) && std::isfinite(up));
        EXPECT_LE(side, c.halfWidth + 1e-4f);
        EXPECT_LE(up, c.halfWidth + 1e-4f);
        if (c.halfWidth > 0) {
            EXPECT_GT(side, c.halfWidth * 0.8f) << "the spray fills its width";
            EXPECT_GT(up, c.halfWidth * 0.8f);
        }
    }
}

// No sideways axis exists for a point straight above the camera: the shot goes to the point.
TEST_F(WeaponSprayTest, AnAimPointStraightAboveNeedsNoSidewaysAxis) {
    Wall(20);
    weapon->accuracy    = 50;
    weapon->hitPoint    = Camera() + Vector3(0, 10, 0);
    const Vector3 along = weapon->SprayDirection();
    EXPECT_TRUE(std::isfinite(along.x) && std::isfinite(along.y) && std::isfinite(along.z));
    EXPECT_NEAR(Vec3::Distance(along, Vector3(0, 10, 0)), 0, 1e-3f);
}

TEST_F(WeaponSprayTest, WithTheCrosshairOnTheSkyShotsGoToTheLastPointHit) {
    auto          wall = Wall(20);
    const Vector3 last = weapon->hitPoint;
    wall->SetActive(false);
    Frames(3);
    EXPECT_FALSE(weapon->hitObject);
    weapon->accuracy = 100;
    EXPECT_NEAR(Vec3::Distance(Camera() + weapon->SprayDirection(), last), 0, 1e-3f);
}

}  // namespace
