"""What the prefab generators share: a document of objects with ids handed out in order, its
components and references, and writing a prefab under resources/Prefabs."""

import json
import os

PREFABS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Prefabs")


class Doc:
    def __init__(self):
        self.next = 1

    def id(self):
        i = self.next
        self.next += 1
        return i

    def instance(self, prefab, name, position, overrides=()):
        o = {"prefab": "Prefabs/" + prefab, "id": self.id(), "name": name,
             "transform": {"position": list(position)}}
        if overrides:
            o["overrides"] = list(overrides)
        return o

    def node(self, name, components=(), children=(), active=True, tag=None, layer=None,
             position=None, oid=None):
        o = {"id": oid if oid is not None else self.id(), "name": name}
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if not active:
            o["active"] = False
        if position is not None:
            o["transform"] = {"position": list(position)}
        if components:
            o["components"] = list(components)
        if children:
            o["children"] = list(children)
        return o


def comp(type_, cid=None, enabled=None, **fields):
    c = {"type": type_}
    if cid is not None:
        c["id"] = cid
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(i):
    return {"ref": i}


def prefab(name):
    return {"prefab": "Prefabs/" + name}


def write(name, doc_objects):
    path = os.path.join(PREFABS, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"objects": doc_objects}, f, indent=1)
        f.write("\n")
