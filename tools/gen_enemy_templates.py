#!/usr/bin/env python3
"""Writes the foot soldiers' object templates, their animator controllers and the tracer.

    python3 tools/gen_enemy_templates.py

Outputs (committed):
- resources/Prefabs/Terrorist0.json, Terrorist1, Terrorist2 and Terrorist4: soldiers;
  Terrorist3.json: the suicide bomber. The mission controller's `terrorists` list holds the
  templates by these indexes; the spawner writes each copy's preset before it starts.
  tools/gen_enemy_kinds.py writes 5 and 6 (heavy gunner, sniper), tools/gen_cover_fighters.py
  7 to 10.
- resources/Prefabs/BulletTrail.json: the tracer that the scene's tracer pool copies.
- resources/Animators/EnemySoldier.json and EnemyBomber.json: the "state" values the soldier brain
  writes (-1 and 0 standing, 1 and 2 walking, 4 running, 5 shooting level, 15 and 25 turning to aim
  down and up, 115 and 125 aiming down and up, 6 looking around, 9 the suicide run), "isStatic"
  for the static soldier's stance, "MuzzleFlashActive" and "suicideAttackActive", and the state
  hooks that write 115, 125 and "suicideAttackActive".

A soldier's root is tagged "Flesh" (the player's contact and the radar find it there) and its body
"EnemySoldier" (the developer kill key finds it there); both lie on layer 13, the characters.
The root's controller capsule is the body's hit box; the head's sphere on layer 26 sticks out
above it. The body is the ragdoll: its bones carry kinematic rigid bodies whose colliders are
triggers while the soldier lives (so they never stop its own controller, yet shots and blasts find
them: a blast hurts the soldier through "Bip01_Spine2"). The rifle's muzzle flash and impact
effect, and the world-space health bar shown at the first hit, hang below the root.
"""

from prefab_doc import comp, ref
from prefab_doc import write_resource as write

CHARACTERS = 13
HEADS = 26
WORLD_SPACE = 2  # Canvas.renderMode
FILLED, HORIZONTAL = 3, 0  # Image.type, Image.fillMethod
DEATH_SOUNDS = ["Voice/SoldierDeath1", "Voice/SoldierDeath2"]
KNIFE_DEATH_SOUND = "Voice/SoldierKnifeDeath"


# --- Animator controllers


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def any_to(state, *conditions, duration=0.15):
    return {"from": "Any State", "to": state, "conditions": list(conditions),
            "duration": duration}


def after(source, state, duration=0.1):
    return {"from": source, "to": state, "hasExitTime": True, "exitTime": 1.0,
            "duration": duration}


def controller(bomber):
    params = [
        {"name": "state", "type": "Int", "default": -1},
        {"name": "isStatic", "type": "Bool"},
        {"name": "MuzzleFlashActive", "type": "Bool"},
        {"name": "suicideAttackActive", "type": "Bool"},
    ]
    states = [
        {"name": "idle", "length": 2.0, "loop": True},
        {"name": "idle1", "length": 2.0, "loop": True},  # the static soldier's stance
        {"name": "walk1", "length": 1.0, "loop": True},
        {"name": "walk2", "length": 1.1, "loop": True},
        {"name": "run", "length": 0.7, "loop": True},
        {"name": "lookAround", "length": 1.75, "loop": True},
    ]
    transitions = [
        any_to("idle1", cond("state", "Less", 1), cond("isStatic", "If")),
        any_to("idle", cond("state", "Less", 1), cond("isStatic", "IfNot")),
        any_to("walk1", cond("state", "Equals", 1)),
        any_to("walk2", cond("state", "Equals", 2)),
        any_to("run", cond("state", "Equals", 4)),
        any_to("lookAround", cond("state", "Equals", 6)),
    ]
    if bomber:
        states += [
            {"name": "suicideStart", "length": 0.5, "behaviours": ["SuicideAttackActive"]},
            {"name": "suicideRun", "length": 0.6, "loop": True},
        ]
        transitions += [
            any_to("suicideStart", cond("state", "Equals", 9),
                   cond("suicideAttackActive", "IfNot")),
            any_to("suicideRun", cond("state", "Equals", 9), cond("suicideAttackActive", "If")),
            after("suicideStart", "suicideRun"),
        ]
    else:
        # Turning to aim down or up plays once: its hook moves "state" on to 115 or 125, so a
        # soldier that keeps the pose holds it instead of turning again.
        states += [
            {"name": "shoot", "length": 0.5, "loop": True},
            {"name": "aimDown", "length": 0.4, "behaviours": ["AnimateShootDown"]},
            {"name": "shootDown", "length": 0.5, "loop": True},
            {"name": "aimUp", "length": 0.4, "behaviours": ["AnimateShootUp"]},
            {"name": "shootUp", "length": 0.5, "loop": True},
        ]
        transitions += [
            any_to("shoot", cond("state", "Equals", 5)),
            any_to("aimDown", cond("state", "Equals", 15)),
            any_to("shootDown", cond("state", "Equals", 115)),
            any_to("aimUp", cond("state", "Equals", 25)),
            any_to("shootUp", cond("state", "Equals", 125)),
            after("aimDown", "shootDown"),
            after("aimUp", "shootUp"),
        ]
    return {"parameters": params,
            "layers": [{"name": "Base Layer", "defaultState": "idle", "states": states,
                        "transitions": transitions}]}


# --- Object templates


def bone(id_, name, position, size, children=()):
    return {"id": id_, "name": name, "layer": CHARACTERS, "transform": {"position": position},
            "components": [comp("Rigidbody", mass=10, isKinematic=True),
                           comp("BoxCollider", isTrigger=True, size=size)],
            "children": list(children)}


def soldier(index, bomber):
    name = f"Terrorist{index}"
    brain = {"walkSpeed": 1, "runSpeed": 6, "enemyMarker": ref(13)}
    if bomber:
        brain["isSuicideBomber"] = True
    damage = {"hitPoints": 100, "healthBar": ref(11), "healthBarImage": ref(12),
              "dieSound": DEATH_SOUNDS, "dieSoundKnife": KNIFE_DEATH_SOUND}
    if bomber:
        damage["isSuicideBomber"] = True
    components = [
        comp("CharacterController", center=[0, 0.9, 0], radius=0.4, height=1.8),
        comp("NavMeshAgent", speed=6, acceleration=8, angularSpeed=360, stoppingDistance=5,
             radius=0.4, height=1.8),
        comp("Animator", runtimeAnimatorController="EnemyBomber" if bomber else "EnemySoldier"),
        comp("AudioSource", playOnAwake=False),
        comp("EnemyAI", **brain),
        comp("NPCAttack", shootPointObject=ref(3), muzzleFlash=ref(9), firesnd="Sounds/GunShot"),
        comp("CharacterDamage", **damage),
    ]
    if bomber:
        components.append(comp("GrenadeScript", isSuicideBomber=True, radius=8))
    else:
        components.append(comp("GrenadeThrow", GrenadeObject={"prefab": "Prefabs/EnemyGrenade"},
                               shootPointObject=ref(4)))
    head = {"id": 7, "name": "Bip01_Head", "layer": HEADS, "transform": {"position": [0, 0.55, 0]},
            "components": [comp("SphereCollider", isTrigger=True, radius=0.2),
                           comp("CharacterDamageHead", root=ref(1))]}
    gun = {"id": 8, "name": "Gun", "layer": CHARACTERS, "transform": {"position": [0.2, 0.1, 0.3]},
           "components": [comp("SkinnedMeshRenderer", materials=["SoldierGun"])]}
    spine = bone(6, "Bip01_Spine2", [0, 0.35, 0], [0.4, 0.45, 0.25], [head, gun])
    pelvis = bone(5, "Bip01_Pelvis", [0, 0.95, 0], [0.35, 0.3, 0.25], [spine])
    ragdoll = comp("RagdollManager", mainParent=ref(1), head=ref(7), muzzle=ref(9),
                   gunMesh=ref(8))
    children = [
        {"id": 2, "name": "Body", "tag": "EnemySoldier", "layer": CHARACTERS,
         "components": [comp("SkinnedMeshRenderer", materials=["Soldier"]), ragdoll], "children": [pelvis]},
        {"id": 3, "name": "ShootPoint", "layer": CHARACTERS,
         "transform": {"position": [0, 1.5, 0.3]}, "components": [],
         "children": [{"id": 9, "name": "MuzzleFlash", "layer": CHARACTERS,
                       "components": [dict(comp("MeshRenderer"), enabled=False)]}]},
        {"id": 4, "name": "Hand", "layer": CHARACTERS,
         "transform": {"position": [0.3, 1.5, 0.3]}, "components": []},
        {"id": 10, "name": "HitParticles", "components": [comp("ParticleSystem")]},
        {"id": 11, "name": "HealthBar", "active": False, "transform": {"position": [0, 2.2, 0]},
         "components": [comp("RectTransform", sizeDelta=[1, 0.1]),
                        comp("Canvas", renderMode=WORLD_SPACE)],
         "children": [{"id": 12, "name": "Fill", "components": [
             comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1]),
             comp("Image", raycastTarget=False, type=FILLED, fillMethod=HORIZONTAL)]}]},
        # Shown over the soldier by the spawner in the sniper missions.
        {"id": 13, "name": "EnemyMarker", "active": False, "transform": {"position": [0, 2.6, 0]},
         "components": [comp("MeshRenderer", materials=["EnemyMarker"])]},
    ]
    return {"objects": [{"id": 1, "name": name, "tag": "Flesh", "layer": CHARACTERS,
                         "components": components, "children": children}]}


def tracer():
    return {"objects": [{"name": "BulletTrail", "components": [
        comp("TrailRenderer", time=0.025, startWidth=0.02, endWidth=0.005),
        comp("Rigidbody", mass=0.01, useGravity=False, isKinematic=True),
    ]}]}


def main():
    write("Animators/EnemySoldier.json", controller(bomber=False))
    write("Animators/EnemyBomber.json", controller(bomber=True))
    for index in range(5):  # 5 and 6: tools/gen_enemy_kinds.py; 7 to 10: gen_cover_fighters.py
        write(f"Prefabs/Terrorist{index}.json", soldier(index, bomber=index == 3))
    write("Prefabs/BulletTrail.json", tracer())


if __name__ == "__main__":
    main()
