#!/usr/bin/env python3
"""Writes the prefabs and animators of the mission starts and of the training range.

    python3 tools/gen_mission_starts.py

Outputs (committed), under resources/:
  Prefabs/StartCamera.json: a start camera (its camera off until the controller switches it on)
    with its intro animator; a scene names its instances "StartCam", "StartCam2", "StartCam3"
    or "StartCam4".
  Prefabs/Target1.json: the protected target, tagged "Target1" on layer 29, with its health bar
    and the sound its loss plays.
  Prefabs/Jeep.json: the jeep of mission 8, carrying a Target1, with its marker, the blocker it
    switches on at its stop and the charge its target's loss sets off. Its route is scene data.
  Prefabs/JeepGetAway.json: the escape jeep of mission 9; a scene names its instance
    "JeepPrefabGetAway" and gives it its route (waypoint 9 is the minefield).
  Prefabs/TrainingTarget.json: a pop-up target of the training range, its hit box on layer 29.
  Animators/StartCamera.json: the intro plays at once and its end begins the mission
    (StartCameraAnimationEnd); "animState" is the cue the cameras of missions 7 and 11 send.
  Animators/Jeep.json: "animState" 1 slows the jeep's drive animation.
  Animators/TrainingTarget.json: bools "TargetUp" and "isDead".
The jeeps take their whole object out of the scene outside their missions: place them at the root
of a scene, not below a group. Ids are local to each document.
"""

from prefab_doc import Doc, comp, prefab, ref, write_resource

PROTECTED_LAYER = 29  # protected targets and training targets
WORLD_SPACE = 2  # Canvas.renderMode
INTRO_LENGTH = 4.0  # s of a start camera's intro


def rect(size=(1, 0.2)):
    return comp("RectTransform", sizeDelta=list(size))


def write(path, doc):
    write_resource(path, doc, announce=True)


# --- Animators

START_CAMERA = {
    "parameters": [{"name": "animState", "type": "Int", "default": 0}],
    "layers": [{"defaultState": "Intro",
                "states": [{"name": "Intro", "length": INTRO_LENGTH,
                            "behaviours": ["StartCameraAnimationEnd"]},
                           {"name": "Done", "loop": True}],
                "transitions": [{"from": "Intro", "to": "Done", "hasExitTime": True,
                                 "exitTime": 1.0}]}]}

JEEP = {
    "parameters": [{"name": "animState", "type": "Int", "default": 0}],
    "layers": [{"defaultState": "Drive",
                "states": [{"name": "Drive", "length": 1.0, "loop": True},
                           {"name": "Slow", "length": 1.0, "loop": True}],
                "transitions": [{"from": "Drive", "to": "Slow", "duration": 0.3,
                                 "conditions": [{"parameter": "animState", "mode": "Equals",
                                                 "threshold": 1}]}]}]}

TRAINING_TARGET = {
    "parameters": [{"name": "TargetUp", "type": "Bool"}, {"name": "isDead", "type": "Bool"}],
    "layers": [{"defaultState": "Down",
                "states": [{"name": "Down", "loop": True},
                           {"name": "Rise", "length": 0.4},
                           {"name": "Up", "loop": True},
                           {"name": "Fall", "length": 0.4}],
                "transitions": [
                    {"from": "Down", "to": "Rise",
                     "conditions": [{"parameter": "TargetUp", "mode": "If"}]},
                    {"from": "Rise", "to": "Up", "hasExitTime": True, "exitTime": 1.0},
                    {"from": "Rise", "to": "Fall",
                     "conditions": [{"parameter": "isDead", "mode": "If"}]},
                    {"from": "Up", "to": "Fall",
                     "conditions": [{"parameter": "isDead", "mode": "If"}]},
                    {"from": "Fall", "to": "Down", "hasExitTime": True, "exitTime": 1.0}]}]}


# --- Prefabs

def start_camera():
    d = Doc()
    anim = d.id()
    return {"objects": [d.node("StartCam", [
        comp("Camera", enabled=False, fieldOfView=60),
        comp("Animator", cid=anim, runtimeAnimatorController="StartCamera"),
        comp("StartCamScript", animator=ref(anim)),
    ], position=(0, 12, -20))]}


def health_bar(d, fill_id, bar_id, lift=0):
    """A world-space bar over the target; green while it holds."""
    fill = d.node("Fill", [rect((2, 0.2)), comp("Image", color=[0, 1, 0, 1])], oid=fill_id)
    bar = d.node("HealthBar", [rect((2, 0.2)),
                               comp("Slider", minValue=0, maxValue=1000, value=1000,
                                    fillRect=ref(fill_id))], [fill], oid=bar_id)
    return d.node("Canvas", [rect((2, 0.5)), comp("Canvas", renderMode=WORLD_SPACE)], [bar],
                  position=(0, round(2.2 + lift, 3), 0))


def target1_objects(d, position=None, lift=0):
    """The target; `lift` m raises its crate and bar above its pivot, and its hit box reaches down
    from the crate to the pivot: the soldiers measure their shooting range to the pivot and aim
    their shots at it."""
    fill, bar = d.id(), d.id()
    return d.node("Target1", [
        comp("BoxCollider", size=[1.2, round(1.6 + lift, 3), 1.2],
             center=[0, round((1.6 + lift) / 2, 3), 0]),
        comp("MeshRenderer", materials=["SupplyCrate"]),
        comp("TargetScript", healthSlider=ref(bar), maxHealth=1000, health=1000),
    ], [
        health_bar(d, fill, bar, lift),
        d.node("LossSound", [comp("AudioSource", clip="Sounds/TargetLost", playOnAwake=False)]),
    ], tag="Target1", layer=PROTECTED_LAYER, position=position)


def target1():
    return {"objects": [target1_objects(Doc())]}


def jeep():
    d = Doc()
    agent, anim, cube, marker = d.id(), d.id(), d.id(), d.id()
    root = d.id()
    children = [
        d.node("Body", [comp("Rigidbody", isKinematic=True, mass=1500),
                        comp("BoxCollider", size=[1.9, 1.4, 4.2], center=[0, 0.9, 0]),
                        comp("MeshRenderer", materials=["Jeep"]),
                        comp("Animator", cid=anim, runtimeAnimatorController="Jeep")],
               tag="Metal"),
        d.node("Blocker", [comp("BoxCollider", cid=cube, enabled=False, size=[3, 2, 6],
                                center=[0, 1, 0])]),
        d.node("Marker", [rect((3, 0.6)), comp("Canvas", renderMode=WORLD_SPACE)],
               [d.node("Label", [rect((3, 0.6)),
                                 comp("Text", text="Protect the supplies!", fontSize=18,
                                      alignment=4)])],
               active=False, position=(0, 3.4, 0), oid=marker),
        # On the jeep's bed, its pivot on the ground: the attackers stop at their shooting range
        # of 12 m from it, counted to its pivot, and a pivot up on the bed would leave them
        # standing just out of range.
        target1_objects(d, position=(0, 0, -1.2), lift=1.6),
    ]
    return {"objects": [d.node("JeepPrefab", [
        comp("NavMeshAgent", cid=agent, speed=5, acceleration=6, stoppingDistance=1,
             angularSpeed=90, radius=1.2),
        comp("GrenadeScript", isCar=True, explosion=prefab("CarExplosion"), radius=8),
        comp("JeepMove", timeTillStop=5, canvas=ref(marker), cube=ref(cube), waypoints=[],
             agent=ref(agent), animator=ref(anim)),
    ], children, oid=root)]}


def jeep_get_away():
    d = Doc()
    agent, body = d.id(), d.id()
    root = d.id()
    children = [
        d.node("Body", [comp("BoxCollider", size=[1.9, 1.4, 4.2], center=[0, 0.9, 0]),
                        comp("MeshRenderer", materials=["Jeep"])], tag="Metal", oid=body),
        d.node("Engine", [comp("AudioSource", clip="Sounds/JeepEngine", loop=True,
                               playOnAwake=True, spatialBlend=1, volume=0.6)]),
    ]
    return {"objects": [d.node("JeepPrefabGetAway", [
        comp("NavMeshAgent", cid=agent, enabled=False, speed=5, acceleration=6,
             stoppingDistance=1, angularSpeed=90, radius=1.2),
        comp("JeepMoveGetAway", agent=ref(agent), speed=5, waypoints=[], carstopped=True,
             jeepBody=ref(body)),
    ], children, oid=root)]}


def training_target():
    """A board on a post; its hit box carries the damage receiver, the animator sits below."""
    d = Doc()
    return {"objects": [d.node("TrainingTarget", [comp("TargetAI")], [
        d.node("Post", [comp("MeshRenderer", materials=["TargetPost"]),
                        comp("Animator", runtimeAnimatorController="TrainingTarget")]),
        d.node("Board", [comp("BoxCollider", size=[0.8, 1.2, 0.1]),
                         comp("MeshRenderer", materials=["TrainingTarget"]),
                         comp("TargetDamage")],
               tag="Wood", layer=PROTECTED_LAYER, position=(0, 1.2, 0)),
    ])]}


def main():
    write("Animators/StartCamera.json", START_CAMERA)
    write("Animators/Jeep.json", JEEP)
    write("Animators/TrainingTarget.json", TRAINING_TARGET)
    write("Prefabs/StartCamera.json", start_camera())
    write("Prefabs/Target1.json", target1())
    write("Prefabs/Jeep.json", jeep())
    write("Prefabs/JeepGetAway.json", jeep_get_away())
    write("Prefabs/TrainingTarget.json", training_target())


if __name__ == "__main__":
    main()
