#!/usr/bin/env python3
"""Writes the mission scenes.

    python3 tools/gen_mission_scenes.py          # writes the scenes
    python3 tools/gen_mission_scenes.py --check  # exit status 1 when a written scene is stale

Each scene is a module in tools/scenes/ (its `SCENE` and `build()`); what they share is in
tools/scenes/common.py. Output (committed, never edited by hand): resources/Scenes/<SCENE>.json for
every module.
"""

import glob
import importlib
import os
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)

from scenes.common import stale, write  # noqa: E402


def scenes():
    out = {}
    for path in sorted(glob.glob(os.path.join(TOOLS, "scenes", "*.py"))):
        name = os.path.basename(path)[:-3]
        if name in ("__init__", "common"):
            continue
        module = importlib.import_module("scenes." + name)
        out[f"Scenes/{module.SCENE}.json"] = module.build()
    return out


def main():
    docs = scenes()
    if sys.argv[1:] == ["--check"]:
        old = [path for path, doc in docs.items() if stale(path, doc)]
        for path in old:
            print(f"{path} is not what tools/gen_mission_scenes.py writes; run it")
        sys.exit(1 if old else 0)
    for path, doc in docs.items():
        write(path, doc)


if __name__ == "__main__":
    main()
