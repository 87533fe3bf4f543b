"""A window's pixels, read from the X server, and the contrasts a reader sees in them.

Contrast is the WCAG 2.x ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05).
"""

import collections
import dataclasses
import subprocess

from Xlib import X

import tools


@dataclasses.dataclass(frozen=True)
class Image:
    width: int
    height: int
    rgb: bytes  # three bytes a pixel, row by row

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at : at + 3])

    def area(self, x, y, width, height):
        """The pixels of the rectangle, as (x, y, colour)."""
        return [(i, j, self.pixel(i, j)) for j in range(y, y + height) for i in range(x, x + width)]

    def crop(self, x, y, width, height):
        rows = (self.rgb[3 * (j * self.width + x) : 3 * (j * self.width + x + width)] for j in range(y, y + height))
        return Image(width, height, b"".join(rows))

    def differing_pixels(self, other):
        if (self.width, self.height) != (other.width, other.height):
            return self.width * self.height
        return sum(1 for at in range(0, len(self.rgb), 3) if self.rgb[at : at + 3] != other.rgb[at : at + 3])

    def save_ppm(self, path):
        with open(path, "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb)


def grab(session, wid):
    """The window's client area as the screen shows it (a 24-bit TrueColor server)."""
    window = session.window(wid)
    size = window.get_geometry()
    reply = window.get_image(0, 0, size.width, size.height, X.ZPixmap, 0xFFFFFFFF)
    data = reply.data
    stride = len(data) // size.height
    rgb = bytearray()
    for row in range(size.height):
        line = data[row * stride : row * stride + 4 * size.width]
        for at in range(0, len(line), 4):  # B, G, R, pad on a little-endian server
            rgb += bytes((line[at + 2], line[at + 1], line[at]))
    return Image(size.width, size.height, bytes(rgb))


def read_picture(path):
    """A picture file (PNG), decoded by ImageMagick."""
    tools.require("identify", "stream")
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True, timeout=9)
    width, height = map(int, size.stdout.split())
    rgb = subprocess.run(
        ["stream", "-map", "rgb", "-storage-type", "char", path, "-"], check=True, capture_output=True, timeout=30
    ).stdout
    return Image(width, height, rgb)


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = map(linear, colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(first, second):
    a, b = sorted((luminance(first), luminance(second)), reverse=True)
    return (a + 0.05) / (b + 0.05)


def commonest(pixels):
    return collections.Counter(colour for _, _, colour in pixels).most_common(1)[0][0]


def ink_contrast(image, x, y, width, height):
    """How far the text of an area stands out: its most contrasting pixel against the area's commonest colour."""
    pixels = image.area(x, y, width, height)
    ground = commonest(pixels)
    return max(contrast(colour, ground) for _, _, colour in pixels)


def ink_columns(image, x, y, width, height, threshold=2.0):
    """The first and last column (window coordinates) with a pixel over `threshold` to the area's commonest colour."""
    pixels = image.area(x, y, width, height)
    ground = commonest(pixels)
    columns = [i for i, _, colour in pixels if contrast(colour, ground) > threshold]
    return (min(columns), max(columns)) if columns else None


def edge_contrast(image, x, y, outside_x):
    """A box's left edge at row y: its most contrasting pixel of columns x, x+1 against the face at outside_x."""
    face = image.pixel(outside_x, y)
    return max(contrast(image.pixel(i, y), face) for i in (x, x + 1))
