// Rigid bodies: falling and bouncing to rest, force modes, explosion force, constraints,
// kinematic switching and transforms moved by code.

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"

namespace {

class RigidbodyTest : public PhysicsTest {
  protected:
    // Turns a shape from the fixture into a moving body. The mass is set before any step runs, so
    // the first simulated step already uses it.
    static Ref<Rigidbody> Body(Ref<GameObject> go, float mass = 1) {
        Ref<Rigidbody> rb = go->AddComponent<Rigidbody>();
        rb->mass          = mass;
        return rb;
    }
};

// Follows 600 steps, 12 s of simulated time, and judges the motion by its extremes, its bounces
// and its end state, not by an exact path.
TEST_F(RigidbodyTest, ThrownBallBouncesAndComesToRest) {
    Ground();
    Ref<GameObject> ball                       = Ball("ball", {0, 3, 0}, 0.25f);
    ball->GetComponent<Collider>()->bounciness = 0.8f;
    Ref<Rigidbody> rb                          = Body(ball, 0.5f);
    rb->SetVelocity({2, 4, 0});
    rb->drag        = 0.1f;
    rb->angularDrag = 1;

    // The starting values lie on the wrong side on purpose: the first sample at about y 3 replaces
    // both 0 and 10.
    float highest = 0, lowest = 10, prevVy = 0;
    int   bounces = 0;
    for (int i = 0; i < 600; ++i) {
        Engine::Step();
        const float y  = ball->transform()->position().y;
        const float vy = rb->velocity().y;
        highest        = std::max(highest, y);
        lowest         = std::min(lowest, y);
        // A bounce is a change from clearly falling to clearly rising between two steps. The 0.5
        // m/s threshold keeps the small jitter of a ball coming to rest out of the count.
        if (prevVy < -0.5f && vy > 0.5f) ++bounces;
        prevVy = vy;
    }
    // Rising at 4 m/s gains up to 16 / (2 * 9.81) = 0.8 m over the start at 3, and the drag takes
    // a little off.
    EXPECT_GT(highest, 3.5f);  // thrown upward first
    EXPECT_GE(bounces, 2);     // bounced more than once
    EXPECT_GT(lowest, 0.18f);  // sank a few centimetres at most on impact
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
    EXPECT_LT(Vec3::Magnitude(rb->velocity()), 0.05f);
    EXPECT_GT(ball->transform()->position().x, 1.0f);  // carried along by the throw
}

// Force and Acceleration are spread over the 0.02 s step, while Impulse and VelocityChange act at
// once; Force and Impulse are divided by the mass. A push of 10 on mass 2 thus gives 0.1, 0.2, 5
// and 10 m/s.
TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRules) {
    Physics::SetGravity(Vector3(0));
    struct Case {
        const char* name;
        ForceMode   mode;
        float       expected;  // m/s after one step, mass 2, push of 10 along X
    } cases[] = {
        {"force", ForceMode::Force, 10.0f / 2 * 0.02f},
        {"acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
        {"impulse", ForceMode::Impulse, 10.0f / 2},
        {"velocity change", ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Ref<Rigidbody> rb = Body(Ball(c.name, {0, 0, 0}, 0.5f), 2);
        rb->AddForce({10, 0, 0}, c.mode);
        Engine::Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << c.name;
        Engine::Step();  // continuous forces last one step
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << c.name;
        // The next ball is made at the same spot, so this one has to go first or the two would
        // push each other apart.
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueAndForceAtAPointSpinTheBody) {
    Physics::SetGravity(Vector3(0));
    Ref<Rigidbody> rb = Body(Box("crate", {0, 0, 0}, {1, 1, 1}));
    // An impulse of 1 on a mass of 1 gives 1 m/s wherever it is applied. Its lever arm of 0.5
    // along X adds a turning impulse of -0.5 about Y, which is where the negative angular velocity
    // comes from.
    rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    Engine::Step();
    EXPECT_NEAR(rb->velocity().z, 1, 1e-3f);
    EXPECT_LT(rb->angularVelocity().y, -0.5f);  // pushed forward at its right side: turns left
    Ref<Rigidbody> spinner = Body(Box("spinner", {5, 0, 0}, {1, 1, 1}));
    // Without this the damping would take part of the spin, and the result would not be exactly 2.
    spinner->angularDrag   = 0;
    spinner->AddRelativeTorque({0, 2, 0}, ForceMode::VelocityChange);
    Engine::Step();
    EXPECT_NEAR(spinner->angularVelocity().y, 2, 1e-3f);
    // Lowering the limit also slows a body that already turns faster; the next step brings it from
    // 2 down to 1.
    spinner->maxAngularVelocity = 1;
    Engine::Step();
    EXPECT_NEAR(Vec3::Magnitude(spinner->angularVelocity()), 1, 1e-3f);
}

// The push fades linearly with the distance to the crate's nearest surface, not its centre. A
// crate at 2.5 with half size 0.5 is 2 away, so it gets 100 * (1 - 2/10) = 80 m/s; at 12 the gap
// is 11.5, beyond the radius of 10. The upward modifier tilts the push but leaves its strength at
// 80.
TEST_F(RigidbodyTest, ExplosionPushesAwayAndFadesWithDistance) {
    Physics::SetGravity(Vector3(0));
    struct Case {
        const char* name;
        Vector3     position;  // of the crate, the blast at the origin, radius 10
        float       upwards;
        float       speed;   // expected m/s (force 100, impulse, mass 1)
        float       upSign;  // sign of the vertical velocity, 0 for none
    } cases[] = {
        {"near, straight out", {2.5f, 0, 0}, 0, 100 * (1 - 2.0f / 10), 0},
        {"far, weaker", {7.5f, 0, 0}, 0, 100 * (1 - 7.0f / 10), 0},
        {"out of reach", {12, 0, 0}, 0, 0, 0},
        {"upward modifier lifts", {2.5f, 0, 0}, 2, 100 * (1 - 2.0f / 10), 1},
        {"behind the blast", {0, 0, -4.5f}, 0, 100 * (1 - 4.0f / 10), 0},
    };
    for (const Case& c : cases) {
        Ref<Rigidbody> rb = Body(Box(c.name, c.position, {1, 1, 1}));
        rb->AddExplosionForce(100, Vector3(0), 10, c.upwards, ForceMode::Impulse);
        Engine::Step();
        const Vector3 v = rb->velocity();
        EXPECT_NEAR(Vec3::Magnitude(v), c.speed, 0.05f) << c.name;
        // A crate out of reach has no velocity and so no direction to compare.
        if (c.speed > 0) {
            const Vector3 away = Vec3::Normalize(Vector3(c.position.x, 0, c.position.z));
            // A dot product of 0.7 allows about 45 degrees between the push and the horizontal
            // direction, enough for the case with the upward modifier.
            EXPECT_GT(Vec3::Dot(Vec3::Normalize(v), away), 0.7f) << c.name;
        }
        if (c.upSign > 0) {
            EXPECT_GT(v.y, 1) << c.name;
        } else {
            EXPECT_NEAR(v.y, 0, 1e-3f) << c.name;
        }
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Ground();
    Ref<Rigidbody> rb = Body(Box("crate", {0, 0.5f, 0}, {1, 1, 1}));
    rb->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
    Engine::Step();
    // The push has equal parts along X and Z and is applied at the crate's top right, so a free
    // crate would slide sideways and turn. Only the Z part may show.
    rb->AddForceAtPosition({5, 0, 5}, {0.5f, 1, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(rb->transform()->position().x, 0, 1e-4f);
    EXPECT_GT(rb->transform()->position().z, 0.5f);
    EXPECT_LT(Quat::Angle(rb->transform()->rotation(), Quat::identity()), 0.01f);
}

// While kinematic, the body takes its pose from the transform, and neither gravity nor forces move
// it.
TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndSwitchBack) {
    Ref<GameObject> crate = Box("crate", {0, 5, 0}, {1, 1, 1});
    Ref<Rigidbody>  rb    = Body(crate);
    rb->isKinematic       = true;
    Steps(10);
    EXPECT_NEAR(crate->transform()->position().y, 5, 1e-5f);  // no gravity while kinematic
    crate->transform()->SetPosition({3, 5, 0});
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
    Steps(2);
    // Compared exactly: simulating the body must hand back the very position the code set, with no
    // drift.
    EXPECT_EQ(crate->transform()->position(), Vector3(3, 5, 0));
    RaycastHit hit;
    // The ray goes down at the new x of 3, so the collider has followed the transform and not just
    // the object.
    EXPECT_TRUE(Physics::Raycast({3, 10, 0}, Vec3::down, hit));
    // The impulse given while kinematic must have been dropped, not saved up: 100 on a mass of 1
    // would now send the crate up at 100 m/s.
    rb->isKinematic = false;
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, 4.8f);  // falls once dynamic
}

TEST_F(RigidbodyTest, MovedTransformTeleportsTheBodyAndOverlapsArePushedApart) {
    Ground();
    Ref<GameObject> crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    Ref<Rigidbody>  rb    = Body(crate);
    Steps(5);
    // The new position is taken over as it is, with no sweep along the way. The solver then lifts
    // the crate from 0.2 back to its resting height of 0.5 within 30 steps.
    crate->transform()->SetPosition({10, 0.2f, 0});  // sunk 0.3 into the ground
    Steps(30);
    const Vector3 p = crate->transform()->position();
    EXPECT_NEAR(p.x, 10, 0.05f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, SleepingBodiesWakeWhenTheirSupportGoesOrTheyAreIgnored) {
    Ref<GameObject> shelf = Box("shelf", {0, 1, 0}, {2, 0.2f, 2});
    Ground();
    Ref<GameObject> crate = Box("crate", {0, 1.6f, 0}, {1, 1, 1});
    Ref<Rigidbody>  rb    = Body(crate);
    Steps(200);
    // An assertion, because the rest proves something about waking only if the crate is asleep on
    // the shelf by now.
    ASSERT_TRUE(rb->IsSleeping());
    // Nothing touches the crate directly; losing its support has to wake it. It then falls 1.1 m
    // to the ground, about half a second of the 50 steps.
    shelf->SetActive(false);
    Steps(50);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

    Ref<GameObject> other = Box("other", {0, 3, 0}, {1, 1, 1});
    Body(other);
    // The ignored pair is tested while the two are still apart. If they collided, the upper crate
    // would rest on the lower one at y 1.5 and not at 0.5.
    Physics::IgnoreCollision(other->GetComponent<Collider>(), crate->GetComponent<Collider>());
    Steps(100);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f);  // fell through the crate
}

// The balls have no rigid body of their own, so parenting them to the root joins their colliders
// to its body.
TEST_F(RigidbodyTest, CollidersOfChildrenFormOneBody) {
    Ground();
    Ref<GameObject> root = GameObject::Create("dumbbell");
    root->transform()->SetPosition({0, 2, 0});
    Ref<Rigidbody>  rb    = Body(root, 2);
    Ref<GameObject> left  = Ball("left", {-1, 2, 0}, 0.3f);
    Ref<GameObject> right = Ball("right", {1, 2, 0}, 0.3f);
    left->transform()->SetParent(root->transform());
    right->transform()->SetParent(root->transform());
    Steps(150);
    EXPECT_NEAR(left->transform()->position().y, 0.3f, 0.03f);
    EXPECT_NEAR(right->transform()->position().y, 0.3f, 0.03f);
    // The balls must stay exactly as far apart as they were placed, which two separate bodies
    // would not guarantee on landing.
    EXPECT_NEAR(Vec3::Distance(left->transform()->position(), right->transform()->position()), 2,
                1e-3f);
    EXPECT_TRUE(left->GetComponent<Collider>()->attachedRigidbody() == rb);
    // Two equal balls on either side put the centre of mass midway, at the root.
    EXPECT_NEAR(rb->worldCenterOfMass().x, root->transform()->position().x, 1e-3f);
}

// A body takes the inertia of the colliders it has when it steps, also of those that joined it
// after it was made (a prefab's children wake after its root).
TEST_F(RigidbodyTest, TheInertiaIsThatOfTheCollidersWhicheverCameFirst) {
    Physics::SetGravity(Vector3(0));
    struct Case {
        const char* name;
        bool        bodyFirst, onChild;
    };
    const Case cases[] = {
        {"the collider first", false, false},
        {"the body first, then its own collider", true, false},
        {"the body first, then a child's collider", true, true},
    };
    for (const Case& c : cases) {
        Ref<GameObject> crate = GameObject::Create("crate");
        Ref<Rigidbody>  rb;
        if (c.bodyFirst) {
            rb = Body(crate);
            // Steps once so that the body is simulated without any collider, and has to take up
            // the new inertia when one arrives later.
            Engine::Step();
        }
        Ref<GameObject> holder = crate;
        if (c.onChild) {
            holder = GameObject::Create("part");
            // Passing false keeps the local pose, so the part sits at the crate's origin and the
            // expected inertia is the same in every case.
            holder->transform()->SetParent(crate->transform(), false);
        }
        holder->AddComponent<BoxCollider>()->size = {1, 1, 1};
        if (!rb) rb = Body(crate);
        rb->angularDrag = 0;
        // With inertia 1/6, a turning impulse of 0.5 gives 0.5 * 6 = 3 rad/s. Inertia left over
        // from the time without a collider would show up as another speed.
        rb->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
        Engine::Step();
        // A unit cube of 1 kg: I = 1/6 kg m2 about each axis.
        EXPECT_NEAR(rb->angularVelocity().y, 3, 0.01f) << c.name;
        DestroyImmediate(crate);
    }
}

TEST_F(RigidbodyTest, BadMassIsReplacedAndLogged) {
    LogCapture     log;
    Ref<Rigidbody> rb = Body(Ball("ball", {0, 0, 0}, 0.5f), 0);
    Steps(3);
    // Three steps but one message: the bad value is reported once and not on every step.
    EXPECT_EQ(log.Count("mass 0 is not above 0"), 1);
    rb->AddForce({1, 0, 0}, ForceMode::Impulse);
    Engine::Step();
    // An impulse of 1 yields 1 m/s, so the mass standing in for 0 is 1.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-3f);
}

TEST_F(RigidbodyTest, NonFiniteValuesAreLoggedOnceAndLeaveTheWorldSound) {
    LogCapture      log;
    const float     nan   = std::numeric_limits<float>::quiet_NaN();
    Ref<GameObject> crate = Box("crate", {0, 5, 0}, {1, 1, 1});
    Ref<Rigidbody>  rb    = Body(crate);
    Ref<GameObject> wall  = Box("wall", {0, 0, 10}, {1, 1, 1});
    // Both objects are simulated with good values first, so the bad ones below have a working
    // state to damage.
    Steps(2);
    // Position, size, force and velocity all go bad before the same step, and the three steps
    // after it must still log each pose or size problem only once.
    crate->transform()->SetPosition({nan, 0, 0});
    wall->GetComponent<BoxCollider>()->size = {nan, 1, 1};
    rb->AddForce({nan, 0, 0});
    rb->SetVelocity({0, nan, 0});
    Steps(3);
    EXPECT_EQ(log.Count("position or rotation is not finite"), 1);
    EXPECT_EQ(log.Count("size, centre or scale is not finite"), 1);
    EXPECT_TRUE(log.Contains("non-finite force"));
    // With its old size the wall would be hit at 9.5, well within the range of 20.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 20));  // the wall has no shape
    // One finite position is enough to bring the body back; it needs no new component. The finite
    // velocity below shows that none of the earlier NaN values stayed in it.
    crate->transform()->SetPosition({0, 5, 0});
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, 5);  // simulated again
    EXPECT_TRUE(std::isfinite(rb->velocity().y));
}

}  // namespace
