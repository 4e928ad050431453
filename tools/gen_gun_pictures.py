#!/usr/bin/env python3
"""Writes the shop's gun pictures: a side view of each gun of the weapon table and its glow.

    python3 tools/gen_gun_pictures.py

Outputs (committed): resources/Guns/<n>.png and resources/Guns/Glow/<n>_glow.png, where n is the
gun's UsedGameIndex in "Plists/WeaponsConfigurations". Each picture is 256 x 128 pixels, RGBA: a
flat silhouette made of the parts of the gun's kind; the glow is the silhouette widened by a few
pixels in a warm colour that fades outward.
"""

import os
import plistlib
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
W, H = 256, 128
GLOW_PIXELS = 6

# Parts as rectangles (x, y, width, height) with y downward; one list per kind of gun.
KINDS = {
    "pistol": [(70, 44, 110, 18), (84, 62, 26, 44), (150, 62, 10, 10)],
    "smg": [(50, 46, 140, 20), (190, 50, 30, 8), (112, 66, 18, 40), (76, 66, 20, 30),
            (20, 50, 30, 12)],
    "rifle": [(40, 48, 150, 18), (190, 52, 46, 6), (122, 66, 16, 34), (86, 66, 20, 28),
              (8, 46, 34, 26)],
    "shotgun": [(44, 50, 140, 14), (184, 52, 56, 8), (120, 64, 50, 10), (86, 64, 20, 28),
                (6, 48, 40, 24)],
    "sniper": [(40, 52, 150, 14), (190, 55, 60, 6), (90, 34, 80, 12), (116, 66, 14, 30),
               (84, 66, 18, 26), (4, 50, 38, 26)],
}
BODY = (58, 62, 70, 255)
GLOW = (255, 196, 64)


def kind_of(name):
    if name.startswith("M1911"):
        return "pistol"
    if name.startswith("Sniper"):
        return "sniper"
    if name.startswith("Shotgun"):
        return "shotgun"
    if name in ("Mp5", "AK47_2", "M4_3"):
        return "smg"
    return "rifle"


def silhouette(kind):
    mask = [[False] * W for _ in range(H)]
    for x0, y0, w, h in KINDS[kind]:
        for y in range(max(0, y0), min(H, y0 + h)):
            for x in range(max(0, x0), min(W, x0 + w)):
                mask[y][x] = True
    return mask


def picture(mask):
    return [[BODY if mask[y][x] else (0, 0, 0, 0) for x in range(W)] for y in range(H)]


def glow(mask):
    # Distance in 4-neighbour steps from the silhouette, up to GLOW_PIXELS.
    dist = [[0 if mask[y][x] else None for x in range(W)] for y in range(H)]
    for step in range(1, GLOW_PIXELS + 1):
        grown = []
        for y in range(H):
            for x in range(W):
                if dist[y][x] is None and any(
                        0 <= x + dx < W and 0 <= y + dy < H and dist[y + dy][x + dx] == step - 1
                        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    grown.append((x, y))
        for x, y in grown:
            dist[y][x] = step
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            d = dist[y][x]
            alpha = 0 if d is None else int(255 * (1 - d / (GLOW_PIXELS + 1)))
            row.append(GLOW + (alpha,))
        rows.append(row)
    return rows


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)
    print(f"wrote {path}")


def main():
    with open(os.path.join(ROOT, "Plists", "WeaponsConfigurations.xml"), "rb") as f:
        guns = plistlib.load(f)["Weapons"]
    for name, entry in guns.items():
        n = int(entry["UsedGameIndex"])
        mask = silhouette(kind_of(name))
        write(f"Guns/{n}.png", png(picture(mask)))
        write(f"Guns/Glow/{n}_glow.png", png(glow(mask)))


if __name__ == "__main__":
    main()
