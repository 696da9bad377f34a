#!/usr/bin/env python3
"""Draws the game's window icon, a tank seen from above on a round badge, into vorlak.ico.

The icon holds a 32 x 32 and a 16 x 16 picture, 32-bit with alpha. Run it again after a change:
    python3 make_icon.py vorlak.ico
"""

import struct
import sys


def pixel(x, y, size):
    """Colour (r, g, b, a) of one pixel, drawn in a 32 x 32 design space."""
    s = 32.0 / size
    px, py = (x + 0.5) * s, (y + 0.5) * s
    dx, dy = px - 16.0, py - 16.0
    if dx * dx + dy * dy > 15.5 * 15.5:
        return (0, 0, 0, 0)
    if dx * dx + dy * dy > 13.5 * 13.5:
        return (30, 40, 30, 255)  # rim
    if 14.5 <= px <= 17.5 and 4.0 <= py <= 14.0:
        return (20, 25, 20, 255)  # barrel
    if (8.0 <= px <= 11.0 or 21.0 <= px <= 24.0) and 9.0 <= py <= 25.0:
        return (45, 50, 40, 255)  # tracks
    if 11.0 < px < 21.0 and 11.0 <= py <= 24.0:
        if (px - 16.0) ** 2 + (py - 17.5) ** 2 <= 3.6 ** 2:
            return (150, 175, 90, 255)  # turret
        return (95, 125, 60, 255)  # hull
    return (205, 190, 140, 255)  # sand


def bitmap(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom row first
        row = b"".join(bytes((b, g, r, a)) for (r, g, b, a) in (pixel(x, y, size) for x in range(size)))
        rows.append(row)
    colour = b"".join(rows)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytes(mask_stride * size)  # alpha decides; the AND mask stays clear
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def main():
    sizes = (32, 16)
    images = [bitmap(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out += b"".join(images)
    with open(sys.argv[1] if len(sys.argv) > 1 else "vorlak.ico", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
