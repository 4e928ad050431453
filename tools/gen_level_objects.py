#!/usr/bin/env python3
"""Writes the level-object prefabs of the mission scenes and the managers that hold them.

    python3 tools/gen_level_objects.py

Outputs (committed), under resources/Prefabs/:
  Hostage, Bomb, LandMine, Checkpoint, Package, Target: one object each;
  HostageManager, BombManager, LandMineManager, CollectibleManager, DestructibleManager: a
  manager with its waves (or its objects) of the prefabs above.
Layers: 26 hostages, 10 the shootable parts of bombs, mines and targets. The child names are the
ones the code looks up ("Canvas/SaveMe", "C4_Bomb/Canvas/BombText", "CPU/destroyCPUText"); the
hostage manager's object is named "HostageManager", as the blasts expect. Ids are local to each
document.
"""

from prefab_doc import Doc, comp, ref, write


HOSTAGE_LAYER = 26
MISSION_OBJECT_LAYER = 10
WORLD_SPACE = 2  # Canvas.renderMode


def rect(size=(1, 0.2)):
    return comp("RectTransform", sizeDelta=list(size))


def world_canvas(d, name, children, active=True, position=(0, 1.6, 0), oid=None):
    return d.node(name, [rect((2, 1)), comp("Canvas", renderMode=WORLD_SPACE)], children,
                  active=active, position=position, oid=oid)


def slider(d, name, max_value, value, active=True, oid=None):
    return d.node(name, [rect(), comp("Slider", minValue=0, maxValue=max_value, value=value)],
                  active=active, oid=oid)


def label(d, name, words, active=True, oid=None):
    return d.node(name, [rect(), comp("Text", text=words, fontSize=18, alignment=4)],
                  active=active, oid=oid)


# --- Single objects


def hostage():
    """Tied up with its release bar over it; the health bar is shown only for an escorted one."""
    d = Doc()
    root, script, anim, agent = d.id(), d.id(), d.id(), d.id()
    sitting, standing = d.id(), d.id()
    bar, health, blindfold = d.id(), d.id(), d.id()
    body_fade, head_fade = d.id(), d.id()
    children = [
        d.node("SittingCollider", [comp("CapsuleCollider", cid=sitting, center=[0, 0.6, 0],
                                        radius=0.35, height=1.2)],
               tag="Hostage", layer=HOSTAGE_LAYER),
        d.node("StandingCollider", [comp("CapsuleCollider", cid=standing, enabled=False,
                                         center=[0, 0.9, 0], radius=0.35, height=1.8)],
               tag="Hostage", layer=HOSTAGE_LAYER),
        d.node("Bip001 Spine2", [comp("Rigidbody", isKinematic=True, mass=20),
                                 comp("SphereCollider", radius=0.2)],
               tag="Flesh", layer=HOSTAGE_LAYER, position=(0, 1.0, 0)),
        d.node("Body", [comp("SkinnedMeshRenderer", materials=["Hostage"]),
                        comp("FadeOut", cid=body_fade)]),
        d.node("Head", [comp("SkinnedMeshRenderer", materials=["Hostage"]),
                        comp("FadeOut", cid=head_fade)], position=(0, 1.5, 0)),
        d.node("BlindFold", [comp("MeshRenderer", materials=["BlindFold"])], oid=blindfold,
               position=(0, 1.6, 0)),
        world_canvas(d, "Canvas", [
            slider(d, "ReleaseBar", 5, 0, active=False, oid=bar),
            label(d, "SaveMe", "Save me!"),
        ]),
        world_canvas(d, "HealthCanvas", [slider(d, "HealthBar", 1, 1, oid=health)],
                     active=False, position=(0, 2.0, 0)),
    ]
    write("Hostage", [d.node("Hostage", [
        comp("SphereCollider", isTrigger=True, radius=2, center=[0, 0.8, 0]),
        comp("Animator", cid=anim, runtimeAnimatorController="Hostage"),
        comp("NavMeshAgent", cid=agent, enabled=False, speed=7, stoppingDistance=1),
        comp("HostageScript", cid=script, timerValue=210, totalDiffuseTime=5, hitPoints=10,
             maxHitPoints=100, speed=7, dieSound="Sounds/HostageDie",
             slider=ref(bar), animator=ref(anim), blindFoldObj=ref(blindfold), agent=ref(agent),
             fadeOut1=ref(body_fade), fadeOut2=ref(head_fade), sittingCollider=ref(sitting),
             standingCollider=ref(standing), healthSlider=ref(health)),
    ], children, tag="Hostage", layer=HOSTAGE_LAYER, oid=root)])


def bomb():
    """A planted bomb: its "C4" hit collider, its own C4 explosive, the warning light, the
    countdown display and the mission's label, and its minimap marker."""
    d = Doc()
    root, timer, light, bar = d.id(), d.id(), d.id(), d.id()
    children = [
        d.node("C4", [comp("BoxCollider", size=[0.4, 0.3, 0.3])], tag="C4",
               layer=MISSION_OBJECT_LAYER),
        d.node("C4_Bomb", [comp("MeshRenderer", materials=["C4"])], [
            world_canvas(d, "Canvas", [label(d, "BombText", "Defuse the bomb!")],
                         position=(0, 0.8, 0)),
        ]),
        d.node("RedLight", [comp("MeshRenderer", materials=["BombLightRed"]),
                            comp("Light", type=2, color=[1, 0, 0, 1], intensity=1.5, range=3),
                            comp("Animator", runtimeAnimatorController="BombLight")],
               oid=light, position=(0, 0.2, 0)),
        world_canvas(d, "Display", [
            label(d, "Timer", "02:00", oid=timer),
            slider(d, "DefuseBar", 5, 0, active=False, oid=bar),
        ], position=(0, 0.5, 0)),
        d.node("MapMarker", [comp("MiniMapMarker", icon="Bomb", color=[1, 0, 0, 1])]),
    ]
    write("Bomb", [d.node("Bomb", [
        comp("SphereCollider", isTrigger=True, radius=2.5),
        comp("AudioSource", clip="Sounds/BombTick", loop=True, playOnAwake=True,
             spatialBlend=1),
        comp("GrenadeScript", isC4=True, explodeTimer=3),
        comp("BombScript", timerValue=120, totalDiffuseTime=5, greenLightMat="BombLightGreen",
             timerText=ref(timer), redLight=ref(light), slider=ref(bar)),
    ], children, oid=root)])


def land_mine():
    d = Doc()
    light = d.id()
    children = [
        d.node("Mine", [comp("BoxCollider", size=[0.4, 0.1, 0.4])], tag="Mine",
               layer=MISSION_OBJECT_LAYER),
        d.node("RedLight", [comp("MeshRenderer", materials=["MineLight"]),
                            comp("Animator", runtimeAnimatorController="MineLight")],
               oid=light, position=(0, 0.08, 0)),
    ]
    write("LandMine", [d.node("LandMine", [
        comp("SphereCollider", isTrigger=True, radius=0.8),
        comp("GrenadeScript", isLandmine=True, explodeTimer=3),
        comp("MineScript", redLight=ref(light)),
    ], children)])


def checkpoint():
    """The extraction point, hidden until the mission flow shows it."""
    d = Doc()
    marker = d.id()
    write("Checkpoint", [d.node("Checkpoint", [
        comp("MeshRenderer", enabled=False, materials=["CheckpointGlow"]),
        comp("SphereCollider", enabled=False, isTrigger=True, radius=3),
        comp("MiniMapMarker", icon="Checkpoint", color=[0, 1, 1, 1]),
        comp("Checkpoint", type=0, children=[ref(marker)]),
    ], [d.node("Beacon", [comp("MeshRenderer", materials=["CheckpointBeacon"])], oid=marker)],
        tag="Checkpoint")])


def package():
    d = Doc()
    model = d.id()
    write("Package", [d.node("Package", [
        comp("MeshRenderer", materials=["PackageGlow"]),
        comp("SphereCollider", isTrigger=True, radius=1.5),
        comp("MiniMapMarker", icon="Package", color=[1, 1, 0, 1]),
        comp("Checkpoint", type=4, children=[ref(model)]),
    ], [d.node("PackageModel", [comp("MeshRenderer", materials=["Package"])], oid=model)])])


def target():
    """A computer to blow up: the "destructible" hit collider with its label below it, and the
    monitor whose animator plays the destruction."""
    d = Doc()
    cpu_body, monitor_body, effect = d.id(), d.id(), d.id()
    children = [
        d.node("CPU", [comp("Rigidbody", cid=cpu_body, isKinematic=True, mass=15),
                       comp("BoxCollider", size=[0.5, 1, 0.6]),
                       comp("MeshRenderer", materials=["CPU"])],
               [d.node("destroyCPUText", [rect((2, 0.4)), comp("Canvas", renderMode=WORLD_SPACE),
                                           comp("Text", text="Destroy the computer!",
                                                fontSize=18, alignment=4)],
                       position=(0, 1.2, 0))],
               tag="destructible", layer=MISSION_OBJECT_LAYER),
        d.node("Monitor", [comp("Rigidbody", cid=monitor_body, isKinematic=True, mass=8),
                           comp("MeshRenderer", materials=["Monitor"])],
               [d.node("Screen", [comp("Animator", enabled=False,
                                       runtimeAnimatorController="TargetDestruction")])],
               position=(0.6, 0.8, 0)),
        d.node("Explosion", [comp("ParticleSystem")], active=False, oid=effect),
        d.node("MapMarker", [comp("MiniMapMarker", icon="Target", color=[1, 0.5, 0, 1])]),
    ]
    write("Target", [d.node("Target", [
        comp("AudioSource", playOnAwake=False, spatialBlend=1),
        comp("DestructableObject", explosionEffect=ref(effect),
             explosionSound="Sounds/TargetExplosion",
             rigidBodies=[ref(cpu_body), ref(monitor_body)]),
    ], children)])


# --- Managers


def hostage_manager():
    """Three waves, one for every enemy wave of the hostage missions; the last hostage is
    escorted to the goal."""
    d = Doc()
    root, goal = d.id(), d.id()
    layout = [[(-4, 0, 20), (4, 0, 20)], [(-6, 0, 45)], [(0, 0, 70)]]
    waves = []
    for w, spots in enumerate(layout):
        hostages = []
        for j, spot in enumerate(spots):
            fields = {"target": ref(goal)}
            if w == len(layout) - 1:
                fields["rescuableHostage"] = True
            hostages.append(d.instance("Hostage", f"Hostage {w}-{j}", spot, [
                {"component": "HostageScript", "fields": fields}]))
        waves.append(d.node(f"HostageWave{w}", children=hostages))
    wave_ids = [w["id"] for w in waves]
    write("HostageManager", [d.node("HostageManager", [
        comp("HostageManager", hostageWaves=[ref(i) for i in wave_ids],
             waveTimers=[210, 180, 150]),
    ], waves + [d.node("HostageGoal", oid=goal, position=(0, 0, -10))], oid=root)])


def bomb_manager():
    """Three waves of two bombs, one for every enemy wave of the bomb mission, and the bomb that
    goes off at the player when one of them does."""
    d = Doc()
    root, death = d.id(), d.id()
    layout = [[(-3, 0, 15), (3, 0, 18)], [(-5, 0, 40), (5, 0, 42)], [(-4, 0, 65), (4, 0, 68)]]
    waves = [d.node(f"BombWave{w}", children=[
        d.instance("Bomb", f"Bomb {w}-{j}", spot) for j, spot in enumerate(spots)])
        for w, spots in enumerate(layout)]
    write("BombManager", [d.node("BombManager", [
        comp("BombManager", bombWaves=[ref(w["id"]) for w in waves], waveTimers=[120, 100, 90],
             playerDeathBomb=ref(death)),
    ], waves + [d.node("PlayerDeathBomb", [comp("GrenadeScript", isC4=True, explodeTimer=0.1)],
                       oid=death)], oid=root)])


def land_mine_manager():
    d = Doc()
    spots = [(-2, 0, 30), (1, 0, 33), (3, 0, 36), (-1, 0, 39)]
    write("LandMineManager", [d.node("LandMineManager", [comp("LandMineManager")], [
        d.instance("LandMine", f"LandMine {i}", spot) for i, spot in enumerate(spots)])])


def collectible_manager():
    d = Doc()
    spots = [(-10, 0, 12), (8, 0, 25), (-6, 0, 40), (12, 0, 55), (0, 0, 70)]
    packages = [d.instance("Package", f"Package {i}", spot) for i, spot in enumerate(spots)]
    write("CollectibleManager", [d.node("CollectibleManager", [
        comp("CollectibleManager", timerLimit=120,
             collectibles=[ref(p["id"]) for p in packages]),
    ], packages)])


def destructible_manager():
    d = Doc()
    spots = [(-8, 0, 20), (6, 0, 45), (0, 0, 75)]
    targets = [d.instance("Target", f"Target {i}", spot) for i, spot in enumerate(spots)]
    write("DestructibleManager", [d.node("DestructibleManager", [
        comp("DestructibleManager", timerLimit=120,
             destructibles=[ref(t["id"]) for t in targets]),
    ], targets)])


if __name__ == "__main__":
    for make in (hostage, bomb, land_mine, checkpoint, package, target, hostage_manager,
                 bomb_manager, land_mine_manager, collectible_manager, destructible_manager):
        make()
