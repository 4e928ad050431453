"""The pathway up to the tunnel, "GamePlay6": missions 3, 4, 13, 14, 22, 23 and 24.

The level climbs from the south to the tunnel mouth in the north over five terraces, one per
spawn area of the game configuration (tools/gen_tables.py): the foot on the ground, the bend at
3 m, the ledge at 8 m, the pass at 12 m and the gate at 15 m. Each terrace spans the map from west
to east and meets the next at a rock step; one ramp per step, clear of the spawn areas, lets the
player and the soldiers walk up. North of the gate a rock cut leaves one opening to the tunnel
mouth, where the extraction point stands. Missions 3, 4 and 24 start at the foot and climb;
13, 14, 22 and 23 start higher up and come down.

Level objects by mission: the land mines of mission 3 on the way from the foot to the first
ramp; the tied hostage of mission 22 at the bend, the goal it is escorted to and the trigger on
the last ramp that brings the gate's wave; the package of mission 23 at the foot; the extraction
point of missions 23 and 24 at the tunnel mouth (the controller's `EnableWithWaveNumber` entry 0;
entry 1 is the escort goal's marker). Missions 22 to 24 are played at dusk: the terraces'
materials and the sky are swapped for their dusk versions.
"""

from scenes.common import Doc, Level, bearing_point, comp, frame, ref

SCENE = "GamePlay6"

# Spawn areas (centre x, y, z and radius, as in the configuration) and the cover each gets just
# outside it: (name, bearing in degrees from north, size, surface).
AREAS = {
    "foot": ((0, 0, 25, 10), [("Rock", 60, (3, 1.6, 2), "Stone"), ("Rock", 300, (3, 1.6, 2), "Stone"),
                              ("Log", 180, (4, 0.8, 0.8), "Wood")]),
    "bend": ((30, 3, 70, 10), [("Rock", 90, (3, 1.8, 2.5), "Stone"), ("Crate", 250, (1.5, 1.5, 1.5), "Wood"),
                               ("Crate", 200, (1.5, 1.5, 1.5), "Wood")]),
    "ledge": ((-25, 8, 110, 8), [("Rock", 120, (3, 1.6, 2), "Stone"), ("Rock", 240, (2.5, 1.4, 2.5), "Stone"),
                                 ("Log", 0, (4, 0.8, 0.8), "Wood")]),
    "pass": ((10, 12, 150, 12), [("Boulder", 70, (3, 2, 3), "Stone"), ("Boulder", 290, (3, 2, 3), "Stone"),
                                 ("Wall", 220, (5, 1.2, 0.6), "Stone")]),
    "gate": ((-10, 15, 195, 9), [("Sandbags", 160, (4, 1.1, 1), "Dirt"), ("Sandbags", 200, (4, 1.1, 1), "Dirt"),
                                 ("Crate", 90, (1.5, 1.5, 1.5), "Wood")]),
}

# The terraces: (name, south edge z, north edge z, height of the top). The ground is the first.
WEST, EAST = -60, 70
TERRACES = [("Bend", 50, 95, 3), ("Ledge", 95, 132, 8), ("Pass", 132, 172, 12), ("Gate", 172, 226, 15)]
# One ramp per step: (name, x, foot z, top z); the foot lies on the lower terrace, the top at the
# step. Rises of 3 to 5 m over 12 to 15 m stay well under the navigation's 45 degrees.
RAMPS = [("RampBend", 30, 36, 50), ("RampLedge", -25, 80, 95), ("RampPass", 10, 120, 132),
         ("RampGate", -30, 160, 172)]
RAMP_WIDTH = 8
# The cover, the terraces' rock steps and the cut block the soldiers' sight and stop their shots:
# both pass through anything but the layers of props (19) and mission objects (10).
COVER_LAYER = 19

# The rock cut north of the gate: its two walls leave an opening from x -18 to -2.
CUT_Z, CUT_DEPTH, CUT_HEIGHT = 211, 4, 6
OPENING = (-18, -2)
EXTRACTION = (-10, 15, 219)

# Start transforms of the mission controller (the player's body centre, 1.1 m above the ground):
# playerStartPos (3, 24) and playerStartPos3 (4) at the foot, playerStartPB1 (13, 22, 23) on the
# gate's terrace and playerStartPB2 (14) on the bend's; each faces the mission's first wave with
# the turn the controller gives it.
STARTS = {
    "playerStartPos": (-34, 1.1, 1),
    "playerStartPos3": (-20, 1.1, 20),
    "playerStartPB1": (12, 16.1, 205),
    "playerStartPB2": (63, 4.1, 51),
}
START_ROTATION = 0

# Patrol paths of mission 22's first wave around the bend (its entries use paths 1 to 3).
PATHS = [
    (1, [(22, 3, 62), (38, 3, 62), (38, 3, 78), (22, 3, 78)]),
    (2, [(40, 3, 66), (40, 3, 82), (24, 3, 82), (24, 3, 66)]),
    (3, [(18, 3, 74), (30, 3, 84), (42, 3, 74), (30, 3, 58)]),
]

# The scene's three objectives, mission 22's; the others keep and rewrite their own.
OBJECTIVES = ["Rescue hostages without alerting enemy.", "Eliminate all hostile threats.",
              "Eliminate all threats."]

MUSIC = ["Music/JungleAction", "Music/JungleTension", "Music/JungleChase"]
EFFECTS = ["Sounds/Alarm", "Sounds/Helicopter", "Sounds/JeepEngine"]
AMBIENCE = "Sounds/JungleAmbience"

# The land mines of mission 3: on the way from the foot to the bend's ramp.
MINES = [(12, 0, 30), (18, 0, 34), (24, 0, 31), (27, 0, 38), (33, 0, 35)]

# Mission 22: the tied hostage at the bend, the goal it is escorted to on the bend's west side,
# and the trigger on the gate's ramp that brings the last wave once the pass's wave is met.
HOSTAGE = (36, 3, 86)
HOSTAGE_GOAL = (-45, 3, 62)
HOSTAGE_TIMER = 240  # s
NEXT_WAVE_TRIGGER = ((-30, 14.5, 167), (RAMP_WIDTH + 2, 5, 3))

# Mission 23: the package at the foot, the far end from its start.
PACKAGE = (-6, 0.5, 6)

# Missions 22 to 24 at dusk: the materials of the ground and the terraces and their replacements.
ROCK, ROCK_DUSK = "PathwayRock", "PathwayRockDusk"
SKY_DUSK = "SkyDusk"
AMBIENT_DUSK = [0.55, 0.45, 0.5, 1]

# World objects (tools/gen_world_objects.py makes their prefabs): ammo at the foot and at the
# gate's start, a clip on the ledge, barrels on the pass, and the barrel by the tunnel's opening.
WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (-30, 0, 3)),
    ("WeaponsAmmoBox", "GateAmmoBox", (16, 15, 206)),
    ("AmmoPowerUp", "LedgeClip", (-45, 8.5, 100)),
    ("ExplosiveBarrel", "PassBarrel1", (26, 12.5, 158)),
    ("ExplosiveBarrel", "PassBarrel2", (27.2, 12.5, 158.6)),
    ("BlockageBarrel", "OpeningBarrel", (-14, 15.5, 206)),
]

# Mission 24's road blockage in the cut's opening: three breakable props in front of an invisible
# wall that keeps the player and the soldiers from the tunnel mouth until the last prop breaks
# (the barrel beside them takes them all). Outside mission 24 it switches itself off.
BLOCKAGE_PROPS = [("BlockageCrates", (-14.5, 16, 210.5), (4, 2, 2), "Wood"),
                  ("BlockageLogs", (-10, 15.6, 210.5), (4, 1.2, 2), "Wood"),
                  ("BlockageCart", (-5.5, 16, 210.5), (4, 2, 2), "Metal")]
BLOCKAGE_WALL = ((-10, 18, 212.5), (OPENING[1] - OPENING[0], 6, 0.5))

# The pickup groups of the missions that have one (3, 4, 13 and 14), switched on in their own
# mission: clips along each mission's way and a health box on each terrace it fights over.
PICKUP_GROUPS = {
    "pickupPathwayToTunnel_Part1": [(-25, 0.5, 15), (25, 3.5, 60), (-40, 8.5, 112)],
    "pickupPathwayToTunnel_Part2": [(-15, 0.5, 25), (-28, 8.5, 100), (22, 12.5, 140)],
    "pickupPathwayBackwards_Part1": [(2, 15.5, 186), (22, 12.5, 140), (-40, 8.5, 112)],
    "pickupPathwayBackwards_Part2": [(55, 3.5, 60), (-40, 8.5, 112), (-15, 0.5, 25)],
}
MEDIC_BOXES = {
    "pickupPathwayToTunnel_Part1": [(-28, 0, 8), (14, 3, 58), (-10, 8, 100)],
    "pickupPathwayToTunnel_Part2": [(-26, 0, 26), (44, 3, 56), (-8, 8, 118)],
    "pickupPathwayBackwards_Part1": [(20, 15, 200), (30, 12, 140), (-42, 8, 118)],
    "pickupPathwayBackwards_Part2": [(58, 3, 56), (-10, 8, 100), (-26, 0, 26)],
}


def level(d):
    lv = Level(d)
    width, middle = EAST - WEST, (EAST + WEST) / 2
    lv.box("Ground", (middle, -0.5, 102), (width + 2, 1, 250), "Dirt")
    rendered = [lv.parts[-1]]
    for name, south, north, top in TERRACES:
        lv.box(f"Terrace{name}", (middle, top / 2, (south + north) / 2), (width, top, north - south),
               "Stone")
        lv.parts[-1]["layer"] = COVER_LAYER
        rendered.append(lv.parts[-1])
    # The edge of the map: rock faces higher than the top terrace.
    for name, centre, size in [("EdgeSouth", (middle, 10, -23), (width + 2, 20, 1)),
                               ("EdgeNorth", (middle, 10, 227), (width + 2, 20, 1)),
                               ("EdgeWest", (WEST - 1, 10, 102), (1, 20, 250)),
                               ("EdgeEast", (EAST + 1, 10, 102), (1, 20, 250))]:
        lv.box(name, centre, size, "Stone")
    heights = dict((n, t) for n, _, _, t in TERRACES)
    lower = {"RampBend": 0, "RampLedge": heights["Bend"], "RampPass": heights["Ledge"],
             "RampGate": heights["Pass"]}
    upper = {"RampBend": heights["Bend"], "RampLedge": heights["Ledge"],
             "RampPass": heights["Pass"], "RampGate": heights["Gate"]}
    for name, x, foot, top in RAMPS:
        lv.ramp(name, (x, lower[name], foot), (x, upper[name], top), RAMP_WIDTH, "Dirt")
    # The cut before the tunnel mouth.
    top = heights["Gate"]
    for name, x0, x1 in [("CutWest", WEST, OPENING[0]), ("CutEast", OPENING[1], EAST)]:
        lv.box(name, ((x0 + x1) / 2, top + CUT_HEIGHT / 2, CUT_Z), (x1 - x0, CUT_HEIGHT, CUT_DEPTH),
               "Stone")
        lv.parts[-1]["layer"] = COVER_LAYER
    for area, (_, cover) in AREAS.items():
        for i, (name, bearing, size, surface) in enumerate(cover):
            cx, cy, cz = bearing_point(AREAS[area], bearing, 2 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (cx, cy + size[1] / 2, cz), size, surface,
                   rot=(0, bearing, 0))
            lv.parts[-1]["layer"] = COVER_LAYER
    # Trees on the ground at the foot and along the terraces' west and east sides.
    trees = [(-50, 5), (-40, 30), (-30, 45), (45, 10), (55, 30), (62, 45), (-52, 70), (60, 85),
             (-50, 120), (55, 115), (-45, 150), (50, 165), (40, 190), (-48, 200)]
    for i, (tx, tz) in enumerate(trees):
        ground = max([0] + [t for _, s, n, t in TERRACES if s <= tz < n])
        lv.parts.append(d.node(f"Tree{i + 1}", [comp("CapsuleCollider", radius=0.4, height=8)],
                               tag="Wood", static=True, pos=(tx, ground + 4, tz)))
    for part in rendered:
        part["components"].append(comp("MeshRenderer", materials=[ROCK]))
    return d.node("Level", children=lv.parts), rendered


def land_mines(d):
    mines = []
    for i, at in enumerate(MINES):
        mine = d.instance("LandMine", f"LandMine {i}")
        mine["transform"] = {"position": list(at)}
        mines.append(mine)
    return d.node("LandMineManager", [comp("LandMineManager")], mines)


def hostages(d):
    goal = d.node("HostageGoal", pos=HOSTAGE_GOAL)
    hostage = d.instance("Hostage", "Hostage 0-0", [
        {"component": "HostageScript", "fields": {"target": ref(goal), "rescuableHostage": True}}])
    hostage["transform"] = {"position": list(HOSTAGE), "rotation": [0, 200, 0]}
    wave = d.node("HostageWave0", children=[hostage])
    manager = d.node("HostageManager", [comp("HostageManager", hostageWaves=[ref(wave)],
                                             waveTimers=[HOSTAGE_TIMER])], [wave, goal])
    # Shown when the hostage is freed: the goal's beacon and its mark on the minimap.
    marker = d.node("HostageGoalMarker", [
        comp("MeshRenderer", materials=["CheckpointBeacon"]),
        comp("MiniMapMarker", icon="Checkpoint", color=[0, 1, 0, 1])], active=False,
        pos=HOSTAGE_GOAL)
    centre, size = NEXT_WAVE_TRIGGER
    trigger = d.node("NextWaveTrigger", [comp("BoxCollider", isTrigger=True, size=list(size)),
                                         comp("NextWaveTrigger")], pos=centre)
    return manager, marker, trigger


def package(d):
    pkg = d.instance("Package", "Package 0")
    pkg["transform"] = {"position": list(PACKAGE)}
    return d.node("CollectibleManager", [comp("CollectibleManager", collectibles=[ref(pkg)])],
                  [pkg])


def extraction(d):
    point = d.instance("Checkpoint", "Extraction")
    point["transform"] = {"position": list(EXTRACTION)}
    return point


def blockage(d):
    props = [d.node(name, [comp("BoxCollider", size=list(size)), comp("MeshRenderer", materials=[name]),
                           comp("Hit")], tag=surface, pos=at)
             for name, at, size, surface in BLOCKAGE_PROPS]
    centre, size = BLOCKAGE_WALL
    wall = d.node("TransparentWall", [comp("BoxCollider", size=list(size))], pos=centre)
    return d.node("Blockage", [comp("BlockageManager", transparentWall=ref(wall))], props + [wall])


def pickups(d):
    groups = {}
    for field, spots in PICKUP_GROUPS.items():
        clips = []
        for i, at in enumerate(spots):
            clip = d.instance("AmmoPowerUp", f"Clip{i + 1}")
            clip["transform"] = {"position": list(at)}
            clips.append(clip)
        for i, at in enumerate(MEDIC_BOXES[field]):
            box = d.instance("MedicBox", f"MedicBox{i + 1}")
            box["transform"] = {"position": list(at)}
            clips.append(box)
        groups[field] = d.node(field[len("pickup"):] + "Pickups", children=clips, active=False)
    manager = d.node("LevelPickupsManager", [comp("LevelPickupsManager",
                                                  **{f: ref(g) for f, g in groups.items()})],
                     list(groups.values()))
    return manager


def build():
    rendered = []

    def level_root(d):
        root, parts = level(d)
        rendered.extend(parts)
        return root

    def extras(d):
        mines = land_mines(d)
        manager, marker, trigger = hostages(d)
        collectibles = package(d)
        point = extraction(d)
        road = blockage(d)
        pickup_groups = pickups(d)
        fields = {
            "EnableWithWaveNumber": [ref(point), ref(marker)],
            "mapRenderers": [ref(p) for p in rendered],
            "replaceMaterials": [ROCK_DUSK] * len(rendered),
            "replaceSkyBox": SKY_DUSK,
            "ambientReplaceColor": AMBIENT_DUSK,
        }
        return [mines, manager, marker, trigger, collectibles, point, road, pickup_groups], fields

    return frame(Doc(), level=level_root, paths=PATHS, start_transforms=STARTS,
                 start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                 effects=EFFECTS, ambience_clip=AMBIENCE,
                 sun=({"color": [1, 0.93, 0.82, 1], "intensity": 1.0}, (40, -60, 0)),
                 render={"fog": False, "ambientMode": "Skybox", "fogColor": [0.62, 0.66, 0.7, 1],
                         "fogStartDistance": 30, "fogEndDistance": 160},
                 extras=extras, placements=WORLD_OBJECTS)
