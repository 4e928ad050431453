// A four-wheeled car on wheel colliders: resting on its suspension, driving, steering, braking.

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {

// Each test starts with a car at rest on its suspension. The tests push it through Drive and read
// the outcome from the body, the car's transform and the wheels. The order of wheels matters: 0
// and 1 are the front pair, 2 and 3 the rear pair.
class WheelColliderTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // SteeringTurnsTheCar calls SetUp again within one test. Without the clear, indices 0 to 3
        // would still mean the previous car's wheels.
        wheels.clear();
        Ground(400);
        car = GameObject::Create("car");
        car->transform()->SetPosition({0, 1, 0});
        body                 = car->AddComponent<Rigidbody>();
        body->mass           = 1000;
        Ref<GameObject> hull = Box("hull", {0, 1.2f, 0}, {1.8f, 0.6f, 4});
        hull->transform()->SetParent(car->transform());
        const Vector3 corners[] = {{-0.9f, 0, 1.4f},
                                   {0.9f, 0, 1.4f},
                                   {-0.9f, 0, -1.4f},
                                   {0.9f, 0, -1.4f}};  // front left, front right, rear
        for (Vector3 c : corners) {
            Ref<GameObject> w = GameObject::Create("wheel");
            w->transform()->SetParent(car->transform());
            w->transform()->SetLocalPosition(c);
            Ref<WheelCollider> wc  = w->AddComponent<WheelCollider>();
            wc->radius             = 0.35f;
            wc->suspensionDistance = 0.3f;
            wheels.push_back(wc);
        }
        body->SetCenterOfMass({0, -0.2f, 0});
        Steps(100);  // settle
    }
    // Torque goes to the rear wheels, steering to the front ones and braking to all four. The
    // values stay on the wheels after the call, so a later Drive has to pass 0 to release them.
    void Drive(float torque, float steer, float brake, float seconds) {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->motorTorque = i >= 2 ? torque : 0;
            wheels[i]->steerAngle  = i < 2 ? steer : 0;
            wheels[i]->brakeTorque = brake;
        }
        // At 0.02 s a step, 4 seconds make 200 steps.
        Steps(int(seconds / 0.02f));
    }
    float Speed() const { return Vec3::Magnitude(body->velocity()); }
    float Heading() const { return car->transform()->eulerAngles().y; }

    Ref<GameObject>                 car;
    Ref<Rigidbody>                  body;
    std::vector<Ref<WheelCollider>> wheels;
};

TEST_F(WheelColliderTest, RestsOnItsSuspension) {
    for (auto& w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // A quarter of the weight, 1000 * 9.81 / 4 = 2452.5 N, give or take 50.
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 50);
        Vector3    pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 1e-3f);  // the wheel's centre a radius above the ground
    }
    EXPECT_LT(Speed(), 0.01f);
    // Half way down the travel plus the sag under a quarter of the weight.
    const float sag = 1000 * 9.81f / 4 / 35000;
    // The wheels are mounted at local height 0, so the car's height is that of the mounts: the sag
    // is 2452.5 / 35000 = 0.07, giving 0.65 - 0.22 = 0.43.
    EXPECT_NEAR(car->transform()->position().y, 0.35f + 0.3f - (0.15f + sag), 0.01f);
}

TEST_F(WheelColliderTest, MotorTorqueDrivesItForward) {
    Drive(600, 0, 0, 4);
    EXPECT_GT(body->velocity().z, 4);
    EXPECT_GT(car->transform()->position().z, 8);
    EXPECT_NEAR(car->transform()->position().x, 0, 0.2f);
    // Rolling without slip turns speed into rpm: 4 m/s / 0.35 m is 11.4 rad/s, about 109 rpm. The
    // margin of 15 leaves room for some slip.
    for (auto& w : wheels)
        EXPECT_NEAR(w->rpm(), body->velocity().z / 0.35f * 60 / (2 * Mathf::PI), 15);
    // The car still rolls forward here, so the torque must first cancel that speed; hence the
    // longer run.
    Drive(-600, 0, 0, 8);
    EXPECT_LT(body->velocity().z, -1);  // reverses
}

TEST_F(WheelColliderTest, SteeringTurnsTheCar) {
    struct Case {
        const char* name;
        float       steer;
        float       sign;
    } cases[] = {{"right", 25, 1}, {"left", -25, -1}};
    for (const Case& c : cases) {
        SetUp();  // a fresh car
        Drive(600, 0, 0, 2);
        Drive(300, c.steer, 0, 3);
        // Heading is an Euler angle, so a left turn may read as 320; DeltaAngle makes that -40,
        // and times the sign -1 it passes as 40.
        const float yaw = Mathf::DeltaAngle(0, Heading());
        EXPECT_GT(yaw * c.sign, 30) << c.name;
        EXPECT_GT(car->transform()->position().x * c.sign, 1) << c.name;
        Vector3    pos;
        Quaternion rot;
        wheels[0]->GetWorldPose(pos, rot);
        const Vector3 axle = Quat::Rotate(rot, Vec3::right);  // the spin leaves the axle alone
        EXPECT_NEAR(Vec3::SignedAngle(car->transform()->right(), axle, car->transform()->up()),
                    c.steer, 1)
            << c.name;
        Engine::Reset();
        Engine::SetFrameTime(0.02f);
    }
}

TEST_F(WheelColliderTest, BrakesStopIt) {
    Drive(800, 0, 0, 3);
    const float before = body->velocity().z;
    // The distance limit below scales with this speed, so a car that hardly moved would prove
    // nothing.
    ASSERT_GT(before, 5);
    const float z0 = car->transform()->position().z;
    Drive(0, 0, 3000, 3);
    EXPECT_LT(Speed(), 0.1f);
    // At a steady 6 m/s, 3 seconds would cover 18 m; the limit is half of that, 9 m.
    EXPECT_LT(car->transform()->position().z - z0, before * 3 / 2);  // less than a coast would
    for (auto& w : wheels) EXPECT_NEAR(w->rpm(), 0, 2);
    const float z1 = car->transform()->position().z;
    Drive(0, 0, 3000, 1);
    EXPECT_NEAR(car->transform()->position().z, z1, 0.02f);  // held by the brakes
}

}  // namespace
