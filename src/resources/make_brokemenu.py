#!/usr/bin/env python3
"""Draws the main window's picture "BROKEMENU" and writes it as brokemenu.bmp.

A 231 x 111 pixel, 16-colour, uncompressed Windows bitmap: a bright magenta
panel with a dark purple drop shadow to the lower left, and eight dark purple
recessed slots in two columns of four. The main window stretches it into the
rectangle (95, 135) 460 x 257 of its client area, where each slot lies under
one of the 100 x 20 buttons at x 200 and 385, y 164, 213, 262 and 310.

Run it from anywhere: python3 src/resources/make_brokemenu.py
"""

import os
import struct

WIDTH, HEIGHT = 231, 111

# The 16 colours of the standard VGA palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_PURPLE, SILVER, GREY, BRIGHT_MAGENTA, WHITE = 0, 5, 7, 8, 13, 15

BACKGROUND = WHITE
PANEL = (10, 2, 229, 103)          # left, top, right, bottom (exclusive)
SHADOW_OFFSET = (-6, 6)            # to the lower left
SLOT_COLUMNS = [(50, 106), (143, 199)]
SLOT_ROWS = [(10, 24), (31, 45), (52, 66), (73, 87)]


def fill(pixels, left, top, right, bottom, colour):
    for y in range(top, bottom):
        for x in range(left, right):
            pixels[y][x] = colour


def draw():
    pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]
    left, top, right, bottom = PANEL
    dx, dy = SHADOW_OFFSET
    fill(pixels, left + dx, top + dy, right + dx, bottom + dy, DARK_PURPLE)
    fill(pixels, left, top, right, bottom, BRIGHT_MAGENTA)
    for (x0, x1) in SLOT_COLUMNS:
        for (y0, y1) in SLOT_ROWS:
            fill(pixels, x0, y0, x1, y1, DARK_PURPLE)
            # Recessed: the light falls from the upper left, so the upper and
            # left edges lie in shade and the lower and right edges catch it.
            fill(pixels, x0, y0, x1, y0 + 1, BLACK)
            fill(pixels, x0, y0, x0 + 1, y1, BLACK)
            fill(pixels, x0 + 1, y1 - 1, x1, y1, WHITE)
            fill(pixels, x1 - 1, y0 + 1, x1, y1, WHITE)
    return pixels


def bmp_bytes(pixels):
    row_size = ((WIDTH * 4 + 31) // 32) * 4
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(0, WIDTH, 2):
            high = pixels[y][x]
            low = pixels[y][x + 1] if x + 1 < WIDTH else 0
            row.append((high << 4) | low)
        row.extend(b"\0" * (row_size - len(row)))
        rows.append(bytes(row))
    image = b"".join(rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header_size = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(image), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(image), 2835, 2835, 16, 16)
    return file_header + info_header + palette + image


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "brokemenu.bmp")
    with open(out, "wb") as f:
        f.write(bmp_bytes(draw()))


if __name__ == "__main__":
    main()
