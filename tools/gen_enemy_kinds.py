#!/usr/bin/env python3
"""Writes the templates of the mounted gunner, the sniper, the cars and the fleeing boss, with
their animator controllers.

    python3 tools/gen_enemy_kinds.py

Outputs (committed):
- resources/Prefabs/Terrorist5.json: the gunner rig, the spawner's template 5. Its root
  "EnemyGunner" (tagged "Flesh") holds the turning part "Gunner" (tagged "EnemyGunner", with the
  brain, the animator, the shot's audio source and a trigger hit box on a kinematic body of its
  own, so that in a car it stays out of the car's body), the shoot point at the turning axis with
  the muzzle flash, the body "GunnerBody" whose mesh fades and removes it after death, its bones
  ("Bip001 Pelvis", "Bip001 Spine2", the head on layer 26), the gun stand, the gun and the
  world-space health bar.
- resources/Prefabs/Terrorist6.json: the sniper rig, template 6: the same frame under
  "EnemySniper", tagged "EnemySniper", with bones named "Bip01_*".
- resources/Prefabs/EnemyCar.json: a car on four wheel colliders (layer 12) with its sensors, its
  gunner seat holding a gunner rig, its fire, health bar and explosion.
- resources/Prefabs/FriendlyCar.json: the protected vehicle (tagged "Car", its body on layer 29)
  that halts at marked waypoints.
- resources/Prefabs/CarSpawner.json: a spawn point of three enemy cars with a square route.
- resources/Prefabs/CarExplosion.json: the car's explosion effect.
- resources/Prefabs/EnemyBoss.json: the boss of mission 10; its collider object is named
  "EnemyBossPrefab".
- resources/Animators/EnemyGunner.json, EnemySniper.json, EnemyBoss.json.
Ids are local to each document.
"""

from gen_enemy_templates import CHARACTERS, FILLED, HEADS, HORIZONTAL, WORLD_SPACE, after, cond
from prefab_doc import Doc, comp, prefab, ref
from prefab_doc import write_resource as write

CARS = 12
PROTECTED = 29
DETECT_LAYERS = (1 << 0) | (1 << CARS) | (1 << PROTECTED)  # what a car's sensors meet
DEATH_SOUND = "Voice/SoldierDeath1"


def node(id_, name, components=(), children=(), position=None, rotation=None, layer=None,
         tag=None, active=True):
    n = {"id": id_, "name": name}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if not active:
        n["active"] = False
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if t:
        n["transform"] = t
    n["components"] = list(components)
    n["children"] = list(children)
    return n


def health_bar(doc, position):
    bar, fill = doc.id(), doc.id()
    obj = node(bar, "HealthBar", [comp("RectTransform", sizeDelta=[1, 0.1]),
                                   comp("Canvas", renderMode=WORLD_SPACE)],
               [node(fill, "Fill", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1]),
                                    comp("Image", raycastTarget=False, type=FILLED,
                                         fillMethod=HORIZONTAL)])],
               position=position, active=False)
    return obj, bar, fill


# --- Animator controllers


def when(source, state, *conditions, duration=0.15):
    return {"from": source, "to": state, "conditions": list(conditions), "duration": duration}


def marksman_controller(sniper):
    """"state": 0 idle; 10 turning to aim level, 11 aiming level; 20 and 21 the same down. The
    turning states' hook moves 10 on to 11 and 20 to 21 as they end. The sniper's trigger "shoot"
    plays "OneShotNormal" or "OneShotDown" from its aim, which the brain keeps while they play."""
    params = [{"name": "state", "type": "Int", "default": 0},
              {"name": "inTransition", "type": "Bool"}]
    hook = ["GunnerTransitionComplete"]
    states = [
        {"name": "idle", "length": 2.0, "loop": True},
        {"name": "aimLevelStart", "length": 0.3, "behaviours": hook},
        {"name": "aimLevel", "length": 1.0, "loop": True},
        {"name": "aimDownStart", "length": 0.3, "behaviours": hook},
        {"name": "aimDown", "length": 1.0, "loop": True},
    ]
    transitions = [
        after("aimLevelStart", "aimLevel"),
        after("aimDownStart", "aimDown"),
    ]
    for source in ("idle", "aimLevel", "aimDown"):
        transitions += [
            when(source, "aimLevelStart", cond("state", "Equals", 10)),
            when(source, "aimDownStart", cond("state", "Equals", 20)),
        ]
    for source in ("aimLevelStart", "aimLevel", "aimDownStart", "aimDown"):
        transitions.append(when(source, "idle", cond("state", "Equals", 0)))
    if sniper:
        params.append({"name": "shoot", "type": "Trigger"})
        states += [{"name": "OneShotNormal", "length": 0.5},
                   {"name": "OneShotDown", "length": 0.5}]
        transitions += [
            when("aimLevel", "OneShotNormal", cond("shoot", "If"), duration=0.05),
            when("aimDown", "OneShotDown", cond("shoot", "If"), duration=0.05),
            after("OneShotNormal", "aimLevel"),
            after("OneShotDown", "aimDown"),
        ]
    return {"parameters": params,
            "layers": [{"name": "Base Layer", "defaultState": "idle", "states": states,
                        "transitions": transitions}]}


def boss_controller():
    """"state": -1 idle, 1 and 2 the two walks, 4 running."""
    def any_to(state, *conditions):
        return when("Any State", state, *conditions)
    return {"parameters": [{"name": "state", "type": "Int", "default": -1}],
            "layers": [{"name": "Base Layer", "defaultState": "idle", "states": [
                {"name": "idle", "length": 2.0, "loop": True},
                {"name": "walk1", "length": 1.0, "loop": True},
                {"name": "walk2", "length": 1.1, "loop": True},
                {"name": "run", "length": 0.7, "loop": True},
            ], "transitions": [
                any_to("idle", cond("state", "Less", 1)),
                any_to("walk1", cond("state", "Equals", 1)),
                any_to("walk2", cond("state", "Equals", 2)),
                any_to("run", cond("state", "Equals", 4)),
            ]}]}


# --- The gunner and sniper rigs


def bone(id_, name, position, size, children=()):
    return node(id_, name, [comp("Rigidbody", mass=10, isKinematic=True),
                            comp("BoxCollider", isTrigger=True, size=size)],
                children, position=position, layer=CHARACTERS)


def marksman_rig(doc, sniper, position=None):
    """The rig's root object and the ids of its root, gun and gun stand."""
    brain_type = "EnemySniperAI" if sniper else "EnemyGunnerAI"
    tag = "EnemySniper" if sniper else "EnemyGunner"
    bones = "Bip01_" if sniper else "Bip001 "
    root, turning, shoot, muzzle = doc.id(), doc.id(), doc.id(), doc.id()
    body, mesh, pelvis, spine, head = doc.id(), doc.id(), doc.id(), doc.id(), doc.id()
    stand, gun = doc.id(), doc.id()
    bar_obj, bar, fill = health_bar(doc, [0, 2.3, 0])

    brain = {"shootPointObject": ref(shoot), "animator": ref(turning), "muzzle": ref(muzzle),
             "healthBar": ref(bar), "healthBarImage": ref(fill), "gunnerBody": ref(body),
             "gunStandBody": ref(stand), "gunBody": ref(gun), "dieSound": DEATH_SOUND,
             "hitPoints": 100, "maxHealth": 100}
    if sniper:
        brain.update(firesnd="Sounds/SniperShot", shootRange=80, fireRate=2, damage=20)
    else:
        brain.update(firesnd="Sounds/GunShot")

    head_obj = node(head, f"{bones}Head",
                    [comp("SphereCollider", isTrigger=True, radius=0.2),
                     comp("CharacterDamageHead", root=ref(turning))],
                    position=[0, 0.55, 0], layer=HEADS)
    skeleton = bone(pelvis, f"{bones}Pelvis", [0, 0.95, 0], [0.35, 0.3, 0.25],
                    [bone(spine, f"{bones}Spine2", [0, 0.35, 0], [0.4, 0.45, 0.25], [head_obj])])
    body_obj = node(body, "GunnerBody", [], [
        node(mesh, "GunnerMesh", [comp("SkinnedMeshRenderer", materials=["Soldier"]),
                                  comp("FadeOut")], layer=CHARACTERS),
        skeleton,
    ], position=[0, 0, -0.45], layer=CHARACTERS)
    turning_obj = node(turning, "Gunner", [
        comp("Rigidbody", mass=50, isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, center=[0, 0.95, -0.2], size=[0.8, 1.8, 1.0]),
        comp("Animator", runtimeAnimatorController="EnemySniper" if sniper else "EnemyGunner"),
        comp("AudioSource", playOnAwake=False),
        comp(brain_type, **brain),
        comp("GunnerGear", Gun=ref(gun), Tripod=ref(stand)),
    ], [
        node(shoot, "ShootPoint", [], [
            node(muzzle, "MuzzleFlash", [comp("MeshRenderer")], position=[0, 0, 1.1],
                 layer=CHARACTERS, active=False),
        ], position=[0, 1.4, 0], layer=CHARACTERS),
        body_obj,
        node(stand, "GunStand", [comp("MeshRenderer", materials=["GunStand"])],
             position=[0, 0, 0.4], layer=CHARACTERS),
        node(gun, "Gun", [comp("MeshRenderer", materials=["MountedGun"])],
             position=[0, 1.35, 0.5], layer=CHARACTERS),
        bar_obj,
    ], tag=tag, layer=CHARACTERS)
    rig = node(root, tag, [], [turning_obj], position=position, tag="Flesh", layer=CHARACTERS)
    return rig, root, gun, stand


def marksman_template(sniper):
    rig, _, _, _ = marksman_rig(Doc(), sniper)
    return {"objects": [rig]}


# --- Cars


WHEELS = [("FL", [-0.9, 0, 1.4]), ("FR", [0.9, 0, 1.4]), ("RL", [-0.9, 0, -1.4]),
          ("RR", [0.9, 0, -1.4])]


def car(friendly):
    doc = Doc()
    root, body, seat, flame = doc.id(), doc.id(), doc.id(), doc.id()
    children = []
    wheel_ids, mesh_ids = [], []
    for suffix, at in WHEELS:
        wheel, mesh = doc.id(), doc.id()
        wheel_ids.append(wheel)
        mesh_ids.append(mesh)
        children.append(node(wheel, f"Wheel{suffix}", [
            comp("WheelCollider", radius=0.35, suspensionDistance=0.3)], position=at,
            layer=CARS))
        children.append(node(mesh, f"WheelMesh{suffix}", [
            comp("MeshRenderer", materials=["CarWheel"]), comp("CarWheel", targetWheel=ref(wheel))],
            position=at, layer=CARS))
    front, rear = [], []
    for x in (-0.7, 0, 0.7):
        sensor = doc.id()
        front.append(sensor)
        children.append(node(sensor, "FrontSensor", position=[x, 0, 2.1], layer=CARS))
    for x in (-0.7, 0, 0.7):
        sensor = doc.id()
        rear.append(sensor)
        children.append(node(sensor, "RearSensor", position=[x, 0, -2.1], rotation=[0, 180, 0],
                             layer=CARS))
    bar_obj, _, fill = health_bar(doc, [0, 2.8, 0])
    children += [
        node(seat, "GunnerSeat", position=[0, 0.5, -0.8], layer=CARS),
        node(flame, "Flame", [comp("ParticleSystem")], position=[0, 0.6, 1.5], active=False),
        bar_obj,
    ]

    damage = {"Car": ref(root), "carAI": ref(root), "ExplosionPrefab": prefab("CarExplosion"),
              "Flame": ref(flame), "healthBar": ref(fill), "Health": 500}
    driver = {"rb": ref(root), "DetectLayer": DETECT_LAYERS, "WheelColliders":
              [ref(i) for i in wheel_ids], "WheelMeshes": [ref(i) for i in mesh_ids],
              "frontSensors": [ref(i) for i in front], "rearSensors": [ref(i) for i in rear],
              "centerOfMass": [0, -0.2, 0], "gunnerPosition": ref(seat)}
    if friendly:
        damage["isFriendly"] = True
        driver.update(doesMakeStops=True, hasGunner=False, _carBehaviour=2)
        name, tag, body_layer = "FriendlyCar", "Car", PROTECTED
    else:
        rig, rig_root, gun, stand = marksman_rig(doc, sniper=False, position=[0, 0.5, -0.8])
        children.append(rig)
        driver.update(gunner=ref(rig_root), gunnerGun=ref(gun), gunnerTripod=ref(stand))
        name, tag, body_layer = "EnemyCar", None, CARS
    children.insert(0, node(body, "Body", [
        comp("BoxCollider", center=[0, 0.2, 0], size=[1.8, 0.6, 4]),
        comp("MeshRenderer", materials=["CarBody"]),
        comp("CarDamage", **damage),
    ], layer=body_layer))
    obj = node(root, name, [
        comp("Rigidbody", mass=1000, angularDrag=0.5),
        comp("AudioSource", playOnAwake=False),
        comp("CarAI", **driver),
    ], children, tag=tag, layer=CARS)
    return {"objects": [obj]}


def car_spawner():
    doc = Doc()
    root = doc.id()
    corners = [[0, 0, 20], [20, 0, 20], [20, 0, 0], [0, 0, 0]]
    points = []
    for i, at in enumerate(corners):
        points.append(node(doc.id(), f"Waypoint{i}", position=at))
    return {"objects": [node(root, "CarSpawner", [
        comp("CarSpawner", car=prefab("EnemyCar"), Cars=3,
             waypoints=[ref(p["id"]) for p in points]),
    ], points)]}


def car_explosion():
    return {"objects": [node(1, "CarExplosion", [
        comp("ParticleSystem", loop=False, duration=3),
        comp("AudioSource", clip="Sounds/Explosion", playOnAwake=True),
    ])]}


# --- The boss


def boss():
    doc = Doc()
    root, body, pelvis, spine, head, eye = (doc.id() for _ in range(6))
    bar_obj, bar, fill = health_bar(doc, [0, 2.2, 0])
    head_obj = node(head, "Bip01_Head", [comp("SphereCollider", isTrigger=True, radius=0.2),
                                         comp("CharacterDamageHead", root=ref(root))],
                    position=[0, 0.55, 0], layer=HEADS)
    skeleton = bone(pelvis, "Bip01_Pelvis", [0, 0.95, 0], [0.35, 0.3, 0.25],
                    [bone(spine, "Bip01_Spine2", [0, 0.35, 0], [0.4, 0.45, 0.25], [head_obj])])
    ragdoll = comp("RagdollManager", mainParent=ref(root), head=ref(head))
    obj = node(root, "EnemyBossPrefab", [
        comp("CharacterController", center=[0, 0.9, 0], radius=0.4, height=1.8),
        comp("NavMeshAgent", speed=6, acceleration=8, angularSpeed=360, stoppingDistance=1,
             radius=0.4, height=1.8),
        comp("Animator", runtimeAnimatorController="EnemyBoss"),
        comp("AudioSource", playOnAwake=False),
        comp("BossAI", shootPointObject=ref(eye), objectWithAnims=ref(root)),
        comp("CharacterDamage", hitPoints=100, healthBar=ref(bar), healthBarImage=ref(fill),
             dieSound=[DEATH_SOUND]),
    ], [
        node(body, "Body", [comp("SkinnedMeshRenderer", materials=["Soldier"]), ragdoll],
             [skeleton], tag="EnemyBoss", layer=CHARACTERS),
        node(eye, "Eye", position=[0, 1.6, 0.2], layer=CHARACTERS),
        bar_obj,
    ], tag="Flesh", layer=CHARACTERS)
    return {"objects": [obj]}


def main():
    write("Animators/EnemyGunner.json", marksman_controller(sniper=False))
    write("Animators/EnemySniper.json", marksman_controller(sniper=True))
    write("Animators/EnemyBoss.json", boss_controller())
    write("Prefabs/Terrorist5.json", marksman_template(sniper=False))
    write("Prefabs/Terrorist6.json", marksman_template(sniper=True))
    write("Prefabs/EnemyCar.json", car(friendly=False))
    write("Prefabs/FriendlyCar.json", car(friendly=True))
    write("Prefabs/CarSpawner.json", car_spawner())
    write("Prefabs/CarExplosion.json", car_explosion())
    write("Prefabs/EnemyBoss.json", boss())


if __name__ == "__main__":
    main()
