#!/usr/bin/env python3
"""Writes the mission scenes.

    python3 tools/gen_mission_scenes.py          # writes the scenes
    python3 tools/gen_mission_scenes.py --check  # exit status 1 when a written scene is stale

Output (committed, never edited by hand): resources/Scenes/GamePlay1.json, the jungle by day of
missions 1, 2, 16 and 37.

A mission scene holds the mission controller with the start transforms and the templates and
waypoints its waves read, the objectives, the level audio, the ads facade, the tracer pool, the
dead-body holder, the level (ground, cover, trees and a raised ridge: navigation-static colliders
tagged by surface), the cover crates of the endless mission with their registry, the patrol paths, the player rig and the in-mission canvas with a small
objective list beside it. Metres and degrees; +Z is north, the player starts in the south and
looks north. The enemy positions themselves are in the game configuration (tools/gen_tables.py,
the areas of "GamePlay1"); the level is laid out around those areas.

References into the rig go through override ids (9000 up); the scene's own objects are numbered
from 1. The rig's root only carries it in: the player object leaves it and it goes at the start, so
the controller's `player` and `player1` are both the player object, the upper rig is its camera
rig (which turns with it), the camera holder the main camera and the weapons stay below the weapon
camera.
"""

import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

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


# Spawn areas of "GamePlay1" (centre x, y, z and radius, as in the configuration), and the cover
# each gets on its east and west sides, clear of its spawn points and of the approach from the
# south: (name, bearing in degrees from north, size, surface).
AREAS = {
    "river": ((20, 0, 60, 12), [("Rock", 80, (3, 1.6, 2), "Stone"), ("Rock", 280, (3, 1.6, 2), "Stone"),
                                ("Log", 100, (4, 0.8, 0.8), "Wood")]),
    "trail": ((-30, 0, 90, 15), [("Log", 75, (4, 0.8, 0.8), "Wood"), ("Log", 285, (4, 0.8, 0.8), "Wood"),
                                 ("Rock", 260, (2.5, 1.4, 2.5), "Stone")]),
    "camp": ((45, 0, 130, 14), [("Crate", 70, (1.5, 1.5, 1.5), "Wood"), ("Crate", 110, (1.5, 1.5, 1.5), "Wood"),
                                ("Tent", 270, (4, 2.5, 3), "Wood"), ("Barrels", 250, (1.2, 1.2, 1.2), "Metal")]),
    "clearing": ((0, 0, 180, 18), [("Rock", 60, (3, 2, 3), "Stone"), ("Rock", 300, (3, 2, 3), "Stone"),
                                   ("Wall", 90, (0.6, 1.8, 5), "Stone"), ("Wall", 270, (0.6, 1.8, 5), "Stone")]),
    "huts": ((70, 0, 40, 10), [("Hut", 90, (5, 3, 5), "Wood"), ("Hut", 270, (5, 3, 5), "Wood"),
                               ("Fence", 0, (6, 1.2, 0.3), "Wood")]),
}
RIDGE = (-60, 4, 150, 14)  # the raised ridge: centre on its top face and half its width

# Start transforms of the mission controller (x, y, z): the missions of this scene start at
# playerStartPosDark (1), playerStartPos (2, 37) and playerStartPos3 (16); the rest are set too.
STARTS = {
    "playerStartPos": (10, 0, 5),
    "playerStartPosDark": (0, 0, 20),
    "playerStartPos3": (-20, 0, 15),
    "playerStartPos4": (30, 0, 10),
    "playerStartPB1": (-40, 0, 30),
    "playerStartPB2": (50, 0, 80),
    "playerStartPos5Plus": [(-10, 0, 40), (15, 0, 100), (-35, 0, 140)],
}
START_ROTATION = 0  # degrees: the rig looks north

# Patrol paths: group number and its nodes in walking order. The controller's `wayPoints` list
# holds the first node of each path, so a wave entry's "wayPointIndex" i starts on path i + 1.
PATHS = [
    (1, [(-36, 0, 84), (-36, 0, 100), (-24, 0, 100), (-24, 0, 84)]),
    (2, [(-40, 0, 96), (-20, 0, 96), (-20, 0, 80), (-40, 0, 80)]),
    (3, [(38, 0, 122), (52, 0, 122), (52, 0, 138), (38, 0, 138)]),
    (4, [(62, 0, 32), (78, 0, 32), (78, 0, 48), (62, 0, 48)]),
]

# The scene's three objectives; each mission keeps and rewrites its own (missions 1 and 37 keep
# the first and the third).
OBJECTIVES = ["Rescue all hostages.", "Eliminate all hostile threats.",
              "Follow the minimap to the enemies."]

# Level audio: background music by index (0, 1 and 2 are used) and level effects by index.
MUSIC = ["Music/JungleAction", "Music/JungleTension", "Music/JungleChase"]
EFFECTS = ["Sounds/Alarm", "Sounds/Helicopter", "Sounds/JeepEngine"]
AMBIENCE = "Sounds/JungleAmbience"


# Cover for the cover fighters of the endless mission 37, whose sectors lie at the river, on the
# ridge and at the huts (centre x, y, z and spawn radius, as in the configuration): shipped crates
# on a ring just outside each spawn area, facing out, on bearings clear of the area's own cover;
# the registry lists them when the scene starts.
ENDLESS_COVER_AREAS = {"river": (20, 0, 60, 12), "ridge": (-60, 4, 150, 10),
                       "huts": (70, 0, 40, 10)}
ENDLESS_COVER_BEARINGS = (30, 150, 180, 210, 330)
ENDLESS_COVER_RING = 1.5  # m beyond the spawn radius


def endless_cover(d):
    crates = []
    for area, (cx, cy, cz, radius) in ENDLESS_COVER_AREAS.items():
        for bearing in ENDLESS_COVER_BEARINGS:
            a, r = math.radians(bearing), radius + ENDLESS_COVER_RING
            crate = d.instance("CoverPoint", f"{area.capitalize()}Cover{bearing}")
            crate["transform"] = {"position": [round(cx + r * math.sin(a), 3), cy,
                                               round(cz + r * math.cos(a), 3)],
                                  "rotation": [0, bearing, 0]}
            crates.append(crate)
    registry = d.instance("CoverPointsManager", "CoverPointsManager")
    return d.node("CoverPoints", children=crates), registry


def bearing_point(area, bearing, extra):
    (cx, cy, cz, r), _ = AREAS[area]
    a = math.radians(bearing)
    return cx + (r + extra) * math.sin(a), cy, cz + (r + extra) * math.cos(a)


def level(d):
    lv = Level(d)
    lv.box("Ground", (5, -0.5, 100), (220, 1, 250), "Dirt")
    # The edge of the map: walls the player cannot climb.
    for name, centre, size in [("EdgeSouth", (5, 3, -25), (220, 6, 1)),
                               ("EdgeNorth", (5, 3, 225), (220, 6, 1)),
                               ("EdgeWest", (-105, 3, 100), (1, 6, 250)),
                               ("EdgeEast", (115, 3, 100), (1, 6, 250))]:
        lv.box(name, centre, size, "Stone")
    x, top, z, half = RIDGE
    lv.box("Ridge", (x, top / 2, z), (2 * half, top, 2 * half), "Stone")
    lv.ramp("RidgeRamp", (x, 0, z - half - 12), (x, top, z - half), 8, "Dirt")
    for area, (_, cover) in AREAS.items():
        for i, (name, bearing, size, surface) in enumerate(cover):
            cx, cy, cz = bearing_point(area, bearing, 2 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (cx, cy + size[1] / 2, cz), size, surface,
                   rot=(0, bearing, 0))
    # Trees along the west and east of the map and between the areas, on a fixed pattern.
    trees = [(-90, 10), (-80, 45), (-92, 80), (-85, 120), (-95, 170), (-80, 205), (95, 15),
             (100, 70), (92, 110), (100, 160), (90, 200), (-55, 40), (-10, 60), (30, 95),
             (-5, 120), (70, 90), (25, 160), (-30, 200), (60, 180), (-70, 100)]
    for i, (tx, tz) in enumerate(trees):
        lv.tree(f"Tree{i + 1}", tx, tz)
    return d.node("Level", children=lv.parts)


def waypoints(d):
    paths, firsts = [], []
    for group, nodes in PATHS:
        kids = []
        for number, p in enumerate(nodes, 1):
            kids.append(d.node(f"WayPoint{group}_{number}",
                               [comp("AutoWayPoint", waypointGroup=group, waypointNumber=number)],
                               pos=p))
        firsts.append(kids[0])
        paths.append(d.node(f"Path{group}", children=kids))
    return d.node("WayPoints", children=paths), firsts


def starts(d):
    kids, objs = [], {}
    for field, value in STARTS.items():
        if isinstance(value, list):
            objs[field] = [d.node(f"{field}{i}", pos=p) for i, p in enumerate(value)]
            kids.extend(objs[field])
        else:
            objs[field] = d.node(field, pos=value)
            kids.append(objs[field])
    return d.node("PlayerStarts", children=kids), objs


def level_audio(d):
    def source(name, **fields):
        return d.node(name, [comp("AudioSource", playOnAwake=False, **fields)])
    voice, effect = source("VoiceOver"), source("SoundEffect")
    music, timer = source("BackGround", loop=True), source("Timer", clip="Sounds/TimerTick", loop=True)
    manager = d.node("LevelSoundManager", [comp(
        "LevelSoundManager", voiceOverSource=ref(voice), soundEffectSource=ref(effect),
        backGroundSource=ref(music), timerSource=ref(timer), LevelASoundEffects=EFFECTS,
        LevelABackGroundMusic=MUSIC, soundEffects=[])], [voice, effect, music, timer])
    return manager


def ambience(d, name):
    return d.node(name, [comp("AudioSource", clip=AMBIENCE, loop=True, playOnAwake=True,
                              volume=0.5)])


def objective_list(d):
    """A list at the top left of the screen: the mission's title and its objectives."""
    title = d.node("Title", [rect((0, -20), (420, 36), (0.5, 1)),
                             comp("Text", text="", fontSize=22, alignment=0)])
    rows, objectives = [], []
    for i, text in enumerate(OBJECTIVES):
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


# World objects of the jungle by day (tools/gen_world_objects.py makes their prefabs): an ammo box
# by the southern start, a clip to the west, two barrels and a crate of explosives on the far side
# of the camp, and coconuts up two trees. Their ids run from 8000, clear of the scene's own.
WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (14, 0, 8)),
    ("AmmoPowerUp", "AmmoClip", (-80, 0.5, 20)),
    ("ExplosiveBarrel", "CampBarrel1", (44, 0.5, 148)),
    ("ExplosiveBarrel", "CampBarrel2", (45.2, 0.5, 148.6)),
    ("ExplosiveProp", "CampExplosives", (47, 0.5, 149)),
    ("FallingProp", "Coconut1", (-54.5, 6.5, 40)),
    ("FallingProp", "Coconut2", (-9.5, 6.8, 60.2)),
]


def world_objects():
    d = Doc()
    d.next = 8000
    placed = []
    for prefab_name, name, at in WORLD_OBJECTS:
        o = d.instance(prefab_name, name)
        o["transform"] = {"position": [round(v, 3) for v in at]}
        placed.append(o)
    return d.node("WorldObjects", children=placed)


def gameplay1():
    d = Doc()
    managers = d.node("Managers", [comp("ManagersDontDestroyOnLoad",
                                        managers=prefab("PersistentManagers"))])
    controller = d.node("GameController", [comp("GameController")])
    objectives_obj = d.node("ObjectivesManager", [comp("ObjectivesManager")])
    sound = level_audio(d)
    ads = d.node("AdsManager", [comp("AdsManagerWG")])
    tracers = d.node("BulletTrails", [comp("BulletTrailManager",
                                           bulletTrailPrefab=prefab("BulletTrail"), poolCount=20)])
    dead = d.node("DeadBodies", tag="DeadBodies")
    sun = d.node("Sun", [comp("Light", type=1, color=[1, 0.96, 0.88, 1], intensity=1.1)],
                 rot=(50, -30, 0))
    lvl = level(d)
    paths, first_nodes = waypoints(d)
    start_root, start = starts(d)
    minimap = d.node("MiniMap", [comp("MiniMap", zoom=1)])
    music1, music2 = ambience(d, "Ambience"), ambience(d, "Ambience2")
    weapon_light = d.node("WeaponLight", [comp("Light", type=0, range=25, spotAngle=40,
                                               intensity=1.5)], active=False)
    rig = d.instance("PlayerRig", "FPSRig",
                     [{"path": p, "id": i} for i, p in RIG_PARTS.items()])
    canvas = d.instance("InMissionCanvas", "CanvasAllPrefabs&ManagersGAME")
    objective_canvas, objective_rows = objective_list(d)
    covers, cover_registry = endless_cover(d)

    controller["components"][0]["fields"] = {
        "player": ref(RIG_PLAYER), "player1": ref(RIG_PLAYER), "playerupper": ref(RIG_UPPER),
        "cam11": ref(RIG_CAMERA), "weapon1": ref(RIG_WEAPONS),
        "playerStartPos": ref(start["playerStartPos"]),
        "playerStartPosDark": ref(start["playerStartPosDark"]),
        "playerStartPos3": ref(start["playerStartPos3"]),
        "playerStartPos4": ref(start["playerStartPos4"]),
        "playerStartPos5Plus": [ref(o) for o in start["playerStartPos5Plus"]],
        "playerStartPB1": ref(start["playerStartPB1"]),
        "playerStartPB2": ref(start["playerStartPB2"]),
        "bgmusic": ref(music1), "bgmusic2": ref(music2), "minimap": ref(RIG_MINIMAP),
        "terrorists": [prefab(t) for t in TERRORISTS],
        "wayPoints": [ref(o) for o in first_nodes],
        "weaponLight": ref(weapon_light), "levelLoadFadeObject": prefab("LevelLoadFade"),
        "startRotation": START_ROTATION,
    }
    objectives_obj["components"][0]["fields"] = {"missionObjectives": objective_rows}

    settings = {"physics": PHYSICS, "navigation": NAVIGATION,
                "render": {"fog": False, "ambientMode": "Skybox"}}
    return {"settings": settings, "objects": [
        managers, controller, objectives_obj, sound, ads, tracers, dead, sun, lvl, paths,
        start_root, minimap, music1, music2, weapon_light, rig, canvas, objective_canvas, covers,
        cover_registry, world_objects()]}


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


def main():
    scenes = {"Scenes/GamePlay1.json": gameplay1()}
    if sys.argv[1:] == ["--check"]:
        old = [path for path, doc in scenes.items() if stale(path, doc)]
        for path in old:
            print(f"{path} is not what tools/gen_mission_scenes.py writes; run it")
        sys.exit(1 if old else 0)
    for path, doc in scenes.items():
        write(path, doc)


if __name__ == "__main__":
    main()
