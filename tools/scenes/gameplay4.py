"""The jungle by night, "GamePlay4": missions 7, 8, 9, 17 and 38.

The level: ground, the camp with its cover, the trail, a house whose flat roof holds the gunner
of mission 7, the road, a ridge, a bridge in the north-east and the sniper's tower of mission 8,
all navigation-static colliders tagged by surface, around the spawn areas of the game
configuration (tools/gen_tables.py). Level objects: the extraction point (the one object tagged
"Checkpoint"), the sniper's extraction of mission 8 (entry 6 of the controller's goals), the
minefield of mission 9 with the escape jeep's route up to it and beyond, the sniper rifle that
mission 7's last wave brings out, and the cover crates of the endless mission 38. The start
cameras of missions 7 ("StartCam2") and 8 ("StartCam"), mission 8's convoy jeep carrying its
protected target, and mission 9's escape jeep stand at the top of the scene.
"""

from scenes.common import Doc, Level, bearing_point, comp, frame, look_at, ref

SCENE = "GamePlay4"

# Spawn areas of "GamePlay4" (centre x, y, z and radius, as in the configuration) and the cover
# each gets around it, clear of its spawn points: (name, bearing in degrees from north, size,
# surface).
AREAS = {
    "camp": ((30, 0, 70, 14), [("Crate", 70, (1.5, 1.5, 1.5), "Wood"), ("Crate", 110, (1.5, 1.5, 1.5), "Wood"),
                               ("Tent", 270, (4, 2.5, 3), "Wood"), ("Barrels", 250, (1.2, 1.2, 1.2), "Metal")]),
    "trail": ((-25, 0, 110, 15), [("Log", 75, (4, 0.8, 0.8), "Wood"), ("Log", 285, (4, 0.8, 0.8), "Wood"),
                                  ("Rock", 200, (2.5, 1.4, 2.5), "Stone")]),
    "road": ((0, 0, 160, 20), [("Truck", 60, (2.5, 2.2, 6), "Metal"), ("Sandbags", 120, (4, 1, 1), "Dirt"),
                               ("Sandbags", 240, (4, 1, 1), "Dirt"), ("Rock", 300, (3, 1.6, 2), "Stone")]),
}
# The cover and the house block the soldiers' sight and stop their shots: both pass through
# anything but the layers of props (19) and mission objects (10).
COVER_LAYER = 19
HOUSE = (45, 5, 95, 7)   # the house under the roof area: centre of its roof, roof height, half width
RIDGE = (-55, 6, 140, 13)  # the raised ridge: centre on its top face and half its width
BRIDGE = (60, 190, 6, 12)  # the bridge deck: centre x, z, half width, half length
TOWER = (-36, 4, 130, 2)   # the sniper's tower of mission 8: centre on its top, height, half width

# Start transforms of the mission controller (x, y, z): mission 7 starts at playerStartPosDark
# (looking south-south-east at the camp), 8 on the tower at playerStartPos (north-east over the
# road), 9 on the bed of the escape jeep at playerStartPos3 (looking back down its route; the
# jeep stands at (-10, 0, 8), its body's top 1.6 m up), 17 and 38 east of
# the camp at playerStartPos4 (looking west); the rest are set too.
STARTS = {
    "playerStartPos": (TOWER[0], TOWER[1], TOWER[2]),
    "playerStartPosDark": (17, 0, 98),
    "playerStartPos3": (-10, 1.6, 7),
    "playerStartPos4": (78, 0, 70),
    "playerStartPB1": (-70, 0, 30),
    "playerStartPB2": (80, 0, 140),
    "playerStartPos5Plus": [(10, 0, 20), (-40, 0, 60), (30, 0, 130)],
}
START_ROTATION = 0  # degrees: the rig looks north

# Patrol paths: group number and its nodes in walking order; a wave entry's "wayPointIndex" i
# starts on path i + 1. Paths 1 to 3 lie in the camp, 4 to 6 on the trail, 7 to 10 on the road.
def _square(cx, cz, half):
    return [(cx - half, 0, cz - half), (cx - half, 0, cz + half), (cx + half, 0, cz + half),
            (cx + half, 0, cz - half)]


PATHS = [(1, _square(24, 64, 5)), (2, _square(36, 76, 5)), (3, _square(30, 70, 9)),
         (4, _square(-30, 104, 5)), (5, _square(-20, 116, 5)), (6, _square(-25, 110, 10)),
         (7, _square(-8, 152, 6)), (8, _square(8, 168, 6)), (9, _square(-8, 168, 6)),
         (10, _square(8, 152, 6))]

# The scene's three objectives; missions 7 and 9 rewrite them, 8 keeps the first two, 17 and 38
# the first.
OBJECTIVES = ["Protect the convoy.", "Reach the extraction point.",
              "Eliminate all hostile threats."]

# Level audio: background music by index (0, 1 and 2 are used) and level effects by index (0 the
# alarm of mission 7's start, 1 the helicopter and the stealth alarm, 2 the escape jeep).
MUSIC = ["Music/JungleTension", "Music/JungleAction", "Music/JungleChase"]
EFFECTS = ["Sounds/Alarm", "Sounds/Helicopter", "Sounds/JeepEngine"]
AMBIENCE = "Sounds/JungleAmbience"

# The night: a dim blue moon, fog and a flat dark ambient; the weapon light and night vision are
# the missions' own.
MOON = ({"color": [0.55, 0.62, 0.85, 1], "intensity": 0.25}, (40, 200, 0))
RENDER = {"fog": True, "fogMode": "Linear", "fogColor": [0.04, 0.05, 0.09, 1],
          "fogStartDistance": 15, "fogEndDistance": 120, "ambientMode": "Flat",
          "ambientLight": [0.12, 0.14, 0.2, 1]}

# Mission 9: the escape jeep's route from the start north to the minefield, where it waits at
# element 9 until the last mine is gone, then over the road and the bridge to the extraction at
# its last element.
GETAWAY_ROUTE = [(-10, 0, 20), (-12, 0, 35), (-8, 0, 50), (-4, 0, 62), (-2, 0, 75),
                 (-6, 0, 88), (-10, 0, 100), (-8, 0, 110), (-6, 0, 118), (-5, 0, 124),
                 (-3, 0, 146), (10, 0, 166), (35, 0, 180), (60, 0, 190), (76, 0, 206)]
# Mission 8: the convoy jeep's route up the trail to its stop east of the tower, some 20 m short
# of the road's spawn area: its attackers run in before they shoot, so their first hit on the
# target (which begins play) comes after the start camera has turned to the jeep (0.9 s after the
# stop), in the intended order (a hit before the turn still begins play: the camera then keeps
# widening instead of turning).
CONVOY_ROUTE = [(-12, 0, 20), (-12, 0, 45), (-8, 0, 70), (-6, 0, 90), (-6, 0, 104),
                (-7, 0, 112), (-8, 0, 118)]
MINES = [(-7, 0, 129), (-3, 0, 131), (-6, 0, 134), (-2, 0, 137), (-5, 0, 140)]

# The extraction point of missions 7 and 9 (tagged "Checkpoint"), the sniper's extraction of
# mission 8 at the foot of the tower, and mission 7's sniper rifle by the house.
EXTRACTION = (76, 0, 206)
SNIPER_EXTRACTION = (-30, 0, 122)
RIFLE = (45, 0, 86.5)

# Cover for the cover fighters of the endless mission 38, whose sectors lie at the camp, on the
# road and at the bridge (centre x, y, z and spawn radius, as in the configuration): shipped
# crates on a ring just outside each spawn area, facing out, on bearings clear of its cover.
ENDLESS_COVER_AREAS = {"camp": (30, 0, 70, 14), "road": (0, 0, 160, 20),
                       "bridge": (60, 0, 190, 8)}
ENDLESS_COVER_BEARINGS = (30, 150, 180, 210, 330)
ENDLESS_COVER_RING = 1.5  # m beyond the spawn radius

# World objects (tools/gen_world_objects.py makes their prefabs): the ammo box of mission 7's
# guard (entry 0 of the controller's goals), a clip on the trail, barrels and explosives at the
# road.
WORLD_OBJECTS = [
    ("AmmoBox", "GuardAmmoBox", (22, 0, 84)),
    ("AmmoPowerUp", "AmmoClip", (-45, 0.5, 95)),
    ("ExplosiveBarrel", "RoadBarrel1", (-14, 0.5, 182)),
    ("ExplosiveBarrel", "RoadBarrel2", (-12.8, 0.5, 182.6)),
    ("ExplosiveProp", "RoadExplosives", (-11, 0.5, 183)),
]
WORLD_FIRST_ID = 8000  # common.world_objects numbers them in order from here


def level(d):
    lv = Level(d)
    lv.box("Ground", (5, -0.5, 110), (220, 1, 260), "Dirt")
    for name, centre, size in [("EdgeSouth", (5, 3, -20), (220, 6, 1)),
                               ("EdgeNorth", (5, 3, 240), (220, 6, 1)),
                               ("EdgeWest", (-105, 3, 110), (1, 6, 260)),
                               ("EdgeEast", (115, 3, 110), (1, 6, 260))]:
        lv.box(name, centre, size, "Stone")
    x, top, z, half = HOUSE
    lv.box("House", (x, top / 2, z), (2 * half, top, 2 * half), "Stone")
    lv.parts[-1]["layer"] = COVER_LAYER
    lv.box("HouseParapet", (x, top + 0.4, z + half - 0.2), (2 * half, 0.8, 0.4), "Stone")
    lv.parts[-1]["layer"] = COVER_LAYER
    x, top, z, half = RIDGE
    lv.box("Ridge", (x, top / 2, z), (2 * half, top, 2 * half), "Stone")
    lv.ramp("RidgeRamp", (x, 0, z - half - 14), (x, top, z - half), 8, "Dirt")
    x, top, z, half = TOWER
    lv.box("SniperTower", (x, top / 2, z), (2 * half, top, 2 * half), "Wood")
    bx, bz, bw, bl = BRIDGE
    lv.box("BridgeDeck", (bx, 0.1, bz), (2 * bw, 0.2, 2 * bl), "Wood")
    for i, (px, pz) in enumerate([(bx - bw, bz - bl), (bx + bw, bz - bl), (bx - bw, bz + bl),
                                  (bx + bw, bz + bl)]):
        lv.box(f"BridgePost{i + 1}", (px, 0.6, pz), (0.4, 1.2, 0.4), "Wood")
    for area, ((cx, cy, cz, r), cover) in AREAS.items():
        for i, (name, bearing, size, surface) in enumerate(cover):
            px, py, pz = bearing_point(((cx, cy, cz, r), None), bearing,
                                       2 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (px, py + size[1] / 2, pz), size, surface,
                   rot=(0, bearing, 0))
            lv.parts[-1]["layer"] = COVER_LAYER
    trees = [(-90, 10), (-80, 45), (-92, 80), (-85, 125), (-95, 175), (-80, 215), (95, 15),
             (100, 60), (92, 110), (100, 150), (95, 225), (-50, 30), (40, 30), (-45, 75),
             (60, 130), (-20, 200), (25, 215), (-75, 180), (85, 95), (10, 120)]
    for i, (tx, tz) in enumerate(trees):
        lv.tree(f"Tree{i + 1}", tx, tz)
    return d.node("Level", children=lv.parts)


def endless_cover(d):
    crates = []
    for area, (cx, cy, cz, radius) in ENDLESS_COVER_AREAS.items():
        for bearing in ENDLESS_COVER_BEARINGS:
            px, py, pz = bearing_point(((cx, cy, cz, radius), None), bearing, ENDLESS_COVER_RING)
            crate = d.instance("CoverPoint", f"{area.capitalize()}Cover{bearing}")
            crate["transform"] = {"position": [round(px, 3), py, round(pz, 3)],
                                  "rotation": [0, bearing, 0]}
            crates.append(crate)
    return d.node("CoverPoints", children=crates), d.instance("CoverPointsManager",
                                                              "CoverPointsManager")


def placed(d, prefab_name, name, at, active=True):
    o = d.instance(prefab_name, name)
    if not active:
        o["active"] = False
    o["transform"] = {"position": [round(v, 3) for v in at]}
    return o


def checkpoint_node(d, name, at, active=True):
    """An untagged extraction point, shown and reachable as soon as its object is on."""
    beacon = d.node("Beacon", [comp("MeshRenderer", materials=["CheckpointBeacon"])])
    return d.node(name, [comp("MeshRenderer", materials=["CheckpointGlow"]),
                         comp("SphereCollider", isTrigger=True, radius=3),
                         comp("MiniMapMarker", icon="Checkpoint", color=[0, 1, 1, 1]),
                         comp("Checkpoint", type=0, children=[ref(beacon)])],
                  [beacon], active=active, pos=at)


# Start cameras (tools/gen_mission_starts.py), where they stand and what they look at: mission
# 7's over the trail at the camp, where its first soldier waits; mission 8's beside the tower,
# where it follows the convoy's target up the trail (its aim at start is the jeep's start).
START_CAMERAS = [("StartCam2", (10, 14, 112), (30, 0, 70)),
                 ("StartCam", (-26, 14, 112), (-12, 0, 12))]
# The jeeps (x, y, z and heading in degrees): mission 8's convoy at the south end of the trail,
# mission 9's escape jeep on the player's start, both facing north up their routes.
CONVOY_JEEP = ((-12, 0, 12), 0)
GETAWAY_JEEP = ((-10, 0, 8), 0)


def start_cameras(d):
    cameras = []
    for name, at, target in START_CAMERAS:
        cam = d.instance("StartCamera", name)
        cam["transform"] = {"position": list(at), "rotation": look_at(at, target)}
        cameras.append(cam)
    return cameras


def jeep(d, prefab_name, name, placement, component, route):
    (at, heading) = placement
    o = d.instance(prefab_name, name, [
        {"component": component, "fields": {"waypoints": [ref(p) for p in route]}}])
    o["transform"] = {"position": list(at), "rotation": [0, heading, 0]}
    return o


def mission_objects(d):
    """The level objects of the missions and the controller's goal list."""
    extraction = placed(d, "Checkpoint", "ExtractionPoint", EXTRACTION)
    sniper_exit = checkpoint_node(d, "SniperExtraction", SNIPER_EXTRACTION, active=False)
    rifle = placed(d, "TertiaryWeaponPickup", "RoofSniperRifle", RIFLE, active=False)
    mines = d.node("LandMineManager", [comp("LandMineManager")],
                   [placed(d, "LandMine", f"LandMine {i}", p) for i, p in enumerate(MINES)])
    getaway_points = [d.node(f"GetawayPoint{i}", pos=p) for i, p in enumerate(GETAWAY_ROUTE)]
    convoy_points = [d.node(f"ConvoyPoint{i}", pos=p) for i, p in enumerate(CONVOY_ROUTE)]
    route = d.node("GetawayRoute", children=getaway_points)
    convoy = d.node("ConvoyRoute", children=convoy_points)
    goals = [None] * 7
    goals[0] = {"ref": WORLD_FIRST_ID}  # mission 7: the guard's ammo, off after the first wave
    goals[2] = ref(rifle)                # missions 7 and 9: the rifle of the later waves
    goals[6] = ref(sniper_exit)          # mission 8: the way out once the road is clear
    objects = [d.node("MissionObjects", children=[extraction, sniper_exit, rifle, mines, route,
                                                  convoy])]
    # The jeeps take their whole object out of the scene outside their missions: they stand at
    # the top of the scene.
    objects += start_cameras(d)
    objects.append(jeep(d, "Jeep", "Jeep", CONVOY_JEEP, "JeepMove", convoy_points))
    objects.append(jeep(d, "JeepGetAway", "JeepPrefabGetAway", GETAWAY_JEEP, "JeepMoveGetAway",
                        getaway_points))
    return objects, {"EnableWithWaveNumber": goals}


def build():
    def extras(d):
        covers, registry = endless_cover(d)
        objects, fields = mission_objects(d)
        return [covers, registry] + objects, fields

    return frame(Doc(), level=level, paths=PATHS, start_transforms=STARTS,
                 start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                 effects=EFFECTS, ambience_clip=AMBIENCE, sun=MOON, render=RENDER, extras=extras,
                 placements=WORLD_OBJECTS)
