// The effects of the player's hits with the shipped rig's effect objects, marks and sounds: the
// impact effect and sound by surface and by knife, where the effect's parts go and which emit,
// the sound kept when none is chosen, the marks (where, under what, unstretched, not on soldiers,
// hostages and the like, gone after 30 s or when the barrel under them breaks, fading from 10 s)
// and the tracers.

#include <set>

#include "engine/audio/AudioHistory.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "mission/BreakableObject.h"
#include "player/FadeOutDecals.h"
#include "player/WeaponEffects.h"
#include "tests/player/PlayerFixture.h"

namespace {

// The tolerance for positions and directions; checks that pass through a scaled parent use the
// looser 1e-3.
constexpr float kNear = 1e-4f;

// The cases build their own hits and hand them straight to the effects component, so no shot has
// to be fired or aimed. The weapon still matters: its swing delay, pellet count and fire mode are
// read to choose the effect, the sound and the volume.
class WeaponEffectsTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Build();
        Settle();
        effects = player->WeaponEffectsComponent;
        ASSERT_TRUE(effects);
        weapon           = GiveWeapon();
        weapon->semiAuto = true;
        weapon->SetEnabled(false);  // the cases make the hits themselves
    }
    // A swing delay above zero is what makes the effects treat the weapon as a knife; zero makes
    // it a gun.
    void Knife() const { weapon->meleeSwingDelay = 0.25f; }

    // A surface 20 m ahead, tagged and scaled as asked.
    static Ref<GameObject> Surface(const char* tag, int layer = 0, Vector3 scale = {1, 1, 1}) {
        auto obj = GameObject::Create(std::string("Wall ") + tag);
        obj->transform()->SetPosition(Vector3(0, 1, 20));
        obj->transform()->SetLocalScale(scale);
        obj->tag                               = tag;
        obj->layer                             = layer;
        // The box is 0.2 deep around z = 20, which puts its unscaled front face at 19.9, the depth
        // of the default hit point below.
        obj->AddComponent<BoxCollider>()->size = Vector3(2, 2, 0.2f);
        return obj;
    }
    // No ray is cast: the point and normal are taken as given, even where the wall's scale would
    // move its real face.
    static RaycastHit HitOn(const Ref<GameObject>& surface, Vector3 point = {0.2f, 1.3f, 19.9f},
                            Vector3 normal = {0, 0, -1}) {
        RaycastHit hit;
        hit.point     = point;
        hit.normal    = normal;
        hit.collider  = surface->GetComponent<Collider>();
        hit.transform = surface->transform();
        return hit;
    }
    // Every effect object's particle systems switched off and parked.
    void Quiet() const {
        // Systems left emitting or in place by an earlier row would let a later check pass by
        // accident, so every row that looks at them starts from here.
        for (auto ps : FindObjectsOfType<ParticleSystem>()) {
            ps->enableEmission = false;
            ps->transform()->SetPosition(Vector3(0, -100, 0));
        }
    }
    static std::vector<Ref<FadeOutDecals>> Marks() { return FindObjectsOfType<FadeOutDecals>(); }
    // This needs at least one recorded sound, so it is called after an impact has played one.
    static const AudioPlayRecord&          LastSound() { return AudioHistory::Entries().back(); }

    Ref<WeaponEffects>  effects;
    Ref<WeaponBehavior> weapon;
};

TEST_F(WeaponEffectsTest, TheSurfaceChoosesTheEffectAndTheSound) {
    struct Case {
        const char*     tag;
        bool            knife;
        // A pointer to the member lets the table name an effect slot before the fixture's
        // component exists; the loop applies it to the live object.
        Ref<GameObject> WeaponEffects::*effect;
        const char*                     sound;
    };
    using E            = WeaponEffects;
    // A knife changes effect and sound on metal, wood, stone and dirt. On flesh it changes just
    // the sound, and on water and glass neither. Tags without an entry of their own, here Untagged
    // and Terrain, fall back to dirt.
    const Case cases[] = {
        {"Metal", false, &E::metalImpact, "Sounds/ImpactMetal"},
        {"Wood", false, &E::woodImpact, "Sounds/ImpactWood"},
        {"Water", false, &E::waterImpact, "Sounds/ImpactWater"},
        {"Glass", false, &E::glassImpact, "Sounds/ImpactGlass"},
        {"Flesh", false, &E::fleshImpact, "Sounds/ImpactFlesh"},
        {"Stone", false, &E::stoneImpact, "Sounds/ImpactStone"},
        {"Dirt", false, &E::dirtImpact, "Sounds/ImpactDirt"},
        {"Untagged", false, &E::dirtImpact, "Sounds/ImpactDirt"},
        {"Metal", true, &E::metalImpactMelee, "Sounds/KnifeImpactMetal"},
        {"Wood", true, &E::woodImpactMelee, "Sounds/KnifeImpactWood"},
        {"Stone", true, &E::stoneImpactMelee, "Sounds/KnifeImpactStone"},
        {"Flesh", true, &E::fleshImpact, "Sounds/KnifeImpactFlesh"},
        {"Water", true, &E::waterImpact, "Sounds/ImpactWater"},
        {"Glass", true, &E::glassImpact, "Sounds/ImpactGlass"},
        {"Dirt", true, &E::dirtImpactMelee, "Sounds/KnifeImpactDirt"},
        {"Terrain", true, &E::dirtImpactMelee, "Sounds/KnifeImpactDirt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.knife ? " by knife" : " by gun"));
        // The rows share one weapon, so the delay is written for guns as well; otherwise a knife
        // row would carry over.
        weapon->meleeSwingDelay = c.knife ? 0.25f : 0;
        auto surface            = Surface(c.tag);
        Quiet();
        const RaycastHit hit = HitOn(surface);
        effects->ImpactEffects(hit);
        const auto chosen = effects.get()->*c.effect;
        ASSERT_TRUE(chosen);
        EXPECT_EQ(effects->impactObj, chosen);
        const auto parts = chosen->GetComponentsInChildren<ParticleSystem>(true);
        // There are as many particle systems as direct children, so the loop below covers the
        // whole effect.
        EXPECT_EQ(static_cast<int>(parts.size()), chosen->transform()->childCount());
        for (const auto& ps : parts) EXPECT_TRUE(ps->enableEmission) << ps->name();
        size_t emitting = 0;
        // Adding the flags counts the emitting systems in the whole scene. As the chosen parts all
        // emit, an equal total means that none outside them does.
        for (const auto& ps : FindObjectsOfType<ParticleSystem>()) emitting += ps->enableEmission;
        EXPECT_EQ(emitting, parts.size()) << "nothing but the chosen effect emits";
        EXPECT_EQ(LastSound().clip, c.sound);
        EXPECT_NEAR(Vec3::Distance(LastSound().position, hit.point), 0, kNear);
        Destroy(surface);
    }
}

TEST_F(WeaponEffectsTest, TheVolumeFollowsTheWeapon) {
    struct Case {
        const char* name;
        int         projectiles;
        bool        semi;
        float       volume;
    };
    // The pellet count outweighs the fire mode: the shotgun is semi-automatic too, yet gets 0.35
    // instead of 1.
    const Case cases[] = {{"semi-automatic", 1, true, 1},
                          {"automatic", 1, false, 0.8f},
                          {"a shotgun", 8, true, 0.35f}};
    auto       wall    = Surface("Stone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->projectileCount = c.projectiles;
        weapon->semiAuto        = c.semi;
        effects->ImpactEffects(HitOn(wall));
        // The computed volume and the one that was played are compared separately, so a value that
        // is worked out but not passed on would show.
        EXPECT_FLOAT_EQ(effects->hitVolumeAmt, c.volume);
        EXPECT_NEAR(LastSound().volume, c.volume, kNear);
    }
}

// Sparks stand off the surface, splashes sink into it, blood comes toward the camera; all turn to
// the normal and emit, except the smoke and debris on soldiers and falling props.
TEST_F(WeaponEffectsTest, TheEffectsPartsGoWhereTheirNamesSay) {
    const Vector3 p{1, 2, 19.9f};
    // The normal leans 45 degrees, so a shift along it cannot be mistaken for a shift along one
    // axis. A spark 0.075 off p lands near (1, 2.053, 19.847).
    const Vector3 n          = Vec3::Normalize(Vector3(0, 1, -1));
    // Blood is placed by the camera and not by the normal, so its expected point needs this
    // direction.
    const Vector3 camForward = Camera::main()->transform()->forward();
    struct Part {
        const char* name;
        Vector3     at;
    };
    struct Case {
        const char*           tag;
        int                   layer;
        std::vector<Part>     parts;
        std::set<std::string> quiet;  // moved but not emitting
    };
    // The smoke and debris fall silent because of the layer: 13 and 9 do it, while stone on layer
    // 12 still emits its debris. Silent parts are moved to the hit all the same.
    const Case cases[] = {
        {"Metal",
         0,
         {{"HitSpark", p + n * 0.075f}, {"HitSpark2", p + n * 0.075f}, {"SlowSmoke", p}},
         {}},
        {"Water", 0, {{"FastSplash", p - n * 0.15f}, {"SlowSmoke", p}}, {}},
        {"Flesh", 13, {{"BloodSplatter", p - camForward * 0.4f}, {"FastSmoke", p}}, {"FastSmoke"}},
        {"Wood",
         9,
         {{"Debris", p}, {"SlowSmoke", p}, {"FastSmoke", p}},
         {"Debris", "SlowSmoke", "FastSmoke"}},
        {"Stone", 12, {{"HitSpark", p + n * 0.075f}, {"Debris", p}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " on layer " + std::to_string(c.layer));
        auto surface = Surface(c.tag, c.layer);
        Quiet();
        effects->ImpactEffects(HitOn(surface, p, n));
        auto effect = effects->impactObj;
        ASSERT_TRUE(effect);
        for (const Part& part : c.parts) {
            SCOPED_TRACE(part.name);
            Ref<Transform> child;
            // The part is looked up by name among the direct children, so the order of the
            // children does not matter.
            for (int i = 0; i < effect->transform()->childCount(); ++i)
                if (effect->transform()->GetChild(i)->name() == part.name)
                    child = effect->transform()->GetChild(i);
            ASSERT_TRUE(child);
            EXPECT_NEAR(Vec3::Distance(child->position(), part.at), 0, kNear);
            const bool quiet = c.quiet.contains(part.name);
            EXPECT_EQ(child->GetComponent<ParticleSystem>()->enableEmission, !quiet);
            // The turn to the normal is required just of the parts that emit.
            if (!quiet) {
                EXPECT_NEAR(Vec3::Distance(child->up(), n), 0, kNear);
            }
        }
        Destroy(surface);
    }
}

// A gun whose list starts with an unset sound keeps the last impact's sound, and so does an empty
// list (skipped rather than indexed); the knife takes any entry.
TEST_F(WeaponEffectsTest, AnUnsetOrEmptySoundListKeepsTheLastSound) {
    // The glass impact comes first to leave a known last sound behind, which the metal rows then
    // have to keep.
    auto glass = Surface("Glass");
    effects->ImpactEffects(HitOn(glass));
    EXPECT_EQ(effects->hitSound, "Sounds/ImpactGlass") << "the glass list's first entry is set";
    auto metal = Surface("Metal");
    struct Case {
        const char*              name;
        bool                     knife;
        std::vector<std::string> list;
        std::string              sound;
    };
    // There is no row for a knife with an unset first entry, because the knife may pick that entry
    // and the kept sound would not be certain.
    const Case cases[] = {
        {"a gun, first entry unset", false, {""}, "Sounds/ImpactGlass"},
        {"a gun, empty list", false, {}, "Sounds/ImpactGlass"},
        {"a knife, empty list", true, {}, "Sounds/ImpactGlass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->meleeSwingDelay         = c.knife ? 0.25f : 0;
        // Both lists get the same contents, so the row holds whichever of the two the swing delay
        // selects.
        effects->metalImpactSounds      = c.list;
        effects->metalImpactSoundsMelee = c.list;
        effects->hitSound               = "Sounds/ImpactGlass";
        // The count must rise by one: the kept sound is played again for the new hit, not merely
        // remembered.
        const int before                = AudioHistory::Count("Sounds/ImpactGlass");
        effects->ImpactEffects(HitOn(metal));
        EXPECT_EQ(effects->hitSound, c.sound);
        EXPECT_EQ(AudioHistory::Count("Sounds/ImpactGlass"), before + 1);
    }
}

// Eight pellets into a scaled wall: eight marks, each under its own holder below the wall, off
// the surface by 0.025, unstretched by the wall's scale, each with its own size and turn; the
// shared effect re-emits for each, at a third of the volume.
TEST_F(WeaponEffectsTest, AShotgunBlastLeavesEightMarks) {
    weapon->projectileCount     = 8;
    // The three scale factors all differ, so a mark that took on the wall's scale would be off on
    // at least one axis.
    auto                 wall   = Surface("Wood", 0, {4, 2, 0.5f});
    auto                 tmpl   = effects->woodMarks.front();
    const Vector3        own    = tmpl->transform()->localScale();
    const int            sounds = AudioHistory::Count("Sounds/ImpactWood");
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i) {
        // The points run from x = -0.7 to 0.7 in steps of 0.2, so each mark has a place of its
        // own. The check below compares mark i with point i and so relies on the marks being found
        // in the order they were made.
        points.push_back(Vector3(-0.7f + 0.2f * static_cast<float>(i), 1 + 0.05f * i, 19.9f));
        const RaycastHit hit = HitOn(wall, points.back());
        effects->ImpactEffects(hit);
        effects->BulletMarks(hit);
    }
    EXPECT_EQ(AudioHistory::Count("Sounds/ImpactWood"), sounds + 8);
    EXPECT_NEAR(LastSound().volume, 0.35f, kNear);
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 8u);
    std::set<float> sizes, turns;
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        auto m      = marks[i]->transform();
        auto holder = m->parent();
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->parent(), wall->transform());
        // One holder per mark lets each keep its own size and turn and be removed alone.
        EXPECT_EQ(holder->childCount(), 1);
        // The normal points along -z, so a hit at 19.9 puts its mark at 19.875, clear of the
        // surface.
        EXPECT_NEAR(Vec3::Distance(m->position(), points[i] + Vector3(0, 0, -0.025f)), 0, 1e-3f);
        const Vector3 world = m->lossyScale();
        // The difference in world size gives back the random change, at most 0.25 either way.
        // Measuring it in world space leaves out the scale of the wall and the holder.
        const float   r     = world.x - own.x;
        EXPECT_GE(r, -0.25f - kNear);
        EXPECT_LE(r, 0.25f + kNear);
        EXPECT_NEAR(world.z - own.z, r, 1e-3f) << "the same change on x and z";
        EXPECT_NEAR(world.y, own.y, 1e-3f) << "the wall's scale does not stretch it";
        EXPECT_NEAR(Vec3::Distance(m->up(), Vector3(0, 0, -1)), 0, 1e-3f) << "along the normal";
        sizes.insert(r);
        // Up is fixed along the normal, so a different x of the forward axis can only come from a
        // turn about it.
        turns.insert(m->forward().x);
    }
    // Asking for more than 4 different values out of 8 proves the randomness without failing over
    // a chance repeat.
    EXPECT_GT(sizes.size(), 4u) << "random sizes";
    EXPECT_GT(turns.size(), 4u) << "random turns about the normal";
    // The life of 30 s is bracketed: all eight marks are there after 29.5 s and none after 30.5 s.
    RunGameTime(29.5f);
    EXPECT_EQ(Marks().size(), 8u);
    RunGameTime(1);
    EXPECT_TRUE(Marks().empty()) << "gone after 30 s";
    EXPECT_EQ(wall->transform()->childCount(), 0) << "with their holders";
}

// A knife mark keeps the template's size; the knife's list by surface.
TEST_F(WeaponEffectsTest, AKnifeMarksWithItsOwnTemplates) {
    Knife();
    struct Case {
        const char* tag;
        const char* mark;  // the template's name
    };
    // Stone takes the knife's dirt mark, and glass keeps the bullet mark.
    const Case cases[] = {{"Metal", "KnifeMarkMetal"},
                          {"Wood", "KnifeMarkWood"},
                          {"Dirt", "KnifeMarkDirt"},
                          {"Stone", "KnifeMarkDirt"},
                          {"Glass", "BulletMarkGlass"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto surface = Surface(c.tag);
        effects->BulletMarks(HitOn(surface));
        ASSERT_TRUE(effects->markObj);
        // markObj is the template that was chosen, not the copy on the wall, so its name and scale
        // serve as the reference.
        EXPECT_EQ(effects->markObj->name, c.mark);
        const auto marks = Marks();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NEAR(Vec3::Distance(marks[0]->transform()->lossyScale(),
                                   effects->markObj->transform()->localScale()),
                    0, 1e-3f);
        Destroy(surface);
        // The Step lets the destroyed wall and its mark go before the next row expects to find
        // exactly one mark.
        Engine::Step();
    }
}

TEST_F(WeaponEffectsTest, NoMarkWhereMarksDoNotBelong) {
    struct Case {
        const char* name;
        const char* tag;
        int         layer;
        Vector3     scale;
    };
    // The layer rows carry tags that do not forbid marks by themselves, and the tag rows stay on
    // layer 0, so each row tests a single reason. The last wall has a y scale of 0, which cannot
    // be undone for a mark since it would mean dividing by zero.
    const Case cases[] = {
        {"a soldier", "Untagged", 13, {1, 1, 1}},
        {"a head", "Untagged", 26, {1, 1, 1}},
        {"a falling prop", "Wood", 9, {1, 1, 1}},
        {"a hostage", "Hostage", 0, {1, 1, 1}},
        {"a no-mark surface", "NoHitMark", 0, {1, 1, 1}},
        {"a pickup", "PickUp", 0, {1, 1, 1}},
        {"flesh", "Flesh", 0, {1, 1, 1}},
        {"water", "Water", 0, {1, 1, 1}},
        {"a surface flat to nothing", "Stone", 0, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = Surface(c.tag, c.layer, c.scale);
        effects->BulletMarks(HitOn(surface));
        EXPECT_TRUE(Marks().empty());
        // An empty holder left under the surface would count as a child, so this also covers marks
        // given up halfway.
        EXPECT_EQ(surface->transform()->childCount(), 0);
        Destroy(surface);
    }
    // This hit has a point but no collider or transform, so both calls have to stop before they
    // read a tag or a layer.
    RaycastHit nothing;
    nothing.point = Vector3(0, 1, 20);
    effects->BulletMarks(nothing);
    effects->ImpactEffects(nothing);
    EXPECT_TRUE(Marks().empty()) << "a hit without a collider";
}

// An empty template list for the surface makes no mark instead of indexing it.
TEST_F(WeaponEffectsTest, AnEmptyMarkListMakesNoMark) {
    effects->stoneMarks.clear();
    auto stone = Surface("Stone");
    effects->BulletMarks(HitOn(stone));
    EXPECT_TRUE(Marks().empty());
    // The dirt hit shows that the empty stone list stops just its own surface and leaves the
    // component working.
    effects->BulletMarks(HitOn(Surface("Dirt")));
    EXPECT_EQ(Marks().size(), 1u) << "other surfaces still get theirs";
}

// A mark on a breakable barrel goes the moment the barrel's mesh is switched off.
TEST_F(WeaponEffectsTest, AMarkOnABarrelGoesWhenItBreaks) {
    auto barrel = Surface("Metal");
    barrel->AddComponent<BreakableObject>();
    auto mesh = barrel->AddComponent<MeshRenderer>();
    // The wall has the same tag as the barrel but no breakable part, so the difference between the
    // two marks comes from the barrel alone.
    auto wall = Surface("Metal");
    effects->BulletMarks(HitOn(barrel));
    effects->BulletMarks(HitOn(wall));
    Engine::Step();
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 2u);
    Ref<FadeOutDecals> onBarrel, onWall;
    // Only the mark on the barrel holds a mesh, and that sorts the two without relying on their
    // order.
    for (const auto& m : marks) (m->hitMesh ? onBarrel : onWall) = m;
    ASSERT_TRUE(onBarrel);
    ASSERT_TRUE(onWall);
    EXPECT_EQ(onBarrel->hitMesh, mesh);
    // A second with the mesh still on shows that the mark does not leave on its own.
    RunGameTime(1);
    ASSERT_EQ(Marks().size(), 2u);
    mesh->SetEnabled(false);
    Frames(2);
    // A Ref turns false once its object is destroyed, so the old references tell which of the two
    // marks went.
    EXPECT_FALSE(onBarrel);
    EXPECT_TRUE(onWall);
    EXPECT_EQ(barrel->transform()->childCount(), 0) << "its holder with it";
}

// From markDuration on the mark's colour fades by the frame time: gone about a second later.
TEST_F(WeaponEffectsTest, AMarkFadesAfterTenSeconds) {
    auto wall = Surface("Dirt");
    effects->BulletMarks(HitOn(wall));
    Engine::Step();
    auto mark     = Marks().at(0);
    auto renderer = mark->GetComponent<Renderer>();
    ASSERT_TRUE(renderer);
    // The waits below are measured from the mark's own start time, so the frames already run do
    // not shift them.
    const float start = mark->startTime;
    // The colour is read afresh at each call, because the fade changes it from frame to frame.
    const auto  alpha = [&] { return renderer->material()->color().a; };
    // At 9.9 s the fade has not begun. At 10.5 s half a second of frame time is gone, 1 - 0.5 =
    // 0.5, with 0.05 allowed for frame steps. At 11.2 s the plain sum would be -0.2, so the exact
    // 0 shows that the fade stops there.
    RunGameTime(start + 9.9f - Time::time());
    EXPECT_FLOAT_EQ(alpha(), 1);
    RunGameTime(start + 10.5f - Time::time());
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    RunGameTime(start + 11.2f - Time::time());
    EXPECT_FLOAT_EQ(alpha(), 0);
    EXPECT_TRUE(mark) << "faded, still there until its holder goes";
}

// Above water the tracer leaves half a metre ahead of the muzzle along the shot; under water the
// bubbles start 0.2 m behind it. A missing system does nothing.
TEST_F(WeaponEffectsTest, TracersLeaveTheMuzzleAlongTheShot) {
    auto muzzle = GameObject::Create("Muzzle")->transform();
    muzzle->SetPosition(Vector3(1, 1.5f, 2));
    // Turned by 90 degrees, the muzzle looks along +x. The tracer therefore starts at (1.5, 1.5,
    // 2) and the bubbles at (0.8, 1.5, 2).
    muzzle->SetRotation(Quat::Euler(0, 90, 0));
    const Vector3 shot = Vec3::Normalize(Vector3(1, 0.1f, 0.2f));
    struct Case {
        const char* name;
        bool        underWater;
        float       along;
    };
    const Case cases[] = {{"above water", false, 0.5f}, {"under water", true, -0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ps            = c.underWater ? effects->bubbleParticles : effects->tracerParticles;
        ps->enableEmission = false;
        effects->BulletTracers(shot, muzzle, c.underWater);
        // The start is shifted along the muzzle's own forward axis, while the shot's direction
        // sets just the way the system faces. The two differ here, so mixing them up would fail
        // one of the checks.
        EXPECT_NEAR(Vec3::Distance(ps->transform()->position(),
                                   muzzle->position() + muzzle->forward() * c.along),
                    0, kNear);
        EXPECT_NEAR(Vec3::Distance(ps->transform()->forward(), shot), 0, kNear);
        EXPECT_TRUE(ps->enableEmission);
    }
    // With the reference emptied, the case passes as long as the call returns.
    effects->tracerParticles = Ref<ParticleSystem>();
    effects->BulletTracers(shot, muzzle, false);  // nothing to move
}

}  // namespace
