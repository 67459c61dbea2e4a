#!/usr/bin/env python3
"""Writes the small generated textures under content/textures/ (standard library only)."""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")


def alpha(value):
    """A 0..1 coverage as an 8-bit alpha."""
    return max(0, min(255, int(round(value * 255))))


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def ground(x, y):
    # Grass on top, earth below, a fixed speckle so the tiling shows.
    if y < 8:
        shade = 150 + (x * 7 + y * 3) % 4 * 12
        return (60, shade, 50, 255)
    speck = (x * 13 + y * 29) % 11 == 0
    return (96, 64, 38, 255) if speck else (134, 94, 56, 255)


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "ground.png"), 32, 32, ground)
