"""The sea port by night, "GamePlay8": missions 32 to 36 and the endless mission 40, played lit
(lamps along the road and the quay, a pale moon).

The quay, its sea wall and the pier of the day scene around the spawn areas of the game
configuration (tools/gen_tables.py), with a road running north through the yard. The vehicle
missions' objects come in groups, one per mission, all off in the scene: the enemy car spawners
with their counter (32), the friendly vehicle with its route and stops (33), the flare spawners
(34), the lightning and the rain (35), and the escape vehicle the player rides (36). The per-mission
switch turns on the group of the mission being played.
"""

import math

from scenes.common import Doc, Level, comp, frame, ref  # noqa: F401
from scenes.gameplay7 import bearing_point, cover_points, pier, quay

SCENE = "GamePlay8"

# Spawn areas of "GamePlay8" (centre x, y, z and radius, as in the configuration) and the cover
# each gets at its edge: (name, bearing in degrees from north, size, surface).
AREAS = {
    "docks": ((40, 0, 50, 16), [("Container", 90, (2.4, 2.6, 6), "Metal"),
                                ("Container", 270, (2.4, 2.6, 6), "Metal"),
                                ("Crates", 200, (2, 1.6, 2), "Wood")]),
    "yard": ((-20, 0, 90, 18), [("Container", 60, (6, 2.6, 2.4), "Metal"),
                                ("Container", 300, (6, 2.6, 2.4), "Metal"),
                                ("Crates", 240, (2, 1.6, 2), "Wood")]),
    "containers": ((15, 0, 130, 16), [("Container", 90, (2.4, 2.6, 6), "Metal"),
                                      ("Container", 270, (2.4, 2.6, 6), "Metal"),
                                      ("Crates", 120, (2, 1.6, 2), "Wood")]),
    "road": ((-45, 0, 165, 14), [("Barrier", 60, (3, 1, 0.6), "Stone"),
                                 ("Barrier", 300, (3, 1, 0.6), "Stone"),
                                 ("Barrier", 240, (3, 1, 0.6), "Stone")]),
    "pier": ((65, 0, 195, 10), [("Bollard", 90, (0.8, 1, 0.8), "Metal"),
                                ("Crates", 250, (2, 1.6, 2), "Wood")]),
}

# Start transforms (x, y, z). By mission: 32 playerStartPos4 (turned to the west, facing the car
# loop), 33 and 40 playerStartPos (north, west), 34 playerStartPosDark (80 degrees, the docks), 35
# playerStartPos3 (west), 36 the first point of playerStartPos5Plus (east), on the bed of the escape
# vehicle that stands below it: clear of its body, which would otherwise push the player through the
# quay before he boards.
STARTS = {
    "playerStartPos": (0, 0, 20),
    "playerStartPosDark": (-30, 0, 40),
    "playerStartPos3": (95, 0, 55),
    "playerStartPos4": (40, 0, 90),
    "playerStartPB1": (-80, 0, 20),
    "playerStartPB2": (60, 0, 220),
    "playerStartPos5Plus": [(-88, 1.6, 150), (60, 0, 110), (-80, 0, 60)],
}
START_ROTATION = 0

PATHS = [
    (1, [(26, 0, 36), (54, 0, 36), (54, 0, 64), (26, 0, 64)]),
    (2, [(-36, 0, 76), (-4, 0, 76), (-4, 0, 104), (-36, 0, 104)]),
    (3, [(2, 0, 118), (28, 0, 118), (28, 0, 142), (2, 0, 142)]),
]

OBJECTIVES = ["Eliminate all hostile threats.", "Protect friendly vehicle",
              "Reach the extraction point."]

# Missions 28 to 36 leave the background source as the scene gives it; 40 plays clip 0.
MUSIC = ["Music/SeaportNight", "Music/SeaportTension", "Music/SeaportChase"]
EFFECTS = ["Sounds/Alarm", "Sounds/Helicopter", "Sounds/ShipHorn"]
AMBIENCE = "Sounds/HarbourNight"

# The enemy cars of mission 32: two spawners of five cars each on one loop round the yard, clear
# of the spawn areas, driven the same way round from opposite corners: (name, position, heading,
# the route's corners in driving order).
CAR_LOOP = [(5, 0, 112), (-45, 0, 112), (-45, 0, 65), (5, 0, 65)]
CAR_SPAWNERS = [("CarSpawnerSouth", (5, 0, 65), 0, CAR_LOOP), ("CarSpawnerNorth", (-45, 0, 112), 180,
                                                                CAR_LOOP[2:] + CAR_LOOP[:2])]
CARS_PER_SPAWNER = 5

# The friendly vehicle of mission 33 and the escape vehicle of mission 36 drive one way and halt at
# their marked waypoints until the mission controller sends them on after a cleared wave:
# (position, stop here).
FRIENDLY_START, FRIENDLY_HEADING = (10, 0, 25), 0
FRIENDLY_ROUTE = [((10, 0, 45), True), ((-5, 0, 112), False), ((-20, 0, 140), True),
                  ((30, 0, 160), False), ((45, 0, 178), True)]
ESCAPE_START, ESCAPE_HEADING = (-88, 0, 150), 90
# The escape halts about 35 m from the road's spawn area, where its cover fighters come within the
# upgraded guns' reach and mostly stay beyond a grenade's throw; then between the yard and the
# containers, and 40 m from the pier. It drives round the cover of the spawn areas.
ESCAPE_ROUTE = [((-82, 0, 148), True), ((-60, 0, 136), False), ((-36, 0, 136), False),
                ((-26, 0, 140), True), ((-8, 0, 150), False), ((34, 0, 163.5), True)]

FLARES = [(40, 0, 50), (-20, 0, 90), (15, 0, 130)]  # flare spawners of mission 34
# The cover and the container stacks block the soldiers' sight and stop their shots: both pass
# through anything but the layers of props (19) and mission objects (10).
COVER_LAYER = 19

LAMPS = [(10, -10), (10, 40), (10, 90), (-10, 140), (-30, 190), (50, 150), (80, 60), (80, 180),
         (-60, 110), (-60, 30)]  # lamp posts (x, z) along the road and the quay


def area_cover(lv, areas):
    for area, ((cx, cy, cz, r), cover) in areas.items():
        for i, (name, bearing, size, surface) in enumerate(cover):
            x, y, z = bearing_point((cx, cy, cz), bearing, r + 3 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (x, y + size[1] / 2, z), size, surface,
                   rot=(0, bearing, 0))
            lv.parts[-1]["layer"] = COVER_LAYER


def level(d):
    lv = Level(d)
    quay(lv)
    pier(lv, AREAS["pier"][0][:3])
    area_cover(lv, AREAS)
    stacks = [(-70, 40, False, 2), (60, 95, True, 2), (80, 130, False, 1), (-75, 200, True, 1),
              (40, 215, False, 1), (-80, 120, False, 2)]
    for i, (x, z, turned, layers) in enumerate(stacks):
        size = (2.4, 2.6 * layers, 6) if not turned else (6, 2.6 * layers, 2.4)
        lv.box(f"ContainerStack{i + 1}", (x, size[1] / 2, z), size, "Metal")
        lv.parts[-1]["layer"] = COVER_LAYER
    for i, (x, z) in enumerate(LAMPS):
        lv.parts.append(d.node(f"LampPost{i + 1}", [comp("CapsuleCollider", radius=0.15, height=6)],
                               [d.node("Lamp", [comp("Light", type=2, range=30, intensity=1.4,
                                                     color=[1, 0.85, 0.6, 1])], pos=(0, 3, 0))],
                               tag="Metal", static=True, pos=(x, 3, z)))
    return d.node("Level", children=lv.parts)


def route(d, name, points):
    nodes = []
    for i, (at, stop) in enumerate(points):
        nodes.append(d.node(f"{name}Waypoint{i + 1}", [comp("WaypointScript", doesMakeStop=stop)],
                            pos=at))
    return d.node(f"{name}Route", children=nodes), nodes


def vehicle(d, name, at, heading, points, tag_body=None):
    """A friendly car on its route; `tag_body` tags the body the enemies aim at."""
    path, nodes = route(d, name, points)
    car = d.instance("FriendlyCar", name, [
        {"component": "CarAI", "fields": {"waypoints": [ref(n) for n in nodes]}}] +
        ([{"path": "Body", "tag": tag_body}] if tag_body else []))
    car["transform"] = {"position": list(at), "rotation": [0, heading, 0]}
    return path, car


def local(point, origin, heading):
    """`point` in the frame of an object at `origin` turned by `heading` degrees."""
    a = math.radians(heading)
    wx, wy, wz = (point[i] - origin[i] for i in range(3))
    return [round(wx * math.cos(a) - wz * math.sin(a), 3), wy,
            round(wx * math.sin(a) + wz * math.cos(a), 3)]


# The per-mission switch's night lists in mission order (32 to 36), one group each.
NIGHT_GROUPS = ["CarGunners", "CarProtect", "Flares", "Thunder", "Escape"]


def mission_groups(d):
    """The per-mission groups, off until the per-mission switch turns one on."""
    spawners = []
    for name, at, heading, corners in CAR_SPAWNERS:
        s = d.instance("CarSpawner", name, [
            {"component": "CarSpawner", "fields": {"Cars": CARS_PER_SPAWNER}}] +
            [{"path": f"Waypoint{i}", "transform": {"position": local(c, at, heading)}}
             for i, c in enumerate(corners)])
        s["transform"] = {"position": list(at), "rotation": [0, heading, 0]}
        spawners.append(s)
    counter = d.node("CarSpawnerManager", [comp("CarSpawnerManager",
                                                carSpawners=[ref(s) for s in spawners])])
    gunners = d.node("CarGunnersObjects", children=spawners + [counter], active=False)

    path, car = vehicle(d, "FriendlyVehicle", FRIENDLY_START, FRIENDLY_HEADING, FRIENDLY_ROUTE,
                        tag_body="Target1")
    protect = d.node("CarProtectObjects", children=[path, car], active=False)

    flares = []
    for i, at in enumerate(FLARES):
        f = d.instance("FlareSpawner", f"FlareSpawner{i + 1}")
        f["transform"] = {"position": list(at)}
        flares.append(f)
    flare_group = d.node("FlaresObjects", children=flares, active=False)

    lightning = d.instance("Lightning", "Lightning")
    lightning["transform"] = {"position": [0, 60, 110]}
    rain = d.instance("Rain", "Rain")
    rain["transform"] = {"position": [0, 0, 110]}
    thunder = d.node("ThunderObjects", children=[lightning, rain], active=False)

    path, car = vehicle(d, "VehicleEscape", ESCAPE_START, ESCAPE_HEADING,
                        ESCAPE_ROUTE)
    escape = d.node("EscapeObjects", children=[path, car], active=False)
    groups = [gunners, protect, flare_group, thunder, escape]
    switch = d.node("MissionObjectsEnable", [comp("MissionObjectsEnable", **{
        f"seaportNight_{name}Objects": [ref(g)] for name, g in zip(NIGHT_GROUPS, groups)})])
    return groups + [switch]


WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (4, 0, 16)),
    ("AmmoBox", "AmmoBoxQuay", (92, 0, 50)),
    ("AmmoPowerUp", "AmmoClip", (36, 0.5, 86)),
    ("ExplosiveBarrel", "DocksBarrel1", (22, 0.5, 44)),
    ("ExplosiveBarrel", "DocksBarrel2", (22.8, 0.5, 45.2)),
    ("ExplosiveProp", "RoadExplosives", (-28, 0.5, 172)),
    ("WaterZone", "Harbour", (130, -2, 105)),
]


def build():
    def extras(d):
        covers, registry = cover_points(d, AREAS)
        return [covers, registry] + mission_groups(d)

    return frame(Doc(), level=level, paths=PATHS, start_transforms=STARTS,
                 start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                 effects=EFFECTS, ambience_clip=AMBIENCE,
                 sun=({"color": [0.7, 0.78, 1, 1], "intensity": 0.45}, (35, -120, 0)),
                 render={"fog": False, "ambientMode": "Flat",
                         "ambientLight": [0.32, 0.34, 0.42, 1]},
                 extras=extras, placements=WORLD_OBJECTS)
