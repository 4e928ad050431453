#!/usr/bin/env python3
"""Writes the game's configuration tables and its localization table into resources/.

    python3 tools/gen_tables.py

Outputs (committed): resources/Plists/GameConfigurations.xml, MissionConfigurations.xml,
WeaponsConfigurations.xml, Achievements.xml and resources/FPSLocalizationFileNew.csv. Every scalar
of the property lists is written as a <string>, as the readers expect; numbers use '.'. Every
language cell holds a text of its own, with the numbers and rich-text tags of the English term.
"""

import math
import os
import re
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(__file__))
import text_table  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# --------------------------------------------------------------------------------------------
# Missions: number, enum name, scene, player health. Chapters: 1 to 23, 24 to 36, endless 37 to 40.

MISSIONS = [
    (1, "k_JungleDay_Easy", "GamePlay1", 200),
    (2, "k_JungleDay_Hostages", "GamePlay1", 200),
    (3, "k_PathwayToTunnel_Part1", "GamePlay6", 200),
    (4, "k_PathwayToTunnel_Part2", "GamePlay6", 220),
    (5, "k_TunnelBombs", "GamePlay5", 220),
    (6, "k_TunnelDark", "GamePlay5", 220),
    (7, "k_JungleNight_First", "GamePlay4", 240),
    (8, "k_JungleNight_Sniper", "GamePlay4", 240),
    (9, "k_JungleNight_Getaway", "GamePlay4", 260),
    (10, "k_CompoundNight_Boss", "GamePlay3", 260),
    (11, "k_CompoundDay_Gunners", "GamePlay2", 280),
    (12, "k_CompoundDay_Bombers", "GamePlay2", 280),
    (13, "k_PathwayBackwards_Part1", "GamePlay6", 280),
    (14, "k_PathwayBackwards_Part2", "GamePlay6", 300),
    (15, "k_TunnelHostages_Legendary", "GamePlay5", 300),
    (16, "k_JungleDaySniper_Legendary", "GamePlay1", 300),
    (17, "k_JungleNightStealth_Legendary", "GamePlay4", 300),
    (18, "k_CompoundNight_StealthHostage", "GamePlay3", 320),
    (19, "k_CompoundNight_Documents", "GamePlay3", 320),
    (20, "k_TunnelCollection", "GamePlay5", 320),
    (21, "k_TunnelDestruction", "GamePlay5", 340),
    (22, "k_PathwayRescue_Hostage", "GamePlay6", 340),
    (23, "k_PathwayDocuments", "GamePlay6", 340),
    (24, "k_PathwayBlockage", "GamePlay6", 360),
    (25, "k_SeaPortFirst", "GamePlay7", 360),
    (26, "k_SeaPortSecond", "GamePlay7", 360),
    (27, "k_SeaPortCollection", "GamePlay7", 380),
    (28, "k_SeaPortSniper", "GamePlay7", 380),
    (29, "k_SeaPortEnemySnipers", "GamePlay7", 380),
    (30, "k_SeaPortSniper2", "GamePlay7", 400),
    (31, "k_SeaPortEnemyBazookas", "GamePlay7", 400),
    (32, "k_SeaPortNight_CarGunners", "GamePlay8", 400),
    (33, "k_SeaPortNight_CarProtect", "GamePlay8", 420),
    (34, "k_SeaPortNight_Flares", "GamePlay8", 420),
    (35, "k_SeaPortNight_Thunder", "GamePlay8", 440),
    (36, "k_SeaPortNight_Escape", "GamePlay8", 450),
    (37, "k_JungleDay_Endless", "GamePlay1", 500),
    (38, "k_JungleNight_Endless", "GamePlay4", 500),
    (39, "k_SeaPort_Endless", "GamePlay7", 500),
    (40, "k_SeaPortNight_Endless", "GamePlay8", 500),
]
CHAPTER_OF = {n: 1 if n <= 23 else 2 if n <= 36 else 3 for n, *_ in MISSIONS}
QUALIFICATION_STARS = [0, 40, 70]  # stars that open chapters 1, 2 and 3

# --------------------------------------------------------------------------------------------
# Spawn areas of each mission scene: centre (x, y, z) and radius in metres. Point k of an area lies
# on a golden-angle spiral around the centre, so points of one area never coincide.

AREAS = {
    "GamePlay1": {"river": (20, 0, 60, 12), "trail": (-30, 0, 90, 15), "camp": (45, 0, 130, 14),
                  "ridge": (-60, 4, 150, 10), "clearing": (0, 0, 180, 18), "huts": (70, 0, 40, 10)},
    "GamePlay2": {"gate": (0, 0, 40, 10), "yard": (25, 0, 80, 16), "barracks": (-35, 0, 95, 12),
                  "roofs": (40, 6, 120, 8), "depot": (-20, 0, 150, 14)},
    "GamePlay3": {"wall": (-10, 0, 35, 10), "court": (20, 0, 70, 15), "offices": (-40, 0, 100, 12),
                  "cells": (35, 0, 125, 9), "tower": (0, 8, 150, 6)},
    "GamePlay4": {"camp": (30, 0, 70, 14), "trail": (-25, 0, 110, 15), "roof": (45, 5, 95, 5),
                  "road": (0, 0, 160, 20), "ridge": (-55, 6, 140, 10), "bridge": (60, 0, 190, 8)},
    "GamePlay5": {"entrance": (0, 0, 20, 6), "hall": (5, 0, 60, 8), "junction": (-15, 0, 100, 7),
                  "depot": (20, 0, 140, 8), "exit": (0, 0, 185, 6)},
    "GamePlay6": {"foot": (0, 0, 25, 10), "bend": (30, 3, 70, 10), "ledge": (-25, 8, 110, 8),
                  "pass": (10, 12, 150, 12), "gate": (-10, 15, 195, 9)},
    "GamePlay7": {"docks": (40, 0, 50, 16), "cranes": (-30, 12, 80, 10), "containers": (10, 0, 120, 18),
                  "warehouse": (-50, 0, 140, 12), "pier": (70, 0, 170, 10), "roofs": (0, 9, 200, 10)},
    "GamePlay8": {"docks": (40, 0, 50, 16), "yard": (-20, 0, 90, 18), "containers": (15, 0, 130, 16),
                  "road": (-45, 0, 165, 14), "pier": (65, 0, 195, 10)},
    "Tutorial": {"range": (0, 0, 25, 8)},
}


def point(scene, area, k):
    cx, cy, cz, radius = AREAS[scene][area]
    angle = k * 137.508 * math.pi / 180
    r = radius * math.sqrt((k % 12 + 0.5) / 12)
    return (round(cx + r * math.cos(angle), 1), cy, round(cz + r * math.sin(angle), 1))


def vec(p):
    return ",".join(f"{v:g}" for v in p)


def entry(scene, preset, area, k, turn=None, spots=None, **flags):
    """One enemy: its preset and position (or `spots` alternative points), optional flags."""
    e = {"difficulty": preset}
    if spots:
        e["allPositions"] = [{"position": vec(point(scene, area, s)), "rotation": f"0,{(s * 45) % 360},0"}
                             for s in spots]
    else:
        e["position"] = vec(point(scene, area, k))
        if turn is not None:
            e["rotation"] = f"0,{turn},0"
    for key, value in flags.items():
        e[key] = value if isinstance(value, str) else "true"
    return e


def group(scene, preset, area, count, first=0, **flags):
    return [entry(scene, preset, area, first + i, **flags) for i in range(count)]


def patrol(scene, preset, area, count, way_point, **flags):
    return [entry(scene, preset, area, i, doPatrol=True, wayPointIndex=str(way_point + i), **flags)
            for i in range(count)]


def story_waves():
    """The waves of each story mission and of the training range, by enum name."""
    g1, g2, g3, g4, g5, g6, g7, g8 = (f"GamePlay{i}" for i in range(1, 9))
    w = {}
    w["k_Tutorial"] = [
        group("Tutorial", "Training", "range", 3, isTutorial=True),
        group("Tutorial", "Training", "range", 4, first=3, isTutorial=True),
        group("Tutorial", "Training", "range", 5, first=7, isTutorial=True),
    ]
    w["k_JungleDay_Easy"] = [
        group(g1, "Easy", "river", 3) + [entry(g1, "Easy", "trail", 0, spots=[0, 1, 2])],
        patrol(g1, "Easy", "trail", 2, 0) + group(g1, "Normal", "camp", 3),
        group(g1, "Normal", "clearing", 4) + [entry(g1, "Normal2", "ridge", 0, turn=180)],
    ]
    w["k_JungleDay_Hostages"] = [
        group(g1, "Easy", "huts", 3) + group(g1, "Static1", "huts", 1, first=3),
        group(g1, "Normal", "camp", 4),
        group(g1, "Normal", "clearing", 3) + group(g1, "Normal2", "ridge", 2),
    ]
    w["k_PathwayToTunnel_Part1"] = [
        group(g6, "Easy", "foot", 4),
        group(g6, "Normal", "bend", 4) + [entry(g6, "Static1", "ledge", 0, canThrowGrenade=True)],
        group(g6, "Normal2", "pass", 3) + group(g6, "Normal", "gate", 2),
    ]
    w["k_PathwayToTunnel_Part2"] = [
        group(g6, "Normal", "bend", 3) + group(g6, "Suicide1", "foot", 2),
        group(g6, "Normal", "ledge", 3) + group(g6, "Suicide1", "bend", 2, first=4),
        group(g6, "Normal2", "pass", 3) + group(g6, "Suicide1", "pass", 1, first=5),
    ]
    w["k_TunnelBombs"] = [
        [entry(g5, "Stealth1", "entrance", 0, doPatrol=True, wayPointIndex="0")] +
        group(g5, "Normal", "hall", 3),
        group(g5, "Normal", "junction", 4) + [entry(g5, "Static2", "junction", 5)],
        group(g5, "Normal3", "depot", 3) + group(g5, "Hard", "exit", 2),
    ]
    w["k_TunnelDark"] = [
        group(g5, "Normal", "hall", 4),
        group(g5, "Normal2", "junction", 4),
        group(g5, "Hard", "depot", 3) + group(g5, "Normal3", "exit", 2),
    ]
    w["k_JungleNight_First"] = [
        [entry(g4, "Static1", "camp", 0, turn=90)],
        group(g4, "Normal", "camp", 4, first=1) + patrol(g4, "Normal", "trail", 2, 3),
        [entry(g4, "Gunner1", "roof", 0, turn=200)] + group(g4, "Normal2", "road", 3),
    ]
    w["k_JungleNight_Sniper"] = [
        group(g4, "Normal", "road", 4, targetTag="Target1"),
        group(g4, "Normal2", "road", 4, first=4, targetTag="Target1") + group(g4, "Static2", "ridge", 1),
    ]
    w["k_JungleNight_Getaway"] = [
        group(g4, "Normal", "road", 4),
        group(g4, "Normal2", "trail", 4),
        group(g4, "Hard", "ridge", 3) + group(g4, "Static2", "ridge", 1, first=3, canThrowGrenade=True),
        group(g4, "Normal3", "bridge", 4),
    ]
    w["k_CompoundNight_Boss"] = [
        group(g3, "Normal", "wall", 4),
        group(g3, "Normal2", "court", 4) + group(g3, "Static2", "tower", 1),
        group(g3, "Hard", "offices", 4),
    ]
    w["k_CompoundDay_Gunners"] = [
        [entry(g2, "Gunner1", "roofs", 0, turn=180)] + group(g2, "Normal", "gate", 3),
        [entry(g2, "Gunner1", "roofs", 3, turn=160)] + group(g2, "Normal2", "yard", 3),
        [entry(g2, "Gunner2", "barracks", 0, turn=120)] + group(g2, "Hard", "depot", 3),
    ]
    w["k_CompoundDay_Bombers"] = [
        group(g2, "Suicide1", "yard", 2) + group(g2, "Normal", "gate", 2),
        group(g2, "Suicide1", "barracks", 2) + group(g2, "Normal2", "yard", 3, first=2),
        group(g2, "Suicide2", "depot", 1) + group(g2, "Hard", "depot", 3, first=1),
    ]
    w["k_PathwayBackwards_Part1"] = [
        group(g6, "Normal", "gate", 4) + [entry(g6, "Normal", "pass", 0, spots=[1, 3, 5])],
        group(g6, "Normal2", "pass", 4, first=6),
        group(g6, "Hard", "ledge", 3) + group(g6, "Static3", "bend", 1, canThrowGrenade=True),
    ]
    w["k_PathwayBackwards_Part2"] = [
        group(g6, "Normal2", "bend", 4),
        group(g6, "Hard", "ledge", 4),
        group(g6, "Normal3", "foot", 4) + group(g6, "Suicide1", "foot", 1, first=4),
    ]
    w["k_TunnelHostages_Legendary"] = [
        patrol(g5, "Stealth1", "hall", 3, 0),
        patrol(g5, "Stealth2", "junction", 3, 3) + group(g5, "Static2", "junction", 1, first=3),
        patrol(g5, "Stealth2", "depot", 3, 6),
    ]
    # Waves 0 to 2 within the sniper's reach of the start, wave 3 of the firing position.
    w["k_JungleDaySniper_Legendary"] = [
        group(g1, "Normal", "clearing", 4),
        group(g1, "Static2", "camp", 3) + group(g1, "Normal2", "camp", 2, first=3),
        group(g1, "Hard", "clearing", 4, first=4),
        group(g1, "Normal3", "river", 4) + group(g1, "Static3", "huts", 1),
    ]
    w["k_JungleNightStealth_Legendary"] = [
        patrol(g4, "Stealth1", "camp", 3, 0) + group(g4, "Static1", "camp", 1, first=3),
        patrol(g4, "Stealth2", "trail", 3, 3),
        patrol(g4, "Stealth2", "road", 4, 6),
    ]
    w["k_CompoundNight_StealthHostage"] = [
        patrol(g3, "Stealth1", "court", 3, 0),
        patrol(g3, "Stealth2", "offices", 3, 3) + group(g3, "Static2", "cells", 1),
        patrol(g3, "Stealth2", "cells", 3, 6),
    ]
    w["k_CompoundNight_Documents"] = [
        group(g3, "Normal", "wall", 4),
        group(g3, "Normal2", "offices", 4),
        group(g3, "Hard", "tower", 3) + group(g3, "Normal3", "court", 2),
    ]
    w["k_TunnelCollection"] = [
        group(g5, "Normal", "hall", 4),
        group(g5, "Normal2", "junction", 4),
        group(g5, "Hard", "exit", 4),  # held back until the last package
    ]
    w["k_TunnelDestruction"] = [
        group(g5, "Normal", "hall", 4) + group(g5, "Static2", "junction", 1),
        group(g5, "Normal2", "depot", 4),  # reinforcements, brought by the destroyed equipment
        group(g5, "Hard", "exit", 4),
    ]
    w["k_PathwayRescue_Hostage"] = [
        patrol(g6, "Stealth1", "bend", 3, 0) + group(g6, "Static1", "ledge", 1),
        group(g6, "Normal", "pass", 4),
        group(g6, "Normal2", "gate", 4),
    ]
    w["k_PathwayDocuments"] = [
        group(g6, "Normal", "foot", 4),
        group(g6, "Normal2", "pass", 4),
        group(g6, "Hard", "bend", 4),
    ]
    w["k_PathwayBlockage"] = [
        group(g6, "Normal", "foot", 3),
        group(g6, "Normal2", "bend", 4),
        group(g6, "Hard", "pass", 4),
        group(g6, "Normal3", "gate", 4) + group(g6, "Static3", "gate", 1, first=4, canThrowGrenade=True),
    ]
    w["k_SeaPortFirst"] = [
        group(g7, "Cover1", "docks", 4),
        group(g7, "Cover1", "containers", 4) + group(g7, "Normal2", "containers", 2, first=4),
        group(g7, "Cover2", "warehouse", 4),
    ]
    w["k_SeaPortSecond"] = [
        group(g7, "Cover1", "docks", 4) + [entry(g7, "Normal", "pier", 0, spots=[0, 2, 4])],
        group(g7, "Cover2", "containers", 4),
        group(g7, "Cover2", "warehouse", 3) + group(g7, "Bazooka1", "roofs", 1),
    ]
    w["k_SeaPortCollection"] = [
        group(g7, "Cover1", "docks", 4),
        group(g7, "Cover2", "containers", 4),
        group(g7, "Cover3", "pier", 4),
    ]
    w["k_SeaPortSniper"] = [
        group(g7, "Cover1", "containers", 4, targetTag="Target1"),
        group(g7, "Cover2", "docks", 4, targetTag="Target1"),
        group(g7, "Cover2", "pier", 5, targetTag="Target1"),
    ]
    w["k_SeaPortEnemySnipers"] = [
        group(g7, "Sniper1", "cranes", 2) + group(g7, "Cover1", "docks", 3),
        group(g7, "Sniper1", "roofs", 2) + group(g7, "Cover2", "containers", 3),
    ]
    # Held from the second watchtower: every wave within the sniper rifle's reach of it.
    w["k_SeaPortSniper2"] = [
        group(g7, "Sniper1", "cranes", 2) + group(g7, "Cover1", "containers", 3),
        group(g7, "Sniper2", "cranes", 2, first=4) + group(g7, "Cover2", "containers", 3, first=3),
        group(g7, "Sniper2", "cranes", 2, first=2) + group(g7, "Cover2", "containers", 3, first=6),
    ]
    w["k_SeaPortEnemyBazookas"] = [
        group(g7, "Bazooka1", "roofs", 1) + group(g7, "Cover1", "docks", 3),
        group(g7, "Bazooka1", "warehouse", 2) + group(g7, "Cover2", "containers", 3),
        group(g7, "Bazooka2", "cranes", 1) + group(g7, "Cover2", "pier", 3),
    ]
    w["k_SeaPortNight_CarGunners"] = [
        group(g8, "Cover1", "yard", 3),
        group(g8, "Cover2", "containers", 3),
    ]
    w["k_SeaPortNight_CarProtect"] = [
        group(g8, "Cover1", "road", 4, targetTag="Target1"),
        group(g8, "Cover2", "containers", 4, targetTag="Target1"),
        group(g8, "Cover2", "pier", 4) + group(g8, "Bazooka1", "pier", 1, first=4),
    ]
    w["k_SeaPortNight_Flares"] = [
        group(g8, "Cover1", "docks", 4),
        group(g8, "Cover2", "yard", 4) + group(g8, "Suicide1", "yard", 1, first=4),
        group(g8, "Cover3", "containers", 4) + group(g8, "Bazooka1", "road", 1),
    ]
    w["k_SeaPortNight_Thunder"] = [
        group(g8, "Cover2", "docks", 4),
        group(g8, "Cover2", "containers", 4) + group(g8, "Bazooka1", "containers", 1, first=4),
        group(g8, "Cover3", "road", 4) + group(g8, "Suicide2", "road", 1, first=4),
    ]
    # Ridden: the player cannot close in, so no rifleman shoots from beyond the upgraded MP5's
    # reach (Cover2's 38 m).
    w["k_SeaPortNight_Escape"] = [
        group(g8, "Cover2", "road", 4),
        # Not the third spot, which the containers' west cover hides from the stop.
        group(g8, "Cover2", "containers", 2) + group(g8, "Cover2", "containers", 2, first=3) +
        group(g8, "Bazooka1", "yard", 1),
        # The rocket soldier covers the pier from the containers, where all his cover is in reach.
        group(g8, "Cover2", "pier", 4) + group(g8, "Bazooka2", "containers", 1, first=11),
    ]
    return w


def endless_sectors(scene):
    """Three sectors at far-apart corners, each with three random waves of six cover fighters."""
    areas = list(AREAS[scene])
    corners = [areas[0], areas[len(areas) // 2], areas[-1]]
    sectors = []
    for s, area in enumerate(corners):
        cx, cy, cz, _ = AREAS[scene][area]
        waves = [group(scene, "CoverE", area, 6, first=6 * k) for k in range(3)]
        sectors.append({"cornerPosition": vec((cx, cy, cz)), "Terrorists": waves})
    return sectors


# --------------------------------------------------------------------------------------------
# Enemy presets. Soldier figures: hit points, shots per burst, damage per hit, point-blank bonus
# (percent), s between shots, accuracy (percent), blast radius (m); ranges in m, times in s,
# speed in m/s, view angle in degrees, cover range in percent of the shooting range.

def preset(hp, burst, dmg, fire_rate, accuracy, shoot, activate, listen, speed, stop=8,
           blast=0, fuse=0, view=70, shoot_min=1.5, shoot_max=3, death_alert=15, bursts=4,
           min_bursts=2, stay=2.5, cover=40, dist_bonus=15):
    return {
        "Damage": {"HP": hp},
        "Attack": {"BurstShots": burst, "DMG": dmg, "DistanceDMGX": dist_bonus,
                   "FireRate": fire_rate, "Accuracy": accuracy, "BlastRadius": blast},
        "AI": {"ShootRange": shoot, "ActivateRange": activate, "ListenRange": listen,
               "ExplodeTimer": fuse, "ViewAngle": view, "ShootDurationMin": shoot_min,
               "ShootDurationMax": shoot_max, "StopDistance": stop, "DeathAlertRadius": death_alert,
               "Speed": speed, "burstsInCover": bursts, "minBurstsInCover": min_bursts,
               "stayInCover": stay, "percentageCoverRange": cover},
    }


PRESETS = {
    "Training": preset(1, 1, 0, 1, 0, 0, 0, 0, 0, view=0),
    "Easy": preset(100, 3, 4, 0.2, 40, 25, 30, 20, 3.5),
    "Normal": preset(140, 3, 5, 0.18, 50, 30, 35, 25, 3.8),
    "Normal2": preset(160, 4, 5, 0.16, 55, 32, 38, 25, 4.0),
    "Normal3": preset(180, 4, 6, 0.15, 60, 35, 40, 28, 4.0),
    "Normal4": preset(200, 5, 6, 0.14, 62, 36, 42, 30, 4.2),
    "Hard": preset(240, 5, 7, 0.13, 65, 38, 45, 30, 4.4),
    "Static1": preset(140, 3, 5, 0.18, 50, 30, 30, 20, 0),
    "Static2": preset(170, 4, 6, 0.16, 55, 34, 36, 24, 0),
    "Static3": preset(200, 4, 6, 0.15, 60, 36, 40, 26, 0),
    "Static4": preset(230, 5, 7, 0.14, 65, 38, 42, 28, 0),
    "Stealth1": preset(120, 3, 6, 0.18, 55, 28, 20, 10, 3.2, view=50),
    "Stealth2": preset(150, 3, 7, 0.16, 60, 30, 22, 12, 3.4, view=60),
    "Suicide1": preset(90, 1, 0, 1, 0, 3, 40, 30, 5.5, stop=2, blast=6, fuse=1.5),
    "Suicide2": preset(120, 1, 0, 1, 0, 3, 45, 35, 6.0, stop=2, blast=7, fuse=1.2),
    "Gunner1": preset(400, 8, 4, 0.1, 45, 60, 70, 40, 0),
    "Gunner2": preset(500, 10, 5, 0.09, 50, 65, 75, 45, 0),
    "Sniper1": preset(120, 1, 18, 2.5, 70, 120, 130, 60, 0, dist_bonus=0),
    "Sniper2": preset(150, 1, 22, 2.2, 75, 130, 140, 60, 0, dist_bonus=0),
    "Bazooka1": preset(200, 1, 40, 4, 60, 60, 70, 40, 3.5, stop=20),
    "Bazooka2": preset(250, 1, 50, 3.5, 65, 65, 75, 45, 3.5, stop=20),
    "Cover1": preset(160, 4, 5, 0.15, 55, 35, 40, 30, 4.0),
    "Cover2": preset(190, 5, 6, 0.14, 60, 38, 45, 32, 4.2, bursts=5),
    "Cover3": preset(220, 5, 7, 0.13, 65, 40, 50, 35, 4.4, bursts=6, min_bursts=3),
    "CoverE": preset(180, 4, 6, 0.14, 60, 40, 999, 40, 4.2),
}

# Grenade presets "Grenade" + n: s between throws, distance at which throwing starts and stops (m),
# blast radius (m) and damage.
GRENADES = {
    f"Grenade{n}": {"ThrowTime": t, "ThrowDistanceActivate": on, "ThrowDistanceDeActivate": off,
                    "DamageRadius": r, "DMG": d}
    for n, (t, on, off, r, d) in enumerate(
        [(9, 25, 8, 5, 40), (8, 28, 8, 6, 50), (7, 30, 7, 6.5, 60), (6, 32, 6, 7, 70)], start=1)
}

# --------------------------------------------------------------------------------------------
# Guns of the shop, in shop order. "soft" prices are cash, "hard" ones medals. Figures: range (m),
# damage, accuracy (percent) at level 1 and at the top level, s between shots, point-blank
# bonus (percent), ammunition carried, rounds per magazine.

GUNS = [
    # key, index, order, name, price, cur, fire, rng, dmg, accuracy, bonus, cap, bpr, upgrade, max
    ("Mp5", 4, 1, "MP5", 200, "soft", 0.09, (30, 45), (22, 38), (55, 80), 12, 240, (30, 40), (80, "soft"), 4),
    ("M1911", 2, 2, "M1911", 100, "soft", 0.25, (20, 32), (26, 42), (60, 85), 10, 84, (7, 11), (60, "soft"), 4),
    ("Shotgun", 3, 3, "Shotgun", 450, "soft", 0.9, (12, 20), (70, 110), (40, 60), 40, 48, (6, 10), (150, "soft"), 4),
    ("AK47", 5, 4, "AK-47", 700, "soft", 0.11, (40, 55), (30, 50), (50, 75), 15, 270, (30, 42), (200, "soft"), 4),
    ("M1911S", 20, 5, "M1911-S", 25, "hard", 0.3, (18, 28), (30, 46), (65, 90), 10, 70, (8, 12), (10, "hard"), 4),
    ("M4", 6, 6, "M4", 1200, "soft", 0.1, (45, 60), (34, 54), (60, 85), 15, 300, (30, 45), (300, "soft"), 4),
    ("Sniper", 7, 7, "Sniper Rifle", 40, "hard", 1.2, (55, 65), (80, 120), (80, 98), 20, 40, (5, 8), (15, "hard"), 4),
    ("AK47_2", 10, 8, "Uzi CO2", 1800, "soft", 0.07, (30, 45), (28, 46), (55, 80), 12, 400, (40, 60), (400, "soft"), 4),
    ("Shotgun_1", 15, 9, "SWAT Shotgun", 60, "hard", 0.7, (14, 22), (80, 118), (45, 65), 40, 64, (8, 12), (20, "hard"), 4),
    ("Sniper_1", 13, 10, "Dragunov Sniper", 80, "hard", 1.0, (58, 65), (90, 120), (85, 98), 20, 50, (10, 14), (25, "hard"), 4),
    ("M4_3", 16, 11, "FNP-90", 3000, "soft", 0.08, (48, 62), (38, 58), (65, 90), 15, 350, (50, 70), (600, "soft"), 5),
    ("Sniper_2", 18, 12, "DRS-50 Sniper", 120, "hard", 1.4, (60, 65), (100, 120), (90, 100), 25, 40, (5, 8), (35, "hard"), 5),
]

# Grenade and armor levels 1 to 4: price, blast range (m) and damage / armor hit points, price of
# the step to the next level.
GRENADE_LEVELS = [(50, 6, 150, (300, "soft")), (80, 7, 200, (600, "soft")), (120, 8, 250, (10, "hard")),
                  (160, 9, 300, (0, "soft"))]
ARMOR_LEVELS = [(150, 200, (400, "soft")), (200, 300, (800, "soft")), (250, 400, (15, "hard")),
                (300, 500, (0, "soft"))]

# --------------------------------------------------------------------------------------------
# Achievements: type, table rewards (medals before the 0.6 factor), conditions.
# "MissionsCompleted", which the mission milestones count, rises only by winning missions 1 to 23.

MISSIONS_COMPLETED_MAX = 23

WEAPON_KILL_TYPES = ["k_weaponAK47Kills", "k_weaponM4Kills", "k_weaponMP5Kills", "k_weaponM1911Kills",
                     "k_weaponShotgunKills", "k_weaponSWAT_ShotgunKills", "k_weaponFNP_90Kills",
                     "k_weaponUzi_CO2Kills", "k_weaponSniperRifleKills", "k_weaponSniperRifle_1Kills",
                     "k_weaponDRS_50_Kills"]
ACHIEVEMENTS = (
    [("k_totalKills", [10, 25, 50, 100, 150], [50, 100, 250, 500, 1000]),
     ("k_totalHeadKills", [10, 25, 50, 100], [10, 50, 100, 250]),
     ("k_totalTimePlayed", [10, 25, 50, 100], [30, 60, 120, 300]),
     ("k_mission", [10, 25, 50, 100, 150], [5, 10, 15, 20, MISSIONS_COMPLETED_MAX])]
    + [(t, [10, 25, 50], [25, 100, 250]) for t in WEAPON_KILL_TYPES]
    + [(f"k_longest_{d}", [10, 25], [5, 25]) for d in range(30, 111, 10)]
)

# --------------------------------------------------------------------------------------------
# Writing.

def plist_value(v, depth):
    pad = "\t" * depth
    if isinstance(v, dict):
        if not v:
            return f"{pad}<dict/>\n"
        out = f"{pad}<dict>\n"
        for k, item in v.items():
            out += f"{pad}\t<key>{escape(k)}</key>\n" + plist_value(item, depth + 1)
        return out + f"{pad}</dict>\n"
    if isinstance(v, list):
        if not v:
            return f"{pad}<array/>\n"
        return f"{pad}<array>\n" + "".join(plist_value(i, depth + 1) for i in v) + f"{pad}</array>\n"
    text = f"{v:g}" if isinstance(v, float) else str(v)
    return f"{pad}<string>{escape(text)}</string>\n"


def write_plist(name, root):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n' + plist_value(root, 0) + "</plist>\n")
    path = os.path.join(ROOT, "Plists", name + ".xml")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"wrote {os.path.relpath(path, ROOT)} ({len(text)} bytes)")


def game_configurations():
    config = {}
    for name, waves in story_waves().items():
        config[name] = {"Terrorists": waves}
    for number, name, scene, _ in MISSIONS:
        if number >= 37:
            config[name] = {"Sectors": endless_sectors(scene)}
    missing = [n for _, n, *_ in MISSIONS if n not in config]
    assert not missing, f"missions without waves: {missing}"
    config["TerroristsProperties"] = {**PRESETS, **GRENADES}
    return config


def mission_configurations():
    texts = text_table.MISSION_TEXTS
    missions = []
    for number, name, scene, health in MISSIONS:
        title, description = texts[2 * (number - 1)][0], texts[2 * (number - 1) + 1][0]
        missions.append({"enumValue": name, "Title": title, "Description": description,
                         "reward": 65 + 5 * (number - 1), "playerHealth": health,
                         "chapter": CHAPTER_OF[number], "SpriteNo": int(scene[-1])})
    chapters = [{"qualificationStars": s} for s in QUALIFICATION_STARS]
    return {"Missions": missions, "Chapters": chapters, "totalChapters": len(chapters)}


def weapons_configurations():
    weapons = {}
    for (key, index, order, name, price, currency, fire, rng, dmg, acc, bonus, cap, bpr, upgrade,
         max_up) in GUNS:
        weapons[key] = {"Price": price, "Currency": currency, "FireRate": fire, "RNGi": rng[0],
                        "RNGf": rng[1], "DMGi": dmg[0], "DMGf": dmg[1], "AccuracyMin": acc[0],
                        "AccuracyMax": acc[1], "DistanceDMGX": bonus, "MagazineCap": cap,
                        "BPRi": bpr[0], "BPRf": bpr[1], "UpgradeCost": upgrade[0],
                        "UpgradeCurrency": upgrade[1], "MaxUpgrades": max_up, "Name": name,
                        "UsedGameIndex": index, "order": order}
    grenade = {f"Level{i}": {"Price": p, "Currency": "soft", "RNG": r, "DMG": d, "UpgradeCost": u[0],
                             "UpgradeCurrency": u[1]}
               for i, (p, r, d, u) in enumerate(GRENADE_LEVELS, start=1)}
    armor = {f"Level{i}": {"Price": p, "Currency": "soft", "Health": h, "UpgradeCost": u[0],
                           "UpgradeCurrency": u[1]}
             for i, (p, h, u) in enumerate(ARMOR_LEVELS, start=1)}
    return {"Weapons": weapons, "Grenade": grenade, "Armor": armor}


def achievements():
    for t, _, conditions in ACHIEVEMENTS:
        assert t != "k_mission" or max(conditions) <= MISSIONS_COMPLETED_MAX, conditions
    rows = [{"type": t, "rewards": r, "conditions": c} for t, r, c in ACHIEVEMENTS]
    return {"Achievements": {"AllAchievements": rows}}


LANGUAGES = ["English", "Arabic", "French", "Russian", "Chinese", "Japanese", "Persian", "Spanish",
             "Portuguese", "German", "Turkish"]
NUMBER = re.compile(r"^\s*[+-]?(\d[\d,]*)?(\.\d*)?([eE][+-]?\d+)?\s*$")
DIGITS = re.compile(r"\d+")
TAG = re.compile(r"<[^>]*>")


def csv_cell(text):
    assert '"' not in text and "\\" not in text and "\n" not in text, text
    assert not (NUMBER.match(text) and re.search(r"\d", text)), f"cell reads as a number: {text}"
    return f'"{text}"' if "," in text else text


def write_localization():
    assert len(LANGUAGES) == len(text_table.Text._fields)
    rows = []
    seen = set()
    for group in (text_table.MISSION_TEXTS, text_table.OBJECTIVES, text_table.BANNERS,
                  text_table.WORDS):
        for text in group:
            english = text.en
            key = english.replace(".", "").lower()
            assert key not in seen, f"term listed twice: {english}"
            seen.add(key)
            for lang, cell in zip(LANGUAGES, text):
                assert cell.strip(), f"no {lang} text for: {english}"
                assert sorted(DIGITS.findall(cell)) == sorted(DIGITS.findall(english)), (lang, cell)
                assert TAG.findall(cell) == TAG.findall(english), (lang, cell)
            rows.append(list(text) + [english])
    lines = [",".join(LANGUAGES + ["Term"])] + [",".join(csv_cell(c) for c in r) for r in rows]
    path = os.path.join(ROOT, "FPSLocalizationFileNew.csv")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {os.path.relpath(path, ROOT)} ({len(rows)} terms)")


def main():
    os.makedirs(os.path.join(ROOT, "Plists"), exist_ok=True)
    write_plist("GameConfigurations", game_configurations())
    write_plist("MissionConfigurations", mission_configurations())
    write_plist("WeaponsConfigurations", weapons_configurations())
    write_plist("Achievements", achievements())
    write_localization()


if __name__ == "__main__":
    main()
