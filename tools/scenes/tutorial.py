"""The training range, "Tutorial": mission 0.

A walled field with the player in the south looking north and three waves of pop-up targets
(tools/gen_mission_starts.py makes the target) standing in rows to the north, each target on a
bearing of its own so none hides another from the start. The range's manager (tagged "Tutorial")
holds the waves, the hints of a canvas of its own, the skip button and the in-mission canvas's
buttons that it reveals as the waves pass. The controller's waves of the configuration
("k_Tutorial", the "range" area) place lane markers: the only template of this scene.
"""

import math

from scenes.common import RIG_PLAYER, Doc, Level, comp, frame, rect, ref

SCENE = "Tutorial"

START = (0, 0, 0)
START_ROTATION = 0  # degrees: the rig looks north

# The waves: (row distance north of the start in m, bearings of its targets in degrees from
# north, targets needed).
WAVES = [(18, (-15, 0, 15), 3),
         (24, (-22, -7, 7, 22), 3),
         (30, (-30, -11, 3.5, 11, 30), 4)]

OBJECTIVES = ["Shoot down every target.", "Learn the controls.", "Finish the training."]
MUSIC = ["Music/JungleTension"]
EFFECTS = ["Sounds/Alarm"]
AMBIENCE = "Sounds/JungleAmbience"

# Parts of the in-mission canvas the range uses, by override id.
CANVAS_PARTS = {
    9100: ("GamePlay/GamePlayPanel/PlayerControls/FireButton", True),
    9101: ("GamePlay/GamePlayPanel/PlayerControls/ZoomButton", True),
    9102: ("GamePlay/GamePlayPanel/PlayerControls/ReloadButton", True),
    9103: ("GamePlay/GamePlayPanel/PlayerControls/SwitchButton", False),
    9104: ("GamePlay/GamePlayPanel/PlayerControls/GrenadeButton", False),
    9105: ("Notifications/PowerUpBanner", True),
}
FIRE_BTN, IRON_BTN, RELOAD_BTN, SWITCH_BTN, GREN_BTN, BANNER = sorted(CANVAS_PARTS)

# Hints: (name, text, anchored position on a 1280 x 720 canvas, shown at the start).
HINTS = [
    ("TutorialText", "Shoot down the targets as they rise.", (0, 250), True),
    ("FireText", "Tap FIRE to shoot.", (420, -140), True),
    ("IronText", "Tap AIM to look down the sights.", (420, -40), True),
    ("ReloadText", "Tap RELOAD to refill your gun.", (420, 60), True),
    ("SwitchText", "Tap SWITCH to change your gun.", (420, 160), False),
    ("GrenText", "Tap GRENADE to throw a grenade.", (420, -240), False),
    ("HealthText", "Your health is shown at the top of the screen.", (0, 200), True),
]


def level(d):
    lv = Level(d)
    lv.box("Ground", (0, -0.5, 20), (80, 1, 80), "Dirt")
    for name, centre, size in [("EdgeSouth", (0, 2, -20), (80, 4, 1)),
                               ("EdgeNorth", (0, 2, 60), (80, 4, 1)),
                               ("EdgeWest", (-40, 2, 20), (1, 4, 80)),
                               ("EdgeEast", (40, 2, 20), (1, 4, 80))]:
        lv.box(name, centre, size, "Stone")
    lv.box("Backstop", (0, 2.5, 40), (70, 5, 1), "Stone")
    return d.node("Level", children=lv.parts)


def targets(d):
    """The rows of targets, north of the start; the waves' lists of them."""
    rows, waves = [], []
    for w, (distance, bearings, needed) in enumerate(WAVES):
        placed = []
        for i, bearing in enumerate(bearings):
            a = math.radians(bearing)
            o = d.instance("TrainingTarget", f"Wave{w + 1}Target{i + 1}")
            o["transform"] = {"position": [round(distance * math.tan(a), 3), 0, distance]}
            placed.append(o)
        rows.append(d.node(f"Wave{w + 1}", children=placed))
        waves.append({"waveNumber": w, "targ": [ref(o) for o in placed], "killed": 0,
                      "targetsToKill": needed})
    return d.node("RangeTargets", children=rows), waves


def text_node(d, name, words, pos, size=(520, 44), active=True, font=24):
    return d.node(name, [rect(pos, size), comp("Text", text=words, fontSize=font, alignment=4,
                                                raycastTarget=False)], active=active)


def zone(d, name, words, pos):
    """A touch zone of the screen, drawn over the controls' area without catching touches."""
    return d.node(name, [rect(pos, (600, 700)),
                         comp("Image", color=[1, 1, 1, 0.15], raycastTarget=False)],
                  [text_node(d, "Hint", words, (0, -200), (560, 44))])


def training_canvas(d, manager_id):
    hints = {name: text_node(d, name, words, pos, active=shown)
             for name, words, pos, shown in HINTS}
    move, look = zone(d, "MoveZone", "Drag here to move", (-330, 0)), \
        zone(d, "LookZone", "Drag here to look around", (330, 0))
    skip = d.node("SkipTraining", [
        rect((-140, -170), (200, 70), (1, 1)), comp("Image"),
        comp("Button", **{"onClick.targets": [{"ref": manager_id}],
                          "onClick.methods": ["skipTraining"], "onClick.arguments": [""]}),
        comp("Animator", runtimeAnimatorController="IntroSkipButton")],
        [text_node(d, "Label", "Skip", (0, 0), (200, 70))], active=False)
    complete = text_node(d, "CompleteText", "Training Complete!", (0, 100), active=False)
    fade = d.node("Fade", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1],
                                sizeDelta=[0, 0]),
                           comp("Image", color=[0, 0, 0, 1], raycastTarget=False)],
                  active=False)
    canvas = d.node("TrainingCanvas", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("Canvas", sortingOrder=2),
        comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
             matchWidthOrHeight=0.5)],
        [move, look] + list(hints.values()) + [skip, complete, fade])
    return canvas, hints, move, look, skip, complete, fade


def extras(d):
    marker = d.node("LaneMarker", [comp("MeshRenderer", materials=["LaneMarker"])],
                    pos=(0, 0.01, 25))
    target_root, waves = targets(d)
    manager = d.node("TutorialManager", tag="Tutorial")
    canvas, hints, move, look, skip, complete, fade = training_canvas(d, manager["id"])
    manager["components"] = [comp(
        "TutorialManager",
        FireBtn=ref(FIRE_BTN), IronBtn=ref(IRON_BTN), ReloadBtn=ref(RELOAD_BTN),
        SwitchBtn=ref(SWITCH_BTN), GrenBtn=ref(GREN_BTN), skipBtn=ref(skip),
        FireText=ref(hints["FireText"]), IronText=ref(hints["IronText"]),
        ReloadText=ref(hints["ReloadText"]), SwitchText=ref(hints["SwitchText"]),
        GrenText=ref(hints["GrenText"]), HealthText=ref(hints["HealthText"]),
        moveArea=ref(move), lookArea=ref(look), CompleteText=ref(complete),
        tutorialWave=waves, FPSWalker=ref(RIG_PLAYER), FPSControl=ref(RIG_PLAYER),
        trainCompDialog=ref(BANNER), fade=ref(fade), TutorialText=ref(hints["TutorialText"]))]
    return [marker, target_root, manager, canvas], {"terrorists": [ref(marker)]}


def build():
    doc = frame(Doc(), level=level, paths=[], start_transforms={"playerStartPos": START},
                start_rotation=START_ROTATION, objectives=OBJECTIVES, music=MUSIC,
                effects=EFFECTS, ambience_clip=AMBIENCE,
                sun=({"color": [1, 0.97, 0.9, 1], "intensity": 1.1}, (50, -20, 0)),
                render={"fog": False, "ambientMode": "Skybox"}, extras=extras)
    # The canvas lends the range its buttons and its banner.
    for o in doc["objects"]:
        if o.get("name") == "CanvasAllPrefabs&ManagersGAME":
            o["overrides"] = [{"path": path, "id": i, "active": shown}
                              for i, (path, shown) in CANVAS_PARTS.items()]
    return doc
