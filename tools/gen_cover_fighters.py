#!/usr/bin/env python3
"""Writes the cover fighters' and the bazooka soldier's object templates, their animator
controllers, the rocket, the cover prop and the scene's cover registry.

    python3 tools/gen_cover_fighters.py

Run it after tools/gen_enemy_templates.py: the bodies are that generator's soldier bodies.

Outputs (committed):
- resources/Prefabs/Terrorist7.json: the bazooka soldier; Terrorist8.json to Terrorist10.json:
  cover fighters. The spawner copies them by these indexes. Each carries the cover brain
  (EnemyAINew), the rifle (NPCAttack, which the bazooka soldier keeps for its shoot point and
  muzzle), CharacterDamage and a navigation agent, which moves it: there is no character
  controller, and the root's capsule is the body's hit box. Cover fighters throw grenades
  (GrenadeThrow with the enemy grenade); the bazooka soldier carries its launcher (BazookaFire)
  with the rocket tip shown between shots and the fire position ahead of the launcher, clear of
  its own colliders.
- resources/Prefabs/BazookaRocket.json: the rocket: a rigid body without gravity, a trigger sphere,
  GrenadeScript in its bazooka role and BazookaTrigger.
- resources/Prefabs/CoverPoint.json: a crate that blocks enemy sight (layer 19, navigation-static)
  with its cover object, tagged "coverPoint", inside it; the cover's two points lie on the ground
  in front of and behind the crate, marked by meshes that hide in play.
- resources/Prefabs/CoverPointsManager.json: the scene's cover registry; walls (layer 10) and
  sight-blocking props (layer 19) block a cover's view.
- resources/Animators/EnemyCover.json and EnemyBazooka.json: the "state" values of the cover brain
  (-1 standing, 4 running, 5 shooting level, 15 and 25 turning to aim down and up, 115 and 125
  aiming down and up, 900 in cover) with the aiming hooks, "MuzzleFlashActive", and for the
  bazooka soldier the trigger "FireBazooka", which plays the launch on a layer of its own.
"""

import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_enemy_templates as soldiers  # noqa: E402

comp, ref, cond, any_to, after, write = (soldiers.comp, soldiers.ref, soldiers.cond,
                                         soldiers.any_to, soldiers.after, soldiers.write)

SIGHT_BLOCKERS = (1 << 10) | (1 << 19)
PROPS = 19
BAZOOKA, COVER_FIGHTERS = 7, (8, 9, 10)

# Object ids of the extra parts, above the soldier body's.
LAUNCHER, ROCKET_TIP, FIRE_POSITION = 20, 21, 22


# --- Animator controllers


def controller(bazooka):
    params = [
        {"name": "state", "type": "Int", "default": -1},
        {"name": "MuzzleFlashActive", "type": "Bool"},
    ]
    states = [
        {"name": "idle", "length": 2.0, "loop": True},
        {"name": "run", "length": 0.7, "loop": True},
        {"name": "shoot", "length": 0.5, "loop": True},
        {"name": "aimDown", "length": 0.4, "behaviours": ["AnimateShootDown"]},
        {"name": "shootDown", "length": 0.5, "loop": True},
        {"name": "aimUp", "length": 0.4, "behaviours": ["AnimateShootUp"]},
        {"name": "shootUp", "length": 0.5, "loop": True},
        {"name": "cover", "length": 1.5, "loop": True},
    ]
    transitions = [
        any_to("idle", cond("state", "Less", 1)),
        any_to("run", cond("state", "Equals", 4)),
        any_to("shoot", cond("state", "Equals", 5)),
        any_to("aimDown", cond("state", "Equals", 15)),
        any_to("shootDown", cond("state", "Equals", 115)),
        any_to("aimUp", cond("state", "Equals", 25)),
        any_to("shootUp", cond("state", "Equals", 125)),
        any_to("cover", cond("state", "Equals", 900), duration=0.25),
        after("aimDown", "shootDown"),
        after("aimUp", "shootUp"),
    ]
    layers = [{"name": "Base Layer", "defaultState": "idle", "states": states,
               "transitions": transitions}]
    if bazooka:
        params.append({"name": "FireBazooka", "type": "Trigger"})
        layers.append({
            "name": "Launcher", "defaultState": "ready",
            "states": [{"name": "ready", "length": 1.0, "loop": True},
                       {"name": "fireBazooka", "length": 0.6}],
            "transitions": [any_to("fireBazooka", cond("FireBazooka", "If"), duration=0.05),
                            after("fireBazooka", "ready")],
        })
    return {"parameters": params, "layers": layers}


# --- Object templates


def find(objects, id_):
    for o in objects:
        if o.get("id") == id_:
            return o
        found = find(o.get("children", []), id_)
        if found:
            return found
    return None


def cover_fighter(index, bazooka):
    """The soldier body of the same index, with the cover brain in place of the soldier brain."""
    doc = copy.deepcopy(soldiers.soldier(index, bomber=False))
    root = doc["objects"][0]
    out = []
    for c in root["components"]:
        kind = c["type"]
        if kind == "CharacterController":
            out.append(comp("CapsuleCollider", **c["fields"]))
        elif kind == "Animator":
            out.append(comp("Animator",
                            runtimeAnimatorController="EnemyBazooka" if bazooka else "EnemyCover"))
        elif kind == "EnemyAI":
            # The body's marker, shown by the spawner over the fighters of mission 28.
            brain = {"runSpeed": 6, "bazookaEnemy": bazooka, "enemyMarker": ref(13)}
            if bazooka:
                brain["bazookaTip"] = ref(ROCKET_TIP)
            out.append(comp("EnemyAINew", **brain))
        elif kind == "GrenadeThrow":
            if not bazooka:
                c = copy.deepcopy(c)
                c["fields"]["GrenadeObject"] = {"prefab": "Prefabs/EnemyGrenade"}
                out.append(c)
        else:
            out.append(c)
    if bazooka:
        out.append(comp("BazookaFire", bulletPrefab={"prefab": "Prefabs/BazookaRocket"},
                        firePosition=ref(FIRE_POSITION), force=100, accuracy=75))
        root["children"].append({
            "id": LAUNCHER, "name": "Launcher", "layer": soldiers.CHARACTERS,
            "transform": {"position": [0.25, 1.55, 0.2]},
            "components": [comp("MeshRenderer", materials=["Launcher"])],
            "children": [{"id": ROCKET_TIP, "name": "RocketTip", "layer": soldiers.CHARACTERS,
                          "transform": {"position": [0, 0, 0.6]},
                          "components": [comp("MeshRenderer", materials=["Rocket"])]}]})
        root["children"].append({
            "id": FIRE_POSITION, "name": "FirePosition", "layer": soldiers.CHARACTERS,
            "transform": {"position": [0.25, 1.6, 1.0]}, "components": []})
    root["components"] = out
    return doc


def rocket():
    return {"objects": [{"name": "BazookaRocket", "components": [
        comp("Rigidbody", mass=1, useGravity=False),
        comp("SphereCollider", isTrigger=True, radius=0.12),
        comp("AudioSource", playOnAwake=False),
        comp("GrenadeScript", isBazooka=True, radius=6,
             explosion={"prefab": "Prefabs/GrenadeExplosion"}, explosionSound="Sounds/Explosion"),
        comp("BazookaTrigger"),
    ], "children": [{"name": "Mesh", "components": [comp("MeshRenderer", materials=["Rocket"])]}]}]}


def marker(name, position):
    return {"name": name, "transform": {"position": position},
            "components": [comp("MeshRenderer", materials=["CoverMarker"])]}


def cover_point():
    """A 2 m x 1 m x 0.6 m crate; the cover object sits at its centre, the points 1 m out."""
    cover = {"name": "Cover", "tag": "coverPoint", "transform": {"position": [0, 0.5, 0]},
             "components": [comp("CoverParent")],
             "children": [marker("PointFront", [0, -0.4, 1.0]),
                          marker("PointBack", [0, -0.4, -1.0])]}
    return {"objects": [{"name": "CoverPoint", "layer": PROPS, "static": True,
                         "components": [comp("BoxCollider", center=[0, 0.5, 0], size=[2, 1, 0.6]),
                                        comp("MeshRenderer", materials=["Crate"])],
                         "children": [cover]}]}


def registry():
    return {"objects": [{"name": "CoverPointsManager", "components": [
        comp("CoverPointsManager", searchMask=SIGHT_BLOCKERS)]}]}


def main():
    write("Animators/EnemyCover.json", controller(bazooka=False))
    write("Animators/EnemyBazooka.json", controller(bazooka=True))
    write(f"Prefabs/Terrorist{BAZOOKA}.json", cover_fighter(BAZOOKA, bazooka=True))
    for index in COVER_FIGHTERS:
        write(f"Prefabs/Terrorist{index}.json", cover_fighter(index, bazooka=False))
    write("Prefabs/BazookaRocket.json", rocket())
    write("Prefabs/CoverPoint.json", cover_point())
    write("Prefabs/CoverPointsManager.json", registry())


if __name__ == "__main__":
    main()
