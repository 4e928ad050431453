"""The tunnel, "GamePlay5": missions 5, 6, 15, 20 and 21.

The level: a tunnel through the rock from a mouth in the south (z 6) to one in the north (z 204),
with a chamber at each spawn area of the game configuration (tools/gen_tables.py) joined by
narrow passages, and a side gallery west of the junction. The rock is laid on a 2.5 m grid: a
cell is floor within reach of the tunnel's line or of a chamber, and every other cell touching
the floor is wall; the walls are merged into boxes, navigation-static and tagged "Stone". Two
cliff faces close the rock at the mouths and the ceiling is a collider of its own, outside the
navigation bake. South of the mouth lie the starts and the extraction point (the one object
tagged "Checkpoint").

Level objects: the start camera of mission 5 in the entrance chamber, looking up the tunnel at the
first wave; the bombs of mission 5, the hostages of mission 15 with their goal at the mouth, the
packages of mission 20, the equipment of mission 21 and its passage detector in the south mouth
(the near side is outside, the far side in the tunnel); the pickup groups of missions 5, 20 and 21
and of mission 6, clips and health boxes along the way. The rock and the crates stop the soldiers'
sight and shots (the props' layer).
"""

import math

from scenes.common import RIG_PARTS, RIG_WEAPONS, Doc, Level, comp, frame, ref

SCENE = "GamePlay5"

# Chambers: the spawn areas (centre x, z and radius, as in the configuration) and how much room
# each gets beyond its spawn radius.
CHAMBERS = {"entrance": (0, 20, 6), "hall": (5, 60, 8), "junction": (-15, 100, 7),
            "depot": (20, 140, 8), "exit": (0, 185, 6)}
CHAMBER_ROOM = 3.5  # m
# The tunnel's line from mouth to mouth through the chambers, and the side gallery.
LINE = [(0, 0), (0, 20), (5, 60), (-15, 100), (20, 140), (0, 185), (0, 210)]
GALLERY = [(-15, 100), (-42, 104), (-46, 118)]
PASSAGE = 3.5  # m, half the width of a passage
CELL = 2.5     # m, the rock grid
GRID_X = (-60, 60)
GRID_Z = (6, 204)  # the cliff faces stand on the first and last rows
WALL_HEIGHT = 6.5
# The rock and the crates block the soldiers' sight and stop their shots: both pass through anything
# but the layers of props (19) and mission objects (10).
COVER_LAYER = 19

# Start transforms (x, y, z): missions 5, 20 and 21 start at playerStartPos and 15 at
# playerStartPos3 outside the south mouth, 6 at playerStartPosDark inside past the entrance; the
# rest are set too.
STARTS = {
    "playerStartPos": (6, 0, -6),
    "playerStartPosDark": (2, 0, 30),
    "playerStartPos3": (-1, 0, -4),
    "playerStartPos4": (-6, 0, -2),
    "playerStartPB1": (12, 0, -10),
    "playerStartPB2": (0, 0, 212),
    "playerStartPos5Plus": [(-10, 0, -8), (0, 0, 40), (0, 0, 200)],
}
START_ROTATION = 0  # degrees: the rig looks north


# Patrol paths: a wave entry's "wayPointIndex" i starts on path i + 1. Paths 1 to 3 lie in the
# hall, 4 to 6 in the junction and the gallery, 7 to 9 in the depot.
def _loop(cx, cz, half):
    return [(cx - half, 0, cz - half), (cx - half, 0, cz + half), (cx + half, 0, cz + half),
            (cx + half, 0, cz - half)]


PATHS = [(1, _loop(2, 57, 4)), (2, _loop(8, 63, 4)), (3, [(5, 0, 48), (5, 0, 70), (0, 0, 60)]),
         (4, _loop(-15, 100, 4)), (5, [(-20, 0, 101), (-40, 0, 104), (-44, 0, 114)]),
         (6, [(-8, 0, 90), (-18, 0, 108), (-12, 0, 104)]),
         (7, _loop(17, 137, 4)), (8, _loop(23, 143, 4)), (9, [(12, 0, 130), (25, 0, 148)])]

# The scene's three objectives; missions 6, 15, 20 and 21 rewrite them, 5 keeps them (its bombs
# tick the second, its kills the third).
OBJECTIVES = ["Clear the tunnel.", "Defuse all bombs in time.", "Eliminate all hostile threats."]

# Level audio: music by index (0 and 1 are used), level effects by index (1 the alarm).
MUSIC = ["Music/JungleTension", "Music/JungleAction", "Music/JungleChase"]
EFFECTS = ["Sounds/TimerTick", "Sounds/Alarm", "Sounds/Explosion"]
AMBIENCE = "Sounds/JungleAmbience"

# Underground: a faint light from the mouths, dark fog and a dim flat ambient.
LIGHT = ({"color": [0.7, 0.7, 0.75, 1], "intensity": 0.2}, (60, 20, 0))
RENDER = {"fog": True, "fogMode": "Linear", "fogColor": [0.03, 0.03, 0.035, 1],
          "fogStartDistance": 8, "fogEndDistance": 70, "ambientMode": "Flat",
          "ambientLight": [0.1, 0.1, 0.11, 1]}

# Mission objects. Bombs (mission 5), two for each enemy wave; hostages (mission 15), one wave for
# each enemy wave, the last one escorted to the goal at the mouth; packages (mission 20);
# equipment to destroy (mission 21).
BOMB_WAVES = [[(-1, 0, 64), (10, 0, 55)], [(-19, 0, 104), (-44, 0, 116)],
              [(24, 0, 146), (2, 0, 189)]]
BOMB_TIMERS = [120, 100, 90]
HOSTAGE_WAVES = [[(9, 0, 66)], [(-45, 0, 117)], [(25, 0, 145)]]
HOSTAGE_TIMERS = [210, 180, 150]
HOSTAGE_GOAL = (0, 0, -8)
PACKAGES = [(-4, 0, 24), (10, 0, 64), (-46, 0, 118), (24, 0, 136), (-3, 0, 188)]
PACKAGE_TIME = 120
TARGETS = [(0, 0, 66), (-20, 0, 96), (-45, 0, 114), (26, 0, 140), (3, 0, 190)]
TARGET_TIME = 150
EXTRACTION = (0, 0, -10)
# The passage detector's centre trigger stands in the south mouth; its before trigger 4 m south of
# it, outside, its after trigger 4 m north, in the tunnel.
PASSAGE_DETECTOR = (0, 0, 8)

# Mission 5's start camera: in the entrance chamber, looking up the passage to the hall, where its
# first wave stands (its patrol walks the hall's first path).
START_CAM = (-2, 4, 12)
START_CAM_LOOKS_AT = (5, 1, 58)

# The pickup groups, switched on in their own missions: clips ("AmmoPowerUp") and health boxes
# ("MedicBox") in the chambers, by the walls, clear of the spawn points' middle.
PICKUP_GROUPS = {
    "pickupTunnelBombs": [("AmmoPowerUp", (-4, 0.5, 26)), ("MedicBox", (4, 0, 48)),
                          ("AmmoPowerUp", (-9, 0.5, 98)), ("MedicBox", (-40, 0, 108)),
                          ("AmmoPowerUp", (28, 0.5, 138)), ("MedicBox", (-4, 0, 178))],
    "pickupTunnelDark": [("MedicBox", (-3, 0, 34)), ("AmmoPowerUp", (10, 0.5, 52)),
                         ("MedicBox", (-22, 0, 94)), ("AmmoPowerUp", (-40, 0.5, 100)),
                         ("MedicBox", (14, 0, 134)), ("AmmoPowerUp", (5, 0.5, 190))],
}

# The tunnel's look: the rock, the timber beams and the lamps, whose materials the player's goggles
# and mission 6's power cut swap (the rock flickers before the cut).
LOOK = {"tunnelGround": "TunnelRock", "tunnelWood": "TunnelBeams",
        "tunnelGroundN": "TunnelRockNight", "tunnelWoodN": "TunnelBeamsNight",
        "tunnelGroundDark": "TunnelRockDark", "tunnelWoodsDark": "TunnelBeamsDark",
        "tunnelLightsDark": "TunnelLampsOff"}

# World objects: an ammo box at the mouth, a clip in the hall, barrels and explosives in the
# depot.
WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (8, 0, -2)),
    ("AmmoPowerUp", "AmmoClip", (-3, 0.5, 52)),
    ("ExplosiveBarrel", "DepotBarrel1", (14, 0.5, 146)),
    ("ExplosiveBarrel", "DepotBarrel2", (15.2, 0.5, 146.6)),
    ("ExplosiveProp", "DepotExplosives", (16, 0.5, 148)),
]


def _segment_distance(px, pz, a, b):
    (ax, az), (bx, bz) = a, b
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - ax - t * dx, pz - az - t * dz)


def floor(px, pz):
    for line in (LINE, GALLERY):
        for a, b in zip(line, line[1:]):
            if _segment_distance(px, pz, a, b) <= PASSAGE:
                return True
    return any(math.hypot(px - cx, pz - cz) <= r + CHAMBER_ROOM for cx, cz, r in CHAMBERS.values())


def rock_cells():
    """Wall cells (column, row) of the rock grid: every cell that is not floor and touches one,
    and the whole of the first and last rows bar their floor (the cliff faces)."""
    cols = int((GRID_X[1] - GRID_X[0]) / CELL)
    rows = int((GRID_Z[1] - GRID_Z[0]) / CELL)

    def centre(i, j):
        return GRID_X[0] + (i + 0.5) * CELL, GRID_Z[0] + (j + 0.5) * CELL

    is_floor = [[floor(*centre(i, j)) for j in range(rows)] for i in range(cols)]
    walls = set()
    for i in range(cols):
        for j in range(rows):
            if is_floor[i][j]:
                continue
            if j in (0, rows - 1) or i in (0, cols - 1):
                walls.add((i, j))
                continue
            if any(is_floor[i + di][j + dj] for di in (-1, 0, 1) for dj in (-1, 0, 1)):
                walls.add((i, j))
    return walls, cols, rows


def merged_boxes(cells, cols, rows):
    """Greedy rectangles over the wall cells: runs along x, grown along z while the run below
    repeats. Returns (column, row, width, depth) in cells."""
    left = set(cells)
    boxes = []
    for j in range(rows):
        i = 0
        while i < cols:
            if (i, j) not in left:
                i += 1
                continue
            w = 1
            while (i + w, j) in left:
                w += 1
            depth = 1
            while all((i + k, j + depth) in left for k in range(w)):
                depth += 1
            for dj in range(depth):
                for k in range(w):
                    left.discard((i + k, j + dj))
            boxes.append((i, j, w, depth))
            i += w
    return boxes


def level(d):
    lv = Level(d)
    lv.box("Ground", (0, -0.5, 100), (130, 1, 250), "Dirt")
    for name, centre, size in [("EdgeSouth", (0, 3, -25), (130, 6, 1)),
                               ("EdgeNorth", (0, 3, 225), (130, 6, 1)),
                               ("EdgeWest", (-65, 3, 100), (1, 6, 250)),
                               ("EdgeEast", (65, 3, 100), (1, 6, 250))]:
        lv.box(name, centre, size, "Stone")
    cells, cols, rows = rock_cells()
    for n, (i, j, w, depth) in enumerate(merged_boxes(cells, cols, rows)):
        x = GRID_X[0] + (i + w / 2) * CELL
        z = GRID_Z[0] + (j + depth / 2) * CELL
        lv.box(f"Rock{n + 1}", (x, WALL_HEIGHT / 2, z), (w * CELL, WALL_HEIGHT, depth * CELL),
               "Stone")
        lv.parts[-1]["layer"] = COVER_LAYER
    # Props in the chambers: crates and a cart for cover.
    for name, at, size, surface in [
            ("HallCrate1", (-3, 0.75, 58), (1.5, 1.5, 1.5), "Wood"),
            ("HallCrate2", (12, 0.75, 61), (1.5, 1.5, 1.5), "Wood"),
            ("JunctionCart", (-10, 0.8, 95), (1.6, 1.6, 3), "Metal"),
            ("DepotCrates", (13, 1, 140), (2, 2, 4), "Wood"),
            ("ExitCrate", (5, 0.75, 181), (1.5, 1.5, 1.5), "Wood")]:
        lv.box(name, at, size, surface)
        lv.parts[-1]["layer"] = COVER_LAYER
    return d.node("Level", children=lv.parts)


def ceiling(d):
    """The tunnel's roof: a collider outside the navigation bake."""
    width, length = GRID_X[1] - GRID_X[0], GRID_Z[1] - GRID_Z[0]
    return d.node("Ceiling", [comp("BoxCollider", size=[width, 1, length])], tag="Stone",
                  pos=(0, WALL_HEIGHT + 0.5, (GRID_Z[0] + GRID_Z[1]) / 2))


def look(d):
    """The renderers of the tunnel's look, and the fields the player's weapons get for them."""
    rock = d.node("TunnelRockMesh", [comp("MeshRenderer", materials=[LOOK["tunnelGround"]]),
                                     {"type": "Animator", "enabled": False,
                                      "fields": {"runtimeAnimatorController": "TunnelFlicker"}}])
    beams = d.node("TunnelBeamsMesh", [comp("MeshRenderer", materials=[LOOK["tunnelWood"]])])
    lamps = d.node("TunnelLampsMesh", [comp("MeshRenderer", materials=["TunnelLamps"])])
    fields = {"isTunnel": True, "tunnelGroundMesh": ref(rock), "tunnelWoodMesh": ref(beams),
              "tunnelLightsMesh": ref(lamps), **LOOK}
    return d.node("TunnelLook", children=[rock, beams, lamps]), fields


def placed(d, prefab_name, name, at, overrides=()):
    o = d.instance(prefab_name, name, overrides)
    o["transform"] = {"position": [round(v, 3) for v in at]}
    return o


def mission_objects(d):
    extraction = placed(d, "Checkpoint", "ExtractionPoint", EXTRACTION)

    waves = [d.node(f"BombWave{w}", children=[placed(d, "Bomb", f"Bomb {w}-{j}", p)
                                               for j, p in enumerate(spots)])
             for w, spots in enumerate(BOMB_WAVES)]
    death = d.node("PlayerDeathBomb", [comp("GrenadeScript", isC4=True, explodeTimer=0.1)])
    bombs = d.node("BombManager", [comp("BombManager", bombWaves=[ref(w) for w in waves],
                                        waveTimers=BOMB_TIMERS, playerDeathBomb=ref(death))],
                   waves + [death])

    goal = d.node("HostageGoal", pos=HOSTAGE_GOAL)
    hwaves = []
    for w, spots in enumerate(HOSTAGE_WAVES):
        kids = []
        for j, p in enumerate(spots):
            fields = {"target": ref(goal)}
            if w == len(HOSTAGE_WAVES) - 1:
                fields["rescuableHostage"] = True
            kids.append(placed(d, "Hostage", f"Hostage {w}-{j}", p,
                               [{"component": "HostageScript", "fields": fields}]))
        hwaves.append(d.node(f"HostageWave{w}", children=kids))
    hostages = d.node("HostageManager", [comp("HostageManager",
                                              hostageWaves=[ref(w) for w in hwaves],
                                              waveTimers=HOSTAGE_TIMERS)], hwaves + [goal])

    packages = [placed(d, "Package", f"Package {i}", p) for i, p in enumerate(PACKAGES)]
    collection = d.node("CollectibleManager", [comp(
        "CollectibleManager", timerLimit=PACKAGE_TIME, collectibles=[ref(p) for p in packages])],
        packages)
    targets = [placed(d, "Target", f"Target {i}", p) for i, p in enumerate(TARGETS)]
    destruction = d.node("DestructibleManager", [comp(
        "DestructibleManager", timerLimit=TARGET_TIME, destructibles=[ref(t) for t in targets])],
        targets)
    detector = placed(d, "PassageDetector", "PassageDetector", PASSAGE_DETECTOR)

    objects = [d.node("MissionObjects", children=[extraction, bombs, hostages, collection,
                                                  destruction, detector])]
    return objects, {"tunnelMapEntryPoint": ref(detector)}


def start_camera(d):
    """A shipped start camera, turned toward what it shows."""
    (x, y, z), (tx, ty, tz) = START_CAM, START_CAM_LOOKS_AT
    dx, dy, dz = tx - x, ty - y, tz - z
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))  # positive looks down
    cam = d.instance("StartCamera", "StartCam")
    cam["transform"] = {"position": list(START_CAM), "rotation": [round(pitch, 3), round(yaw, 3), 0]}
    return cam


def pickups(d):
    groups = {}
    for field, items in PICKUP_GROUPS.items():
        kids = []
        for i, (prefab_name, at) in enumerate(items):
            kids.append(placed(d, prefab_name, f"{prefab_name}{i + 1}", at))
        groups[field] = d.node(field[len("pickup"):] + "Pickups", children=kids, active=False)
    return d.node("LevelPickupsManager", [comp("LevelPickupsManager",
                                               **{f: ref(g) for f, g in groups.items()})],
                  list(groups.values()))


def build():
    weapons = {}

    def extras(d):
        objects, fields = mission_objects(d)
        looks, weapons["fields"] = look(d)
        return [ceiling(d), looks] + objects + [start_camera(d), pickups(d)], fields

    doc = frame(Doc(), level=level, paths=PATHS, start_transforms=STARTS,
                start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                effects=EFFECTS, ambience_clip=AMBIENCE, sun=LIGHT, render=RENDER, extras=extras,
                placements=WORLD_OBJECTS)
    # The player's weapons take the tunnel's look.
    rig = next(o for o in doc["objects"] if o.get("prefab") == "Prefabs/PlayerRig")
    rig["overrides"].append({"path": RIG_PARTS[RIG_WEAPONS], "component": "PlayerWeapons",
                             "fields": weapons["fields"]})
    return doc
