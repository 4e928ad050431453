#!/usr/bin/env python3
"""Writes the boot and main-menu scenes, the mission row template and the menu animators.

    python3 tools/gen_menu_scenes.py

Outputs (committed): resources/Scenes/SplashScene.json, resources/Scenes/Menu 1.json,
resources/Prefabs/MissionRow.json, resources/Prefabs/SingleAchievement.json,
resources/Animators/MenuHighlight.json, resources/Animators/CrossPromotion.json, and the shop's
cell templates resources/Prefabs/ShopGunCell.json and ShopItemCell.json with its animators
resources/Animators/ShopHighlight.json and ShopGlow.json, and the reward popup's claim animator
resources/Animators/MedalFlyAway.json. The screen is 1280 x 720 canvas units;
elements are anchored at the centre of their parent unless they fill it.
"""

import prefab_doc
from prefab_doc import comp, rect, write_resource

LANGUAGES = ["English", "Arabic", "French", "Russian", "Chinese", "Japanese", "Persian", "Spanish",
             "Portuguese", "German", "Turkish"]
MAP_PICTURES = [f"Menu/Map{i}" for i in range(9)]  # by a mission's SpriteNo (1 to 8)


class Doc(prefab_doc.Doc):
    """Objects of one document; every object gets an id, found again by its key."""

    def __init__(self):
        super().__init__()
        self.ids = {}

    def ref(self, key):
        return {"ref": "@" + key}  # resolved by finish(), once every object has its id

    def finish(self, value):
        if isinstance(value, dict):
            if set(value) == {"ref"} and isinstance(value["ref"], str):
                return {"ref": self.ids[value["ref"][1:]]}
            return {k: self.finish(v) for k, v in value.items()}
        if isinstance(value, list):
            return [self.finish(v) for v in value]
        return value

    def ids_from(self, start, end):
        """Objects made inside `with doc.ids_from(a, b):` take ids a..b-1 and leave the running
        sequence alone, so a part kept in its own range does not renumber the rest."""
        return IdRange(self, start, end)

    def node(self, name, components=(), children=(), key=None, active=True, tag=None):
        oid = self.id()
        assert oid < getattr(self, "limit", oid + 1), f"{name}: id range full"
        if key:
            assert key not in self.ids, key
            self.ids[key] = oid
        return super().node(name, components, children, active=active, tag=tag, oid=oid)


class IdRange:
    def __init__(self, doc, start, end):
        self.doc, self.start, self.end = doc, start, end

    def __enter__(self):
        self.saved = (self.doc.next, getattr(self.doc, "limit", None))
        self.doc.next, self.doc.limit = self.start, self.end
        return self

    def __exit__(self, *exc):
        self.doc.next, limit = self.saved
        if limit is None:
            del self.doc.limit
        else:
            self.doc.limit = limit
        return False


class Menu:
    """Builders of the menu's widgets; references resolve when the document is written."""

    def __init__(self, doc):
        self.d = doc
        self.calls = []  # (button dict, target key, method, argument)

    def panel(self, name, children=(), key=None, active=True, pos=(0, 0), size=None, image=True,
              extra=()):
        comps = [rect(pos, size) if size else rect(fill=True)]
        if image:
            comps.append(comp("Image", color=[0, 0, 0, 0.6]))
        comps.extend(extra)
        return self.d.node(name, comps, children, key=key, active=active)

    def text(self, name, text, pos=(0, 0), size=(300, 40), key=None, font=24, active=True):
        return self.d.node(name, [rect(pos, size), comp("Text", text=text, fontSize=font,
                                                        alignment=4)], key=key, active=active)

    def image(self, name, pos=(0, 0), size=(100, 100), key=None, sprite="", filled=False,
              fill=1.0, active=True, children=(), raycast=True):
        fields = {"sprite": sprite, "raycastTarget": raycast}
        if filled:
            fields.update(type=3, fillMethod=0, fillAmount=fill)
        return self.d.node(name, [rect(pos, size), comp("Image", **fields)], children, key=key,
                           active=active)

    def button(self, name, label, target, method, arg="", pos=(0, 0), size=(220, 60), key=None,
               extra=(), children=(), active=True):
        b = comp("Button")
        self.calls.append((b, target, method, arg))
        kids = [self.text("Text", label, size=size, font=22)] + list(children)
        return self.d.node(name, [rect(pos, size), comp("Image", color=[0.2, 0.2, 0.2, 1]), b]
                           + list(extra), kids, key=key, active=active)

    def resolve(self):
        for b, target, method, arg in self.calls:
            b["fields"] = {"onClick.targets": [self.d.ref(target)], "onClick.methods": [method],
                           "onClick.arguments": [arg]}


def mission_row():
    d = Doc()
    m = Menu(d)
    row = d.node("MissionRow", [
        rect(size=(260, 360)),
        comp("Image", color=[0.15, 0.15, 0.15, 1]),
        comp("Button"),
        comp("MissionScrollItem"),
    ], [
        m.image("Picture", (0, 70), (240, 160), key="picture", raycast=False),
        m.text("Title", "", (0, -30), (240, 40), key="title"),
        m.text("Description", "", (0, -80), (240, 60), key="description", font=16),
        m.image("StarsFrame", (0, -140), (180, 50), raycast=False, children=[
            m.image("Stars", size=(180, 50), key="stars", sprite="Menu/Stars", filled=True,
                    fill=0, raycast=False)]),
        m.image("Lock", (0, 70), (80, 80), key="lock", sprite="Menu/Lock", raycast=False),
        m.image("Loading", (0, -175), (240, 16), active=False, raycast=False, children=[
            m.image("Bar", size=(240, 16), key="bar", filled=True, fill=0, raycast=False)]),
    ], key="row")
    row["components"][2]["fields"] = {"onClick.targets": [d.ref("row")],
                                      "onClick.methods": ["MissionScrollItem.PlayMission"],
                                      "onClick.arguments": [""]}
    row["components"][3]["fields"] = {
        "missionImage": d.ref("picture"), "missionTitle": d.ref("title"),
        "missionDescription": d.ref("description"), "starsImage": d.ref("stars"),
        "progressBar": d.ref("bar"), "lockImage": d.ref("lock")}
    return d.finish({"objects": [row]})


def splash_scene():
    d = Doc()
    return {"objects": [
        d.node("Managers", [comp("ManagersDontDestroyOnLoad",
                                 managers={"prefab": "Prefabs/PersistentManagers"})]),
        d.node("SplashCanvas", [rect(fill=True), comp("Canvas"),
                                comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
                                     matchWidthOrHeight=0.5),
                                comp("RefResEqualsScreen")], [
            d.node("Splash", [rect(fill=True), comp("SplashScreen")], [
                d.node("Logo", [rect(size=(512, 256)),
                                comp("Image", sprite="Menu/Logo", color=[1, 1, 1, 0])])])]),
    ]}


def chapter_button(m, i):
    d = m.d
    b = m.button(f"Chapter{i + 1}", f"Chapter {i + 1}", "levels", "LevelManager.SelectChapter",
                 str(i), pos=(-400 + 400 * i, 20), size=(340, 240), key=f"chapter{i}",
                 children=[
                     m.panel("Normal", key=f"normal{i}", image=False, children=[
                         m.image("Progress", (0, -90), (300, 20), key=f"chapterProgress{i}",
                                 filled=True, raycast=False)]),
                     m.panel("Unselected", key=f"unselected{i}", image=False, active=False),
                     m.panel("Locked", key=f"locked{i}", image=False, active=False, children=[
                         m.image("LockIcon", (0, 30), (80, 80), sprite="Menu/Lock",
                                 raycast=False),
                         m.text("Fraction", "", (0, -50), key=f"fraction{i}"),
                         m.image("StarProgress", (0, -90), (300, 20), key=f"starProgress{i}",
                                 filled=True, raycast=False)]),
                 ] + ([m.image("EndlessNormal", (0, 60), (120, 60), key="endlessNormal",
                               raycast=False),
                       m.image("EndlessTournament", (0, 60), (120, 60), key="endlessTournament",
                               active=False, raycast=False)] if i == 2 else []))
    b["components"].append(comp("ChapterButton", chapterNumber=i,
                                normalState=d.ref(f"normal{i}"),
                                unselectedState=d.ref(f"unselected{i}"),
                                lockedState=d.ref(f"locked{i}"),
                                fractionText=d.ref(f"fraction{i}"),
                                progressIMage=d.ref(f"starProgress{i}"),
                                progressIMage2=d.ref(f"chapterProgress{i}")))
    return b


def mission_map(m):
    d = m.d
    lists = []
    for i in range(3):
        content = d.node(f"Content{i}", [
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5],
                 sizeDelta=[0, 0]),
            comp("HorizontalLayoutGroup", padding=[20, 20, 20, 20], spacing=10,
                 childForceExpandWidth=False, childForceExpandHeight=False)], key=f"content{i}")
        lists.append(d.node(f"List{i}", [rect((0, -20), (1200, 400)), comp("Image", color=[0, 0, 0, 0.2]),
                                          comp("ScrollRect", content=d.ref(f"content{i}"),
                                               vertical=False)],
                            [content], key=f"list{i}", active=False))
    return m.panel("MissionMap", key="mapGui", active=False, children=[
        m.text("Title", "SELECT CHAPTER", (0, 320), (600, 50), key="title", font=32),
        m.panel("ChaptersCanvas", key="chaptersCanvas", image=False,
                children=[chapter_button(m, i) for i in range(3)]),
        m.panel("MissionsCanvas", key="missionsCanvas", image=False, active=False, children=lists + [
            m.panel("ChapterLockDialogue", key="chapterLockDialogue", active=False, pos=(0, -20),
                    size=(500, 200), children=[
                        m.text("Stars", "", (0, 30), key="chapterLockText"),
                        m.image("Progress", (0, -30), (400, 20), key="chapterLockProgress",
                                filled=True, raycast=False)]),
            m.button("WatchVideoMission", "Unlock next mission", "gui",
                     "GUIManager.WatchVideoForMission", pos=(480, -290), size=(280, 60),
                     key="watchVideoMission", active=False),
            chapter_scroll_arrows(d),
        ]),
        m.button("Back", "Back", "gui", "GUIManager.BackFromMapGui", pos=(-560, 310),
                 size=(140, 60)),
        m.panel("ChapterLockedWindow", key="chapterLockedWindow", active=False, pos=(0, 0),
                size=(600, 320), children=[
                    m.text("Percentage", "", (0, 90), key="percentageText"),
                    m.text("Fraction", "", (0, 40), key="fractionTextWarning"),
                    m.image("Progress", (0, -10), (400, 20), key="progressWarning", filled=True,
                            raycast=False),
                    m.button("Close", "OK", "levels", "LevelManager.HideChapterLockWindow",
                             pos=(0, -100))]),
        m.panel("DownloadPanel", key="downloadPanel", active=False, pos=(0, 0), size=(600, 300),
                extra=[comp("ZOR_DownloadingScreen")], children=[
                    m.text("Heading", "Downloading", (0, 100), key="downloadHeading"),
                    m.image("DownloadBar", (0, 30), (400, 20), key="downloadBar", filled=True,
                            fill=0, raycast=False),
                    m.text("DownloadText", "0% Done", (0, -20), key="downloadText"),
                    m.text("ErrorText", "", (0, -60), (500, 40), key="errorText", active=False),
                    m.button("Close", "Close", "levels", "LevelManager.CloseDownloadPanelButton",
                             pos=(0, -110))]),
    ])


def toggle_row(m, name, label, method, y, on_key, off_key):
    return m.button(name, label, "settings", f"SettingsManager.{method}", pos=(0, y),
                    size=(360, 60), children=[
                        m.image("On", (150, 0), (40, 40), key=on_key, raycast=False),
                        m.image("Off", (150, 0), (40, 40), key=off_key, active=False,
                                raycast=False)])


def language_button(m, language, i, prefix):
    d = m.d
    x, y = -300 + 300 * (i % 3), 200 - 80 * (i // 3)
    b = m.button(f"{prefix}{language}", language, "settings", "SettingsManager.selectLanguage",
                 pos=(x, y), size=(260, 60),
                 children=[m.image("Unselected", (110, 0), (30, 30), key=f"{prefix}u{i}",
                                   raycast=False),
                           m.image("Selected", (110, 0), (30, 30), key=f"{prefix}s{i}",
                                   raycast=False)])
    label_id = b["children"][0]["id"]
    b["components"].append(comp("Language", unselectedImage=d.ref(f"{prefix}u{i}"),
                                selectedImage=d.ref(f"{prefix}s{i}"),
                                LanguageName={"ref": label_id}))
    return b


def settings_panel(m):
    d = m.d
    settings = m.panel("Settings", key="settings", active=False, children=[
        m.panel("SettingsList", key="settingsList", image=False, children=[
            toggle_row(m, "Sound", "Sound", "SoundOnOff", 200, "soundOn", "soundOff"),
            toggle_row(m, "Music", "Music", "MusicOnOff", 130, "musicOn", "musicOff"),
            toggle_row(m, "AutoFire", "Auto fire", "AutoFireOnOff", 60, "autoFireOn",
                       "autoFireOff"),
            m.button("Graphics", "Graphics", "settings", "SettingsManager.GraphicsHighLow",
                     pos=(0, -10), size=(360, 60), children=[
                         m.image("Low", (150, 0), (40, 40), key="graphicsLow", raycast=False),
                         m.image("High", (150, 0), (40, 40), key="graphicsHigh",
                                 raycast=False)]),
            m.button("Languages", "Language", "settings", "SettingsManager.LanguagesButtonTap",
                     pos=(0, -80), size=(360, 60)),
            m.button("HeroicMode", "Heroic", "gui", "GUIManager.HeroicModeSelected",
                     pos=(-150, -170), size=(260, 60), children=[
                         m.image("Selected", (0, 0), (260, 60), key="heroicSelectedSettings",
                                 raycast=False),
                         m.image("Plain", (0, 0), (260, 60), key="heroicSettings",
                                 raycast=False, active=False)]),
            m.button("LegendaryMode", "Legendary", "gui", "GUIManager.LegendaryModeSelected",
                     pos=(150, -170), size=(260, 60), children=[
                         m.image("Selected", (0, 0), (260, 60), key="legendarySelectedSettings",
                                 raycast=False, active=False),
                         m.image("Plain", (0, 0), (260, 60), key="legendarySettings",
                                 raycast=False)]),
            m.panel("ModeError", key="modeError", active=False, pos=(0, -250), size=(700, 60),
                    children=[m.text("Text", "Complete all missions to unlock Legendary mode",
                                     size=(680, 50), font=20)]),
        ]),
        m.panel("LanguageList", key="languageList", image=False, active=False,
                extra=[comp("ChangeLanguage")],
                children=[language_button(m, lang, i, "") for i, lang in enumerate(LANGUAGES)]),
        m.button("Back", "Back", "gui", "GUIManager.BackFromSettings", pos=(-560, 310),
                 size=(140, 60)),
    ])
    settings["components"].append(comp(
        "SettingsManager", settingspanel=d.ref("settingsList"),
        languagespanel=d.ref("languageList"), btnClick="Sounds/Click",
        soundOnTexture=d.ref("soundOn"), soundOffTexture=d.ref("soundOff"),
        musicOnTexture=d.ref("musicOn"), musicOffTexture=d.ref("musicOff"),
        autoFireOnTexture=d.ref("autoFireOn"), autoFireOffTexture=d.ref("autoFireOff"),
        graphicsLowTexture=d.ref("graphicsLow"), graphicsHighTexture=d.ref("graphicsHigh")))
    return settings


TRAINING_RANGE_IDS = (3700, 3710)


def main_panel(m):
    d = m.d
    items = [("Play", "Play", "GUIManager.ShowMapGui", (0, 40)),
             ("Shop", "Shop", "GUIManager.showWeapons", (0, -40)),
             ("SettingsButton", "Settings", "GUIManager.ShowSetting", (-300, -200)),
             ("StatsButton", "Statistics", "GUIManager.ShowStatsGui", (0, -200)),
             ("Training", "Training", "Tutorial.RunTutorial", (0, -120))]
    buttons = []
    for i, (name, label, method, pos) in enumerate(items):
        buttons.append(m.button(name, label, "gui", method, pos=pos, size=(260, 66),
                                key=f"item{i}", extra=[
                                    comp("CanvasGroup"),
                                    comp("Animator", runtimeAnimatorController="MenuHighlight")]))
    # The entry of the training range: the older walk-through's own load of "Tutorial", its
    # component switched off so that only the button reaches it.
    with d.ids_from(*TRAINING_RANGE_IDS):
        buttons.append(m.button("TrainingRange", "Range", "trainingRange",
                                "MenuTutorialManager.RunTutorial", pos=(550, -200),
                                size=(180, 66), key="trainingRange",
                                extra=[{"type": "MenuTutorialManager", "enabled": False}]))
    return m.panel("MainPanel", key="mainGui", image=False, children=[
        m.text("Medals", "0", (-500, 320), (160, 40), key="medals"),
        m.text("Cash", "0", (-320, 320), (160, 40), key="cash"),
        m.text("Stars", "0/108", (-140, 320), (160, 40), key="stars"),
        m.text("Quests", "00", (40, 320), (120, 40), key="quests"),
        m.image("GameMode", (400, 320), (60, 60), key="gameModeImage", sprite="Menu/Heroic",
                raycast=False),
        m.text("GameModeText", "Heroic", (520, 320), (160, 40), key="gameModeText"),
    ] + buttons + [
        m.button("AchievementsButton", "Achievements", "gui", "GUIManager.ShowAchievements",
                 pos=(300, -200), size=(260, 66)),
        m.button("LeaderboardButton", "Leaderboard", "gui", "GUIManager.LeaderBoardButton",
                 pos=(-300, -280), size=(260, 60)),
        m.button("GameServicesButton", "Game services", "gui", "GUIManager.GPGSLogin",
                 pos=(0, -280), size=(260, 60)),
        m.button("RateButton", "Rate", "gui", "GUIManager.Rate", pos=(300, -280),
                 size=(260, 60)),
        m.button("SocialButton", "Social", "gui", "GUIManager.ShowSocialDialogue",
                 pos=(-500, -120), size=(200, 60)),
        m.button("QuitButton", "Quit", "gui", "GUIManager.ShowQuitDialogue", pos=(500, -120),
                 size=(200, 60)),
        m.button("CrossPromotion", "More games", "gui", "GUIManager.EnableCR", pos=(500, 200),
                 size=(200, 60), key="crossPromotion",
                 extra=[comp("Animator", runtimeAnimatorController="CrossPromotion")]),
        music_toggle(d),
        tournament_button(m),
    ])


def dialog(m, name, key, title, buttons, active=False, extra=()):
    return m.panel(name, key=key, active=active, pos=(0, 0), size=(700, 420), extra=extra,
                   children=[m.text("Title", title, (0, 160), (600, 50), font=28)] + buttons)


def rate_panel(m):
    """The menu's rate panel, shown by RateScript on the sixth menu start and every sixth after."""
    with m.d.ids_from(3600, 3610):
        message = m.text("Message", "Take a moment to rate us!", (0, 60), (600, 50))
        never = m.button("Never", "Never", "rateScript", "RateScript.Never", pos=(230, -120))
    return dialog(m, "RatePopup", "ratePopup", "Like the game?", [
        message,
        m.button("Rate", "Rate", "rateScript", "RateScript.Rate", pos=(-230, -120)),
        m.button("Later", "Later", "rateScript", "RateScript.Later", pos=(0, -120)),
        never])


def debug_panel(m):
    d = m.d
    entries = [("TogglePlayerDamage", "Player damage", "GUIManager.TogglePlayerDamage", ""),
               ("UnlockAll", "Unlock all", "GUIManager.ForceUnlockAllMission", ""),
               ("LockAll", "Lock all", "GUIManager.ForceLockAllMission", ""),
               ("ResetProgress", "Reset progress", "GUIManager.ResetProgress", ""),
               ("FreeMedals", "+100 medals", "GUIManager.FreeMedals", "100"),
               ("FreeCash", "+1000 cash", "GUIManager.FreeCash", "1000"),
               ("TestInterstitial", "Interstitial", "GUIManager.TestShowInterstial", ""),
               ("TestBanner", "Banner", "GUIManager.TestShowBanner", "")]
    buttons = []
    for i, (name, label, method, arg) in enumerate(entries):
        kids = []
        if name == "TogglePlayerDamage":
            kids = [m.image("On", (90, 0), (30, 30), key="damageOn", raycast=False),
                    m.image("Off", (90, 0), (30, 30), key="damageOff", raycast=False,
                            active=False)]
        buttons.append(m.button(name, label, "gui", method, arg, pos=(560, 280 - 66 * i),
                                size=(200, 56), children=kids))
    field = d.node("AdditionalStars", [rect((560, -260), (200, 50)), comp("Image"),
                                       comp("InputField", contentType=2)],
                   [m.text("Text", "", size=(200, 50), key="additionalStarsLabel")],
                   key="additionalStars")
    field["components"][2]["fields"]["textComponent"] = d.ref("additionalStarsLabel")
    return m.panel("DebugPanel", key="debugPanel", active=False, image=False,
                   children=buttons + [field])


TICKETS_FIRST_ID = 39001  # the booking object's ids, apart from the rest of the menu
TICKETS_MAIN_IDS = 3  # ids it held in the menu's own run, kept unused so later ids stay put


def booking_dropdown(m, name, label, key, method, y):
    """A labelled dropdown of page 1 whose changes go to the booking panel's handler."""
    d = m.d
    caption = m.text("Label", "None", size=(360, 50), key=key + "Caption", font=20)
    dropdown = d.node(name, [rect((90, y), (380, 56)), comp("Image", color=[1, 1, 1, 1]),
                             comp("Dropdown", options=["None"], interactable=False)],
                      [caption], key=key)
    dropdown["components"][2]["fields"].update({
        "captionText": d.ref(key + "Caption"), "onValueChanged.targets": [d.ref("tickets")],
        "onValueChanged.methods": [f"TicketsManager.{method}"],
        "onValueChanged.arguments": [""]})
    return [m.text(name + "Title", label, (-220, y), (200, 50), font=22), dropdown]


def booking_field(m, name, label, key, y, content_type):
    d = m.d
    field = d.node(name, [rect((90, y), (380, 56)), comp("Image", color=[1, 1, 1, 1]),
                          comp("InputField", contentType=content_type)],
                   [m.text("Text", "", size=(360, 50), key=key + "Label", font=20)], key=key)
    field["components"][2]["fields"]["textComponent"] = d.ref(key + "Label")
    return [m.text(name + "Title", label, (-220, y), (200, 50), font=22), field]


def seat_cell_templates(m):
    """The seat map's cell templates, under an inactive holder: a seat and a row title."""
    d = m.d
    seat = d.node("SeatCell", [rect(size=(40, 40)), comp("Image", color=[0, 0, 0, 0]),
                               comp("Button"), comp("SeatPrefab")], key="ticketsSeatCell")
    title = d.node("RowTitleCell", [rect(size=(40, 40)), comp("Button"), comp("SeatPrefab")],
                   [m.text("Text", "", size=(40, 40), key="ticketsRowText", font=20)],
                   key="ticketsRowTitle")
    for cell, key, fields in ((seat, "ticketsSeatCell", {"seatImage": d.ref("ticketsSeatCell")}),
                              (title, "ticketsRowTitle", {"rowText": d.ref("ticketsRowText")})):
        cell["components"][-2]["fields"] = {"onClick.targets": [d.ref(key)],
                                            "onClick.methods": ["SeatPrefab.SeatClicked"],
                                            "onClick.arguments": [""]}
        cell["components"][-1]["fields"] = fields
    return d.node("CellTemplates", [rect(fill=True)], [seat, title], active=False)


def booking_object(m):
    """The booking panel over the menu on a canvas of its own: show selection, the seat map,
    hold and payment form, the web view and the seat map's cell templates."""
    d = m.d
    main_next = d.next
    d.next = TICKETS_FIRST_ID
    page1 = m.panel("Page1", key="ticketsPage1", image=False, children=[
        m.panel("DataPanel", key="ticketsData", image=False, children=(
            booking_dropdown(m, "CityDropDown", "City", "ticketsCity", "OnCitySelect", 180)
            + booking_dropdown(m, "CinemaDropDown", "Cinema", "ticketsCinema", "OnCinemaSelect",
                               100)
            + booking_dropdown(m, "DateDropDown", "Date", "ticketsDate", "OnDateSelect", 20)
            + booking_dropdown(m, "TimeDropDown", "Time", "ticketsTime", "OnTimeSelect", -60))),
        m.panel("ErrorPanel", key="ticketsError", active=False, pos=(0, -150), size=(600, 60),
                children=[m.text("Text", "Could not load the shows", size=(580, 50))]),
        m.button("SeatsButton", "Select Seats", "tickets", "TicketsManager.GoToSeatSelection",
                 pos=(0, -240), size=(300, 66), key="ticketsSeatsButton", active=False),
    ])
    content = d.node("Content", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 1],
             sizeDelta=[0, 0]),
        comp("GridLayoutGroup", cellSize=[40, 40], spacing=[4, 4], constraint=1,
             constraintCount=1)], key="ticketsSeatContent")
    proceed = m.button("ProceedButton", "Proceed To Payment ", "tickets",
                       "TicketsManager.GoToProceedPayment", pos=(0, -290), size=(420, 66))
    d.ids["ticketsProceedText"] = proceed["children"][0]["id"]  # the button's label
    page2 = m.panel("Page2", key="ticketsPage2", image=False, active=False, children=[
        m.text("Screen", "SCREEN", (0, 250), (600, 40)),
        d.node("SeatScroll", [rect((0, 0), (1000, 440)), comp("Image", color=[0, 0, 0, 0.3]),
                              comp("ScrollRect", content=d.ref("ticketsSeatContent"))],
               [content]),
        m.panel("LoadingPanel2", key="ticketsLoading2", active=False, pos=(0, 0),
                size=(500, 120), children=[m.text("Text", "Loading seats...", size=(480, 50))]),
        m.panel("ErrorPanel2", key="ticketsError2", active=False, pos=(0, 0), size=(500, 120),
                children=[m.text("Text", "", size=(480, 50))]),
        proceed,
        m.button("Back", "Back", "tickets", "TicketsManager.OpenBookingPage", "1",
                 pos=(-560, 310), size=(140, 60)),
    ])
    page3 = m.panel("Page3", key="ticketsPage3", image=False, active=False, children=[
        m.panel("LoadingPanel3", key="ticketsLoading3", active=False, pos=(0, 0),
                size=(500, 120), children=[m.text("Text", "Holding your seats...",
                                                  size=(480, 50))]),
        m.panel("ErrorPanel3", key="ticketsError3", active=False, pos=(0, 0), size=(500, 120),
                children=[m.text("Text", "", size=(480, 50))]),
        m.panel("DataPanel3", key="ticketsData3", image=False, active=False, children=(
            [m.text("Heading", "Payment details", (0, 200), (600, 50), font=28)]
            + booking_field(m, "MobileField", "Mobile", "ticketsMobile", 100, 0)
            + booking_field(m, "EmailField", "E-mail", "ticketsEmail", 20, 6)
            + [m.text("ErrorText", "Enter your mobile number and a valid e-mail", (0, -50),
                      (700, 40), key="ticketsErrorLine", font=20),
               m.button("CreditCard", "Pay by card", "tickets",
                        "TicketsManager.PayWithCreditCard", pos=(-160, -150), size=(280, 66)),
               m.button("JazzCash", "Pay by JazzCash", "tickets",
                        "TicketsManager.PayWithJazzCash", pos=(160, -150), size=(280, 66))])),
        m.button("Back", "Back", "tickets", "TicketsManager.OpenBookingPage", "2",
                 pos=(-560, 310), size=(140, 60)),
    ])
    web_view = m.panel("WebView", key="webView", active=False, children=[
        m.button("Close", "Close", "tickets", "TicketsManager.CloseWebView", pos=(560, 310),
                 size=(140, 60))])
    panel = m.panel("TicketsPanel", key="ticketsPanel", active=False, children=[
        m.text("Title", "BOOK TICKETS", (0, 320), (500, 50), font=32),
        page1, page2, page3,
        m.button("Close", "Close", "tickets", "TicketsManager.CloseTicketsMenu", pos=(560, 310),
                 size=(140, 60)),
        web_view,
    ])
    panel["components"][1]["fields"]["color"] = [0.05, 0.05, 0.1, 0.95]
    tickets = d.node("TicketsManager", [
        rect(fill=True), comp("Canvas", sortingOrder=10),
        comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
             matchWidthOrHeight=0.5),
        comp("TicketsManager"), comp("SeatScroller")],
        [panel, seat_cell_templates(m)], key="tickets")
    tickets["components"][3]["fields"] = {
        "ticketsPanel": d.ref("ticketsPanel"),
        "bookingPage": [d.ref("ticketsPage1"), d.ref("ticketsPage2"), d.ref("ticketsPage3")],
        "cityDropDown": d.ref("ticketsCity"), "cinemaDropDown": d.ref("ticketsCinema"),
        "dateDropDown": d.ref("ticketsDate"), "timeDropDown": d.ref("ticketsTime"),
        "errorPanel": d.ref("ticketsError"), "dataPanel": d.ref("ticketsData"),
        "seatsButton": d.ref("ticketsSeatsButton"), "loadingPanel2": d.ref("ticketsLoading2"),
        "errorPanel2": d.ref("ticketsError2"), "proceedButtonText": d.ref("ticketsProceedText"),
        "loadingPanel3": d.ref("ticketsLoading3"), "errorPanel3": d.ref("ticketsError3"),
        "dataPanel3": d.ref("ticketsData3"), "mobileField": d.ref("ticketsMobile"),
        "emailField": d.ref("ticketsEmail"), "errorText": d.ref("ticketsErrorLine"),
        "webViewPanel": d.ref("webView"), "showNoneValue": True}
    tickets["components"][4]["fields"] = {
        "ScrollContent": d.ref("ticketsSeatContent"), "contentRect": d.ref("ticketsSeatContent"),
        "ScrollItem": d.ref("ticketsSeatCell"), "rowTitleItem": d.ref("ticketsRowTitle"),
        "itemWidth": 0.044, "itemHeight": 0.1}
    d.next = main_next + TICKETS_MAIN_IDS
    return tickets


# Id ranges of the rewards screens in "Menu 1", apart from the running sequence.
DAILY_BONUS_IDS = (2900, 3100)
ACHIEVEMENTS_IDS = (3100, 3150)
REWARD_POPUP_IDS = (3150, 3160)
REWARD_LINE_IDS = (3170, 3200)  # the reward line and the pictures of the popup
# The reward kinds by value; the popup shows the picture at a kind's value.
REWARD_KINDS = ["armor_buy", "grenade_buy", "autofire_enable", "hp_refill", "ammo_refill",
                "timer_refill", "cash_multiplier", "IAP_cash", "IAP_medals", "low_currency_cash",
                "low_currency_medals", "additional_cash", "armor_equip", "mission_unlock", "none"]
MENU_CAMERA_IDS = (3160, 3170)

# The reward of each day, as the tile names it (the daily bonus pays it).
DAILY_REWARDS = ["5 Medals", "2 Grenades", "3 Armor", "10 Medals", "FNP-90", "12 Medals",
                 "15 Medals", "20 Medals", "25 Medals", "Uzi-CO2"]
DAILY_TILE_WIDTH, DAILY_TILE_GAP = 300, 24  # one tile and its gap: 324 units of the row


def daily_tile(m, i):
    d = m.d
    tile = d.node(f"Day{i + 1}", [
        rect(size=(DAILY_TILE_WIDTH, 280)), comp("Image", color=[0.15, 0.15, 0.15, 1]),
        comp("CanvasGroup", alpha=0.35)], [
        m.image("Glow", size=(DAILY_TILE_WIDTH + 20, 300), key=f"dailyGlow{i}", active=False,
                sprite="Menu/BonusGlow", raycast=False),
        m.text("Day", f"Day {i + 1}", (0, 100), (260, 40), font=26),
        m.image("Picture", (0, 10), (160, 120), sprite=f"Menu/Bonus{i + 1}", raycast=False),
        m.text("Reward", DAILY_REWARDS[i], (0, -90), (260, 40), font=22),
        m.image("Tick", (100, 100), (60, 60), key=f"dailyTick{i}", active=False,
                sprite="Menu/Tick", raycast=False),
        m.panel("PopUp", key=f"dailyPopUp{i}", active=False, size=(DAILY_TILE_WIDTH, 280),
                children=[m.text("Text", "+ " + DAILY_REWARDS[i], size=(280, 60), font=28)]),
    ], key=f"dailyTile{i}")
    tile["components"].append(comp("DailyBonus", content=d.ref(f"dailyTile{i}"),
                                   glow=d.ref(f"dailyGlow{i}"), claimedTick=d.ref(f"dailyTick{i}"),
                                   popUp=d.ref(f"dailyPopUp{i}"), _claimState=2))
    return tile


def daily_bonus(m):
    """The ten-day calendar over the main menu, its claim popup and the manager that opens it."""
    d = m.d
    with d.ids_from(*DAILY_BONUS_IDS):
        row = d.node("TileRow", [
            comp("RectTransform", anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5],
                 sizeDelta=[DAILY_TILE_GAP + 10 * (DAILY_TILE_WIDTH + DAILY_TILE_GAP), 300]),
            comp("HorizontalLayoutGroup", padding=[DAILY_TILE_GAP, 0, 10, 0],
                 spacing=DAILY_TILE_GAP, childForceExpandWidth=False,
                 childForceExpandHeight=False)], [daily_tile(m, i) for i in range(10)],
            key="dailyTileRow")
        tiles = d.node("Tiles", [rect((0, 30), (1200, 320)), comp("Image", color=[0, 0, 0, 0.3]),
                                 {"type": "ScrollRect", "enabled": False,
                                  "fields": {"content": d.ref("dailyTileRow"),
                                             "vertical": False}}], [row], key="dailyScroller")
        rewards = [m.image(name, (-250 + 100 * k, -170), (80, 80), key=key,
                           sprite=f"Menu/{name}", raycast=False)
                   for k, (name, key) in enumerate([("Bonus1", "dailyBonus1"),
                                                    ("Bonus2", "dailyBonus2"),
                                                    ("Bonus3", "dailyBonus3"),
                                                    ("Grenade", "dailyGrenade"),
                                                    ("Medal", "dailyMedal"),
                                                    ("Armor", "dailyArmor")])]
        calendar = m.panel("DailyBonusMenu", key="dailyBonusMenu", active=False, children=[
            m.text("Title", "DAILY BONUS", (0, 300), (600, 50), font=34),
            tiles] + rewards + [
            m.button("Claim", "Claim", "dailyBonus", "DailyBonusManager.ClaimBonus",
                     pos=(0, -270), size=(260, 70)),
            m.button("Close", "Close", "dailyBonus", "DailyBonusManager.CloseDailyBonus",
                     pos=(560, 310), size=(140, 60))])
        popup = dialog(m, "DailyBonusPopup", "dailyBonusPopup", "Bonus claimed!", [
            m.text("Text", "Come back tomorrow for the next day", (0, 0), (600, 50))])
        holder = m.panel("DailyBonus", key="dailyBonus", image=False,
                         children=[calendar, popup])
    holder["components"].append(comp(
        "DailyBonusManager", showTimer=2.0,
        _dailyBonuses=[d.ref(f"dailyTile{i}") for i in range(10)],
        DailyBonusMenu=d.ref("dailyBonusMenu"), PopupView=d.ref("dailyBonusPopup"),
        scroller=d.ref("dailyScroller"), content=d.ref("dailyTileRow"),
        ClaimClip="Sounds/BonusClaim", bonus1=d.ref("dailyBonus1"), bonus2=d.ref("dailyBonus2"),
        bonus3=d.ref("dailyBonus3"), grenade=d.ref("dailyGrenade"), medal=d.ref("dailyMedal"),
        armor=d.ref("dailyArmor")))
    return holder


def achievements_panel(m):
    """The achievements screen: the balances and the list the screen fills from the table."""
    d = m.d
    title = m.text("Title", "ACHIEVEMENTS", (0, 320), (400, 50), font=32)
    back = m.button("Back", "Back", "achievements", "AchievementsUI.Back", pos=(-560, 310),
                    size=(140, 60))
    with d.ids_from(*ACHIEVEMENTS_IDS):
        labels = [m.image("MedalIcon", (330, 320), (40, 40), sprite="Menu/Medal", raycast=False),
                  m.text("Medals", "0", (420, 320), (120, 40), key="achievementsMedals"),
                  m.image("CashIcon", (490, 320), (40, 40), sprite="Menu/Cash", raycast=False),
                  m.text("Cash", "0", (580, 320), (120, 40), key="achievementsCash")]
        content = d.node("Content", [
            comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                 sizeDelta=[0, 0]),
            comp("VerticalLayoutGroup", padding=[20, 20, 6, 6], spacing=9,
                 childForceExpandWidth=False, childForceExpandHeight=False)],
            key="achievementsContent")
        listing = d.node("List", [rect((0, -40), (1100, 560)),
                                  comp("Image", color=[0, 0, 0, 0.2]),
                                  comp("ScrollRect", content=d.ref("achievementsContent"),
                                       horizontal=False)], [content])
    panel = m.panel("AchievementsPanel", key="achievements", active=False,
                    extra=[comp("AchievementsUI", scrollContent=d.ref("achievementsContent"),
                                medals=d.ref("achievementsMedals"),
                                cash=d.ref("achievementsCash"))],
                    children=[title, back] + labels + [listing])
    return panel


def reward_pictures(m):
    """The popup's reward line and one picture per reward kind, all hidden until announced."""
    line = m.text("RewardText", "", (0, -40), (600, 50), key="rewardText", font=26)
    pictures = [m.image(kind, (0, 60), (120, 120), key=f"rewardImage{i}",
                        sprite=f"Rewards/{kind}", active=False, raycast=False)
                for i, kind in enumerate(REWARD_KINDS)]
    return [line] + pictures


def reward_popup(m):
    """The reward popup and the medal-claim animation of the achievements list."""
    d = m.d
    with d.ids_from(*REWARD_LINE_IDS):
        pictures = reward_pictures(m)
    popup = dialog(m, "Popup", "adRewardPopup", "Reward", [
        m.button("OK", "OK", "rewardPopupHolder", "AdRewardPopup.HidePopup", pos=(0, -140))]
        + pictures)
    with d.ids_from(*REWARD_POPUP_IDS):
        claim = m.image("ClaimAnimation", (-500, 320), (120, 120), key="claimAnimation",
                        sprite="Menu/MedalFlyAway", active=False, raycast=False)
    claim["components"].append(comp("Animator", runtimeAnimatorController="MedalFlyAway"))
    holder = m.panel("RewardPopup", image=False, key="rewardPopupHolder",
                     extra=[comp("AdRewardPopup", popUp=d.ref("adRewardPopup"))],
                     children=[popup, claim])
    holder["components"][-1]["fields"].update(
        rewardImages=[d.ref(f"rewardImage{i}") for i in range(len(REWARD_KINDS))],
        rewardText=d.ref("rewardText"), rewardSound="Sounds/Reward",
        claimAnimatorObject=d.ref("claimAnimation"))
    holder["components"].append(comp("AudioSource", playOnAwake=False))
    return holder


def menu_camera(d):
    """The menu's main camera; the daily bonus raises its depth while the calendar is open."""
    with d.ids_from(*MENU_CAMERA_IDS):
        return d.node("Main Camera", [comp("Camera", depth=1)], tag="MainCamera")


def single_achievement():
    """The row template of the achievements screen."""
    d = Doc()
    m = Menu(d)
    row = d.node("SingleAchievement", [rect(size=(1060, 124)),
                                       comp("Image", color=[0.15, 0.15, 0.15, 1])], [
        m.text("Description", "", (-220, 20), (560, 50), key="description", font=24),
        m.image("ProgressBackground", (-220, -30), (560, 24), key="bgProgress", raycast=False,
                children=[m.image("Progress", size=(560, 24), key="progress",
                                  sprite="Menu/ProgressBar", filled=True, fill=0,
                                  raycast=False)]),
        m.text("Percentage", "0 %", (150, -30), (120, 30), key="progressText", font=20),
        m.image("RewardIcon", (250, 0), (40, 40), sprite="Menu/Medal", raycast=False),
        m.text("Reward", "", (320, 0), (100, 40), key="rewardValue", font=26),
        m.button("Claim", "Claim", "row", "IndividualAchievement.ClaimReward", pos=(450, 0),
                 size=(160, 60), key="claimButton", active=False),
        m.image("Completed", (450, 0), (160, 60), key="completedButton", active=False,
                raycast=False, children=[m.text("Text", "Completed", size=(160, 60), font=20)]),
        m.image("Tick", (340, 0), (50, 50), key="tickMark", sprite="Menu/Tick", active=False,
                raycast=False),
    ], key="row")
    row["components"].append(comp(
        "IndividualAchievement", rewardValue=d.ref("rewardValue"),
        description=d.ref("description"), progressText=d.ref("progressText"),
        tickMark=d.ref("tickMark"), completedButton=d.ref("completedButton"),
        claimButton=d.ref("claimButton"), bgProgress=d.ref("bgProgress"),
        progress=d.ref("progress")))
    m.resolve()
    return d.finish({"objects": [row]})


# --- The weapon shop: its panel in "Menu 1", its two cell templates and its two animators. The
# shop's objects take ids from a range of their own, so the menu's other ids stay where they are.

SHOP_IDS = {"contents": (2000, 2200), "buy": (2200, 2210), "upgrade": (2210, 2260),
            "short": (2260, 2300)}
SHOP_PIPS = 5  # level pips of the preview
SHOP_STATS = [("Damage", "damage"), ("Range", "range"), ("Accuracy", "accuracy")]


def shop_bar(m, name, key, pos, size=(300, 18), fill=1.0):
    return m.image(name, pos, size, key=key, sprite="Shop/Bar", filled=True, fill=fill,
                   raycast=False)


def shop_icon(m, name, key, pos, sprite, size=(32, 32)):
    return m.image(name, pos, size, key=key, sprite=sprite, raycast=False)


def shop_preview(m):
    d = m.d
    stats = [m.text("Heading", "STATS", (0, 80), (440, 30), font=22)]
    for i, (label, key) in enumerate(SHOP_STATS):
        y = 30 - 50 * i
        stats += [m.text(label, label, (-160, y), (120, 30), font=18),
                  shop_bar(m, f"{label}Bar", f"shop{label}Bar", (60, y))]
    buy = d.node("BuyButton", [rect((0, 0), (220, 60)), comp("Image", color=[0.8, 0.5, 0.1, 1]),
                               comp("Button"),
                               {"type": "Animator", "enabled": False,
                                "fields": {"runtimeAnimatorController": "ShopHighlight"}}], [
        m.text("BuyText", "Buy", size=(220, 60), key="shopBuyText", font=24),
        m.text("UpgradeText", "Upgrade", size=(220, 60), key="shopUpgradeText", font=24,
               active=False)], key="shopBuyButton")
    m.calls.append((buy["components"][2], "gui", "ShopManagerNew.ConfirmPurchasePopup", ""))
    upgrade_item = m.button("GAUpgradeButton", "Upgrade", "gui",
                            "ShopManagerNew.ConfirmGrenadeUpgrade", pos=(0, -80),
                            size=(300, 56), key="shopGAUpgradeButton", active=False, children=[
                                m.text("GAPrice", "0", (70, 0), (80, 40), key="shopGAPrice",
                                       font=20),
                                shop_icon(m, "GACashIcon", "shopGACash", (125, 0), "Shop/Cash"),
                                shop_icon(m, "GAMedalIcon", "shopGAMedal", (125, 0),
                                          "Shop/Medal")])
    upgrade_item["children"][0]["components"][0]["fields"]["anchoredPosition"] = [-50, 0]

    def equip(name, label, method, x, key):
        b = d.node(name, [rect((x, -80), (200, 56)), comp("Image", sprite="Shop/Unselected"),
                          comp("Button")],
                   [m.text("Text", label, size=(200, 56), key=key, font=22)])
        m.calls.append((b["components"][2], "gui", f"ShopManagerNew.{method}", ""))
        return b

    glow = m.image("GunGlow", (0, 0), (440, 220), key="shopGunGlow", active=False,
                   raycast=False, children=[
                       d.node("UpgradeParticles", [rect(size=(440, 220)),
                                                   comp("ParticleSystem", playOnAwake=True)],
                              key="shopUpgradeParticles", active=False)])
    glow["components"].append(comp("Animator", runtimeAnimatorController="ShopGlow"))
    return m.panel("PreviewArea", key="shopPreviewArea", image=False, children=[
        m.image("GunPicture", (-300, 150), (420, 210), key="shopGunImage", raycast=False,
                children=[glow]),
        m.text("GunName", "", (-300, 25), (420, 40), key="shopGunName", font=28),
        m.panel("PriceGroup", image=False, pos=(-300, -20), size=(240, 40), children=[
            m.text("GunPrice", "0", (-30, 0), (140, 40), key="shopGunPrice", font=24),
            shop_icon(m, "CashIcon", "shopCash", (70, 0), "Shop/Cash"),
            shop_icon(m, "MedalIcon", "shopMedal", (70, 0), "Shop/Medal")]),
        m.panel("LevelPips", image=False, pos=(-300, -60), size=(240, 20), children=[
            m.image(f"Pip{k}", (-80 + 40 * k, 0), (30, 14), key=f"shopPip{k}",
                    sprite="Shop/Pip", active=False, raycast=False) for k in range(SHOP_PIPS)]),
        m.panel("StatsPanel", key="shopStatsPanel", pos=(250, 150), size=(460, 200),
                children=stats),
        m.panel("PreviewButtons", key="shopPreviewButtons", image=False, pos=(250, -10),
                size=(460, 200), children=[
                    buy, upgrade_item,
                    equip("PrimaryButton", "Primary", "SelectPrimary", -110, "shopPrimaryText"),
                    equip("SecondaryButton", "Secondary", "SelectSecondary", 110,
                          "shopSecondaryText")]),
    ])


def shop_row(m):
    d = m.d
    content = d.node("ShopContent", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5],
             sizeDelta=[0, 0]),
        comp("HorizontalLayoutGroup", padding=[20, 20, 10, 10], spacing=1,
             childForceExpandWidth=False, childForceExpandHeight=False)], key="shopContent")
    return [
        d.node("GunList", [rect((0, -230), (1080, 230)), comp("Image", color=[0, 0, 0, 0.3]),
                           comp("ScrollRect", content=d.ref("shopContent"), vertical=False)],
               [content]),
        m.button("PreviousButton", "<", "gui", "ShopManagerNew.PreviousWeapon", pos=(-590, -230),
                 size=(70, 120)),
        m.button("NextButton", ">", "gui", "ShopManagerNew.NextWeapon", pos=(590, -230),
                 size=(70, 120)),
    ]


def shop_balances(m):
    items = [("Medals", "shopMedalLabel", "Shop/Medal"), ("Cash", "shopCashLabel", "Shop/Cash"),
             ("Grenades", "shopGrenadeLabel", "Shop/Grenade"),
             ("Armor", "shopArmorLabel", "Shop/Armor")]
    return [m.panel(f"{name}Balance", image=False, pos=(200 + 125 * i, 320), size=(120, 40),
                    children=[shop_icon(m, "Icon", None, (-40, 0), sprite),
                              m.text("Label", "0", (15, 0), (80, 40), key=key, font=22)])
            for i, (name, key, sprite) in enumerate(items)]


def shop_tutorial(m):
    arrows = [("ArrowGunCell0", "shopArrow0", (-500, -95)), ("ArrowBuy", "shopArrowBuy", (250, 40)),
              ("ArrowGunCell1", "shopArrow1", (-339, -95))]
    return [m.image(name, pos, (60, 60), key=key, sprite="Shop/Arrow", active=False,
                    raycast=False) for name, key, pos in arrows] + [
        m.text("FirstPreviewHint", "Tap the first gun to see it here", (-150, 120), (700, 60),
               key="shopFirstPreviewHint", font=30, active=False)]


def shop_upgrade_bars(m):
    kids = []
    for i, (label, key) in enumerate(SHOP_STATS):
        y = 90 - 55 * i
        kids += [m.text(label, label, (-230, y), (120, 30), font=18),
                 shop_bar(m, f"{label}Upgrade", f"shop{label}PopUpgrade", (20, y)),
                 shop_bar(m, f"{label}Now", f"shop{label}Pop", (20, y)),
                 m.text(f"{label}Gain", "", (230, y), (80, 30), key=f"shop{label}Num", font=18)]
    return kids


def shop_ad_button(m, name, key, sprite, x):
    return m.button(name, "0", "gui", "ShopManagerNew.ShowRewardedAdIfAvailable", pos=(x, -20),
                    size=(260, 70), key=key, children=[
                        shop_icon(m, "Icon", None, (90, 0), sprite),
                        m.text("Caption", "Watch a video", (0, -50), (260, 30), font=16)])


def shop_panel(m):
    ids = lambda part: m.d.ids_from(*SHOP_IDS[part])  # noqa: E731
    title = m.text("Title", "SHOP", (0, 320), (400, 50), font=32)
    back = m.button("Back", "Back", "gui", "GUIManager.BackFromWeapons", pos=(-560, 310),
                    size=(140, 60))
    with ids("contents"):
        contents = (shop_balances(m) + [shop_preview(m)] + shop_row(m) + shop_tutorial(m))
    close = m.button("Close", "Close", "gui", "ShopManagerNew.VanishConfirmPurchase",
                     pos=(0, -140))
    with ids("buy"):
        confirm = m.button("Confirm", "Buy", "gui", "ShopManagerNew.Purchase", pos=(0, -60))
    buy = dialog(m, "WeaponBuyPopup", "weaponBuyPopup", "Buy this weapon?", [close, confirm])
    close = m.button("Close", "Close", "gui", "ShopManagerNew.VanishConfirmUpgrade",
                     pos=(0, -140))
    with ids("upgrade"):
        extra = shop_upgrade_bars(m) + [
            m.button("Confirm", "Upgrade", "gui", "ShopManagerNew.Purchase", pos=(0, -75))]
    upgrade = dialog(m, "WeaponUpgradePopup", "weaponUpgradePopup", "Upgrade this weapon?",
                     [close] + extra)
    with ids("short"):
        extra = [shop_ad_button(m, "WatchAdCash", "shopAdCash", "Shop/Cash", 0),
                 shop_ad_button(m, "WatchAdMedals", "shopAdMedals", "Shop/Medal", 0),
                 m.button("Close", "Close", "gui", "ShopManagerNew.vanishNotEnough",
                          pos=(0, -140))]
    short = dialog(m, "NotEnoughMedals", "notEnoughMedals", "Not enough currency", extra)
    return m.panel("ShopPanel", key="shopGui", active=False,
                   children=[title, back] + contents + [buy, upgrade, short])


def shop_fields(d):
    r = d.ref
    empty = None
    fields = {
        "shopPanelObj": r("shopGui"),
        "ScrollItem": {"prefab": "Prefabs/ShopGunCell"},
        "GScrollItem": {"prefab": "Prefabs/ShopItemCell"},
        "ScrollContent": r("shopContent"), "contentRect": r("shopContent"), "itemWidth": 0.1,
        "grenadeImage": "Shop/Grenade", "armorImage": "Shop/Armor",
        "grenadeGlow": "Shop/GrenadeGlow", "armorGlow": "Shop/ArmorGlow",
        "gunImage": r("shopGunImage"), "gunGlow": r("shopGunGlow"), "gunName": r("shopGunName"),
        "gunPrice": r("shopGunPrice"), "medalImage": r("shopMedal"), "cashImage": r("shopCash"),
        "buyButton": r("shopBuyButton"), "buyText": r("shopBuyText"),
        "upgradeText": r("shopUpgradeText"), "gAUpgradeButton": r("shopGAUpgradeButton"),
        "gAPrice": r("shopGAPrice"), "gAmedalImage": r("shopGAMedal"),
        "gAcashImage": r("shopGACash"),
        "weaponLevelImages": [r(f"shopPip{k}") for k in range(SHOP_PIPS)],
        "statsPanel": r("shopStatsPanel"), "upgradeParticles": r("shopUpgradeParticles"),
        "primaryText": r("shopPrimaryText"), "secondaryText": r("shopSecondaryText"),
        "selectedImage": "Shop/Selected", "unselectedImage": "Shop/Unselected",
        "unselectedColor": [0.5, 0.5, 0.5, 1],
        "confirmPurchase": r("weaponBuyPopup"), "confirmUpgrade": r("weaponUpgradePopup"),
        "notEnoughMedals": r("notEnoughMedals"),
        "adButtonImages": [r("shopAdCash"), r("shopAdMedals")],
        "cashButtonsInPopup": [r("shopAdCash")], "medalButtonsInPopup": [r("shopAdMedals")],
        "medalLabel": r("shopMedalLabel"), "cashLabel": r("shopCashLabel"),
        "grenadeLabel": r("shopGrenadeLabel"), "armorLabel": r("shopArmorLabel"),
        # Per walk-through state; entries 0 and 2 become gun cells 0 and 1 when the row is built.
        "tutorialStateAnimators": [empty, r("shopBuyButton"), empty, r("shopBuyButton"), empty,
                                   empty, empty],
        "tutorialStateArrows": [r("shopArrow0"), r("shopArrowBuy"), r("shopArrow1"),
                                r("shopArrowBuy"), empty, empty, empty],
        "firstPreviewObjects": [r("shopPreviewArea")],
        "firstPreviewObjectsToShow": [r("shopFirstPreviewHint")],
    }
    for stat, key in SHOP_STATS:
        fields[f"{key}Slider"] = r(f"shop{stat}Bar")
        fields[f"{key}SliderPop"] = r(f"shop{stat}Pop")
        fields[f"{key}SliderPopUpgrade"] = r(f"shop{stat}PopUpgrade")
        fields[f"{key}NumUpgrade"] = r(f"shop{stat}Num")
    return fields


def shop_gun_cell():
    d = Doc()
    m = Menu(d)
    cell = d.node("ShopGunCell", [
        rect(size=(160, 200)), comp("Image", color=[0.15, 0.15, 0.15, 1]), comp("Button"),
        comp("WeaponScrollItem")], [
        d.node("Picture", [rect((0, 35), (150, 80)), comp("Image", raycastTarget=False),
                           {"type": "Animator", "enabled": False,
                            "fields": {"runtimeAnimatorController": "ShopHighlight"}}],
               key="picture"),
        m.text("Name", "", (0, -20), (150, 30), key="name", font=18),
        m.panel("PriceGroup", image=False, pos=(0, -60), size=(150, 30), children=[
            m.text("Price", "", (-20, 0), (100, 30), key="price", font=18),
            shop_icon(m, "CashIcon", "cash", (45, 0), "Shop/Cash", (26, 26)),
            shop_icon(m, "MedalIcon", "medal", (45, 0), "Shop/Medal", (26, 26))]),
        m.image("Lock", (0, 35), (56, 56), key="lock", sprite="Menu/Lock", raycast=False),
        m.image("Badge", (0, 85), (140, 26), sprite="Shop/Badge", active=False, raycast=False,
                children=[m.text("Text", "", size=(140, 26), key="badge", font=16)]),
    ], key="cell")
    cell["components"][3]["fields"] = {
        "gunImage": d.ref("picture"), "gunName": d.ref("name"), "gunPrice": d.ref("price"),
        "medalImage": d.ref("medal"), "cashImage": d.ref("cash"), "lockImage": d.ref("lock"),
        "selectionText": d.ref("badge")}
    return d.finish({"objects": [cell]})


def shop_item_cell():
    d = Doc()
    m = Menu(d)
    cell = d.node("ShopItemCell", [
        rect(size=(160, 200)), comp("Image", color=[0.15, 0.15, 0.15, 1]), comp("Button"),
        comp("GrenadeScrollItem")], [
        m.image("Picture", (0, 35), (100, 80), key="picture", raycast=False),
        m.text("Name", "", (0, -20), (150, 30), key="name", font=18),
        m.text("Price", "", (-20, -60), (100, 30), key="price", font=18),
        shop_icon(m, "CashIcon", "cash", (45, -60), "Shop/Cash", (26, 26)),
        shop_icon(m, "MedalIcon", "medal", (45, -60), "Shop/Medal", (26, 26)),
    ], key="cell")
    cell["components"][3]["fields"] = {
        "gunImage": d.ref("picture"), "gunName": d.ref("name"), "gunPrice": d.ref("price"),
        "medalImage": d.ref("medal"), "cashImage": d.ref("cash")}
    return d.finish({"objects": [cell]})


SHOP_HIGHLIGHT = {"parameters": [],
                  "layers": [{"states": [{"name": "Pulse", "length": 0.8, "loop": True}]}]}
# The glow plays once after a purchase; leaving its state hides it again.
SHOP_GLOW = {"parameters": [],
             "layers": [{"states": [{"name": "Glow", "length": 1.0,
                                     "behaviours": ["PreviewGlowAnimation"]},
                                    {"name": "Faded", "loop": True}],
                         "transitions": [{"from": "Glow", "to": "Faded", "hasExitTime": True,
                                          "exitTime": 1, "duration": 0}]}]}


NAME_ENTRY_IDS = (36000, 36100)  # the tournament login pages


def tournament_login_pages(m):
    """The tournament popup's pages that the name-entry login switches: loading, connection
    error, and the login page whose name field the menu hands to the game-services object."""
    d = m.d
    with d.ids_from(*NAME_ENTRY_IDS):
        return [
            dialog(m, "TournamentLoading", "tournamentLoading", "Loading...", []),
            dialog(m, "TournamentError", "tournamentError", "Connection error", []),
            dialog(m, "TournamentLogin", "tournamentLogin", "Enter your name", [
                d.node("TournamentNameField",
                       [rect((0, 40), (400, 60)), comp("Image"), comp("InputField")],
                       [m.text("Text", "", size=(400, 60))], key="tournamentName"),
                m.button("Login", "Login", "gui", "GUIManager.LoginTournamentLeaderboard",
                         pos=(0, -120))]),
        ]


def wire_name_entry_login(d, gui, tournament):
    gui["components"][0]["fields"]["userName"] = d.ref("tournamentName")
    tournament["components"][0]["fields"].update(
        loadingPanel=d.ref("tournamentLoading"), errorPanel=d.ref("tournamentError"),
        loginPanel=d.ref("tournamentLogin"))


# --- The tournament popup and its leaderboard, the main menu's tournament button, the web
# leaderboard panel and the two row templates. Their objects take ids from ranges of their own.

TOURNAMENT_IDS = (38000, 38200)
TOURNAMENT_BUTTON_IDS = (38200, 38210)
WEB_LEADERBOARD_IDS = (38300, 38400)


def leaderboard_row(d, type_, size, prefix, badges=0, claim=False):
    """A list row: rank, name and score texts; a tournament row adds one badge per top rank and
    a claim button. Its keys start with `prefix`, so several rows can live in one document."""
    m = Menu(d)
    w, h = size
    key = lambda name: prefix + name  # noqa: E731
    kids = [m.text("Rank", "", (-w / 2 + 60, 0), (100, h), key=key("Rank")),
            m.text("Name", "", (-w / 2 + 300, 0), (360, h), key=key("Name")),
            m.text("Score", "", (w / 2 - 140, 0), (220, h), key=key("Score"))]
    kids += [m.image(f"Top{i + 1}", (-w / 2 + 20, 0), (36, 36), key=key(f"Top{i}"),
                     sprite=f"Tournament/Top{i + 1}", active=False, raycast=False)
             for i in range(badges)]
    if claim:
        kids.append(m.button("Claim", "Claim", key("Row"), f"{type_}.Claim",
                             pos=(w / 2 - 60, 0), size=(110, h - 10), key=key("Claim"),
                             active=False))
    row = d.node(type_, [rect(size=size), comp("Image", color=[0.1, 0.1, 0.1, 0.9]),
                         comp(type_)], kids, key=key("Row"))
    fields = {"rankText": d.ref(key("Rank")), "nameText": d.ref(key("Name")),
              "scoreText": d.ref(key("Score"))}
    if badges:
        fields["topPositions"] = [d.ref(key(f"Top{i}")) for i in range(badges)]
    if claim:
        fields["claimButton"] = d.ref(key("Claim"))
    row["components"][2]["fields"] = fields
    m.resolve()
    return row


def leaderboard_row_prefab(type_, badges=0):
    d = Doc()
    return d.finish({"objects": [leaderboard_row(d, type_, (900, 60), "row", badges)]})


def list_view(m, key, pos, size):
    """A vertical list: the scroll view and its content, whose upper anchor the panel raises by
    one row height per row."""
    d = m.d
    content = d.node("Content", [
        comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
             sizeDelta=[0, 0]),
        comp("VerticalLayoutGroup", spacing=4, childForceExpandWidth=False,
             childForceExpandHeight=False)], key=key + "Content")
    return d.node("List", [rect(pos, size), comp("Image", color=[0, 0, 0, 0.3]),
                           comp("ScrollRect", content=d.ref(key + "Content"), horizontal=False)],
                  [content], key=key + "List")


def badge(m, name, key, pos):
    """A count badge: its text shows the count, its holder is hidden while there is none."""
    return m.image(name, pos, (40, 40), sprite="Tournament/Badge", active=False, raycast=False,
                   children=[m.text("Count", "0", size=(40, 40), key=key, font=20)])


def tournament_button(m):
    """The main menu's tournament button, hidden until a tournament reply shows it."""
    with m.d.ids_from(*TOURNAMENT_BUTTON_IDS):
        return m.button("TournamentButton", "Tournament", "tournament",
                        "TournamentManager.OpenTournamentPopup", pos=(500, 40), size=(200, 60),
                        key="tournamentButtonMain", children=[
                            badge(m, "Badge", "rewardNotificationTournament", (90, 25))])


def tournament_popup_pages(m):
    """The popup's tournament and information pages (loading, error and login pages are the
    name-entry login's)."""
    d = m.d
    tournament = m.panel("TournamentPanel", key="tournamentPanel", active=False, pos=(0, 0),
                         size=(900, 600), children=[
        m.text("Title", "", (0, 250), (800, 50), key="tournamentTitle", font=32),
        m.image("Thumbnail", (-280, 90), (260, 180), key="tournamentThumbnail",
                sprite="Tournament/Thumbnail", raycast=False),
        m.text("Rules", "", (150, 120), (520, 160), key="tournamentRules", font=20),
        m.text("Reward", "", (150, 10), (520, 50), key="tournamentReward", font=22),
        d.node("EndsIn", [rect((0, -70), (600, 50))], [
            m.text("Label", "Ends in", (-150, 0), (200, 50), font=22),
            m.text("Countdown", "00:00:00:00", (100, 0), (300, 50), key="tournamentTimer",
                   font=26)]),
        d.node("NextIn", [rect((0, -120), (600, 50))], [
            m.text("Label", "Next tournament in", (-150, 0), (260, 50), font=20),
            m.text("Countdown", "00:00:00:00", (120, 0), (300, 50), key="tournamentNextTimer",
                   font=22)], key="tournamentNextIn", active=False),
        m.panel("NextTournament", key="nextTornamentPanel", active=False, pos=(0, -165),
                size=(600, 40), children=[
                    m.text("Text", "A new tournament is coming", size=(580, 40), font=20)]),
        m.button("Play", "Participate", "tournament", "TournamentManager.Participate",
                 pos=(0, -230), size=(260, 66), key="tournamentPlay", active=False),
        m.button("Info", "Info", "tournament", "TournamentManager.OpenInfoPanel",
                 pos=(-360, -230), size=(140, 60)),
        m.button("Close", "Close", "tournament", "TournamentManager.CloseTournamentPopup",
                 pos=(380, 250), size=(120, 60)),
    ])
    info = m.panel("InfoPanel", key="tournamentInfo", active=False, pos=(0, 0), size=(900, 600),
                   children=[
        m.text("Title", "How it works", (0, 250), (800, 50), font=30),
        m.text("Rules", "", (0, 60), (800, 300), key="tournamentInfoRules", font=20),
        m.text("Reward", "", (0, -140), (800, 50), key="tournamentInfoReward", font=22),
        m.button("Back", "Back", "tournament", "TournamentManager.BackFromInfoPanel",
                 pos=(0, -230), size=(200, 60)),
    ])
    return [tournament, info]


def tournament_tab(m, i, name, key):
    return m.button(f"{name}Tab", name, "tournament", "TournamentManager.SwitchList", str(i),
                    pos=(-300 + 300 * i, 230), size=(260, 60), children=[
                        m.image("Highlight", (0, -34), (260, 8), key=f"tournamentTab{i}",
                                active=i == 0, raycast=False)]
                    + ([badge(m, "Badge", key, (120, 25))] if key else []))


def tournament_leaderboard_contents(m):
    d = m.d
    own = leaderboard_row(d, "LeaderBoardEntryTournament", (900, 60), "tournamentOwn", badges=3,
                          claim=True)
    own["name"] = "UserEntry"
    own["components"][0] = rect((0, -250), (900, 60))
    reward = m.panel("RewardPopup", key="tournamentRewardPopup", active=False, pos=(0, 0),
                     size=(800, 520), children=[
        m.panel("Main", key="tournamentRewardMain", image=False, children=(
            [m.text("Title", "Claim your prize", (0, 200), (700, 50), font=28)]
            + booking_field(m, "MobileField", "Mobile", "tournamentMobile", 90, 0)
            + booking_field(m, "EmailField", "E-mail", "tournamentEmail", 10, 6)
            + [m.text("ErrorText", "Enter your mobile number or a valid e-mail", (0, -70),
                      (700, 40), key="tournamentRewardErrorText", font=20, active=False),
               m.button("Submit", "Submit", "tournament", "TournamentManager.SubmitPhone",
                        pos=(0, -170), size=(240, 66))])),
        m.panel("Loading", key="tournamentRewardLoading", image=False, active=False,
                children=[m.text("Text", "Sending...", size=(600, 50))]),
        m.panel("Error", key="tournamentRewardError", image=False, active=False,
                children=[m.text("Text", "Connection error", size=(600, 50))]),
        m.button("Close", "Close", "tournament", "TournamentManager.CloseRewardPopup",
                 pos=(330, 220), size=(120, 56)),
    ])
    return [
        m.text("Heading", "Tournament Rankings", (0, 320), (700, 50), key="tournamentHeading",
               font=32),
        tournament_tab(m, 0, "Kills", "rewardNotificationKills"),
        tournament_tab(m, 1, "Time", "rewardNotificationTime"),
        tournament_tab(m, 2, "Points", None),
        list_view(m, "tournament", (0, -10), (940, 400)),
        own,
        m.panel("Loading", key="tournamentBoardLoading", active=False, pos=(0, -10),
                size=(940, 400), children=[m.text("Text", "Loading...", size=(600, 50))]),
        m.panel("Error", key="tournamentBoardError", active=False, pos=(0, -10),
                size=(940, 400), children=[
                    m.text("Text", "Could not load the rankings", size=(600, 50))]),
        m.button("InfoButton", "Info", "tournament", "TournamentManager.OpenInfoPopup",
                 pos=(560, 310), size=(140, 60)),
        m.panel("InfoPopup", key="tournamentInfoPopup", active=False, pos=(0, 0),
                size=(800, 500), children=[
                    m.text("Rules", "", (0, 60), (700, 300), key="tournamentBoardRules",
                           font=20),
                    m.button("Close", "Close", "tournament", "TournamentManager.CloseInfoPopup",
                             pos=(0, -190), size=(200, 60))]),
        reward,
        m.button("Back", "Back", "tournament", "TournamentManager.CloseTournamentLeaderBoard",
                 pos=(-560, 310), size=(140, 60)),
    ]


TOURNAMENT_MAIN_IDS = 2  # ids its two screens held in the menu's own run, kept unused


def tournament_screens(m):
    """The tournament popup and its leaderboard on the menu canvas, under the reward popup that
    a claim shows and the name-entry login pages that the popup opens."""
    d = m.d
    with d.ids_from(*TOURNAMENT_IDS):
        popup = d.node("TournamentPopup", [rect(fill=True), comp("Image", color=[0, 0, 0, 0.6])],
                       tournament_popup_pages(m), key="tournamentPopup", active=False)
        leaderboard = d.node("TournamentLeaderBoard", [
            rect(fill=True), comp("Image", color=[0.05, 0.05, 0.1, 0.95])],
            tournament_leaderboard_contents(m), key="tournamentLeaderBoard", active=False)
    return [popup, leaderboard]


def tournament_object(m):
    """The tournament client, wired to its screens on the menu canvas."""
    d = m.d
    d.next += TOURNAMENT_MAIN_IDS
    tournament = d.node("TournamentManager", [comp("TournamentManager")], key="tournament")
    tournament["components"][0]["fields"] = {
        "tournamentPopup": d.ref("tournamentPopup"), "tournamentPanel": d.ref("tournamentPanel"),
        "infoPanel": d.ref("tournamentInfo"),
        "tournamentLeaderBoard": d.ref("tournamentLeaderBoard"),
        "infoPopup": d.ref("tournamentInfoPopup"), "rewardPopup": d.ref("tournamentRewardPopup"),
        "rewardPopupMain": d.ref("tournamentRewardMain"),
        "errorString": d.ref("tournamentRewardErrorText"),
        "mobileNumberField": d.ref("tournamentMobile"), "emailField": d.ref("tournamentEmail"),
        "rewardPopupLoading": d.ref("tournamentRewardLoading"),
        "rewardPopupError": d.ref("tournamentRewardError"),
        "contentRect": d.ref("tournamentContent"), "ScrollContent": d.ref("tournamentContent"),
        "scrollview": d.ref("tournamentList"),
        "scrollItem": {"prefab": "Prefabs/LeaderBoardEntryTournament"}, "itemHeight": 0.125,
        "loadingScreen": d.ref("tournamentBoardLoading"),
        "errorScreen": d.ref("tournamentBoardError"), "userEntry": d.ref("tournamentOwnRow"),
        "timerTexts": [d.ref("tournamentTimer")], "timerText2": d.ref("tournamentNextTimer"),
        "allImages": [d.ref("tournamentThumbnail")],
        "infoTexts": [d.ref("tournamentRules"), d.ref("tournamentInfoRules"),
                      d.ref("tournamentBoardRules")],
        "rewardTexts": [d.ref("tournamentReward"), d.ref("tournamentInfoReward")],
        "titleTexts": [d.ref("tournamentTitle")], "headingText": d.ref("tournamentHeading"),
        "playButton": d.ref("tournamentPlay"),
        "tabButtonHighlight": [d.ref(f"tournamentTab{i}") for i in range(3)],
        "tournamentButtonMain": d.ref("tournamentButtonMain"),
        "rewardNotificationKills": d.ref("rewardNotificationKills"),
        "rewardNotificationTime": d.ref("rewardNotificationTime"),
        "rewardNotificationTournament": d.ref("rewardNotificationTournament"),
        "nextTornamentPanel": d.ref("nextTornamentPanel")}
    return tournament


WEB_TABS = [("High Score", 0), ("Time Played", 1), ("Accuracy", 2), ("Longest Shot", 3),
            ("Headshots", 4), ("Total Kills", 5)]


def web_leaderboard_contents(m):
    """The web leaderboard panel inside the menu's leaderboard screen: mode buttons, the six
    statistic tabs, the list, the player's own row and the loading overlay."""
    d = m.d
    with d.ids_from(*WEB_LEADERBOARD_IDS):
        modes = []
        for i, (mode, method) in enumerate((("Heroic", "HeroicClicked"),
                                            ("Legendary", "LegendaryClicked"))):
            key = mode[:1].lower() + mode[1:]
            modes.append(m.button(f"{mode}Mode", mode, "webLeaderboard",
                                  f"GetLeaderboardWebService.{method}",
                                  pos=(-150 + 300 * i, 250), size=(260, 56), children=[
                                      m.image("Selected", size=(260, 56),
                                              key=f"web{mode}Selected", raycast=False,
                                              active=i == 0),
                                      m.image("Plain", size=(260, 56), key=f"web{mode}",
                                              raycast=False, active=i != 0)]))
        tabs = [m.button(f"Tab{value}", term, "webLeaderboard", "GetLeaderboardWebService.SwitchList",
                         str(value), pos=(-525 + 210 * value, 180), size=(200, 50), children=[
                             m.image("Highlight", (0, -30), (200, 8), key=f"webTab{value}",
                                     active=False, raycast=False)])
                for term, value in WEB_TABS]
        own = leaderboard_row(d, "LeaderBoardEntry", (900, 60), "webOwn")
        own["name"] = "UserEntry"
        own["components"][0] = rect((0, -270), (900, 60))
        return modes + tabs + [
            m.text("TabTitle", "High Score", (0, 130), (500, 40), key="webTitle", font=26),
            list_view(m, "web", (0, -60), (940, 340)),
            own,
            m.panel("Loading", key="webLoading", active=False, pos=(0, -60), size=(940, 340),
                    children=[m.text("Text", "Loading...", size=(600, 50))]),
        ]


def wire_web_leaderboard(d, service):
    service["components"][0]["fields"] = {
        "contentRect": d.ref("webContent"), "ScrollContent": d.ref("webContent"),
        "scrollview": d.ref("webList"), "scrollItem": {"prefab": "Prefabs/LeaderBoardEntry"},
        "userEntry": d.ref("webOwnRow"), "HeroicSelected": d.ref("webHeroicSelected"),
        "Heroic": d.ref("webHeroic"), "LegendarySelected": d.ref("webLegendarySelected"),
        "Legendary": d.ref("webLegendary"), "loadingScreen": d.ref("webLoading"),
        "tabButtonHighlight": [d.ref(f"webTab{v}") for _, v in WEB_TABS],
        "title": d.ref("webTitle")}


# --- The menu's music and its toggle, and the hold-to-scroll arrows of the chapter lists. Their
# objects take ids from a range of their own.

WIDGET_IDS = (400, 420)


def anchored(anchor, pos, size):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                anchoredPosition=list(pos), sizeDelta=list(size))


def background_music(d):
    with d.ids_from(*WIDGET_IDS):
        return d.node("BackgroundMusic", [
            comp("AudioSource", clip="Music/Menu", loop=True, playOnAwake=False),
            comp("bgmusic", bgmusicaud="Music/Menu")], key="backgroundMusic")


def music_toggle(d):
    with d.ids_from(401, 402):
        return d.node("MusicToggle", [
            anchored((1, 1), (-60, -60), (72, 72)),
            comp("RawImage", texture="UI/MusicOn"),
            comp("AudioSource", playOnAwake=False),
            comp("musicController", OnTexture="UI/MusicOn", OffTexture="UI/MusicOff",
                 bgmusic=d.ref("backgroundMusic"), btnClick="Sounds/Click")])


def scroll_arrow(d, name, x, method, icon):
    held = {f"{phase}.{part}": value for phase in ("onPointerDown", "onPointerUp")
            for part, value in (("targets", [d.ref("chapterScrollArrows")]),
                                ("methods", [f"AutoScrollRectArrows.{method}"
                                             if phase == "onPointerDown"
                                             else "AutoScrollRectArrows.StopScroll"]),
                                ("arguments", [""]))}
    return d.node(name, [
        anchored((0.5, 0.5), (x, -20), (64, 140)),
        comp("Image", sprite="UI/ArrowBackground", color=[0, 0, 0, 0.4]),
        comp("Button"),
        comp("EventTrigger", **held)], [
        d.node("Icon", [anchored((0.5, 0.5), (0, 0), (40, 40)),
                        comp("Image", sprite=icon, raycastTarget=False)])],
        key=f"scroll{name}")


def chapter_scroll_arrows(d):
    with d.ids_from(410, WIDGET_IDS[1]):
        return d.node("ChapterScrollArrows", [
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
            comp("AutoScrollRectArrows", leftArrow=d.ref("scrollLeftArrow"),
                 rightArrow=d.ref("scrollRightArrow"),
                 chapterScrollRects=[d.ref(f"list{i}") for i in range(3)], scrollSpeed=0.5)], [
            scroll_arrow(d, "LeftArrow", -608, "StartScrollLeft", "UI/ArrowLeft"),
            scroll_arrow(d, "RightArrow", 608, "StartScrollRight", "UI/ArrowRight")],
            key="chapterScrollArrows")


def menu_scene():
    d = Doc()
    m = Menu(d)
    canvas_children = [
        m.image("Splash", size=(1280, 720), key="splash", sprite="Menu/Splash"),
        m.image("SoldierImage", (-420, 0), (420, 600), key="soldierImage", sprite="Menu/Soldier",
                raycast=False),
        m.image("Flames", (0, -330), (1280, 120), key="flames", sprite="Menu/Flames",
                raycast=False),
        main_panel(m),
        mission_map(m),
        m.panel("GunPanel", key="gunPanel", active=False, children=[
            m.button("Back", "Back", "gui", "GUIManager.BackFromWeapons", pos=(-560, 310),
                     size=(140, 60))]),
        shop_panel(m),
        settings_panel(m),
        m.panel("StatsPanel", key="statsGui", active=False, children=[
            m.text("Title", "STATISTICS", (0, 320), (400, 50), font=32),
            m.button("HeroicTab", "Heroic", "gui", "GUIManager.HeroicClicked", pos=(-150, 230),
                     size=(260, 60), children=[
                         m.image("Selected", size=(260, 60), key="heroicSelected",
                                 raycast=False),
                         m.image("Plain", size=(260, 60), key="heroicTab", raycast=False,
                                 active=False)]),
            m.button("LegendaryTab", "Legendary", "gui", "GUIManager.LegendaryClicked",
                     pos=(150, 230), size=(260, 60), children=[
                         m.image("Selected", size=(260, 60), key="legendarySelected",
                                 raycast=False, active=False),
                         m.image("Plain", size=(260, 60), key="legendaryTab",
                                 raycast=False)]),
            m.text("Kills", "0", (0, 140), key="totalKills"),
            m.text("HeadShots", "0", (0, 90), key="headShots"),
            m.text("Accuracy", "0%", (0, 40), key="accuracy"),
            m.text("LongestShot", "0m", (0, -10), key="longestShot"),
            m.text("TimePlayed", "0h:0m", (0, -60), key="timePlayed"),
            m.text("Medals", "0", (0, -110), key="statsMedals"),
            m.button("Back", "Back", "gui", "GUIManager.BackFromStatsGui", pos=(-560, 310),
                     size=(140, 60))]),
        achievements_panel(m),
        m.panel("LeaderboardPanel", key="leaderBoardMenu", active=False,
                children=[m.text("Title", "LEADERBOARD", (0, 320), (400, 50), font=32),
                          m.button("Back", "Back", "gui", "GUIManager.LeaderBoardBack",
                                   pos=(-560, 310), size=(140, 60))]
                + web_leaderboard_contents(m)),
        dialog(m, "LeaderboardLogin", "leaderBoardLogin", "Enter your name", [
            d.node("NameField", [rect((0, 40), (400, 60)), comp("Image"), comp("InputField")],
                   [m.text("Text", "", size=(400, 60), key="leaderboardNameLabel")],
                   key="leaderboardName"),
            m.button("Login", "Login", "gui", "GUIManager.LoginLeaderboard", pos=(-130, -120)),
            m.button("Close", "Close", "gui", "GUIManager.HideLeaderboardLoginPanel",
                     pos=(130, -120))]),
        dialog(m, "QuitDialog", "quitMenuObj", "Quit the game?", [
            m.button("Yes", "Yes", "gui", "GUIManager.QuitApplication", pos=(-130, -120)),
            m.button("No", "No", "gui", "GUIManager.HideQuitDialogue", pos=(130, -120))]),
        dialog(m, "SocialDialog", "socialMenuObj", "Follow us", [
            m.button("Facebook", "Facebook", "gui", "GUIManager.SocialFacebookClick",
                     pos=(-230, 0)),
            m.button("Google", "Google", "gui", "GUIManager.SocialGoogleClick", pos=(0, 0)),
            m.button("Twitter", "Twitter", "gui", "GUIManager.SocialTwitterClick", pos=(230, 0)),
            m.button("Close", "Close", "gui", "GUIManager.HideSocialDialogue", pos=(0, -140))]),
        dialog(m, "GameServicesDialog", "gpgsMenuObj", "Game services", [
            m.button("Leaderboards", "Leaderboards", "gui", "GUIManager.GPGSShowLeaderboard",
                     pos=(-130, 0)),
            m.button("Achievements", "Achievements", "gui", "GUIManager.GPGSShowAchievements",
                     pos=(130, 0)),
            m.button("Close", "Close", "gui", "GUIManager.HideGPGSDialogue", pos=(0, -140))]),
        daily_bonus(m),
    ] + tournament_screens(m) + [
        reward_popup(m),
        rate_panel(m),
        m.panel("LanguageBlocker", key="languageBlocker", active=False),
        m.panel("LanguageChooser", key="languageChooser", active=False, image=False,
                children=[m.text("Title", "Choose your language", (0, 300), (600, 50), font=30)]
                + [language_button(m, lang, i, "First") for i, lang in enumerate(LANGUAGES)]),
        debug_panel(m),
    ] + tournament_login_pages(m)
    canvas = d.node("MenuCanvas", [
        rect(fill=True), comp("Canvas"),
        comp("CanvasScaler", uiScaleMode=1, referenceResolution=[1280, 720],
             matchWidthOrHeight=0.5),
        comp("RefResEqualsScreen")], canvas_children)

    gui = d.node("GUIManager", [
        comp("GUIManager"), comp("ShopManagerNew"), comp("Tutorial"),
        comp("AudioSource", playOnAwake=False)], key="gui")
    gui["components"][0]["fields"] = {
        "btnClick": "Sounds/Click", "msnSelect": "Sounds/MissionSelect",
        "buySound": "Sounds/Buy", "upgradeSound": "Sounds/Upgrade",
        "mainGui": d.ref("mainGui"), "mapGui": d.ref("mapGui"), "mapGuiWorld": d.ref("mapWorld"),
        "gunpannelGui": d.ref("gunPanel"), "shopGui": d.ref("shopGui"),
        "Settingobject": d.ref("settings"), "Settingspanel": d.ref("settingsList"),
        "LanguagesPanel": d.ref("languageList"), "statsGui": d.ref("statsGui"),
        "achievements": d.ref("achievements"), "achievementsObj": d.ref("achievements"),
        "leaderBoardMenu": d.ref("leaderBoardMenu"),
        "leaderBoardLOGINPANEL": d.ref("leaderBoardLogin"), "quitMenuObj": d.ref("quitMenuObj"),
        "socialMenuObj": d.ref("socialMenuObj"), "GPGSMenuObj": d.ref("gpgsMenuObj"),
        "adRewardPopup": d.ref("adRewardPopup"), "weaponBuyPopup": d.ref("weaponBuyPopup"),
        "weaponUpgradePopup": d.ref("weaponUpgradePopup"), "ratePopup": d.ref("ratePopup"),
        "splash": d.ref("splash"), "soldierImage": d.ref("soldierImage"),
        "flames": d.ref("flames"), "watchVideoMission": d.ref("watchVideoMission"),
        "ModeErrorNotificationObject": d.ref("modeError"),
        "languageSelectionParent": d.ref("languageChooser"),
        "languageSelectionBlocker": d.ref("languageBlocker"), "cRButton": d.ref("crossPromotion"),
        "MainMenuMedals": d.ref("medals"), "totalMedalsStats": d.ref("statsMedals"),
        "starsText": d.ref("cash"), "starsTextReal": d.ref("stars"),
        "gameModeText": d.ref("gameModeText"), "questsText": d.ref("quests"),
        "totalKillStats": d.ref("totalKills"), "totalHeadShotKillStats": d.ref("headShots"),
        "overallAccuracyStats": d.ref("accuracy"), "longestShotStats": d.ref("longestShot"),
        "totalTimeStats": d.ref("timePlayed"), "gameModeImage": d.ref("gameModeImage"),
        "heroicSprite": "Menu/Heroic", "legendarySprite": "Menu/Legendary",
        "HeroicSelected": d.ref("heroicSelected"), "Heroic": d.ref("heroicTab"),
        "LegendarySelected": d.ref("legendarySelected"), "Legendary": d.ref("legendaryTab"),
        "HeroicSelectedSettings": d.ref("heroicSelectedSettings"),
        "HeroicSettings": d.ref("heroicSettings"),
        "LegendarySelectedSettings": d.ref("legendarySelectedSettings"),
        "LegendarySettings": d.ref("legendarySettings"),
        "userNameLeaderboard": d.ref("leaderboardName"), "allMapsSprite": MAP_PICTURES,
        "debugMode": False, "debugPanels": [d.ref("debugPanel")],
        "playerDamageOn": d.ref("damageOn"), "playerDamageOff": d.ref("damageOff"),
        "additionalStars": d.ref("additionalStars")}
    gui["components"][1]["fields"] = shop_fields(d)
    gui["components"][2]["fields"] = {"MainMenuItems": [d.ref(f"item{i}") for i in range(5)]}

    levels = d.node("LevelManager", [
        comp("LevelManager"), comp("MissionScrollerMultiple"),
        comp("AudioSource", playOnAwake=False)], key="levels")
    levels["components"][0]["fields"] = {
        "missionsCanvas": d.ref("missionsCanvas"), "chaptersCanvas": d.ref("chaptersCanvas"),
        "titleText": d.ref("title"), "chapterButtons": [d.ref(f"chapter{i}") for i in range(3)],
        "chapterLockDialogue": d.ref("chapterLockDialogue"),
        "chapterLockText": d.ref("chapterLockText"),
        "chapterLockProgress": d.ref("chapterLockProgress"),
        "chapterLockedWindow": d.ref("chapterLockedWindow"),
        "percentageText": d.ref("percentageText"), "fractionText": d.ref("fractionTextWarning"),
        "progressIMage": d.ref("progressWarning"),
        "endlessNormalImages": [d.ref("endlessNormal")],
        "endlessTournamentImages": [d.ref("endlessTournament")],
        "downloadPanel": d.ref("downloadPanel"), "downloadBar": d.ref("downloadBar"),
        "downloadText": d.ref("downloadText"), "downloadTextHeading": d.ref("downloadHeading"),
        "errorText": d.ref("errorText"), "sceneAssetDownloader": d.ref("downloadPanel")}
    levels["components"][1]["fields"] = {
        "ScrollItem": {"prefab": "Prefabs/MissionRow"},
        "ScrollContent": [d.ref(f"content{i}") for i in range(3)],
        "contentRect": [d.ref(f"content{i}") for i in range(3)],
        "scrollTransform": [d.ref(f"list{i}") for i in range(3)], "itemWidth": 0.1}

    tournament = tournament_object(m)
    wire_name_entry_login(d, gui, tournament)
    tickets = booking_object(m)
    rate = d.node("RateScript", [comp("RateScript")], key="rateScript")
    rate["components"][0]["fields"] = {"ratePopUp": d.ref("ratePopup")}
    leaderboard_service = d.node("GetLeaderboardWebService", [comp("GetLeaderboardWebService")],
                                 key="webLeaderboard")
    wire_web_leaderboard(d, leaderboard_service)

    objects = [
        d.node("EventSystem", [comp("EventSystem"), comp("StandaloneInputModule")]),
        d.node("MenuController", [comp("MenuController")]),
        d.node("AdsManager", [comp("AdsManagerWG")]),
        d.node("GooglePlayServicesManager", [comp("GooglePlayServicesManager")]),
        rate, leaderboard_service, tournament, tickets, gui, levels,
        d.node("MapWorld", key="mapWorld", active=False),
        menu_camera(d),
        canvas,
        background_music(d),
    ]
    m.resolve()
    return d.finish({"objects": objects})


HIGHLIGHT = {"parameters": [{"name": "Animate", "type": "Bool"}],
             "layers": [{"states": [{"name": "Idle", "loop": True},
                                    {"name": "Pulse", "length": 0.8, "loop": True}],
                         "transitions": [
                             {"from": "Idle", "to": "Pulse", "duration": 0.1,
                              "conditions": [{"parameter": "Animate", "mode": "If"}]},
                             {"from": "Pulse", "to": "Idle", "duration": 0.1,
                              "conditions": [{"parameter": "Animate", "mode": "IfNot"}]}]}]}
# The medal-claim animation: the medal flies off once, and leaving its flight plays the claim
# again on the popup (StartMedalFlyAway), which then has nothing more to pay.
MEDAL_FLY_AWAY = {"parameters": [],
                  "layers": [{"states": [{"name": "FlyAway", "length": 0.8,
                                          "behaviours": ["StartMedalFlyAway"]},
                                         {"name": "Gone", "loop": True}],
                              "transitions": [
                                  {"from": "FlyAway", "to": "Gone", "hasExitTime": True,
                                   "exitTime": 1}]}]}
CROSS_PROMOTION = {"parameters": [{"name": "animate", "type": "Trigger"}],
                   "layers": [{"states": [{"name": "Idle", "loop": True},
                                          {"name": "Wiggle", "length": 0.6}],
                               "transitions": [
                                   {"from": "Idle", "to": "Wiggle", "duration": 0.1,
                                    "conditions": [{"parameter": "animate", "mode": "If"}]},
                                   {"from": "Wiggle", "to": "Idle", "hasExitTime": True,
                                    "exitTime": 1, "duration": 0.1}]}]}


def write(path, doc):
    write_resource(path, doc, ensure_ascii=False, announce=True)


def main():
    write("Prefabs/MissionRow.json", mission_row())
    write("Prefabs/SingleAchievement.json", single_achievement())
    write("Scenes/SplashScene.json", splash_scene())
    write("Scenes/Menu 1.json", menu_scene())
    write("Animators/MenuHighlight.json", HIGHLIGHT)
    write("Animators/CrossPromotion.json", CROSS_PROMOTION)
    write("Prefabs/LeaderBoardEntry.json", leaderboard_row_prefab("LeaderBoardEntry"))
    write("Prefabs/LeaderBoardEntryTournament.json",
          leaderboard_row_prefab("LeaderBoardEntryTournament", badges=3))
    write("Prefabs/ShopGunCell.json", shop_gun_cell())
    write("Prefabs/ShopItemCell.json", shop_item_cell())
    write("Animators/ShopHighlight.json", SHOP_HIGHLIGHT)
    write("Animators/ShopGlow.json", SHOP_GLOW)
    write("Animators/MedalFlyAway.json", MEDAL_FLY_AWAY)


if __name__ == "__main__":
    main()
