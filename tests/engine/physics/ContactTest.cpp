// Trigger and collision callbacks across fixed steps, the objects that receive them, and the
// layer collision matrix.

#include "PhysicsFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Records every contact callback as "Callback:other".
class ContactLog : public Behaviour {
    COMPONENT(ContactLog, Behaviour)
  public:
    std::vector<std::string> seen;
    // A copy, so that the contacts can still be examined after the callback has returned.
    Collision                lastEnter;
    bool                     throwOnEnter = false;

    // Matches the whole entry, callback and name, so "TriggerExit:probe" does not count exits of
    // other objects.
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), what));
    }
    void OnTriggerEnter(const Ref<Collider>& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(const Ref<Collider>& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(const Ref<Collider>& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        // Stored and noted before the throw, so a callback that faults still leaves its record.
        lastEnter = c;
        Note("CollisionEnter", c.collider);
        if (throwOnEnter) throw std::runtime_error("fault in a contact callback");
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }

  private:
    // The other collider can be null by the time of the callback; the entry then reads "(gone)"
    // instead of a name.
    void Note(const char* what, const Ref<Collider>& o) {
        seen.push_back(std::string(what) + ":" + (o ? o->gameObject()->name : "(gone)"));
    }
};
REGISTER_COMPONENT(ContactLog) {}

class ContactTest : public PhysicsTest {
  protected:
    // A trigger zone at the origin and a kinematic probe that starts 5 m away.
    void MakeZone() {
        zone                                          = Box("zone", {0, 0, 0}, {2, 2, 2});
        zone->GetComponent<Collider>()->isTrigger     = true;
        zoneLog                                       = zone->AddComponent<ContactLog>();
        probe                                         = Ball("probe", {5, 0, 0}, 0.25f);
        probeLog                                      = probe->AddComponent<ContactLog>();
        // A kinematic body does not fall, so the probe moves only when a test sets its position,
        // yet having a body it still sets off the static zone.
        probe->AddComponent<Rigidbody>()->isKinematic = true;
    }
    Ref<GameObject> zone, probe;
    Ref<ContactLog> zoneLog, probeLog;
};

TEST_F(ContactTest, TriggerEntersStaysEveryStepAndExits) {
    MakeZone();
    Steps(2);
    EXPECT_TRUE(zoneLog->seen.empty());
    probe->transform()->SetPosition({0.5f, 0, 0});
    // The first of the three steps brings Enter and the other two bring Stay: the entering step
    // has no Stay of its own.
    Steps(3);
    EXPECT_EQ(zoneLog->seen, (std::vector<std::string>{"TriggerEnter:probe", "TriggerStay:probe",
                                                       "TriggerStay:probe"}));
    EXPECT_EQ(probeLog->seen.front(), "TriggerEnter:zone");  // both sides hear of it
    probe->transform()->SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(zoneLog->seen.back(), "TriggerExit:probe");
    EXPECT_EQ(zoneLog->Count("TriggerExit:probe"), 1);
    EXPECT_EQ(probeLog->Count("TriggerExit:zone"), 1);
}

TEST_F(ContactTest, StayRunsOncePerFixedStepNotPerFrame) {
    MakeZone();
    probe->transform()->SetPosition({0, 0, 0});
    Engine::SetFrameTime(0.05f);  // 2 or 3 fixed steps per frame
    Engine::Step();
    Engine::Step();
    // The number of steps is taken from the clock and rounded, as the division of floats may land
    // just beside a whole number. Two frames of 0.05 s hold five steps of 0.02 s: one Enter and
    // four Stays.
    const int steps = static_cast<int>(std::lround(Time::fixedTime() / Time::fixedDeltaTime()));
    EXPECT_EQ(zoneLog->Count("TriggerEnter:probe") + zoneLog->Count("TriggerStay:probe"), steps);
}

TEST_F(ContactTest, DisablingOrDestroyingEndsTheContact) {
    struct Case {
        const char* name;
        int         how;  // 0 disable the probe's collider, 1 deactivate it, 2 destroy it
    } cases[] = {{"collider disabled", 0}, {"object deactivated", 1}, {"object destroyed", 2}};
    for (const Case& c : cases) {
        MakeZone();
        probe->transform()->SetPosition({0, 0, 0});
        Steps(2);
        if (c.how == 0) probe->GetComponent<Collider>()->SetEnabled(false);
        if (c.how == 1) probe->SetActive(false);
        // The log component is still held by probeLog, so its entries can be counted below even
        // though its object is destroyed.
        if (c.how == 2) Destroy(probe);
        Steps(2);
        // The entry must carry the probe's name in all three cases, so the collider is still
        // reachable in the exit callback, even after a destroy.
        EXPECT_EQ(zoneLog->Count("TriggerExit:probe"), 1) << c.name;
        EXPECT_EQ(zoneLog->seen.back(), "TriggerExit:probe") << c.name;
        // The side that went away hears of it only while its object is still active.
        EXPECT_EQ(probeLog->Count("TriggerExit:zone"), c.how == 0 ? 1 : 0) << c.name;
        Engine::Reset();
    }
}

TEST_F(ContactTest, StaticTriggersIgnoreStaticColliders) {
    MakeZone();
    // The wall overlaps the zone completely but has no Rigidbody, and the probe stays 5 m away, so
    // an entry could come only from the pair of two static objects.
    Ref<GameObject> wall = Box("wall", {0, 0, 0}, {1, 1, 1});
    wall->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_TRUE(zoneLog->seen.empty());
}

TEST_F(ContactTest, FallingBodyReportsCollisionWithNormalAndClosingSpeed) {
    Ref<GameObject> ground    = Ground();
    Ref<ContactLog> groundLog = ground->AddComponent<ContactLog>();
    // The crate's underside starts at 1.5 m. Under 9.81 m/s² it lands after about 0.55 s at some
    // 5.4 m/s, above the 4 checked below, and steps of 0.02 s leave about 30 of the 60 for Stay.
    Ref<GameObject> crate     = Box("crate", {0, 2, 0}, {1, 1, 1});
    Ref<ContactLog> crateLog  = crate->AddComponent<ContactLog>();
    crate->AddComponent<Rigidbody>();
    Steps(60);
    ASSERT_EQ(crateLog->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(groundLog->Count("CollisionEnter:crate"), 1);
    EXPECT_GT(crateLog->Count("CollisionStay:Ground"), 10);
    const Collision& hit = crateLog->lastEnter;
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);  // from the ground toward the crate
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
    EXPECT_TRUE(hit.GetContact(0).thisCollider == crate->GetComponent<Collider>());
    EXPECT_TRUE(hit.gameObject == ground);
    EXPECT_GT(hit.relativeVelocity.y, 4);  // the ground closes in at the falling speed
    // The ground gets the same contact from its own side, so the normal is reversed and the
    // rigidbody is the crate's.
    EXPECT_NEAR(groundLog->lastEnter.GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_TRUE(groundLog->lastEnter.rigidbody == crate->GetComponent<Rigidbody>());

    // VelocityChange ignores the mass, so the crate leaves at 8 m/s. That keeps it in the air for
    // about 1.6 s, far longer than the 20 steps, and no second landing can add another exit.
    crate->GetComponent<Rigidbody>()->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    Steps(20);
    EXPECT_EQ(crateLog->Count("CollisionExit:Ground"), 1);
}

TEST_F(ContactTest, ChildColliderContactReachesTheBodysObject) {
    Ground();
    Ref<GameObject> body    = GameObject::Create("body");
    Ref<ContactLog> bodyLog = body->AddComponent<ContactLog>();
    body->transform()->SetPosition({0, 1, 0});
    body->AddComponent<Rigidbody>();
    // The parent has a Rigidbody but no collider, and the foot has a collider but no Rigidbody.
    // The parent's log can therefore hear of the ground only through the child's contact.
    Ref<GameObject> foot    = Box("foot", {0, 1, 0}, {1, 0.5f, 1});
    Ref<ContactLog> footLog = foot->AddComponent<ContactLog>();
    foot->transform()->SetParent(body->transform());
    Steps(60);
    EXPECT_EQ(footLog->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(bodyLog->Count("CollisionEnter:Ground"), 1);
}

TEST_F(ContactTest, AFaultyCallbackDoesNotStopTheOthers) {
    LogCapture log;
    Ground();
    Ref<GameObject> crate  = Box("crate", {0, 1, 0}, {1, 1, 1});
    Ref<ContactLog> first  = crate->AddComponent<ContactLog>();
    // The faulting log is added before the other one, so if its exception ended the round of
    // callbacks, the second log would miss its Enter.
    first->throwOnEnter    = true;
    Ref<ContactLog> second = crate->AddComponent<ContactLog>();
    crate->AddComponent<Rigidbody>();
    Steps(60);
    EXPECT_EQ(second->Count("CollisionEnter:Ground"), 1);
    EXPECT_TRUE(log.Contains("OnCollisionEnter"));
    EXPECT_GT(second->Count("CollisionStay:Ground"), 10);
}

TEST_F(ContactTest, LayerCollisionMatrixLetsIgnoredLayersPassThrough) {
    struct Case {
        const char* name;
        int         bodyLayer, floorLayer;
        bool        ignore;
        bool        lands;
    } cases[] = {
        {"default: everything collides", 8, 9, false, true},
        {"ignored pair passes through", 8, 9, true, false},
        {"same layer ignored with itself", 8, 8, true, false},
        {"other pairs unaffected", 8, 10, true, true},
    };
    for (const Case& c : cases) {
        // In the last row the floor is on layer 10 while the ignored pair is still 8 and 9, which
        // shows that ignoring one pair leaves the others alone.
        if (c.ignore) Physics::IgnoreLayerCollision(8, c.floorLayer == 10 ? 9 : c.floorLayer);
        // Asks with the layers in the opposite order, because the matrix has to be symmetric.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.floorLayer == 10 ? 9 : c.floorLayer, 8),
                  c.ignore)
            << c.name;
        Ref<GameObject> floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10}, c.floorLayer);
        Ref<ContactLog> log   = floor->AddComponent<ContactLog>();
        Ref<GameObject> crate = Box("crate", {0, 1, 0}, {1, 1, 1}, c.bodyLayer);
        crate->AddComponent<Rigidbody>();
        Steps(50);
        // A crate that lands rests with its centre at 0.5; one that passes through is well below 0
        // after 50 steps, so the sign of y tells them apart.
        EXPECT_EQ(crate->transform()->position().y > 0, c.lands) << c.name;
        EXPECT_EQ(log->Count("CollisionEnter:crate"), c.lands ? 1 : 0) << c.name;
        // Queries do not follow the matrix.
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down, 10, 1 << c.floorLayer)) << c.name;
        // The matrix is shared by the whole engine, so an ignored pair would carry over into the
        // next case without this reset.
        Engine::Reset();
        Engine::SetFrameTime(0.02f);
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9)) << "a reset restores the matrix";
    }
}

TEST_F(ContactTest, IgnoringLayersLaterSeparatesTouchingBodies) {
    Ref<GameObject> floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10}, 9);
    Ref<GameObject> crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1}, 8);
    crate->AddComponent<Rigidbody>();
    Steps(20);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    // The pair is ignored while the crate already rests on the floor, so the existing contact must
    // be dropped and the resting body has to start falling again, not just new contacts be
    // prevented.
    Physics::IgnoreLayerCollision(9, 8);
    Steps(20);
    EXPECT_LT(crate->transform()->position().y, 0);
}

}  // namespace
