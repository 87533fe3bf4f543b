#!/usr/bin/env python3
"""Draws the program's icon, a piston on its connecting rod over the crank, in
the 16 colours of the classic palette, and writes every size a desktop asks
for into a folder (app/ by default):

  tenkaro-13.png            the design's 32 x 32 picture
  tenkaro-13-16.png         the same picture set pixel by pixel at 16 x 16
  tenkaro-13-64.png, -128, -256
                            the 32 x 32 picture, each pixel a square of 2, 4, 8
  tenkaro-13.svg            the 32 x 32 picture's pixels, one rect per run

Run it to remake them after a change here."""
import math
import os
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

DESIGN_SIZE = 32
SCALES = (2, 4, 8)


def draw():
    """The design's picture, 32 x 32."""
    size = DESIGN_SIZE
    pixels = [[CLEAR] * size for _ in range(size)]

    def plot(x, y, colour):
        if 0 <= x < size and 0 <= y < size:
            pixels[y][x] = colour

    def disc(cx, cy, r, colour):
        for y in range(size):
            for x in range(size):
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
    return pixels


# At 16 pixels the drawing above loses the crank's outline and the pin, so the
# small icon is set pixel by pixel: the same piston, rod, pin and crank.
SMALL = """
....G......G....
....GKKKKKKG....
....GKRRRRKG....
....GKMMMMKG....
....GKRRRRKG....
....GKRRRRKG....
....GKKKKKKG....
....G..KMK.G....
......KKKMK.....
.....KSSKWK.....
....KSSSSKSK....
....KSSKKSSK....
....KSSKKSSK....
....KSSSSSSK....
.....KSSSSK.....
......KKKK......
"""
SMALL_COLOURS = {".": CLEAR, "K": BLACK, "M": MAROON, "G": GRAY, "S": SILVER, "W": WHITE, "R": RED}


def small():
    return [[SMALL_COLOURS[c] for c in row] for row in SMALL.split()]


def enlarged(pixels, factor):
    """Each pixel a square of factor x factor: the picture stays sharp."""
    return [[c for c in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def png(pixels):
    size = len(pixels)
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
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
    data += chunk(b"PLTE", plte)
    data += chunk(b"tRNS", trns)
    data += chunk(b"IDAT", zlib.compress(rows, 9))
    data += chunk(b"IEND", b"")
    return data


def svg(pixels):
    size = len(pixels)
    rects = []
    for y, row in enumerate(pixels):
        x = 0
        while x < size:
            run = x
            while run < size and row[run] == row[x]:
                run += 1
            if row[x] is not None:
                fill = "#%02x%02x%02x" % PALETTE[row[x]]
                rects.append(f'<rect x="{x}" y="{y}" width="{run - x}" height="1" fill="{fill}"/>')
            x = run
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256"'
        f' viewBox="0 0 {size} {size}" shape-rendering="crispEdges">\n'
        + "".join(f"  {r}\n" for r in rects)
        + "</svg>\n"
    ).encode()


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


folder = sys.argv[1] if len(sys.argv) > 1 else "app"
design = draw()
write(folder, "tenkaro-13.png", png(design))
write(folder, "tenkaro-13-16.png", png(small()))
for factor in SCALES:
    write(folder, f"tenkaro-13-{DESIGN_SIZE * factor}.png", png(enlarged(design, factor)))
write(folder, "tenkaro-13.svg", svg(design))
