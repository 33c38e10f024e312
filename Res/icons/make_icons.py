#!/usr/bin/env python3
"""Draws Nimbrel's icons and writes them as PNG files at 16, 32 and 64 pixels.

Each icon is a rounded tile in its own colour with a white glyph made of a few
simple shapes, so it stays legible at 16 pixels. Shapes are tested per
sub-pixel (4x4 samples a pixel) in a unit square; no image library is needed.
Run it from anywhere: ./make_icons.py writes next to itself.
"""

import math
import os
import struct
import zlib

SIZES = (16, 32, 64)
SAMPLES = 4
WHITE = (255, 255, 255)


# Shapes: functions of (x, y) in [0, 1] returning True inside.

def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# Glyphs.

def bubble(x0=0.2, y0=0.24, x1=0.8, y1=0.64):
    return union(rounded_rect(x0, y0, x1, y1, 0.1),
                 polygon([(x0 + 0.1, y1 - 0.02), (x0 + 0.28, y1 - 0.02), (x0 + 0.08, y1 + 0.16)]))


def person(cx, top, scale=1.0):
    head = circle(cx, top + 0.1 * scale, 0.09 * scale)
    body = rounded_rect(cx - 0.16 * scale, top + 0.22 * scale, cx + 0.16 * scale, top + 0.5 * scale, 0.12 * scale)
    return union(head, body)


def handset():
    # A receiver curving from the earpiece at the upper left to the mouthpiece
    # at the lower right, around an empty upper-right corner.
    cx, cy, r = 0.8, 0.2, 0.5
    handle = lambda x, y: ring(cx, cy, r, 0.14)(x, y) and x <= cx and y >= cy
    return union(handle, circle(cx - r + 0.08, cy + 0.04, 0.12), circle(cx - 0.04, cy + r - 0.08, 0.12))


def clock(cx=0.5, cy=0.5, r=0.3):
    return union(ring(cx, cy, r, 0.08), segment(cx, cy, cx, cy - r * 0.62, 0.08), segment(cx, cy, cx + r * 0.5, cy, 0.08))


def arrow_down(cx, y0, y1, width=0.12, head=0.14):
    return union(rect(cx - width / 2, y0, cx + width / 2, y1 - head),
                 polygon([(cx - head * 1.3, y1 - head), (cx + head * 1.3, y1 - head), (cx, y1)]))


def arrow_up(cx, y0, y1, width=0.12, head=0.14):
    return union(rect(cx - width / 2, y0 + head, cx + width / 2, y1),
                 polygon([(cx - head * 1.3, y0 + head), (cx + head * 1.3, y0 + head), (cx, y0)]))


def tray():
    return union(rect(0.2, 0.66, 0.8, 0.76), rect(0.2, 0.5, 0.29, 0.76), rect(0.71, 0.5, 0.8, 0.76))


def document():
    page = polygon([(0.28, 0.18), (0.6, 0.18), (0.74, 0.32), (0.74, 0.82), (0.28, 0.82)])
    lines = union(rect(0.36, 0.42, 0.66, 0.48), rect(0.36, 0.54, 0.66, 0.6), rect(0.36, 0.66, 0.58, 0.72))
    return page, lines


def bars():
    return union(rect(0.2, 0.56, 0.32, 0.8), rect(0.44, 0.36, 0.56, 0.8), rect(0.68, 0.2, 0.8, 0.8))


ICONS = {
    # The program icon: a speech bubble on a teal tile.
    101: ((0, 137, 123), [(bubble(), WHITE), (union(circle(0.36, 0.44, 0.05), circle(0.5, 0.44, 0.05), circle(0.64, 0.44, 0.05)), (0, 137, 123))]),
    # A group of contacts.
    102: ((63, 81, 181), [(person(0.34, 0.22, 0.9), (197, 202, 233)), (person(0.62, 0.26, 1.05), WHITE)]),
    # A scheduled text: a clock.
    104: ((239, 108, 0), [(clock(), WHITE)]),
    # Backup: an arrow into a tray.
    105: ((46, 125, 50), [(arrow_down(0.5, 0.18, 0.62), WHITE), (tray(), WHITE)]),
    # Restore: an arrow out of a tray.
    106: ((21, 101, 192), [(arrow_up(0.5, 0.16, 0.6), WHITE), (tray(), WHITE)]),
    # Export: a text document.
    107: ((96, 125, 139), [(document()[0], WHITE), (document()[1], (96, 125, 139))]),
    # The contact with the most messages: an upward arrow.
    108: ((46, 125, 50), [(arrow_up(0.5, 0.2, 0.8, 0.16, 0.2), WHITE)]),
    # The contact with the fewest messages: a downward arrow.
    109: ((198, 40, 40), [(arrow_down(0.5, 0.2, 0.8, 0.16, 0.2), WHITE)]),
    # Features: own number, groups, missed calls, scheduled texts, statistics, backup.
    150: ((0, 137, 123), [(bubble(0.16, 0.2, 0.66, 0.54), WHITE), (person(0.7, 0.42, 0.8), (178, 223, 219))]),
    151: ((63, 81, 181), [(person(0.32, 0.22, 0.9), (197, 202, 233)), (person(0.64, 0.26, 1.05), WHITE)]),
    152: ((198, 40, 40), [(handset(), WHITE), (union(segment(0.56, 0.44, 0.8, 0.2, 0.08), polygon([(0.56, 0.24), (0.56, 0.44), (0.76, 0.44)])), (255, 205, 210))]),
    153: ((239, 108, 0), [(clock(0.5, 0.5, 0.32), WHITE)]),
    154: ((123, 31, 162), [(bars(), WHITE)]),
    155: ((46, 125, 50), [(arrow_down(0.5, 0.16, 0.6), WHITE), (tray(), WHITE)]),
}


def render(tile_colour, layers, size):
    tile = rounded_rect(0.04, 0.04, 0.96, 0.96, 0.2)
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    if not tile(x, y):
                        continue
                    colour = tile_colour
                    for shape, layer_colour in layers:
                        if shape(x, y):
                            colour = layer_colour
                    r += colour[0]
                    g += colour[1]
                    b += colour[2]
                    a += 1
            n = SAMPLES * SAMPLES
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for icon_id, (tile_colour, layers) in ICONS.items():
        for size in SIZES:
            write_png(os.path.join(here, f"icon{icon_id}_{size}.png"), render(tile_colour, layers, size))


if __name__ == "__main__":
    main()
