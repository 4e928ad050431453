/*
 * Turns a raycast hit into an effect, a sound and a mark by looking up the surface's tag in two
 * constant tables of member pointers. ImpactEffects and BulletMarks both call Melee() first, which
 * refreshes the weapon in hand and decides between the gun and knife columns. ImpactEffects then
 * leaves its choice in impactObj for EmitAt, which moves and restarts the child particle systems,
 * and plays hitSound at hitVolumeAmt. BulletMarks creates a new object for each mark instead.
 * Tracers use neither table, only the muzzle and the shot's direction.
 */
#include "player/WeaponEffects.h"

#include <array>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "mission/BreakableObject.h"
#include "player/FadeOutDecals.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

WeaponEffects::WeaponEffects()                     = default;
WeaponEffects::WeaponEffects(const WeaponEffects&) = default;
WeaponEffects::~WeaponEffects()                    = default;

namespace {

using W      = WeaponEffects;
using Effect = Ref<GameObject> W::*;
using Sounds = W::Sounds       W::*;
using Marks  = W::Templates     W::*;

// Effect object and sounds by surface, for guns and for the knife; the last row is every other
// surface, dirt included.
struct ImpactRow {
    // An empty tag matches every surface, so such a row has to stand last or it would hide the
    // rows after it.
    std::string_view tag;
    // These are pointers to members, not objects: the table is a compile-time constant, and each
    // component resolves it against its own fields with this->*.
    Effect           gunEffect;
    Sounds           gunSounds;
    Effect           knifeEffect;
    Sounds           knifeSounds;
};
// Flesh, water and glass have no effect object of their own for the knife and reuse the gun's; of
// these three, only flesh has separate knife sounds.
constexpr std::array kImpactRows = {
    ImpactRow{"Metal", &W::metalImpact, &W::metalImpactSounds, &W::metalImpactMelee,
              &W::metalImpactSoundsMelee},
    ImpactRow{"Flesh", &W::fleshImpact, &W::fleshImpactSounds, &W::fleshImpact,
              &W::fleshImpactSoundsMelee},
    ImpactRow{"Water", &W::waterImpact, &W::waterImpactSounds, &W::waterImpact,
              &W::waterImpactSounds},
    ImpactRow{"Glass", &W::glassImpact, &W::glassImpactSounds, &W::glassImpact,
              &W::glassImpactSounds},
    ImpactRow{"Wood", &W::woodImpact, &W::woodImpactSounds, &W::woodImpactMelee,
              &W::woodImpactSoundsMelee},
    ImpactRow{"Stone", &W::stoneImpact, &W::stoneImpactSounds, &W::stoneImpactMelee,
              &W::stoneImpactSoundsMelee},
    ImpactRow{"", &W::dirtImpact, &W::defaultImpactSounds, &W::dirtImpactMelee,
              &W::defaultImpactSoundsMelee},
};

// Mark templates by surface; the last row is every other surface.
struct MarkRow {
    std::string_view tag;
    Marks            gun;
    Marks            knife;
};
// Glass uses the same marks for both weapons, and a knife on stone leaves the dirt marks.
constexpr std::array kMarkRows = {
    MarkRow{"Metal", &W::metalMarks, &W::metalMarksMelee},
    MarkRow{"Wood", &W::woodMarks, &W::woodMarksMelee},
    MarkRow{"Glass", &W::glassMarks, &W::glassMarks},
    MarkRow{"Stone", &W::stoneMarks, &W::dirtMarksMelee},
    MarkRow{"", &W::dirtMarks, &W::dirtMarksMelee},
};

template <class Row, size_t N>
const Row& RowFor(const std::array<Row, N>& rows, const GameObject& surface) {
    // The first match wins. Both tables end with an empty tag, so for them the loop always returns
    // and the line after it is just a formal fallback.
    for (const Row& row : rows)
        if (row.tag.empty() || surface.CompareTag(row.tag)) return row;
    return rows.back();
}

constexpr int                             kFallingPropLayer = 9;
constexpr int                             kCharacterLayer   = 13;
constexpr int                             kHeadLayer        = 26;
constexpr std::array<std::string_view, 5> kUnmarkedTags     = {"Hostage", "NoHitMark", "PickUp",
                                                               "Flesh", "Water"};
constexpr float                           kMarkLife         = 30;  // s

// The layer decides before the tag, so a prop tagged "Metal" on layer 9 gets no mark even though
// the table has a row for metal.
bool Unmarked(const GameObject& surface) {
    const int layer = surface.layer;
    if (layer == kFallingPropLayer || layer == kHeadLayer || layer == kCharacterLayer) return true;
    for (std::string_view tag : kUnmarkedTags)
        if (surface.CompareTag(tag)) return true;
    return false;
}

// Returns a random entry, or null for an empty list. The upper bound is exclusive, so three
// entries give indices 0 to 2. The pointer leads into the list itself and holds only while the
// list is not changed.
template <class T>
const T* Pick(const std::vector<T>& list) {
    return list.empty() ? nullptr : &list[Random::Range(0, static_cast<int>(list.size()))];
}

}  // namespace

void WeaponEffects::Start() {
    if (weaponObj) PlayerWeaponsComponent = weaponObj->GetComponentInChildren<PlayerWeapons>(true);
    // The component's own children are searched when weaponObj is not set or holds no
    // PlayerWeapons.
    if (!PlayerWeaponsComponent)
        PlayerWeaponsComponent = GetComponentInChildren<PlayerWeapons>(true);
    hitVolumeAmt = 1;
    // One warning is logged per surface when either its gun or its knife effect is unset. Play
    // goes on, as ImpactEffects tests impactObj before using it.
    for (const ImpactRow& row : kImpactRows)
        if (!(this->*row.gunEffect) || !(this->*row.knifeEffect))
            Log::Warning(
                "WeaponEffects on '{}': an impact effect for surface '{}' is missing; "
                "those hits show none",
                name(), row.tag.empty() ? "Dirt" : row.tag);
}

bool WeaponEffects::Melee() {
    // If the holder names no current weapon, the last known one is kept. With none known at all,
    // the hit counts as a gun hit.
    if (PlayerWeaponsComponent)
        if (auto inHand = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent)
            WeaponBehaviorComponent = inHand;
    return WeaponBehaviorComponent && WeaponBehaviorComponent->Melee();
}

// --- Tracers

void WeaponEffects::BulletTracers(Vector3 direction, const Ref<Transform>& muzzle,
                                  bool underWater) {
    const Ref<ParticleSystem>& particles = underWater ? bubbleParticles : tracerParticles;
    if (!particles || !muzzle) return;
    // Bubbles start 0.2 behind the muzzle and tracers 0.5 in front of it, along the muzzle's own
    // forward axis.
    const float along = underWater ? -0.2f : 0.5f;
    auto        t     = particles->transform();
    t->SetPosition(muzzle->position() + muzzle->forward() * along);
    // The rotation follows the direction of the shot, which may differ from where the muzzle
    // points.
    t->SetRotation(Quat::FromToRotation(Vec3::forward, direction));
    particles->enableEmission = true;
}

// --- Impact effects: the shared effect object of the surface is moved and emits again.

void WeaponEffects::ImpactEffects(const RaycastHit& hit) {
    if (!hit.collider) return;
    // This call must come before WeaponBehaviorComponent is read for the volume below, because it
    // refreshes that field.
    const bool       melee   = Melee();
    const auto       surface = hit.collider->gameObject();
    const ImpactRow& row     = RowFor(kImpactRows, *surface);
    impactObj                = this->*(melee ? row.knifeEffect : row.gunEffect);
    const auto& sounds       = this->*(melee ? row.knifeSounds : row.gunSounds);
    // A gun keeps the last sound when the list's first entry is unset; an empty list has none.
    if (!sounds.empty() && (melee || !sounds.front().empty())) hitSound = *Pick(sounds);

    const int layer = surface->layer;
    if (impactObj) EmitAt(hit, layer == kFallingPropLayer || layer == kCharacterLayer);

    const auto& weapon = WeaponBehaviorComponent;
    // A weapon firing several projectiles causes several hits, each with its own sound, so each is
    // played at 0.35. Otherwise a semi-automatic weapon gets 1, and any other, or no weapon, 0.8.
    if (weapon && weapon->projectileCount > 1)
        hitVolumeAmt = 0.35f;
    else
        hitVolumeAmt = weapon && weapon->semiAuto ? 1 : 0.8f;
    if (player::SoundFxOn() && !hitSound.empty())
        AudioSource::PlayClipAtPoint(AudioClip::Load(hitSound), hit.point, hitVolumeAmt);
}

// On soldiers and falling props the smoke and debris only follow the hit.
void WeaponEffects::EmitAt(const RaycastHit& hit, bool softTarget) {
    const Vector3 p      = hit.point;
    const Vector3 n      = hit.normal;
    auto          camera = Camera::main();
    // Without a main camera the world's forward axis stands in for the view direction.
    const Vector3 toward = camera ? camera->transform()->forward() : Vec3::forward;
    // Turns the up axis onto the surface normal, so an effect built to rise upwards sprays away
    // from a wall as well as from a floor.
    const auto    turn   = Quat::FromToRotation(Vec3::up, n);
    auto          effect = impactObj->transform();
    for (int i = 0; i < effect->childCount(); ++i) {
        auto child     = effect->GetChild(i);
        auto particles = child->GetComponent<ParticleSystem>();
        if (!particles) continue;
        const std::string& name = child->gameObject()->name;
        // The offsets depend on the child's name, so renaming a child in the scene changes where
        // it appears. Sparks sit 0.075 off the surface, the fast splash 0.15 beneath it, and blood
        // 0.4 towards the viewer; everything else sits on the hit point.
        if (name == "HitSpark" || name == "HitSpark2")
            child->SetPosition(p + n * 0.075f);
        else if (name == "FastSplash")
            child->SetPosition(p - n * 0.15f);
        else if (name == "BloodSplatter")
            child->SetPosition(p - toward * 0.4f);
        else
            child->SetPosition(p);
        // This test comes after the move on purpose of order: the child is already at the hit
        // point, and only its rotation and new emission are skipped.
        if (softTarget && (name == "SlowSmoke" || name == "FastSmoke" || name == "Debris"))
            continue;
        child->SetRotation(turn);
        particles->enableEmission = true;
        particles->Play(false);
    }
}

// --- Bullet marks

void WeaponEffects::BulletMarks(const RaycastHit& hit) {
    if (!hit.collider) return;
    const bool  melee   = Melee();
    const auto  surface = hit.collider->gameObject();
    const auto& row     = RowFor(kMarkRows, *surface);
    // The pick may be null for an empty list, and the chosen entry may itself be an unset
    // reference, so both are tested before use.
    const auto* chosen  = Pick(this->*(melee ? row.knife : row.gun));
    if (!chosen) return;  // no templates for this surface
    markObj = *chosen;
    if (Unmarked(*surface) || !markObj) return;
    // A surface flattened to nothing on an axis cannot hold a mark: its inverse scale is infinite.
    const auto    at    = hit.collider->transform();
    const Vector3 scale = at->localScale();
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return;

    // The mark is lifted 0.025 along the normal, since two faces in the same plane would flicker
    // against each other.
    auto mark = Instantiate(markObj, hit.point + hit.normal * 0.025f,
                            Quat::FromToRotation(Vec3::up, hit.normal));
    if (surface->GetComponent<BreakableObject>())
        if (auto fade = mark->GetComponent<FadeOutDecals>())
            fade->hitMesh = surface->GetComponent<MeshRenderer>();

    // The holder undoes the surface's scale, so the mark keeps its own shape.
    auto holder = GameObject::Create("BulletMarkHolder");
    auto h      = holder->transform();
    // The holder takes the surface's rotation before the inverse scale, because the scale to undo
    // acts along the surface's own axes. A surface scaled (2, 1, 4) gives the holder (0.5, 1,
    // 0.25), and the products are 1 on each axis.
    h->SetParent(at, false);
    h->SetLocalScale(Vector3(1, 1, 1));
    h->SetRotation(at->rotation());
    h->SetLocalScale(Vector3(1 / scale.x, 1 / scale.y, 1 / scale.z));
    h->SetPosition(hit.point);
    // The mark keeps its world pose here, so the holder must already be placed, turned and scaled.
    mark->transform()->SetParent(h, true);

    auto m = mark->transform();
    if (!melee) {
        // Gun marks vary in size. The same r is added to x and z, so (1, 1, 1) with r = 0.2
        // becomes (1.2, 1, 1.2); y lies along the normal and stays.
        const float r   = Random::Range(-0.25f, 0.25f);
        Vector3     own = m->localScale();
        m->SetLocalScale(Vector3(own.x + r, own.y, own.z + r));
    }
    // A whole number of degrees from -50 to 49 about the normal keeps repeated marks from looking
    // alike.
    m->RotateAround(hit.point, hit.normal, static_cast<float>(Random::Range(-50, 50)));
    // The mark is a child of the holder and goes with it.
    Destroy(holder, kMarkLife);
}

// The fields that are chosen during play, such as impactObj, markObj and hitSound, are not
// registered.
REGISTER_COMPONENT(WeaponEffects) {
    using E = WeaponEffects;
    type.Field("PlayerWeaponsComponent", &E::PlayerWeaponsComponent)
        .Field("weaponObj", &E::weaponObj)
        .Field("dirtImpact", &E::dirtImpact)
        .Field("metalImpact", &E::metalImpact)
        .Field("woodImpact", &E::woodImpact)
        .Field("waterImpact", &E::waterImpact)
        .Field("glassImpact", &E::glassImpact)
        .Field("fleshImpact", &E::fleshImpact)
        .Field("stoneImpact", &E::stoneImpact)
        .Field("dirtImpactMelee", &E::dirtImpactMelee)
        .Field("metalImpactMelee", &E::metalImpactMelee)
        .Field("woodImpactMelee", &E::woodImpactMelee)
        .Field("stoneImpactMelee", &E::stoneImpactMelee)
        .Field("tracerParticles", &E::tracerParticles)
        .Field("bubbleParticles", &E::bubbleParticles)
        .Field("dirtMarks", &E::dirtMarks)
        .Field("metalMarks", &E::metalMarks)
        .Field("woodMarks", &E::woodMarks)
        .Field("glassMarks", &E::glassMarks)
        .Field("stoneMarks", &E::stoneMarks)
        .Field("dirtMarksMelee", &E::dirtMarksMelee)
        .Field("metalMarksMelee", &E::metalMarksMelee)
        .Field("woodMarksMelee", &E::woodMarksMelee)
        .Field("defaultImpactSounds", &E::defaultImpactSounds)
        .Field("metalImpactSounds", &E::metalImpactSounds)
        .Field("woodImpactSounds", &E::woodImpactSounds)
        .Field("waterImpactSounds", &E::waterImpactSounds)
        .Field("glassImpactSounds", &E::glassImpactSounds)
        .Field("fleshImpactSounds", &E::fleshImpactSounds)
        .Field("stoneImpactSounds", &E::stoneImpactSounds)
        .Field("defaultImpactSoundsMelee", &E::defaultImpactSoundsMelee)
        .Field("metalImpactSoundsMelee", &E::metalImpactSoundsMelee)
        .Field("woodImpactSoundsMelee", &E::woodImpactSoundsMelee)
        .Field("fleshImpactSoundsMelee", &E::fleshImpactSoundsMelee)
        .Field("stoneImpactSoundsMelee", &E::stoneImpactSoundsMelee)
        .Field("hitVolumeAmt", &E::hitVolumeAmt);
}
