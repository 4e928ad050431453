"""The compound by day, "GamePlay2": missions 11 (heavy gunners) and 12 (suicide bombers).

The level: a walled compound north of the player's start, entered through its south gate; the
barracks, a flat-roofed store whose roof carries the heavy gunners, the depot at the north end and
cover around the spawn areas of the game configuration (tools/gen_tables.py), which hold the enemy
positions. The bombers' waves come with groups of explosive barrels on their way in.
"""

from scenes.common import Doc, Level, aim_start_camera, bearing_point, comp, frame, ref

SCENE = "GamePlay2"

# Spawn areas of "GamePlay2" (centre x, y, z and radius, as in the configuration), and the cover
# each gets around it, clear of its spawn points: (name, bearing in degrees from north, size,
# surface).
AREAS = {
    "gate": ((0, 0, 40, 10), [("Sandbags", 225, (4, 1, 1), "Dirt"), ("Sandbags", 135, (4, 1, 1), "Dirt"),
                              ("Crate", 90, (1.5, 1.5, 1.5), "Wood")]),
    "yard": ((25, 0, 80, 16), [("Truck", 250, (2.5, 2.5, 6), "Metal"), ("Crate", 110, (1.5, 1.5, 1.5), "Wood"),
                               ("Crate", 200, (1.5, 1.5, 1.5), "Wood"), ("Sandbags", 20, (4, 1, 1), "Dirt")]),
    "barracks": ((-35, 0, 95, 12), [("Sandbags", 90, (4, 1, 1), "Dirt"), ("Crate", 180, (1.5, 1.5, 1.5), "Wood"),
                                    ("Barrels", 20, (1.2, 1.2, 1.2), "Metal")]),
    "depot": ((-20, 0, 150, 14), [("Container", 90, (2.5, 2.6, 6), "Metal"), ("Container", 270, (2.5, 2.6, 6), "Metal"),
                                  ("Crate", 180, (1.5, 1.5, 1.5), "Wood")]),
}
# The cover blocks the soldiers' sight and stops their shots: both pass through anything but the
# layers of props (19) and mission objects (10).
COVER_LAYER = 19
# The store whose flat roof (top face at y 6) holds the "roofs" spawn area at (40, 6, 120).
STORE = (40, 6, 120, 10)  # centre x, roof height, centre z, half the side

# Start transforms of the mission controller (x, y, z): mission 11 starts at playerStartPos,
# mission 12 at playerStartPosDark; the rest are set too.
STARTS = {
    "playerStartPos": (0, 0, 5),
    "playerStartPosDark": (-12, 0, 8),
    "playerStartPos3": (12, 0, 8),
    "playerStartPos4": (-30, 0, 30),
    "playerStartPB1": (30, 0, 30),
    "playerStartPB2": (0, 0, 110),
    "playerStartPos5Plus": [(-45, 0, 60), (55, 0, 60), (10, 0, 130)],
}
START_ROTATION = 0  # degrees: the rig looks north, at the gate

# Patrol paths: group number and its nodes in walking order (the yard and the depot).
PATHS = [
    (1, [(10, 0, 66), (40, 0, 66), (40, 0, 94), (10, 0, 94)]),
    (2, [(-34, 0, 138), (-6, 0, 138), (-6, 0, 162), (-34, 0, 162)]),
]

# The scene's three objectives, terms of the localization table; mission 11 keeps them as
# written, mission 12 rewrites the first two.
OBJECTIVES = ["Eliminate all gunners.", "Eliminate all hostile threats.", "Eliminate all enemies."]

MUSIC = ["Music/JungleAction", "Music/JungleTension", "Music/JungleChase"]
EFFECTS = ["Sounds/Alarm", "Sounds/Alarm", "Sounds/Helicopter"]
AMBIENCE = "Sounds/JungleAmbience"

# The start camera of mission 11 stands high south of the gate and looks between the first wave's
# soldiers at the gate and its gunner on the store's roof.
START_CAMERA = (0, 15, -10)
START_CAMERA_AIM = (20, 3, 80)

# World objects of the compound (tools/gen_world_objects.py makes their prefabs).
WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (4, 0, 10)),
    ("AmmoPowerUp", "AmmoClip", (-55, 0.5, 70)),
    ("ExplosiveBarrel", "YardBarrel", (44, 0.5, 70)),
    ("ExplosiveProp", "DepotExplosives", (-2, 0.5, 168)),
    # The start camera of mission 11 (tools/gen_mission_starts.py), south of the gate.
    ("StartCamera", "StartCam", START_CAMERA),
]

# The explosive barrels that come with each wave of mission 12, on the bombers' way in: the
# controller switches the group of the first wave on when it spawns (its EnableWithWaveNumber,
# one entry per wave).
BOMBER_BARRELS = [
    [(14, 0.5, 62), (16, 0.5, 63)],
    [(-22, 0.5, 82), (-20, 0.5, 83)],
    [(-10, 0.5, 128), (-8, 0.5, 129)],
]


def level(d):
    lv = Level(d)
    lv.box("Ground", (0, -0.5, 95), (170, 1, 230), "Dirt")
    for name, centre, size in [("EdgeSouth", (0, 3, -20), (170, 6, 1)),
                               ("EdgeNorth", (0, 3, 210), (170, 6, 1)),
                               ("EdgeWest", (-85, 3, 95), (1, 6, 230)),
                               ("EdgeEast", (85, 3, 95), (1, 6, 230))]:
        lv.box(name, centre, size, "Stone")
    # The compound's wall, 3 m high, with the south gate 10 m wide.
    for name, centre, size in [("WallSouthWest", (-40, 1.5, 25), (70, 3, 0.6)),
                               ("WallSouthEast", (40, 1.5, 25), (70, 3, 0.6)),
                               ("WallNorth", (0, 1.5, 185), (150, 3, 0.6)),
                               ("WallWest", (-75, 1.5, 105), (0.6, 3, 160)),
                               ("WallEast", (75, 1.5, 105), (0.6, 3, 160))]:
        lv.box(name, centre, size, "Stone")
    lv.box("GatePostWest", (-5.5, 2, 25), (1, 4, 1), "Stone")
    lv.box("GatePostEast", (5.5, 2, 25), (1, 4, 1), "Stone")
    lv.box("GateArch", (0, 4.5, 25), (12, 1, 1), "Stone")
    # Buildings, clear of the spawn areas: the barracks west of theirs, the store under the roofs.
    lv.box("Barracks", (-60, 2, 95), (12, 4, 24), "Stone")
    x, top, z, half = STORE
    lv.box("Store", (x, top / 2, z), (2 * half, top, 2 * half), "Stone")
    lv.box("Office", (55, 2, 40), (10, 4, 8), "Stone")
    lv.box("WaterTower", (-50, 4, 165), (3, 8, 3), "Metal")
    for area, (_, cover) in AREAS.items():
        for i, (name, bearing, size, surface) in enumerate(cover):
            cx, cy, cz = bearing_point(AREAS[area], bearing, 2 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (cx, cy + size[1] / 2, cz), size, surface,
                   rot=(0, bearing, 0))
            lv.parts[-1]["layer"] = COVER_LAYER
    # Trees outside the wall, on a fixed pattern.
    for i, (tx, tz) in enumerate([(-70, 0), (-40, 5), (35, 2), (70, 12), (-80, 195), (80, 195)]):
        lv.tree(f"Tree{i + 1}", tx, tz)
    return d.node("Level", children=lv.parts)


def bomber_barrels(d):
    groups = []
    for w, spots in enumerate(BOMBER_BARRELS):
        barrels = []
        for j, at in enumerate(spots):
            o = d.instance("ExplosiveBarrel", f"BomberBarrel{w}-{j}")
            o["transform"] = {"position": list(at)}
            barrels.append(o)
        groups.append(d.node(f"BomberBarrels{w}", children=barrels, active=False))
    return groups


def build():
    def extras(d):
        groups = bomber_barrels(d)
        return [d.node("WaveObjects", children=groups)], {
            "EnableWithWaveNumber": [ref(g) for g in groups]}

    doc = frame(Doc(), level=level, paths=PATHS, start_transforms=STARTS,
                start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                effects=EFFECTS, ambience_clip=AMBIENCE,
                sun=({"color": [1, 0.95, 0.85, 1], "intensity": 1.2}, (55, 20, 0)),
                render={"fog": False, "ambientMode": "Skybox"}, extras=extras,
                placements=WORLD_OBJECTS)
    aim_start_camera(doc, START_CAMERA_AIM)
    return doc
