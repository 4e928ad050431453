"""What the prefab generators share: a document of objects with ids handed out in order, its
components and references, a screen rectangle, and writing a document under resources/."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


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


def rect(pos=(0, 0), size=(100, 100), fill=False):
    """A RectTransform at `pos` of its parent's centre, or filling the parent."""
    if fill:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    return comp("RectTransform", anchoredPosition=list(pos), sizeDelta=list(size))


def write_resource(relative, doc, ensure_ascii=True, announce=False):
    """Writes `doc` as resources/<relative>, making its folder if need be; `announce` prints the
    path written."""
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent=1, ensure_ascii=ensure_ascii)
        f.write("\n")
    if announce:
        print(f"wrote {relative}")


def write(name, doc_objects):
    write_resource(os.path.join("Prefabs", name + ".json"), {"objects": doc_objects})
