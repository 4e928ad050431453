// The character controller's sweep and slide: steps, walls, slopes, ceilings, grounding, hit
// callbacks, SimpleMove's gravity, and the character motor on top of it.

#include "PhysicsFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Drives a capsule character over simple boxes with SimpleMove, Move or the motor, one call or
// input per frame of 0.02 s, and checks where its feet end up and what it touched. The fixture
// puts a hit log on the same object as the controller, so the controller's callbacks collect there
// while it moves. Tests that loop over cases rebuild the scene each time: they reset the engine
// and then set the frame time again, because the walking helper counts its frames by it.
class HitLog : public Behaviour {
    COMPONENT(HitLog, Behaviour)
  public:
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
    bool Touched(const std::string& name) const {
        for (auto& h : hits)
            if (h.gameObject && h.gameObject->name == name) return true;
        return false;
    }
};
REGISTER_COMPONENT(HitLog) {}

class CharacterControllerTest : public PhysicsTest {
  protected:
    // A 2 m capsule of radius 0.5 standing on the ground at x, its transform at its feet.
    Ref<CharacterController> Character(Vector3 feet) {
        Ref<GameObject> go = GameObject::Create("player");
        go->transform()->SetPosition(feet);
        Ref<CharacterController> cc = go->AddComponent<CharacterController>();
        // Half the height: it puts the capsule's bottom at the transform, so a position y of 0
        // reads as standing on the ground.
        cc->center                  = {0, 1, 0};
        log                         = go->AddComponent<HitLog>();
        return cc;
    }
    // Walks with SimpleMove at `speed` for `seconds` of frames.
    static void Walk(const Ref<CharacterController>& cc, Vector3 speed, float seconds) {
        // Turns seconds into frames, so 2 s are 100 calls. SimpleMove takes a speed per second and
        // has to be called once in each frame.
        for (int i = 0; i < int(seconds / 0.02f); ++i) {
            cc->SimpleMove(speed);
            Engine::Step();
        }
    }
    static Vector3 Feet(const Ref<CharacterController>& cc) { return cc->transform()->position(); }
    Ref<HitLog>    log;
};

TEST_F(CharacterControllerTest, ClimbsStepsUpToStepOffset) {
    // stepOffset is left at its default, and the two middle heights bracket it: 0.28 is still
    // climbed, 0.36 is not.
    struct Case {
        const char* name;
        float       stepHeight;
        bool        climbs;
    } cases[] = {{"low kerb", 0.15f, true},
                 {"step at the limit", 0.28f, true},
                 {"just above the limit", 0.36f, false},
                 {"knee-high block", 0.6f, false}};
    for (const Case& c : cases) {
        Ground();
        Box("step", {0, c.stepHeight / 2, 6}, {4, c.stepHeight, 8});  // from z 2 on
        Ref<CharacterController> cc = Character({0, 0, 0});
        // Unhindered, 3 m/s for 2 s would reach z 6, which is still on the step, as that ends at z
        // 10.
        Walk(cc, {0, 0, 3}, 2);
        if (c.climbs) {
            EXPECT_GT(Feet(cc).z, 2.5f) << c.name;
            EXPECT_NEAR(Feet(cc).y, c.stepHeight, 0.03f) << c.name;
            EXPECT_TRUE(cc->isGrounded()) << c.name;
        } else {
            EXPECT_NEAR(Feet(cc).z, 1.5f, 0.05f) << c.name;  // stopped by its radius
            EXPECT_NEAR(Feet(cc).y, 0, 0.03f) << c.name;
            EXPECT_TRUE((cc->collisionFlags() & CollisionFlags::Sides) != 0) << c.name;
        }
        Engine::Reset();
        Engine::SetFrameTime(0.02f);
    }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksInto) {
    Ground();
    Box("wall", {0, 1, 2}, {10, 2, 1});  // face at z 1.5
    Ref<CharacterController> cc = Character({0, 0, 0});
    // Each axis gets about 2.83 m/s of the 4. The wall takes the z part, and x may keep up to 2.8
    // m after one second.
    Walk(cc, Vec3::Normalize(Vector3(1, 0, 1)) * 4.0f, 1);
    EXPECT_NEAR(Feet(cc).z, 1.0f, 0.03f);  // held off by the radius
    EXPECT_GT(Feet(cc).x, 1.5f);           // the along-wall part of the motion remains
    EXPECT_TRUE(log->Touched("wall"));
    // Picks the first hit on the wall, since contacts with the ground can be in the same list. The
    // reference stays valid because no further step adds to the vector.
    const ControllerColliderHit& h = [&]() -> const ControllerColliderHit& {
        for (auto& x : log->hits)
            if (x.gameObject->name == "wall") return x;
        return log->hits.front();
    }();
    EXPECT_NEAR(h.normal.z, -1, 1e-3f);
    EXPECT_NEAR(h.point.z, 1.5f, 0.02f);
    EXPECT_TRUE(h.controller == cc);
    EXPECT_GT(h.moveLength, 0);
    EXPECT_NEAR(Vec3::Magnitude(h.moveDirection), 1, 1e-4f);
}

TEST_F(CharacterControllerTest, SlopesSteeperThanTheLimitAreWalls) {
    struct Case {
        const char* name;
        float       degrees;
        bool        climbs;
    } cases[] = {{"gentle ramp", 25, true}, {"steep ramp", 60, false}};
    for (const Case& c : cases) {
        Ground();
        Ref<GameObject> ramp = Box("ramp", {0, 0, 6}, {6, 0.2f, 8});
        // The box turns about its centre at y 0, so its near half sinks below the ground and the
        // slope emerges just short of z 6, where the character walks into it.
        ramp->transform()->SetRotation(Quat::Euler(-c.degrees, 0, 0));  // rises toward +z
        Ref<CharacterController> cc = Character({0, 0, 0});
        Walk(cc, {0, 0, 4}, 2);
        EXPECT_EQ(Feet(cc).y > 1.0f, c.climbs) << c.name << " y " << Feet(cc).y;
        Engine::Reset();
        Engine::SetFrameTime(0.02f);
    }
}

TEST_F(CharacterControllerTest, FallsWithGravityAndLandsGrounded) {
    Ground();
    Ref<CharacterController> cc = Character({0, 3, 0});
    cc->SimpleMove(Vector3(0));
    EXPECT_FALSE(cc->isGrounded());
    Walk(cc, Vector3(0), 0.4f);
    // Under 9.81 m/s², 0.4 s of falling gives about 3.9 m/s and uses 0.8 m of the 3 m drop, so the
    // character is still in the air here.
    EXPECT_LT(cc->velocity().y, -2);  // accelerating
    Walk(cc, Vector3(0), 1.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, 0, 0.03f);
    EXPECT_TRUE(log->Touched("Ground"));
    Walk(cc, Vector3(0), 1.0f);
    EXPECT_NEAR(Feet(cc).y, 0, 0.03f);  // stays put, grounded every frame
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, CeilingsStopARiseAndTriggersDoNotBlock) {
    Ground();
    Box("ceiling", {0, 3, 0}, {4, 1, 4});  // underside at 2.5
    Ref<GameObject> zone                      = Box("zone", {0, 1, 2}, {4, 2, 1});
    zone->GetComponent<Collider>()->isTrigger = true;
    Ref<CharacterController> cc               = Character({0, 0, 0});
    // The head is at 2 m and the ceiling at 2.5 m, so only 0.5 m of the 1.5 m asked for is
    // possible.
    CollisionFlags           f                = cc->Move({0, 1.5f, 0});
    EXPECT_TRUE((f & CollisionFlags::Above) != 0);
    EXPECT_NEAR(Feet(cc).y, 0.5f, 0.03f);
    // The ground cuts this move short after 0.5 m. The next one crosses the zone, which spans z
    // 1.5 to 2.5, in a single call.
    cc->Move({0, -1, 0});
    cc->Move({0, 0, 4});
    EXPECT_NEAR(Feet(cc).z, 4, 1e-3f);  // straight through the trigger
    EXPECT_FALSE(log->Touched("zone"));
}

TEST_F(CharacterControllerTest, OverlapsArePushedOutAndOthersCollideWithIt) {
    Ground();
    Ref<CharacterController> cc = Character({0, 0, 0});
    Box("crate", {0.8f, 1, 0}, {1, 1, 1});  // overlaps the capsule by 0.2
    // The overlap is resolved as part of a move, so a tiny one in another direction is enough to
    // push the character out along x.
    cc->Move({0, 0, 0.01f});
    const float x = Feet(cc).x;
    EXPECT_NEAR(x, -0.2f, 0.02f);  // the crate's face is at 0.3
    // A falling body lands on top of the controller's capsule.
    Ref<GameObject> ball = Ball("ball", {x, 3, 0}, 0.2f);
    ball->AddComponent<Rigidbody>();
    Steps(40);
    EXPECT_NEAR(ball->transform()->position().y, 2.2f, 0.05f);
    // At x -0.2 the ray misses the crate, whose face is at 0.3, so only the controller's capsule
    // can answer it.
    EXPECT_TRUE(Physics::Raycast({x, 1, -5}, Vec3::forward, 10));
    cc->detectCollisions = false;
    Engine::Step();
    EXPECT_FALSE(Physics::Raycast({x, 1, -5}, Vec3::forward, 10));
}

TEST_F(CharacterControllerTest, MoveOnADisabledControllerIsLoggedOnce) {
    LogCapture               capture;
    Ref<CharacterController> cc = Character({0, 0, 0});
    cc->SetEnabled(false);
    cc->Move({1, 0, 0});
    cc->Move({1, 0, 0});
    EXPECT_EQ(Feet(cc), Vector3(0));
    EXPECT_EQ(capture.Count("not enabled on an active object"), 1);
}

TEST_F(CharacterControllerTest, MotorWalksAtTheSpeedOfTheDirectionAndJumps) {
    Ground();
    Ref<CharacterController> cc    = Character({0, 0, 0});
    Ref<CharacterMotor>      motor = cc->gameObject()->AddComponent<CharacterMotor>();
    motor->maxForwardSpeed         = 6;
    motor->maxBackwardsSpeed       = 2;
    motor->maxSidewaysSpeed        = 4;
    Steps(10);
    ASSERT_TRUE(motor->grounded);
    struct Case {
        const char* name;
        Vector3     input;
        float       speed;
    } cases[] = {{"forward", {0, 0, 1}, 6},
                 {"backwards", {0, 0, -1}, 2},
                 {"sideways", {1, 0, 0}, 4},
                 {"half stick forward", {0, 0, 0.5f}, 3}};
    for (const Case& c : cases) {
        motor->inputMoveDirection = c.input;
        Steps(30);
        Vector3 v = cc->velocity();
        // The vertical part comes from gravity, not from walking. The length of the input scales
        // the speed, so half a stick forward gives 0.5 * 6 = 3.
        v.y       = 0;
        EXPECT_NEAR(Vec3::Magnitude(v), c.speed, 0.05f) << c.name;
    }
    motor->speedFactor        = 2;
    motor->inputMoveDirection = {0, 0, 1};
    Steps(30);
    EXPECT_NEAR(cc->velocity().z, 12, 0.1f);

    motor->inputMoveDirection = Vector3(0);
    motor->speedFactor        = 1;
    Steps(30);
    motor->jumpHeight = 1;
    motor->inputJump  = true;
    float peak        = 0;
    // The height is sampled after every step because the top of the jump lasts only a moment; the
    // final position alone would show just the landing.
    for (int i = 0; i < 100; ++i) {
        Engine::Step();
        peak = std::max(peak, Feet(cc).y);
    }
    EXPECT_NEAR(peak, 1, 0.05f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(Feet(cc).y, 0, 0.03f);  // held jump input: one jump only
}

}  // namespace
