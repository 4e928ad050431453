"""What every mission scene shares: the document builder, the level's static colliders and the
frame of a mission scene (controller, objectives, level audio, ads facade, tracer pool, dead-body
holder, patrol paths, start transforms, player rig, in-mission canvas and objective list).

A scene module (tools/scenes/<scene>.py) lays out its level and calls `frame`; its `SCENE`
names the scene and `build()` returns the document. Metres and degrees; +Z is north.

References into the rig go through override ids (9000 up); the scene's own objects are numbered
from 1 and world objects from 8000. The rig's root only carries it in: the player object leaves it
and it goes at the start, so the controller's `player` and `player1` are both the player object,
the upper rig is its camera rig (which turns with it), the camera holder the main camera and the
weapons stay below the weapon camera.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

# Layers the radar's blips use; the minimap camera leaves out 31.
PHYSICS = {"layers": {"30": "Radar", "31": "Invisible"}}
# Navigation bake: a coarser grid than the engine's default keeps the bake of a 200 m level short.
NAVIGATION = {"agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45,
              "cellSize": 0.4, "cellHeight": 0.2, "tileSize": 96, "minRegionArea": 4}

# The spawner's templates by index: 0 to 4 soldiers (3 the suicide bomber), 5 the heavy gunner, 6 the
# sniper, 7 the bazooka soldier, 8 to 10 cover fighters.
TERRORISTS = [f"Terrorist{i}" for i in range(11)]

# Objects the rig and the canvas lend to the scene's references: override id -> path.
RIG_PARTS = {9000: "Player", 9001: "Player/CameraRig", 9002: "Player/CameraRig/Main Camera",
             9003: "Player/CameraRig/Main Camera/Weapon Camera/Weapons",
             9004: "Player/Radar/MiniMapCamera"}
RIG_PLAYER, RIG_UPPER, RIG_CAMERA, RIG_WEAPONS, RIG_MINIMAP = sorted(RIG_PARTS)


class Doc:
    """Objects of one document; ids are handed out in order."""

    def __init__(self):
        self.next = 1

    def node(self, name, components=(), children=(), tag=None, layer=None, active=True,
             static=False, pos=None, rot=None):
        o = {"id": self.next, "name": name}
        self.next += 1
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if static:
            o["static"] = True
        if not active:
            o["active"] = False
        t = {}
        if pos is not None:
            t["position"] = [round(v, 3) for v in pos]
        if rot is not None:
            t["rotation"] = [round(v, 3) for v in rot]
        if t:
            o["transform"] = t
        if components:
            o["components"] = list(components)
        if children:
            o["children"] = list(children)
        return o

    def instance(self, prefab_name, name, overrides=()):
        o = {"id": self.next, "prefab": "Prefabs/" + prefab_name, "name": name}
        self.next += 1
        if overrides:
            o["overrides"] = list(overrides)
        return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def ref(o):
    return {"ref": o["id"] if isinstance(o, dict) else o}


def prefab(name):
    return {"prefab": "Prefabs/" + name}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


# --- The level ---------------------------------------------------------------------------------

class Level:
    """Static colliders of one level, each tagged with its surface."""

    def __init__(self, doc):
        self.d = doc
        self.parts = []

    def box(self, name, centre, size, surface, rot=None):
        self.parts.append(self.d.node(name, [comp("BoxCollider", size=list(size))], tag=surface,
                                      static=True, pos=centre, rot=rot))

    def tree(self, name, x, z):
        self.parts.append(self.d.node(name, [comp("CapsuleCollider", radius=0.4, height=8)],
                                      tag="Wood", static=True, pos=(x, 4, z)))

    def ramp(self, name, foot, top, width, surface):
        """A slab whose upper face runs from `foot` up to `top` (x, y, z), 1 m thick."""
        dy, dz = top[1] - foot[1], top[2] - foot[2]
        length = math.hypot(dy, dz)
        angle = math.degrees(math.atan2(dy, dz))  # pitching the slab's +Z end up
        ny, nz = dz / length, -dy / length  # the upper face's normal
        centre = (foot[0], (foot[1] + top[1]) / 2 - 0.5 * ny, (foot[2] + top[2]) / 2 - 0.5 * nz)
        self.box(name, centre, (width, 1, length), surface, rot=(-angle, 0, 0))


def bearing_point(area, bearing, extra):
    """The point `extra` m beyond the rim of a spawn area ((centre x, y, z, radius), ...) toward a
    bearing in degrees from north."""
    (cx, cy, cz, r), _ = area
    a = math.radians(bearing)
    return cx + (r + extra) * math.sin(a), cy, cz + (r + extra) * math.cos(a)


def look_at(at, target):
    """Euler angles (degrees: pitch down, yaw from north) that turn a view at `at` to `target`."""
    dx, dy, dz = (t - a for t, a in zip(target, at))
    return [round(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 3),
            round(math.degrees(math.atan2(dx, dz)), 3), 0]


def aim_start_camera(doc, target):
    """Turns the scene's "StartCam" among the world objects toward `target`."""
    for o in doc["objects"][-1]["children"]:  # the world objects
        if o["name"] == "StartCam":
            o["transform"]["rotation"] = look_at(o["transform"]["position"], target)


# --- The frame of a mission scene ----------------------------------------------------------------

# The controller's start fields in the order a scene file lists them.
START_FIELDS = ["playerStartPos", "playerStartPosDark", "playerStartPos3", "playerStartPos4",
                "playerStartPos5Plus", "playerStartPB1", "playerStartPB2"]


def waypoints(d, paths):
    """Patrol paths: (group number, nodes in walking order). The controller's `wayPoints` list holds
    the first node of each path, so a wave entry's "wayPointIndex" i starts on path i + 1."""
    roots, firsts = [], []
    for group, nodes in paths:
        kids = []
        for number, p in enumerate(nodes, 1):
            kids.append(d.node(f"WayPoint{group}_{number}",
                               [comp("AutoWayPoint", waypointGroup=group, waypointNumber=number)],
                               pos=p))
        firsts.append(kids[0])
        roots.append(d.node(f"Path{group}", children=kids))
    return d.node("WayPoints", children=roots), firsts


def starts(d, transforms):
    """Start transforms of the mission controller by field; a list field gets a list of points."""
    kids, objs = [], {}
    for field, value in transforms.items():
        if isinstance(value, list):
            objs[field] = [d.node(f"{field}{i}", pos=p) for i, p in enumerate(value)]
            kids.extend(objs[field])
        else:
            objs[field] = d.node(field, pos=value)
            kids.append(objs[field])
    return d.node("PlayerStarts", children=kids), objs


def level_audio(d, music, effects):
    """Background music and level effects by index."""
    def source(name, **fields):
        return d.node(name, [comp("AudioSource", playOnAwake=False, **fields)])
    voice, effect = source("VoiceOver"), source("SoundEffect")
    background = source("BackGround", loop=True)
    timer = source("Timer", clip="Sounds/TimerTick", loop=True)
    manager = d.node("LevelSoundManager", [comp(
        "LevelSoundManager", voiceOverSource=ref(voice), soundEffectSource=ref(effect),
        backGroundSource=ref(background), timerSource=ref(timer), LevelASoundEffects=effects,
        LevelABackGroundMusic=music, soundEffects=[])], [voice, effect, background, timer])
    return manager


def ambience(d, name, clip):
    return d.node(name, [comp("AudioSource", clip=clip, loop=True, playOnAwake=True, volume=0.5)])


def objective_list(d, texts):
    """A list at the top left of the screen: the mission's title and its objectives."""
    title = d.node("Title", [rect((0, -20), (420, 36), (0.5, 1)),
                             comp("Text", text="", fontSize=22, alignment=0)])
    rows, objectives = [], []
    for i, text in enumerate(texts):
        # Shown by the objectives manager for the objectives its mission keeps.
        label = d.node("Label", [rect((30, 0), (380, 30), (0, 0.5), (0, 0.5)),
                                 comp("Text", text=text, fontSize=18, alignment=3)], active=False)
        tick = d.node("Tick", [rect((0, 0), (24, 24), (0, 0.5), (0, 0.5)),
                               comp("Toggle", isOn=False)], active=False)
        rows.append(d.node(f"Objective{i + 1}", [rect((0, -60 - 34 * i), (420, 30), (0.5, 1))],
                           [tick, label]))
        objectives.append({"objective": text, "inMapObjective": ref(label), "isComplete": False,
                           "inMapComplete": ref(tick)})
    panel = d.node("Top Content", [rect((20, -20), (440, 170), (0, 1), (0, 1))], [title] + rows)
    canvas = d.node("ObjectivesCanvas", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("Canvas", sortingOrder=1),
        comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
             matchWidthOrHeight=0.5)], [panel])
    return canvas, objectives


def world_objects(placements, first_id=8000):
    """World objects (tools/gen_world_objects.py makes their prefabs): (prefab, name, position)."""
    d = Doc()
    d.next = first_id
    placed = []
    for prefab_name, name, at in placements:
        o = d.instance(prefab_name, name)
        o["transform"] = {"position": [round(v, 3) for v in at]}
        placed.append(o)
    return d.node("WorldObjects", children=placed)


def frame(d, *, level, paths, start_transforms, start_rotation, objectives, music, effects,
          ambience_clip, sun, render, extras=None, placements=()):
    """The objects of a mission scene, in a fixed order so ids stay put.

    `level(d)` returns the level's root; `extras(d)` returns more objects of the scene, added after
    the objective list, or a pair (those objects, more fields of the controller, which may refer to
    them); `sun` is the directional light's fields and rotation."""
    managers = d.node("Managers", [comp("ManagersDontDestroyOnLoad",
                                        managers=prefab("PersistentManagers"))])
    controller = d.node("GameController", [comp("GameController")])
    objectives_obj = d.node("ObjectivesManager", [comp("ObjectivesManager")])
    sound = level_audio(d, music, effects)
    ads = d.node("AdsManager", [comp("AdsManagerWG")])
    tracers = d.node("BulletTrails", [comp("BulletTrailManager",
                                           bulletTrailPrefab=prefab("BulletTrail"), poolCount=20)])
    dead = d.node("DeadBodies", tag="DeadBodies")
    sun_fields, sun_rotation = sun
    sun_obj = d.node("Sun", [comp("Light", type=1, **sun_fields)], rot=sun_rotation)
    lvl = level(d)
    path_root, first_nodes = waypoints(d, paths)
    start_root, start = starts(d, start_transforms)
    minimap = d.node("MiniMap", [comp("MiniMap", zoom=1)])
    music1, music2 = ambience(d, "Ambience", ambience_clip), ambience(d, "Ambience2", ambience_clip)
    weapon_light = d.node("WeaponLight", [comp("Light", type=0, range=25, spotAngle=40,
                                               intensity=1.5)], active=False)
    rig = d.instance("PlayerRig", "FPSRig",
                     [{"path": p, "id": i} for i, p in RIG_PARTS.items()])
    canvas = d.instance("InMissionCanvas", "CanvasAllPrefabs&ManagersGAME")
    objective_canvas, objective_rows = objective_list(d, objectives)
    more, more_fields = extras(d) if extras else [], {}
    if isinstance(more, tuple):
        more, more_fields = more

    fields = {"player": ref(RIG_PLAYER), "player1": ref(RIG_PLAYER), "playerupper": ref(RIG_UPPER),
              "cam11": ref(RIG_CAMERA), "weapon1": ref(RIG_WEAPONS)}
    for field in sorted(start, key=lambda f: START_FIELDS.index(f) if f in START_FIELDS else 99):
        o = start[field]
        fields[field] = [ref(p) for p in o] if isinstance(o, list) else ref(o)
    fields.update({
        "bgmusic": ref(music1), "bgmusic2": ref(music2), "minimap": ref(RIG_MINIMAP),
        "terrorists": [prefab(t) for t in TERRORISTS],
        "wayPoints": [ref(o) for o in first_nodes],
        "weaponLight": ref(weapon_light), "levelLoadFadeObject": prefab("LevelLoadFade"),
        "startRotation": start_rotation,
    })
    fields.update(more_fields)
    controller["components"][0]["fields"] = fields
    objectives_obj["components"][0]["fields"] = {"missionObjectives": objective_rows}

    settings = {"physics": PHYSICS, "navigation": NAVIGATION, "render": render}
    return {"settings": settings, "objects": [
        managers, controller, objectives_obj, sound, ads, tracers, dead, sun_obj, lvl, path_root,
        start_root, minimap, music1, music2, weapon_light, rig, canvas, objective_canvas] + more +
        [world_objects(placements)]}


def text(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def write(path, doc):
    with open(os.path.join(ROOT, path), "w", encoding="utf-8", newline="\n") as f:
        f.write(text(doc))
    print(f"wrote {path}")


def stale(path, doc):
    try:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            return f.read() != text(doc)
    except OSError:
        return True
