"""The jungle by day, "GamePlay1": missions 1, 2, 16 and 37.

The level: ground, cover, trees and a raised ridge, all navigation-static colliders tagged by
surface, around the spawn areas of the game configuration (tools/gen_tables.py), which hold the
enemy positions; the cover crates of the endless mission with their registry; the patrol paths;
mission 2's hostage waves and mission 16's firing position. The player starts in the south and
looks north.
"""

from scenes.common import Doc, Level, bearing_point, comp, frame, look_at, prefab, ref  # noqa: F401

SCENE = "GamePlay1"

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
# The cover blocks the soldiers' sight and stops their shots: both pass through anything but the
# layers of props (19) and mission objects (10).
COVER_LAYER = 19
RIDGE = (-60, 4, 150, 14)  # the raised ridge: centre on its top face and half its width

# Start transforms of the mission controller (x, y, z): the missions of this scene start at
# playerStartPosDark (1), playerStartPos (2, 37) and playerStartPos3 (16: between the camp and the
# clearing, within the sniper rifle's reach of its first three waves); the rest are set too.
STARTS = {
    "playerStartPos": (10, 0, 5),
    "playerStartPosDark": (0, 0, 20),
    "playerStartPos3": (15, 0, 145),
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

# The scene's three objectives, terms of the localization table; each mission keeps and rewrites
# its own (missions 1 and 37 keep the first and the third; the freed hostages of mission 2 tick
# the second).
OBJECTIVES = ["Eliminate all hostile threats.", "Rescue all hostages.",
              "Follow Minimap, <color=red>Red-Dots</color> are Enemies location"]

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
            x, y, z = bearing_point(((cx, cy, cz, radius), None), bearing, ENDLESS_COVER_RING)
            crate = d.instance("CoverPoint", f"{area.capitalize()}Cover{bearing}")
            crate["transform"] = {"position": [round(x, 3), y, round(z, 3)],
                                  "rotation": [0, bearing, 0]}
            crates.append(crate)
    registry = d.instance("CoverPointsManager", "CoverPointsManager")
    return d.node("CoverPoints", children=crates), registry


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
            cx, cy, cz = bearing_point(AREAS[area], bearing, 2 + max(size[0], size[2]) / 2)
            lv.box(f"{area.capitalize()}{name}{i + 1}", (cx, cy + size[1] / 2, cz), size, surface,
                   rot=(0, bearing, 0))
            lv.parts[-1]["layer"] = COVER_LAYER
    # Trees along the west and east of the map and between the areas, on a fixed pattern.
    trees = [(-90, 10), (-80, 45), (-92, 80), (-85, 120), (-95, 170), (-80, 205), (95, 15),
             (100, 70), (92, 110), (100, 160), (90, 200), (-55, 40), (-10, 60), (30, 95),
             (-5, 120), (70, 90), (25, 160), (-30, 200), (60, 180), (-70, 100)]
    for i, (tx, tz) in enumerate(trees):
        lv.tree(f"Tree{i + 1}", tx, tz)
    return d.node("Level", children=lv.parts)



# World objects of the jungle by day (tools/gen_world_objects.py makes their prefabs): an ammo box
# by the southern start, a clip to the west, two barrels and a crate of explosives on the far side
# of the camp, and coconuts up two trees.
WORLD_OBJECTS = [
    ("AmmoBox", "AmmoBox", (14, 0, 8)),
    ("AmmoPowerUp", "AmmoClip", (-80, 0.5, 20)),
    ("ExplosiveBarrel", "CampBarrel1", (44, 0.5, 148)),
    ("ExplosiveBarrel", "CampBarrel2", (45.2, 0.5, 148.6)),
    ("ExplosiveProp", "CampExplosives", (47, 0.5, 149)),
    ("FallingProp", "Coconut1", (-54.5, 6.5, 40)),
    ("FallingProp", "Coconut2", (-9.5, 6.8, 60.2)),
]

# The start camera of mission 2 (tools/gen_mission_starts.py): above the southern start, looking
# down on the huts where its hostages are held.
START_CAM = (30, 14, 0)
START_CAM_LOOKS_AT = (70, 1, 40)

# The pickup groups of missions 1, 2 and 16, switched on in their own mission: ammunition clips
# and health boxes along each mission's way, clear of the spawn areas and their cover.
PICKUP_GROUPS = {
    # From the start past the river and the trail to the camp and the clearing.
    "pickupJungleDay_Easy": [("AmmoPowerUp", (0, 0.5, 45)), ("MedicBox", (5, 0, 100)),
                             ("AmmoPowerUp", (20, 0.5, 112)), ("MedicBox", (-5, 0, 150))],
    # From the southern start to the huts, the camp and the clearing.
    "pickupJungleDay_Hostages": [("AmmoPowerUp", (40, 0.5, 20)), ("MedicBox", (50, 0, 65)),
                                 ("AmmoPowerUp", (35, 0.5, 100)), ("MedicBox", (20, 0, 150))],
    # At the sniper's post and on the way to the firing position.
    "pickupJungleDaySniper_Legendary": [("AmmoPowerUp", (20, 0.5, 140)), ("MedicBox", (10, 0, 140)),
                                        ("AmmoPowerUp", (30, 0.5, 105)), ("MedicBox", (40, 0, 82))],
}



# Hostages of mission 2 by wave (children of the shipped manager by path), tied up beside the
# soldiers' areas of its waves (the huts, the camp, the clearing), and the goal the freed run to,
# by the southern start; the last is escorted.
HOSTAGES = {"HostageWave0/Hostage 0-0": (80, 0, 30), "HostageWave0/Hostage 0-1": (60, 0, 28),
            "HostageWave1/Hostage 1-0": (62, 0, 146), "HostageWave2/Hostage 2-0": (10, 0, 205)}
HOSTAGE_GOAL = (10, 0, 10)
HOSTAGE_TIMERS = [210, 180, 150]  # s for each wave

# Mission 16: the firing position the player walks to once wave 2 is cleared; reaching it
# releases the held wave.
SNIPER_POINT = (40, 0, 75)  # within reach of the river and the huts, where its last wave is
NEXT_WAVE = 1  # Checkpoint.type


def start_camera(d):
    cam = d.instance("StartCamera", "StartCam")
    cam["transform"] = {"position": list(START_CAM),
                        "rotation": look_at(START_CAM, START_CAM_LOOKS_AT)}
    return cam


def pickups(d):
    groups = {}
    for field, spots in PICKUP_GROUPS.items():
        items, counts = [], {}
        for kind, at in spots:
            counts[kind] = counts.get(kind, 0) + 1
            item = d.instance(kind, f"{'Clip' if kind == 'AmmoPowerUp' else kind}{counts[kind]}")
            item["transform"] = {"position": list(at)}
            items.append(item)
        groups[field] = d.node(field[len("pickup"):] + "Pickups", children=items, active=False)
    return d.node("LevelPickupsManager", [comp("LevelPickupsManager",
                                               **{f: ref(g) for f, g in groups.items()})],
                  list(groups.values()))


def hostages(d):
    overrides = [{"path": p, "transform": {"position": list(at)}} for p, at in HOSTAGES.items()]
    overrides.append({"path": "HostageGoal", "transform": {"position": list(HOSTAGE_GOAL)}})
    overrides.append({"component": "HostageManager", "fields": {"waveTimers": HOSTAGE_TIMERS}})
    return d.instance("HostageManager", "HostageManager", overrides)


def sniper_point(d):
    """A shipped checkpoint, visible and reachable once its object is switched on."""
    o = d.instance("Checkpoint", "SniperPoint", [
        {"component": "MeshRenderer", "enabled": True},
        {"component": "SphereCollider", "enabled": True},
        {"component": "Checkpoint", "fields": {"type": NEXT_WAVE}}])
    o["transform"] = {"position": list(SNIPER_POINT)}
    o["active"] = False
    return o


def build():
    def extras(d):
        covers, registry = endless_cover(d)
        point = sniper_point(d)
        # Entries 0 and 1 are not used here; 2 is mission 16's.
        return [covers, registry, hostages(d), d.node("WaveObjects", children=[point]),
                start_camera(d), pickups(d)], {
            "EnableWithWaveNumber": [None, None, ref(point)]}

    return frame(Doc(), level=level, paths=PATHS, start_transforms=STARTS,
                 start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                 effects=EFFECTS, ambience_clip=AMBIENCE,
                 sun=({"color": [1, 0.96, 0.88, 1], "intensity": 1.1}, (50, -30, 0)),
                 render={"fog": False, "ambientMode": "Skybox"}, extras=extras,
                 placements=WORLD_OBJECTS)
