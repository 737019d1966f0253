#!/usr/bin/env python3
"""Draws the Quarlent icon and writes every form of it the program needs.

The mark: a rounded square in deep teal (a light-to-dark vertical gradient) with a white "Q" made
of a ring and a short diagonal tail. It is drawn from signed distance functions, so each size is
rendered at its own resolution with edge anti-aliasing instead of being scaled from one bitmap.

Outputs (paths relative to the repository root):
  icons/32x32.png, icons/128x128.png, icons/128x128@2x.png (256 x 256)
  icons/icon.ico   PNG entries of 32, 16, 24, 48, 64 and 256 pixels, in the order that the
                   program file's icon resource lists them
  icons/icon.icns  PNG entries from 16 to 1024 pixels
  config/default_window_icon.inc
                   the 32 x 32 picture as 4,096 RGBA bytes (row by row from the top), a C++
                   initializer list of 16 bytes a line; the same pixels as icons/32x32.png

Python 3 standard library only. The output is deterministic: running the script again on an
unchanged script gives byte-identical files.

Usage: python3 tools/make_icons.py   (from anywhere; paths are taken from the script's place)
"""

import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Colours, 8-bit sRGB.
TEAL_TOP = (0x17, 0x7E, 0x82)
TEAL_BOTTOM = (0x0A, 0x4D, 0x52)
WHITE = (0xFF, 0xFF, 0xFF)

# Geometry in units of the icon's side (0..1, y downwards).
MARGIN = 0.0625          # transparent border around the square
CORNER_RADIUS = 0.205    # of the rounded square
RING_CENTRE = (0.5, 0.475)
RING_RADIUS = 0.225      # to the middle of the stroke
RING_STROKE = 0.10
TAIL_FROM = (0.565, 0.575)
TAIL_TO = (0.735, 0.765)
TAIL_STROKE = 0.10


def rounded_square_distance(x, y):
    """Signed distance (units) to the rounded square; negative inside."""
    half = 0.5 - MARGIN
    qx = abs(x - 0.5) - (half - CORNER_RADIUS)
    qy = abs(y - 0.5) - (half - CORNER_RADIUS)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - CORNER_RADIUS


def ring_distance(x, y):
    return abs(math.hypot(x - RING_CENTRE[0], y - RING_CENTRE[1]) - RING_RADIUS) - RING_STROKE / 2


def tail_distance(x, y):
    """A capsule: a segment with round ends."""
    ax, ay = TAIL_FROM
    bx, by = TAIL_TO
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - t * dx, py - t * dy) - TAIL_STROKE / 2


def coverage(distance_units, size):
    """Share of a pixel covered by a shape, from the signed distance at its centre."""
    return max(0.0, min(1.0, 0.5 - distance_units * size))


def render(size):
    """The icon at size x size pixels: bytes of RGBA, row by row from the top."""
    pixels = bytearray()
    for row in range(size):
        y = (row + 0.5) / size
        t = y  # gradient position
        teal = [TEAL_TOP[i] + (TEAL_BOTTOM[i] - TEAL_TOP[i]) * t for i in range(3)]
        for column in range(size):
            x = (column + 0.5) / size
            square = coverage(rounded_square_distance(x, y), size)
            if square == 0.0:
                pixels += b"\x00\x00\x00\x00"
                continue
            mark = coverage(min(ring_distance(x, y), tail_distance(x, y)), size)
            colour = [teal[i] + (WHITE[i] - teal[i]) * mark for i in range(3)]
            pixels += bytes(round(c) for c in colour) + bytes([round(255 * square)])
    return bytes(pixels)


def png(size, rgba):
    """A PNG file: 8-bit RGBA, no interlace, filter type 0 on every row."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = size * 4
    raw = b"".join(b"\x00" + rgba[row * stride:(row + 1) * stride] for row in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """An ICO file whose entries are PNG images, in the given order. images: [(size, png)]."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    data = b""
    for size, image in images:
        side = 0 if size == 256 else size  # 0 stands for 256 in the one-byte fields
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return header + directory + data


# ICNS types that hold PNG data, with their pixel sizes.
ICNS_TYPES = [
    (b"icp4", 16), (b"icp5", 32), (b"ic11", 32), (b"ic12", 64), (b"ic07", 128),
    (b"ic13", 256), (b"ic08", 256), (b"ic14", 512), (b"ic09", 512), (b"ic10", 1024),
]


def icns(png_of_size):
    body = b"".join(kind + struct.pack(">I", 8 + len(png_of_size[size])) + png_of_size[size]
                    for kind, size in ICNS_TYPES)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def cpp_initializer(rgba):
    lines = [
        "// Generated by tools/make_icons.py; do not edit. The 32 x 32 default window icon: 4,096",
        "// bytes of RGBA, row by row from the top, the same pixels as icons/32x32.png.",
    ]
    for start in range(0, len(rgba), 16):
        lines.append(", ".join(f"0x{b:02x}" for b in rgba[start:start + 16]) + ",")
    return "\n".join(lines) + "\n"


def main():
    sizes = sorted({16, 24, 32, 48, 64, 128, 256, 512, 1024})
    rgba_of_size = {size: render(size) for size in sizes}
    png_of_size = {size: png(size, rgba_of_size[size]) for size in sizes}

    icons = ROOT / "icons"
    icons.mkdir(exist_ok=True)
    (icons / "32x32.png").write_bytes(png_of_size[32])
    (icons / "128x128.png").write_bytes(png_of_size[128])
    (icons / "128x128@2x.png").write_bytes(png_of_size[256])
    (icons / "icon.ico").write_bytes(ico([(s, png_of_size[s]) for s in (32, 16, 24, 48, 64, 256)]))
    (icons / "icon.icns").write_bytes(icns(png_of_size))

    assert len(rgba_of_size[32]) == 4096
    (ROOT / "config" / "default_window_icon.inc").write_text(cpp_initializer(rgba_of_size[32]))


if __name__ == "__main__":
    main()
