#!/usr/bin/env python3
"""Draws the program's icon, a piston on its connecting rod over the crank, as a
32 x 32 PNG in the 16 colours of the classic palette. Run it to remake
app/tenkaro-13.png after a change here."""
import math
import struct
import sys
import zlib

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CLEAR, BLACK, MAROON, GRAY, SILVER, WHITE, RED = None, 0, 1, 8, 7, 15, 9

SIZE = 32
pixels = [[CLEAR] * SIZE for _ in range(SIZE)]


def plot(x, y, colour):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        pixels[y][x] = colour


def disc(cx, cy, r, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                plot(x, y, colour)


def line(x0, y0, x1, y1, width, colour):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) + 1
    for i in range(steps + 1):
        t = i / steps
        disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)


def rect(x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            plot(x, y, colour)


crank_x, crank_y, radius = 16, 23, 6
angle = math.radians(40)  # from top dead centre
pin_x = crank_x + radius * math.sin(angle)
pin_y = crank_y - radius * math.cos(angle)
piston_y = 7

rect(9, 1, 11, 15, GRAY)  # cylinder walls
rect(21, 1, 23, 15, GRAY)
disc(crank_x, crank_y, 8.5, BLACK)  # crank web
disc(crank_x, crank_y, 7.5, SILVER)
disc(crank_x, crank_y, 2, BLACK)  # main journal
line(pin_x, pin_y, 16, piston_y + 3, 3.2, BLACK)  # connecting rod
line(pin_x, pin_y, 16, piston_y + 3, 1.6, MAROON)
rect(11, piston_y - 4, 21, piston_y + 5, BLACK)  # piston
rect(12, piston_y - 3, 20, piston_y + 4, RED)
rect(12, piston_y - 2, 20, piston_y - 1, MAROON)  # ring groove
disc(pin_x, pin_y, 2.2, BLACK)  # crank pin
disc(pin_x, pin_y, 1.2, WHITE)


def png(path):
    transparent = 16  # index past the palette: the clear pixels
    rows = b""
    for row in pixels:
        # 8 bits a pixel: the 16 colours and the clear entry do not fit in 4.
        rows += b"\x00" + bytes(transparent if c is None else c for c in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    plte = b"".join(bytes(c) for c in PALETTE) + b"\x00\x00\x00"
    trns = b"\xff" * 16 + b"\x00"
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
    data += chunk(b"PLTE", plte)
    data += chunk(b"tRNS", trns)
    data += chunk(b"IDAT", zlib.compress(rows, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


png(sys.argv[1] if len(sys.argv) > 1 else "app/tenkaro-13.png")
