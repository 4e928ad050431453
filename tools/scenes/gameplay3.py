"""The compound by night, "GamePlay3": missions 10 (the fleeing boss), 18 (stealth hostages) and 19
(documents).

The level: a walled compound with its south gate, its court, the offices in the west, the cell
block in the east and the watch tower in the north, cover around the spawn areas of the game
configuration (tools/gen_tables.py), which hold the enemy positions. Each mission starts inside the
walls, facing the fight its start turn looks at. The west wall has a second way out, shut by a
barrier until the boss of mission 10 reaches the trigger before it; his path runs from the court
past the wall's guard post to the barrier and on into the woods, where he gets away. The hostage
waves of mission 18 are tied up in the court, the offices and the cells; mission 19's documents lie
in the offices and its extraction point is inside the south gate.
"""

from scenes.common import Doc, Level, aim_start_camera, bearing_point, comp, frame, ref

SCENE = "GamePlay3"

# Spawn areas of "GamePlay3" (centre x, y, z and radius, as in the configuration), and the cover
# each gets around it, clear of its spawn points: (name, bearing in degrees from north, size,
# surface).
AREAS = {
    "wall": ((-10, 0, 35, 10), [("Sandbags", 225, (4, 1, 1), "Dirt"), ("Sandbags", 135, (4, 1, 1), "Dirt"),
                                ("Crate", 270, (1.5, 1.5, 1.5), "Wood")]),
    "court": ((20, 0, 70, 15), [("Well", 0, (3, 1.2, 3), "Stone"), ("Cart", 250, (2, 1.4, 3.5), "Wood"),
                                ("Crate", 120, (1.5, 1.5, 1.5), "Wood"), ("Barrels", 200, (1.2, 1.2, 1.2), "Metal")]),
    "offices": ((-40, 0, 100, 12), [("Desk", 90, (2, 1, 1), "Wood"), ("Crate", 180, (1.5, 1.5, 1.5), "Wood"),
                                    ("Crate", 0, (1.5, 1.5, 1.5), "Wood")]),
    "cells": ((35, 0, 125, 9), [("Sandbags", 270, (4, 1, 1), "Dirt"), ("Crate", 180, (1.5, 1.5, 1.5), "Wood")]),
}
# The cover blocks the soldiers' sight and stops their shots: both pass through anything but the
# layers of props (19) and mission objects (10).
COVER_LAYER = 19
# The watch tower, whose platform (top face at y 8) holds the "tower" spawn area at (0, 8, 150).
TOWER = (0, 8, 150, 6.5)  # centre x, platform height, centre z, half the side

# Start transforms of the mission controller (x, y, z): mission 10 starts at playerStartPos in
# the north-east corner (turned 210 degrees: toward the court), mission 18 at playerStartPosDark in
# the north-west corner (150: toward the court) and mission 19 at playerStartPos3 by the east wall
# (270: toward the wall's guard post); the rest are set too.
STARTS = {
    "playerStartPos": (65, 0, 175),
    "playerStartPosDark": (-65, 0, 170),
    "playerStartPos3": (65, 0, 40),
    "playerStartPos4": (-60, 0, 30),
    "playerStartPB1": (62, 0, 95),
    "playerStartPB2": (-20, 0, 130),
    "playerStartPos5Plus": [(-55, 0, 60), (55, 0, 160), (20, 0, 170)],
}
START_ROTATION = 0  # degrees: missions without their own turn look north

# Patrol paths: group number and its nodes in walking order. The stealth soldiers of mission 18
# walk them, three to an area (court, offices, cells): wave entry "wayPointIndex" i starts on path
# i + 1.
PATHS = [
    (1, [(8, 0, 58), (32, 0, 58), (32, 0, 82), (8, 0, 82)]),
    (2, [(12, 0, 62), (12, 0, 78), (28, 0, 78), (28, 0, 62)]),
    (3, [(20, 0, 56), (34, 0, 70), (20, 0, 84), (6, 0, 70)]),
    (4, [(-50, 0, 90), (-30, 0, 90), (-30, 0, 110), (-50, 0, 110)]),
    (5, [(-46, 0, 94), (-46, 0, 106), (-34, 0, 106), (-34, 0, 94)]),
    (6, [(-40, 0, 88), (-28, 0, 100), (-40, 0, 112), (-52, 0, 100)]),
    (7, [(28, 0, 118), (42, 0, 118), (42, 0, 132), (28, 0, 132)]),
    (8, [(30, 0, 122), (30, 0, 128), (40, 0, 128), (40, 0, 122)]),
    (9, [(35, 0, 116), (44, 0, 125), (35, 0, 134), (26, 0, 125)]),
]

# The scene's three objectives, terms of the localization table; each mission keeps and rewrites
# its own (10 the first two).
OBJECTIVES = ["Kill the terrorist leader.", "Eliminate all hostile threats.",
              "Reach the extraction point."]

MUSIC = ["Music/JungleTension", "Music/JungleAction", "Music/JungleChase"]
EFFECTS = ["Sounds/Alarm", "Sounds/Alarm", "Sounds/Helicopter"]
AMBIENCE = "Sounds/JungleAmbience"

# The start camera of mission 10 stands high south of the gate and looks between the first wave's
# soldiers by the wall and the boss in the court (BOSS_START).
START_CAMERA = (0, 15, -10)
START_CAMERA_AIM = (7, 1, 65)

# World objects of the compound (tools/gen_world_objects.py makes their prefabs).
WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (-4, 0, 10)),
    ("AmmoPowerUp", "AmmoClip", (60, 0.5, 100)),
    ("ExplosiveBarrel", "CourtBarrel", (44, 0.5, 60)),
    # The start camera of mission 10 (tools/gen_mission_starts.py), south of the gate.
    ("StartCamera", "StartCam", START_CAMERA),
]

# The way out in the west wall (z from 56 to 64 at x -75), the trigger before it and the boss's
# path: he starts in the court and walks west; at the last node he has got away.
EXIT_X, EXIT_Z = -75, 60
BOSS_START = (24, 0, 96)
BOSS_PATH_GROUP = 10
BOSS_PATH = [(18, 0, 98), (0, 0, 84), (-30, 0, 70), (-60, 0, 62), (-71, 0, 60), (-84, 0, 60),
             (-100, 0, 60)]

# Hostages of mission 18 by wave, tied up beside the soldiers' areas, and the goal the freed run
# to (the south gate); the last is escorted. Children of the shipped manager by path.
HOSTAGES = {"HostageWave0/Hostage 0-0": (4, 0, 86), "HostageWave0/Hostage 0-1": (38, 0, 54),
            "HostageWave1/Hostage 1-0": (-52, 0, 116), "HostageWave2/Hostage 2-0": (46, 0, 136)}
HOSTAGE_GOAL = (0, 0, 15)
HOSTAGE_TIMERS = [240, 200, 180]  # s for each wave

# Mission 19: the documents in the offices (reached in wave 1, they bring wave 2) and the
# extraction point inside the south gate, north of its sandbags (shown with wave 2).
DOCUMENTS = (-48, 0, 118)
EXTRACTION = (0, 0, 30)


def level(d):
    lv = Level(d)
    lv.box("Ground", (-12.5, -0.5, 95), (195, 1, 230), "Dirt")
    for name, centre, size in [("EdgeSouth", (-12.5, 3, -20), (195, 6, 1)),
                               ("EdgeNorth", (-12.5, 3, 210), (195, 6, 1)),
                               ("EdgeWest", (-110, 3, 95), (1, 6, 230)),
                               ("EdgeEast", (85, 3, 95), (1, 6, 230))]:
        lv.box(name, centre, size, "Stone")
    # The compound's wall, 3.5 m high: the south gate is 10 m wide, the west way out 8 m.
    for name, centre, size in [("WallSouthWest", (-40, 1.75, 20), (70, 3.5, 0.6)),
                               ("WallSouthEast", (40, 1.75, 20), (70, 3.5, 0.6)),
                               ("WallNorth", (0, 1.75, 185), (150, 3.5, 0.6)),
                               ("WallWestSouth", (EXIT_X, 1.75, 38), (0.6, 3.5, 36)),
                               ("WallWestNorth", (EXIT_X, 1.75, 124.5), (0.6, 3.5, 121)),
                               ("WallEast", (75, 1.75, 102.5), (0.6, 3.5, 165))]:
        lv.box(name, centre, size, "Stone")
    # The south gate's posts and the arch over it.
    lv.box("GatePostWest", (-5.5, 2.25, 20), (1, 4.5, 1), "Stone")
    lv.box("GatePostEast", (5.5, 2.25, 20), (1, 4.5, 1), "Stone")
    lv.box("GateArch", (0, 5, 20), (12, 1, 1), "Stone")
    # Buildings, clear of the spawn areas: the offices west of theirs, the cells east of theirs.
    lv.box("Offices", (-62, 2.5, 100), (12, 5, 30), "Stone")
    lv.box("Cells", (54, 2, 125), (8, 4, 22), "Stone")
    lv.box("Garage", (-45, 2, 40), (14, 4, 10), "Metal")
    x, top, z, half = TOWER
    lv.box("Tower", (x, top / 2, z), (2 * half, top, 2 * half), "Stone")
    lv.ramp("TowerStairs", (x, 0, z - half - 16), (x, top, z - half), 3, "Wood")
    for area, (_, cover) in AREAS.items():
        for i, (name, bearing, size, surface) in enumerate(cover):
            cx, cy, cz = bearing_point(AREAS[area], bearing, 2 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (cx, cy + size[1] / 2, cz), size, surface,
                   rot=(0, bearing, 0))
            lv.parts[-1]["layer"] = COVER_LAYER
    # Woods beyond the west wall, where the boss heads, and outside the south gate.
    for i, (tx, tz) in enumerate([(-92, 45), (-98, 78), (-105, 48), (-88, 100), (-95, 130),
                                  (-100, 20), (-70, 0), (70, 5)]):
        lv.tree(f"Tree{i + 1}", tx, tz)
    return d.node("Level", children=lv.parts)


def boss_run(d):
    """The boss, his path, the trigger before the way out and the barrier that shuts it."""
    nodes = [d.node(f"BossWayPoint{i + 1}", [comp("AutoWayPoint", waypointGroup=BOSS_PATH_GROUP,
                                                  waypointNumber=i + 1)], pos=p)
             for i, p in enumerate(BOSS_PATH)]
    path = d.node("BossPath", children=nodes)
    boss = d.instance("EnemyBoss", "EnemyBossPrefab",
                      [{"component": "BossAI", "fields": {"firstWayPoint": ref(nodes[0])}}])
    boss["transform"] = {"position": list(BOSS_START), "rotation": [0, 0, 0]}
    # Not navigation-static: the level's walls and floor bake, the barrier only blocks bodies.
    barrier = d.node("BossBlockade", [comp("BoxCollider", size=[0.8, 3.5, 8])], tag="Metal",
                     pos=(EXIT_X, 1.75, EXIT_Z))
    trigger = d.node("NextWaveTrigger", [comp("BoxCollider", isTrigger=True, size=[2, 3, 8]),
                                         comp("NextWaveTrigger", blockade=ref(barrier))],
                     pos=(EXIT_X + 4, 1.5, EXIT_Z))
    return [path, boss, barrier, trigger]


def hostages(d):
    overrides = [{"path": p, "transform": {"position": list(at)}} for p, at in HOSTAGES.items()]
    overrides.append({"path": "HostageGoal", "transform": {"position": list(HOSTAGE_GOAL)}})
    overrides.append({"component": "HostageManager", "fields": {"waveTimers": HOSTAGE_TIMERS}})
    return d.instance("HostageManager", "HostageManager", overrides)


def checkpoint(d, name, at, kind, **fields):
    """A shipped checkpoint, visible and reachable once its object is switched on."""
    o = d.instance("Checkpoint", name, [
        {"component": "MeshRenderer", "enabled": True},
        {"component": "SphereCollider", "enabled": True},
        {"component": "Checkpoint", "fields": {"type": kind, **fields}}])
    o["transform"] = {"position": list(at)}
    o["active"] = False
    return o


FORCE_NEXT_WAVE, FINISH = 2, 0  # Checkpoint.type


def build():
    def extras(d):
        boss = boss_run(d)
        manager = hostages(d)
        # The documents: a checkpoint that brings wave 2 (its beacon shows from wave 1).
        documents = checkpoint(d, "Documents", DOCUMENTS, FORCE_NEXT_WAVE, nextWaveIndex=2)
        documents["overrides"].append({"path": "Beacon", "active": False})
        extraction = checkpoint(d, "ExtractionPoint", EXTRACTION, FINISH)
        goals = d.node("WaveObjects", children=[documents, extraction])
        # Entry 0 is not used here; 1 and 2 are mission 19's.
        return boss + [manager, goals], {
            "EnableWithWaveNumber": [None, ref(documents), ref(extraction)]}

    doc = frame(Doc(), level=level, paths=PATHS, start_transforms=STARTS,
                start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                effects=EFFECTS, ambience_clip=AMBIENCE,
                sun=({"color": [0.55, 0.62, 0.85, 1], "intensity": 0.25}, (40, 150, 0)),
                render={"fog": True, "fogColor": [0.04, 0.05, 0.09, 1], "fogDensity": 0.012,
                        "ambientMode": "Flat", "ambientLight": [0.08, 0.09, 0.14, 1]},
                extras=extras, placements=WORLD_OBJECTS)
    aim_start_camera(doc, START_CAMERA_AIM)
    return doc
