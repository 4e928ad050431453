"""The sea port by day, "GamePlay7": missions 25 to 31 and the endless mission 39.

The level: a concrete quay with the sea beyond its eastern wall; cargo at the docks, a container
yard, a warehouse open to the east, a wooden pier, a crane gantry (12 m) and a roofed block (9 m)
that carry spawn areas of the game configuration (tools/gen_tables.py) off the ground, each with a
ramp up from the south, and two watchtowers (8 and 12 m) from which the sniper missions are played.
Every collider is navigation-static and tagged by surface. Cover points ring the spawn areas, for
the cover fighters of the story waves and for the sectors of the endless mission. The sea-port
night scene ("GamePlay8") builds on the same pieces.
"""

import math

from scenes.common import Doc, Level, comp, frame, ref  # noqa: F401

SCENE = "GamePlay7"

# Spawn areas of "GamePlay7" (centre x, y, z and radius, as in the configuration) and the cover
# each gets at its edge, clear of the spawn points: (name, bearing in degrees from north, size,
# surface).
AREAS = {
    "docks": ((40, 0, 50, 16), [("Container", 90, (2.4, 2.6, 6), "Metal"),
                                ("Container", 270, (2.4, 2.6, 6), "Metal"),
                                ("Crates", 200, (2, 1.6, 2), "Wood")]),
    "cranes": ((-30, 12, 80, 10), []),
    "containers": ((10, 0, 120, 18), [("Container", 60, (6, 2.6, 2.4), "Metal"),
                                      ("Container", 120, (6, 2.6, 2.4), "Metal"),
                                      ("Container", 240, (6, 2.6, 2.4), "Metal"),
                                      ("Container", 300, (6, 2.6, 2.4), "Metal")]),
    "warehouse": ((-50, 0, 140, 12), [("Pallets", 100, (2, 1.2, 2), "Wood"),
                                      ("Pallets", 60, (2, 1.2, 2), "Wood")]),
    "pier": ((70, 0, 170, 10), [("Bollard", 90, (0.8, 1, 0.8), "Metal"),
                                ("Crates", 250, (2, 1.6, 2), "Wood")]),
    "roofs": ((0, 9, 200, 10), []),
}
RAISED = {"cranes": "Metal", "roofs": "Stone"}  # areas on platforms: their deck's surface
# The cover blocks the soldiers' sight and stops their shots: both pass through anything but the
# layers of props (19) and mission objects (10).
COVER_LAYER = 19
PLATFORM_MARGIN = 4  # m of deck beyond a raised area's radius, room for its cover ring
WAREHOUSE_WALLS = 16  # m from the warehouse centre to its walls (west, north and south)
# Top centre of each watchtower. The first, mission 28's, stands within the sniper rifle's reach
# (59 m unupgraded) of the warehouse door it guards and of the container yard its first wave comes
# from. The second, mission 30's, stands between the crane gantry and the container yard, where
# all of that mission's soldiers come from: within 47 m of each, high enough to see over the
# gantry's deck (its eye above the gantry's snipers) and the yard's cover, its top narrow enough
# not to hide the yard below it.
TOWERS = {"Watchtower1": (-18, 8, 110), "Watchtower2": (4, 12, 88)}
TOWER_WIDTHS = {"Watchtower1": 6, "Watchtower2": 2}  # m, square
# Ramps up to the raised areas from the south, about 20 degrees: (area, x of the ramp, length on
# the ground, width).
RAMPS = [("cranes", -30, 33, 4), ("roofs", 8, 25, 4)]

# Start transforms of the mission controller (x, y, z). By mission: 25 playerStartPos (turned to
# the west), 26 playerStartPosDark (south), 27 and 39 playerStartPos3 (west, north), 28
# playerStartPos4 on the first watchtower (west), 29, 30, 31 the three points of
# playerStartPos5Plus (west, north from the second watchtower, north).
STARTS = {
    "playerStartPos": (90, 0, 45),
    "playerStartPosDark": (45, 0, 98),
    "playerStartPos3": (85, 0, 25),
    "playerStartPos4": TOWERS["Watchtower1"],
    "playerStartPB1": (-80, 0, 20),
    "playerStartPB2": (60, 0, 215),
    "playerStartPos5Plus": [(88, 0, 85), TOWERS["Watchtower2"], (30, 0, 5)],
}
START_ROTATION = 0  # degrees: with a yaw of 0 the rig looks north

# Patrol paths (group number and nodes in walking order) through the docks and the yard.
PATHS = [
    (1, [(26, 0, 36), (54, 0, 36), (54, 0, 64), (26, 0, 64)]),
    (2, [(-4, 0, 104), (24, 0, 104), (24, 0, 136), (-4, 0, 136)]),
    (3, [(62, 0, 160), (78, 0, 160), (78, 0, 180), (62, 0, 180)]),
]

# The scene's objectives; each mission keeps and rewrites its own.
OBJECTIVES = ["Destroy all enemy weapon shipments.", "Eliminate all hostile threats.",
              "Reach the extraction point."]

# Level audio: background music by index (0 and 1 are used by missions 25, 26, 27 and 39; 28 to
# 31 keep the source as it is) and level effects by index.
MUSIC = ["Music/SeaportAction", "Music/SeaportTension", "Music/SeaportChase"]
EFFECTS = ["Sounds/Alarm", "Sounds/Helicopter", "Sounds/ShipHorn"]
AMBIENCE = "Sounds/HarbourAmbience"

# Cover points ring every spawn area on these bearings, just outside its spawn radius, facing out;
# the raised areas get theirs on their decks. The endless mission's sectors (docks, warehouse and
# roofs) use them as the jungle's endless mission uses its crates.
COVER_BEARINGS = (30, 150, 180, 210, 330)
COVER_RING = 1.5  # m beyond the spawn radius


def area_centre(areas, name):
    (cx, cy, cz, r), _ = areas[name]
    return cx, cy, cz, r


def bearing_point(centre, bearing, distance):
    cx, cy, cz = centre
    a = math.radians(bearing)
    return cx + distance * math.sin(a), cy, cz + distance * math.cos(a)


def cover_points(d, areas, bearings=COVER_BEARINGS, wrap=None):
    """The cover points and their registry; `wrap(d, crate)`, when given, returns the object that
    carries each crate into the scene."""
    crates = []
    for area in areas:
        cx, cy, cz, radius = area_centre(areas, area)
        for bearing in bearings:
            x, y, z = bearing_point((cx, cy, cz), bearing, radius + COVER_RING)
            crate = d.instance("CoverPoint", f"{area.capitalize()}Cover{bearing}")
            crate["transform"] = {"position": [round(x, 3), y, round(z, 3)],
                                  "rotation": [0, bearing, 0]}
            crates.append(wrap(d, crate) if wrap else crate)
    registry = d.instance("CoverPointsManager", "CoverPointsManager")
    return d.node("CoverPoints", children=crates), registry


def area_cover(lv, areas, layer=None):
    """The cover at the edge of each area; on `layer`, when given (the props' layer keeps the
    soldiers from seeing and shooting through it)."""
    for area, ((cx, cy, cz, r), cover) in areas.items():
        for i, (name, bearing, size, surface) in enumerate(cover):
            x, y, z = bearing_point((cx, cy, cz), bearing, r + 3 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (x, y + size[1] / 2, z), size, surface,
                   rot=(0, bearing, 0))
            if layer is not None:
                lv.parts[-1]["layer"] = layer


def platform(lv, name, area, surface, legs=True):
    """A deck whose top is the raised area's height, standing on four legs (or a solid block)."""
    cx, top, cz, r = area
    half = r + PLATFORM_MARGIN
    if legs:
        lv.box(f"{name}Deck", (cx, top - 0.5, cz), (2 * half, 1, 2 * half), surface)
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)]):
            lv.box(f"{name}Leg{i + 1}", (cx + sx * (half - 1), (top - 1) / 2, cz + sz * (half - 1)),
                   (1.5, top - 1, 1.5), "Metal")
    else:
        lv.box(f"{name}Block", (cx, top / 2, cz), (2 * half, top, 2 * half), surface)


def quay(lv, ground="Stone"):
    """The ground of the port and the walls round it (the sea wall on the east)."""
    lv.box("Quay", (5, -0.5, 105), (210, 1, 250), ground)
    for name, centre, size in [("EdgeSouth", (5, 3, -20), (210, 6, 1)),
                               ("EdgeNorth", (5, 3, 230), (210, 6, 1)),
                               ("EdgeWest", (-100, 3, 105), (1, 6, 250)),
                               ("SeaWall", (110, 3, 105), (1, 6, 250))]:
        lv.box(name, centre, size, "Stone")


def pier(lv, centre, length=30, width=14):
    cx, _, cz = centre
    lv.box("PierDeck", (cx, -0.1, cz), (width, 0.2, length), "Wood")


def warehouse(lv, centre, walls=WAREHOUSE_WALLS, height=7):
    cx, _, cz = centre
    lv.box("WarehouseWallWest", (cx - walls, height / 2, cz), (0.5, height, 2 * walls), "Stone")
    lv.box("WarehouseWallNorth", (cx, height / 2, cz + walls), (2 * walls, height, 0.5), "Stone")
    lv.box("WarehouseWallSouth", (cx, height / 2, cz - walls), (2 * walls, height, 0.5), "Stone")
    lv.box("WarehouseRoof", (cx, height + 0.25, cz), (2 * walls, 0.5, 2 * walls), "Metal")


def towers(lv, tops, widths=None):
    for name, (x, top, z) in tops.items():
        width = (widths or {}).get(name, 6)
        lv.box(name, (x, top / 2, z), (width, top, width), "Wood")


def level(d):
    lv = Level(d)
    quay(lv)
    pier(lv, AREAS["pier"][0][:3])
    warehouse(lv, AREAS["warehouse"][0][:3])
    for area, surface in RAISED.items():
        platform(lv, area.capitalize(), AREAS[area][0], surface, legs=area == "cranes")
    for area, x, run, width in RAMPS:
        _, top, cz, r = AREAS[area][0]
        south = cz - r - PLATFORM_MARGIN
        lv.ramp(f"{area.capitalize()}Ramp", (x, 0, south - run), (x, top, south), width,
                RAISED[area])
    towers(lv, TOWERS, TOWER_WIDTHS)
    area_cover(lv, AREAS, COVER_LAYER)
    # Stacks of containers between the areas, on a fixed pattern: (x, z, turned, layers).
    stacks = [(-70, 40, False, 2), (-60, 95, True, 1), (-20, 30, False, 1), (60, 95, True, 2),
              (80, 130, False, 1), (-20, 165, True, 2), (40, 210, False, 1), (-75, 200, True, 1)]
    for i, (x, z, turned, layers) in enumerate(stacks):
        size = (2.4, 2.6 * layers, 6) if not turned else (6, 2.6 * layers, 2.4)
        lv.box(f"ContainerStack{i + 1}", (x, size[1] / 2, z), size, "Metal")
        lv.parts[-1]["layer"] = COVER_LAYER
    return d.node("Level", children=lv.parts)


# World objects (tools/gen_world_objects.py makes their prefabs): ammo by the starts, barrels and
# explosives at the docks and the yard, the harbour water beyond the sea wall.
WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (88, 0, 40)),
    ("AmmoBox", "AmmoBoxYard", (34, 0, 8)),
    ("AmmoPowerUp", "AmmoClip", (60, 0.5, 100)),
    ("ExplosiveBarrel", "DocksBarrel1", (22, 0.5, 44)),
    ("ExplosiveBarrel", "DocksBarrel2", (22.8, 0.5, 45.2)),
    ("ExplosiveProp", "YardExplosives", (31, 0.5, 112)),
    ("ExplosiveBarrel", "YardBarrel", (31.5, 0.5, 110.5)),
    ("WaterZone", "Harbour", (130, -2, 105)),
]


# Goals switched on by wave (the controller's `EnableWithWaveNumber`), all off at the start. Mission
# 27: entering wave 1 shows the supply cache (walking into it releases the held last wave), the
# last wave the extraction point. Entry 0 has no use in this scene.
SUPPLY_CACHE = (-38, 0, 128)  # inside the warehouse, by its open side
EXTRACTION = (75, 0, 150)  # the foot of the pier


def goals(d):
    unused = d.node("Goal0", active=False)
    cache = d.instance("Package", "SupplyCache", [
        {"component": "Checkpoint", "fields": {"type": 1}}])
    cache["transform"] = {"position": list(SUPPLY_CACHE)}
    cache["active"] = False
    extraction = d.instance("Checkpoint", "ExtractionPoint", [
        {"component": "MeshRenderer", "enabled": True},
        {"component": "SphereCollider", "enabled": True}])
    extraction["transform"] = {"position": list(EXTRACTION)}
    extraction["active"] = False
    return d.node("Goals", children=[unused, cache, extraction]), [unused, cache, extraction]


# Start cameras (tools/gen_mission_starts.py), each where its mission opens and aimed at what the
# intro shows: (name, position, what it looks at). Mission 25 looks over the docks, its first wave
# and shipment, from behind the start; 28 from the watchtower at the protected crate; 29 over the
# docks to the cranes' snipers; 31 up the quay to the docks. Mission 28's camera hangs below its
# holder (the controller takes the camera of "StartCam2"'s children).
WAREHOUSE_DOOR = (-36, 0, 140)  # inside the warehouse's open east side
START_CAMERAS = [
    ("StartCam", (98, 14, 42), (40, 0, 50)),
    ("StartCam2", (TOWERS["Watchtower1"][0] + 2, 12, TOWERS["Watchtower1"][2]), WAREHOUSE_DOOR),
    ("StartCam3", (95, 16, 82), (5, 6, 65)),
    ("StartCam4", (30, 14, -12), (40, 0, 50)),
]
HELD_CAMERA = "StartCam2"


def look_angles(at, target):
    """Pitch (down is positive) and yaw in degrees that turn a camera at `at` toward `target`."""
    dx, dy, dz = (t - a for t, a in zip(target, at))
    return (round(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 2),
            round(math.degrees(math.atan2(dx, dz)), 2), 0)


def start_cameras(d):
    cams = []
    for name, at, target in START_CAMERAS:
        if name == HELD_CAMERA:
            cam = d.instance("StartCamera", name + "Camera")
            cam["transform"] = {"rotation": list(look_angles(at, target))}
            cams.append(d.node(name, children=[cam], pos=at))
        else:
            cam = d.instance("StartCamera", name)
            cam["transform"] = {"position": list(at), "rotation": list(look_angles(at, target))}
            cams.append(cam)
    return d.node("StartCameras", children=cams)


# Mission 25: the weapon shipments, one shown at a time, by wave: at the docks and in the container
# yard each beside a barrel (its blast breaks them, as a grenade's does), in the warehouse.
SHIPMENTS = [(25, 0, 47), (34, 0, 114.5), (-52, 0, 146)]


def weapon_shipments(d):
    kept = []
    for i, at in enumerate(SHIPMENTS):
        o = d.instance("WeaponShipment", f"WeaponShipment{i + 1}")
        o["transform"] = {"position": list(at)}
        kept.append(o)
    return d.node("WeaponShipments", [comp("WeaponRepositoryManager",
                                           weaponObjects=[ref(o) for o in kept])], kept,
                  active=False)


# Mission 28: the crate the player protects from the watchtower, at the warehouse door.
def protected_target(d):
    o = d.instance("Target1", "Target1")
    o["transform"] = {"position": list(WAREHOUSE_DOOR)}
    return d.node("SniperMission", children=[o], active=False)


# The position each of missions 25 to 31 protects, 1 m above the ground (the crate's middle, a
# standing player's chest): the player's start, mission 28's crate.
PROTECTED = [STARTS["playerStartPos"], STARTS["playerStartPosDark"], STARTS["playerStartPos3"],
             WAREHOUSE_DOOR, STARTS["playerStartPos5Plus"][0], STARTS["playerStartPos5Plus"][1],
             STARTS["playerStartPos5Plus"][2]]
SIGHT_BLOCKERS = 1  # the default layer: the quay's walls, the warehouse, the platforms, towers


def protected_positions(d):
    return d.node("ProtectedPositions", children=[
        d.node(f"Protected{25 + i}", pos=(x, y + 1, z)) for i, (x, y, z) in enumerate(PROTECTED)])


def prop_hider(positions):
    """Each cover point rides on a prop hider: in mission 28 the cover that cannot see the crate
    goes."""
    def wrap(d, crate):
        return d.node(crate["name"] + "Prop", [comp(
            "SeaportPropHider", positions=[ref(p) for p in positions["children"]],
            searchMask=SIGHT_BLOCKERS)], [crate])
    return wrap


def build():
    def extras(d):
        positions = protected_positions(d)
        covers, registry = cover_points(d, AREAS, wrap=prop_hider(positions))
        goal_root, by_wave = goals(d)
        shipments, target = weapon_shipments(d), protected_target(d)
        switch = d.node("MissionObjects", [comp("MissionObjectsEnable",
                                                seaportFirstObjects=ref(shipments),
                                                seaportSniperObjects=ref(target))],
                        [shipments, target])
        return [positions, covers, registry, goal_root, start_cameras(d), switch], {
            "EnableWithWaveNumber": [ref(g) for g in by_wave]}

    return frame(Doc(), level=level, paths=PATHS, start_transforms=STARTS,
                 start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                 effects=EFFECTS, ambience_clip=AMBIENCE,
                 sun=({"color": [1, 0.97, 0.9, 1], "intensity": 1.15}, (45, 60, 0)),
                 render={"fog": False, "ambientMode": "Skybox"}, extras=extras,
                 placements=WORLD_OBJECTS)
