#!/usr/bin/env python3
"""Writes the world-object prefabs of the mission scenes: props that blow up or fall, movers,
pickups, hazards, a ladder, water and the weather effects.

    python3 tools/gen_world_objects.py

Outputs (committed), under resources/Prefabs/:
  ExplosiveBarrel, BlockageBarrel (with its "BlastBarrelText" label), BarrelExplosion,
  ExplosiveProp, ProximityMine, FallingProp: the props (layer 19; the falling prop 9);
  MovingElevator (with its crush trigger), MovingPlatform: the movers (layer 15) with their end
  points beside them;
  AmmoPowerUp, AmmoBox, WeaponsAmmoBox (with its "CollectAmmoText" label), TertiaryWeaponPickup;
  DamageZone, InstantDeathZone, Ladder, WaterZone (its surface on layer 18);
  Lightning, FlareSpawner, TorchFlare, Rain (the rain, its roof detector and its switch).
The mine's trigger child sits on layer 2, so the blasts' masks and line tests never meet it.
Ids are local to each document.
"""

from prefab_doc import Doc, comp, prefab, ref, write


DEFAULT_LAYER = 0
IGNORE_RAYCAST_LAYER = 2
FALLING_PROP_LAYER = 9
PLAYER_LAYER = 11
CHARACTER_LAYER = 13
PLATFORM_LAYER = 15
WATER_LAYER = 18
PROP_LAYER = 19
WORLD_SPACE = 2  # Canvas.renderMode
DIRECTIONAL, POINT = 1, 2  # Light.type


def mask(*layers):
    bits = 0
    for layer in layers:
        bits |= 1 << layer
    return bits


# What the props' blasts search and what blocks them: the level itself and every receiver.
BLAST_MASK = mask(DEFAULT_LAYER, FALLING_PROP_LAYER, PLAYER_LAYER, CHARACTER_LAYER, PROP_LAYER)
GROUND_MASK = mask(DEFAULT_LAYER)


def label(d, name, words, position=(0, 1.6, 0)):
    return d.node(name, [comp("RectTransform", sizeDelta=[2, 0.4]),
                         comp("Canvas", renderMode=WORLD_SPACE),
                         comp("Text", text=words, fontSize=18, alignment=4)],
                  position=position)


def particles(d, name, oid=None, emitting=False, play=True, loop=True, duration=1.0,
              position=None):
    return d.node(name, [comp("ParticleSystem", enableEmission=emitting, playOnAwake=play,
                              loop=loop, duration=duration)], oid=oid, position=position)


# --- Props


def barrel(name, with_label):
    """The explosive barrel: its flame (hidden), its own burst sound and its explosion template.
    Its origin is its centre, as for every charge: the blasts measure from there."""
    d = Doc()
    flame = d.id()
    children = [particles(d, "Flame", oid=flame, emitting=True, position=(0, 0.55, 0))]
    children[0]["active"] = False
    if with_label:
        children.append(label(d, "BlastBarrelText", "Blast the barrel!", position=(0, 1.5, 0)))
    write(name, [d.node(name, [
        comp("MeshRenderer", materials=["Barrel"]),
        comp("BoxCollider", size=[0.6, 1, 0.6]),
        comp("AudioSource", clip="Sounds/BarrelBurst", playOnAwake=False, spatialBlend=1),
        comp("BreakableObject", explosion=prefab("BarrelExplosion"), flame=ref(flame),
             explosionSound="Sounds/Explosion"),
    ], children, tag="Metal", layer=PROP_LAYER)])


def barrel_explosion():
    d = Doc()
    write("BarrelExplosion", [d.node("BarrelExplosion", [
        comp("ParticleSystem", loop=False, duration=3),
        comp("Light", type=POINT, color=[1, 0.6, 0.2, 1], intensity=3, range=12),
    ])])


def effect_children(d):
    return [particles(d, "Shockwave"), particles(d, "Fireball"), particles(d, "Smoke")]


def explosive_prop():
    """A crate of explosives; its box is its own shape for the blast's line test."""
    d = Doc()
    effects = d.id()
    write("ExplosiveProp", [d.node("ExplosiveProp", [
        comp("MeshRenderer", materials=["ExplosiveCrate"]),
        comp("BoxCollider", size=[1, 1, 1]),
        comp("AudioSource", clip="Sounds/Explosion", playOnAwake=False, spatialBlend=1),
        comp("ExplosiveObject", explosionEffect=ref(effects), blastMask=BLAST_MASK),
    ], [d.node("ExplosionEffects", children=effect_children(d), oid=effects)],
        tag="Wood", layer=PROP_LAYER)])


def proximity_mine():
    """The mine and its trigger child, each with a MineExplosion; the trigger's sphere is the
    mine's radius. Seated on the ground, half of its case sinks in."""
    d = Doc()
    effects = d.id()
    write("ProximityMine", [d.node("ProximityMine", [
        comp("MeshRenderer", materials=["ProximityMine"]),
        comp("BoxCollider", size=[0.4, 0.12, 0.4]),
        comp("AudioSource", playOnAwake=False, spatialBlend=1),
        comp("MineExplosion", explosionEffect=ref(effects), explosionFX="Sounds/Explosion",
             beepFx="Sounds/MineBeep", blastMask=BLAST_MASK, initPosMask=GROUND_MASK),
    ], [
        d.node("Trigger", [comp("SphereCollider", isTrigger=True, radius=2.5),
                           comp("MineExplosion", isRadiusCollider=True)],
               layer=IGNORE_RAYCAST_LAYER),
        d.node("ExplosionEffects", children=effect_children(d), oid=effects),
    ], tag="Metal", layer=PROP_LAYER)])


def falling_prop():
    """A coconut: a body held up without gravity until it is shot or knocked."""
    d = Doc()
    write("FallingProp", [d.node("FallingProp", [
        comp("MeshRenderer", materials=["Coconut"]),
        comp("SphereCollider", radius=0.15),
        comp("Rigidbody", useGravity=False, mass=1),
        comp("AudioSource", clip="Sounds/PropFall", playOnAwake=False, spatialBlend=1),
        comp("AppleFall"),
    ], tag="Wood", layer=FALLING_PROP_LAYER)])


# --- Movers


def moving_elevator():
    """The lift rides between its start height and the bottom point beside it; the trigger
    under its deck crushes the player."""
    d = Doc()
    bottom = d.id()
    lift = d.node("Elevator", [
        comp("MeshRenderer", materials=["Elevator"]),
        comp("BoxCollider", size=[3, 0.3, 3]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("MovingElevator", pointB=ref(bottom), speed=0.05),
    ], [d.node("CrushZone", [comp("BoxCollider", isTrigger=True, size=[2.8, 0.4, 2.8]),
                             comp("ElevatorCrushCollider", squishSnd="Sounds/Squish")],
               position=(0, -0.4, 0))],
        tag="Metal", layer=PLATFORM_LAYER)
    write("MovingElevator", [d.node("MovingElevator", children=[
        lift, d.node("ElevatorBottom", oid=bottom, position=(0, -8, 0))])])


def moving_platform():
    d = Doc()
    a, b = d.id(), d.id()
    platform = d.node("Platform", [
        comp("MeshRenderer", materials=["Platform"]),
        comp("BoxCollider", size=[3, 0.3, 3]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("MovingPlatform", pointA=ref(a), pointB=ref(b), speed=0.05),
    ], tag="Wood", layer=PLATFORM_LAYER)
    write("MovingPlatform", [d.node("MovingPlatform", children=[
        platform, d.node("PointA", oid=a, position=(6, 0, -6)),
        d.node("PointB", oid=b, position=(-6, 0, 6))])])


# --- Pickups and hazards


def ammo_pickup(name, kind, children=(), **fields):
    d = Doc()
    shape = (comp("SphereCollider", isTrigger=True, radius=0.6) if kind == 0 else
             comp("BoxCollider", isTrigger=True, size=[1.2, 1, 1.2], center=[0, 0.5, 0]))
    write(name, [d.node(name, [
        comp("MeshRenderer", materials=["AmmoBox" if kind else "AmmoClip"]),
        shape,
        comp("AmmoPickup", thisPower=kind, pickupSound="Sounds/AmmoPickup", **fields),
    ], [c(d) for c in children], tag="PickUp")])


def tertiary_weapon_pickup():
    d = Doc()
    write("TertiaryWeaponPickup", [d.node("TertiaryWeaponPickup", [
        comp("MeshRenderer", materials=["SniperRifle"]),
        comp("SphereCollider", isTrigger=True, radius=1),
        comp("TertiaryWeaponPickup", weaponType=7, pickupSound="Sounds/WeaponReady"),
    ], tag="PickUp")])


def zone(name, component, size=(4, 2, 4)):
    d = Doc()
    write(name, [d.node(name, [
        comp("BoxCollider", isTrigger=True, size=list(size), center=[0, size[1] / 2, 0]),
        component,
    ])])


def ladder():
    d = Doc()
    write("Ladder", [d.node("Ladder", [
        comp("BoxCollider", isTrigger=True, size=[1, 6, 0.6], center=[0, 3, 0]),
        comp("Ladder"),
    ], [d.node("Rungs", [comp("MeshRenderer", materials=["Ladder"])])], tag="Metal")])


def water_zone():
    """A pool 20 m across whose surface lies at the object's height; the volume reaches 4 m
    down."""
    d = Doc()
    surface, ripples, motes, splash, trail = d.id(), d.id(), d.id(), d.id(), d.id()
    children = [
        d.node("WaterSurface", [comp("MeshRenderer", materials=["Water"]),
                                comp("BoxCollider", isTrigger=True, size=[20, 0.02, 20])],
               tag="Water", layer=WATER_LAYER, oid=surface),
        particles(d, "Ripples", oid=ripples),
        particles(d, "UnderwaterParticles", oid=motes),
        d.node("Splash", children=[
            particles(d, "FastSplash", play=False, loop=False, duration=0.5),
            particles(d, "SlowSplash", play=False, loop=False, duration=1.2),
        ], oid=splash),
        particles(d, "SplashTrail", oid=trail),
    ]
    write("WaterZone", [d.node("WaterZone", [
        comp("BoxCollider", isTrigger=True, size=[20, 4, 20], center=[0, -2, 0]),
        comp("WaterZone", underwaterSound="Sounds/Underwater", waterPlane=ref(surface),
             rippleEffect=ref(ripples), particlesEffect=ref(motes), splashEffect=ref(splash),
             splashTrail=ref(trail)),
    ], children, tag="Water")])


# --- Weather and effects


def lightning():
    d = Doc()
    flash = d.id()
    write("Lightning", [d.node("Lightning", [
        comp("AudioSource", playOnAwake=False),
        comp("Lightning", lightning=ref(flash), Thunder=["Sounds/Thunder1", "Sounds/Thunder2"]),
    ], [d.node("Flash", [comp("Light", type=DIRECTIONAL, color=[0.8, 0.85, 1, 1], intensity=2)],
               active=False, oid=flash)])])


def torch_flare():
    d = Doc()
    halo = d.id()
    write("TorchFlare", [d.node("TorchFlare", [
        comp("Light", cid=halo, type=POINT, color=[1, 0.3, 0.2, 1], intensity=2, range=8),
        comp("TorchFlare", halo=ref(halo), frequency=6),
    ])])


def flare_spawner():
    d = Doc()
    write("FlareSpawner", [d.node("FlareSpawner", [
        comp("FlareSpawner", flarePrefab=prefab("TorchFlare"), spawnDelay=10),
    ])])


def rain():
    """The rain over the player, its roof detector and its on/off switch."""
    d = Doc()
    fx = d.id()
    write("Rain", [d.node("Rain", [comp("rainToggle", rainFX=[ref(fx)])], [
        particles(d, "RainFX", oid=fx, emitting=True, position=(0, 12, 0)),
        d.node("RoofDetector", [comp("ChattDetector", rainObj=ref(fx), detectMask=GROUND_MASK,
                                     detectDelay=0.5, doDetect=True)]),
    ])])


if __name__ == "__main__":
    barrel("ExplosiveBarrel", False)
    barrel("BlockageBarrel", True)
    barrel_explosion()
    explosive_prop()
    proximity_mine()
    falling_prop()
    moving_elevator()
    moving_platform()
    ammo_pickup("AmmoPowerUp", 0)
    ammo_pickup("AmmoBox", 1, ammoToAdd=60, giveGrenade=True)
    ammo_pickup("WeaponsAmmoBox", 1,
                [lambda d: label(d, "CollectAmmoText", "Collect the ammo", (0, 1.8, 0))],
                ammoToAdd=60, giveGrenade=True)
    tertiary_weapon_pickup()
    zone("DamageZone", comp("DamageZone", damage=10, delay=1.75))
    zone("InstantDeathZone", comp("InstantDeathCollider"), size=(10, 1, 10))
    ladder()
    water_zone()
    lightning()
    torch_flare()
    flare_spawner()
    rain()
