#!/usr/bin/env python3
"""Writes the small mission-object prefabs the mission scenes place.

    python3 tools/gen_mission_objects.py

Outputs (committed), under resources/Prefabs/:
  Blockage: the road blockage of mission 24, a BlockageManager over three breakable props (Hit,
    with their debris "BlockageDebris") and the transparent wall that keeps the road shut;
  BlockageDebris: what a broken prop leaves;
  WeaponShipment: a weapon shipment of mission 25, a WeaponRepository over its crates (Hit) and the
    props removed with it;
  PassageDetector: a BeforeAfterSystem with its three BeforeAfterPoint triggers, before, centre
    and after, 4 m apart along z;
  MedicBox: the health box (MedicBoxScript, 25 hit points), a trigger the player walks into.
The props sit on layer 19 (breakable props: blasts reach them, enemies do not see through them).
Ids are local to each document.
"""

from prefab_doc import Doc, comp, prefab, ref, write


PROP_LAYER = 19
BEFORE, CENTER, AFTER = 0, 1, 2  # BeforeAfterPoint.PointType


def crate(d, name, position, material, debris=None, size=(1, 1, 1)):
    fields = {"DestroyedObject": prefab(debris)} if debris else {}
    return d.node(name, [
        comp("BoxCollider", size=list(size)),
        comp("Rigidbody", isKinematic=True, mass=40),
        comp("MeshRenderer", materials=[material]),
        comp("Hit", **fields),
    ], tag="Wood", layer=PROP_LAYER, position=position)


def blockage():
    d = Doc()
    root, wall = d.id(), d.id()
    props = [crate(d, "BlockageProp%d" % i, (x, 0.5, 0), "BlockageCrate", debris="BlockageDebris")
             for i, x in enumerate((-1.5, 0, 1.5))]
    wall_node = d.node("TransparentWall", [comp("BoxCollider", size=[6, 4, 0.5])],
                       position=(0, 2, 1.5), oid=wall)
    write("Blockage", [d.node("Blockage", [comp("BlockageManager", transparentWall=ref(wall))],
                              props + [wall_node], oid=root)])


def blockage_debris():
    d = Doc()
    write("BlockageDebris", [d.node("BlockageDebris", [
        comp("MeshRenderer", materials=["BlockageCrateBroken"]),
    ], tag="Wood")])


def weapon_shipment():
    d = Doc()
    tarp, light = d.id(), d.id()
    crates = [crate(d, "WeaponCrate%d" % i, (x, 0.5, 0), "WeaponCrate", size=(1.2, 1, 0.8))
              for i, x in enumerate((-0.7, 0.7))]
    extras = [
        d.node("Tarpaulin", [comp("MeshRenderer", materials=["Tarpaulin"])],
               position=(0, 1.1, 0), oid=tarp),
        d.node("ShipmentLight", [comp("Light", type=2, range=6, intensity=1.2)],
               position=(0, 2.5, 0), oid=light),
    ]
    write("WeaponShipment", [d.node("WeaponShipment", [
        comp("WeaponRepository", destroyables=[ref(tarp), ref(light)]),
    ], crates + extras)])


def passage_detector():
    d = Doc()
    system = d.id()
    points = []
    for name, kind, z in (("BeforePoint", BEFORE, -4), ("CenterPoint", CENTER, 0),
                          ("AfterPoint", AFTER, 4)):
        points.append(d.node(name, [
            comp("BoxCollider", isTrigger=True, size=[8, 4, 1], center=[0, 2, 0]),
            comp("BeforeAfterPoint", baSystem=ref(system), pointType=kind),
        ], position=(0, 0, z)))
    write("PassageDetector", [d.node("PassageDetector", [
        comp("BeforeAfterSystem", cid=system),
    ], points)])


def medic_box():
    d = Doc()
    write("MedicBox", [d.node("MedicBox", [
        comp("MeshRenderer", materials=["MedicBox"]),
        comp("SphereCollider", isTrigger=True, radius=1, center=[0, 0.5, 0]),
        comp("MedicBoxScript", pickupSound="Sounds/HealthPickup", healthToAdd=25,
             notifyText="Health Picked", removeOnUse=True),
    ], tag="PickUp")])


def main():
    blockage()
    blockage_debris()
    weapon_shipment()
    passage_detector()
    medic_box()


if __name__ == "__main__":
    main()
