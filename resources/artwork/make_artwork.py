#!/usr/bin/env python3
"""Draws the program's artwork into the build folder: icons, bitmaps, the gear PNG and the cell cursor.

The pictures are simple shapes drawn in code, so that the repository carries no binary files and every size,
frame count and mask colour is visible here. Usage: make_artwork.py <output folder>
"""
import struct
import sys
import zlib
from pathlib import Path

MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)

# 5 x 7 glyphs, one string of five bits per row.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '5': ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    '6': ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    '8': ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    '-': ["00000", "00000", "00000", "01110", "00000", "00000", "00000"],
    '/': ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    ' ': ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y][x] = c

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1.0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            for x in range(self.width):
                if inside(points, x + 0.5, y + 0.5):
                    self.px[y][x] = c

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            glyph = FONT[ch.upper()]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c)
            x += 6 * scale

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.set(ox + x, oy + y, other.px[y][x])


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def text_width(s, scale=1):
    return len(s) * 6 * scale - scale


# --- file writers -------------------------------------------------------------------------------------------

def bmp24(canvas):
    row_size = (canvas.width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytearray()
        for r, g, b, _ in canvas.px[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 54) + header + data


def bmp8_gray(canvas):
    palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
    row_size = (canvas.width + 3) & ~3
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytes((r * 30 + g * 59 + b * 11) // 100 for r, g, b, _ in canvas.px[y])
        rows.append(row + b"\0" * (row_size - len(row)))
    data = b"".join(rows)
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    offset = 14 + 40 + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + palette + data


def png(canvas):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in canvas.px)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon_image(canvas):
    """One image of an icon or cursor file: a 32-bit DIB (double height) and its 1-bit AND mask."""
    w, h = canvas.width, canvas.height
    xor = b"".join(bytes((b, g, r, a)) for y in reversed(range(h)) for r, g, b, a in canvas.px[y])
    mask_row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(h)):
        row = bytearray(mask_row)
        for x in range(w):
            if canvas.px[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + bytes(mask)


def icon_file(canvases, kind=1, hotspot=(0, 0)):
    images = [icon_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for c, image in zip(canvases, images):
        planes, bits = (1, 32) if kind == 1 else hotspot
        out += struct.pack("<BBBBHHII", c.width % 256, c.height % 256, 0, 0, planes, bits, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


# --- pictures -----------------------------------------------------------------------------------------------

GREEN = (40, 170, 60, 255)
GREY = (150, 150, 150, 255)
RED = (215, 40, 40, 255)
ORANGE = (240, 150, 20, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
BLUE = (40, 90, 170, 255)


def tick(c, colour, ox=0, oy=0):
    c.line(ox + 3, oy + 8, ox + 6, oy + 12, colour, 2.2)
    c.line(ox + 6, oy + 12, ox + 13, oy + 3, colour, 2.2)


def cross(c, colour, ox=0, oy=0):
    c.line(ox + 4, oy + 4, ox + 12, oy + 12, colour, 2.4)
    c.line(ox + 12, oy + 4, ox + 4, oy + 12, colour, 2.4)


def computer(c, ox=0, dot=None):
    c.rect(ox + 2, 1, ox + 14, 9, (60, 60, 70, 255))    # screen frame
    c.rect(ox + 3, 2, ox + 13, 8, (90, 160, 230, 255))  # screen
    c.rect(ox + 6, 9, ox + 10, 11, (60, 60, 70, 255))   # stand
    c.rect(ox + 1, 13, ox + 15, 14, (60, 60, 70, 255))  # cable
    c.rect(ox + 7, 11, ox + 9, 13, (60, 60, 70, 255))
    if dot is not None:
        c.rect(ox + 1 + dot, 12, ox + 3 + dot, 15, (50, 220, 60, 255))


def status_images():
    """Bitmap 134: twenty 16 x 16 status images on magenta."""
    c = Canvas(16 * 20, 16, MAGENTA)
    tick(c, GREY, 0)
    tick(c, GREEN, 16)
    cross(c, GREY, 32)
    cross(c, RED, 48)
    computer(c, 64)
    tick(c, ORANGE, 80)
    for i, letter in enumerate("ABCD"):  # green ticks with small letters
        tick(c, GREEN, 96 + 16 * i)
        c.text(96 + 16 * i + 10, 9, letter, BLUE)
    tick(c, GREEN, 160)
    c.text(160 + 10, 9, "M", BLUE)
    cross(c, RED, 176)
    c.text(176 + 10, 9, "M", BLUE)
    # MFCD marks: "m1" and "m2", each red or green.
    for i, (m1, m2) in enumerate([(RED, RED), (GREEN, RED), (RED, GREEN), (GREEN, GREEN)]):
        ox = 192 + 16 * i
        c.text(ox + 1, 0, "M", m1)
        c.text(ox + 8, 0, "1", m1)
        c.text(ox + 1, 8, "M", m2)
        c.text(ox + 8, 8, "2", m2)
    return c  # images 16 to 19 stay empty


def adapter_frames():
    """Bitmap 136: eleven 16 x 16 frames of a networked computer, a dot moving along its cable."""
    c = Canvas(16 * 11, 16, MAGENTA)
    for frame in range(11):
        computer(c, 16 * frame, None if frame == 0 or frame == 10 else (frame - 1) * 12 // 8)
    return c


def plane(c, ox, oy, colour, span, tail):
    body = [(32, 4), (35, 14), (35, 50), (32, 58), (29, 50), (29, 14)]
    wing = [(33, 22), (32 + span, 36), (32 + span, 40), (33, 34), (31, 34), (32 - span, 40), (32 - span, 36), (31, 22)]
    stab = [(33, 46), (32 + tail, 54), (32 + tail, 57), (31, 52), (32 - tail, 57), (32 - tail, 54), (31, 46)]
    for shape in (body, wing, stab):
        c.polygon([(x + ox, y + oy) for x, y in shape], colour)


def link_icons():
    """Bitmap 174: five 64 x 64 pictures on magenta (A-10C, F-16C, F/A-18C, a helicopter, a document)."""
    c = Canvas(64 * 5, 64, MAGENTA)
    colours = [(90, 100, 80, 255), (110, 120, 135, 255), (95, 105, 120, 255)]
    for i, (name, span, tail) in enumerate([("A-10C", 28, 10), ("F-16C", 20, 9), ("F/A-18C", 22, 12)]):
        c.rect(64 * i + 2, 2, 64 * i + 62, 62, (235, 240, 245, 255))
        plane(c, 64 * i, -2, colours[i], span, tail)
        c.text(64 * i + (64 - text_width(name)) // 2, 55, name, BLACK)
    heli = 64 * 3
    c.rect(heli + 2, 2, heli + 62, 62, (235, 240, 245, 255))
    c.disc(heli + 30, 32, 10, (80, 95, 70, 255))
    c.rect(heli + 36, 29, heli + 58, 34, (80, 95, 70, 255))
    c.line(heli + 8, 17, heli + 54, 17, BLACK, 2)
    c.rect(heli + 29, 17, heli + 32, 24, BLACK)
    c.text(heli + (64 - text_width("KA-50")) // 2, 55, "KA-50", BLACK)
    doc = 64 * 4
    c.polygon([(doc + 14, 6), (doc + 42, 6), (doc + 52, 16), (doc + 52, 58), (doc + 14, 58)], WHITE)
    c.polygon([(doc + 42, 6), (doc + 52, 16), (doc + 42, 16)], (200, 200, 200, 255))
    for y in range(22, 50, 6):
        c.rect(doc + 19, y, doc + 47, y + 2, (120, 120, 120, 255))
    c.text(doc + 24, 48, "PDF", RED)
    return c


def menu_pictures():
    """Bitmap 176: four 16 x 16 menu pictures on magenta (Android store, iOS store, PDF document, video)."""
    c = Canvas(16 * 4, 16, MAGENTA)
    c.disc(8, 9, 6, (120, 190, 50, 255))           # Android: a green head with eyes
    c.rect(0, 9, 16, 16, MAGENTA)
    c.rect(2, 9, 14, 15, (120, 190, 50, 255))
    c.set(6, 6, WHITE)
    c.set(10, 6, WHITE)
    c.disc(16 + 8, 9, 6, (80, 80, 90, 255))        # iOS: a dark apple with a leaf
    c.line(16 + 8, 4, 16 + 11, 1, GREEN, 1.5)
    c.polygon([(32 + 3, 1), (32 + 10, 1), (32 + 13, 4), (32 + 13, 15), (32 + 3, 15)], WHITE)  # PDF
    c.rect(32 + 4, 8, 32 + 13, 13, RED)
    c.rect(48 + 1, 3, 48 + 15, 13, RED)           # video: a play button
    c.polygon([(48 + 6, 5), (48 + 11, 8), (48 + 6, 11)], WHITE)
    return c


def logo():
    """Bitmap 133: the 680 x 80 header logo."""
    c = Canvas(680, 80, BLACK)
    for y in range(80):
        for x in range(680):
            t = x / 679
            c.px[y][x] = (int(12 + 20 * t), int(30 + 40 * t), int(60 + 70 * t) - y // 4, 255)
    c.text(470, 12, "KESTRUNE", (220, 232, 245, 255), 3)
    return c


def gear():
    """PNG 161: a 40 x 40 gear with a transparent background."""
    import math
    c = Canvas(40, 40, CLEAR)
    colour = (70, 130, 200, 255)
    points = []
    for i in range(16):
        r = 19 if i % 2 == 0 else 14
        for k in (-0.12, 0.12):
            a = (i + 0.5 + k * (1 if i % 2 == 0 else -1)) * math.pi / 8
            points.append((20 + r * math.cos(a), 20 + r * math.sin(a)))
    c.polygon(points, colour)
    c.disc(20, 20, 6, CLEAR)
    return c


def app_icon(size):
    """Icon 128: a blue rounded square with a white K."""
    c = Canvas(size, size, CLEAR)
    r = size / 5
    c.rect(int(r), 0, size - int(r), size, BLUE)
    c.rect(0, int(r), size, size - int(r), BLUE)
    for cx, cy in ((r, r), (size - r, r), (r, size - r), (size - r, size - r)):
        c.disc(cx, cy, r, BLUE)
    scale = max(1, size // 12)
    c.text((size - text_width("K", scale)) // 2, (size - 7 * scale) // 2, "K", WHITE, scale)
    return c


def cell_cursor():
    """Cursor 104: a 32 x 32 arrow over a small table cell; hot spot at the arrow's tip."""
    c = Canvas(32, 32, CLEAR)
    arrow = [(0, 0), (0, 17), (4, 13), (7, 20), (10, 19), (7, 12), (12, 12)]
    c.polygon(arrow, WHITE)
    for i in range(len(arrow)):
        x0, y0 = arrow[i]
        x1, y1 = arrow[(i + 1) % len(arrow)]
        c.line(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, BLACK, 1)
    c.rect(14, 18, 31, 31, BLACK)
    c.rect(15, 19, 30, 30, WHITE)
    c.rect(15, 24, 30, 25, BLACK)
    c.rect(22, 19, 23, 30, BLACK)
    return c


def bezel(dark):
    """Bitmaps 144 and 160: 42 x 42 monitor bezels in nine 14 x 14 tiles, 8 bits per pixel."""
    frame, screen = ((40, 40, 40, 255), BLACK) if dark else ((200, 200, 200, 255), (225, 225, 225, 255))
    c = Canvas(42, 42, frame)
    c.rect(6, 6, 36, 36, screen)
    return c


def banner():
    """Bitmap 157: the 804 x 52 banner of the restart notice."""
    c = Canvas(804, 52, BLACK)
    for y in range(52):
        for x in range(804):
            c.px[y][x] = (int(240 - 60 * x / 803), int(245 - 40 * x / 803), 255, 255)
    # A small mark at the left edge only: the notice paints its text over the banner from about 50 px on.
    c.rect(10, 10, 42, 42, BLUE)
    c.text(10 + (32 - text_width("K", 3)) // 2, 10 + (32 - 7 * 3) // 2, "K", WHITE, 3)
    return c


def orientation_icon():
    """Icon 158: 16 x 16, the MFCD area's turn symbol: a round arrow, yellow on a dark outline."""
    import math
    c = Canvas(16, 16, CLEAR)
    dark = (30, 30, 30, 255)
    yellow = (255, 215, 40, 255)
    for colour, width in ((dark, 4.2), (yellow, 2.0)):
        points = [(8 + 5.2 * math.cos(a / 20 * 1.6 * math.pi), 8 + 5.2 * math.sin(a / 20 * 1.6 * math.pi))
                  for a in range(21)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, y0, x1, y1, colour, width)
    c.polygon([(9.5, 0.0), (15.5, 3.5), (9.5, 7.5)], dark)
    c.polygon([(10.5, 1.8), (14.0, 3.6), (10.5, 5.6)], yellow)
    return c


def center_viewport():
    """PNG 1004: 640 x 400, the view ahead drawn at 30 % opacity in the Center viewport: sky, ground and a HUD."""
    c = Canvas(640, 400, BLACK)
    for y in range(400):
        if y < 230:
            t = y / 229
            colour = (int(70 + 90 * t), int(130 + 80 * t), int(210 + 30 * t), 255)
        else:
            t = (y - 230) / 169
            colour = (int(120 - 40 * t), int(110 - 30 * t), int(70 - 20 * t), 255)
        for x in range(640):
            c.px[y][x] = colour
    hud = (60, 230, 90, 255)
    c.line(250, 200, 300, 200, hud, 2)     # the aircraft symbol
    c.line(340, 200, 390, 200, hud, 2)
    c.disc(320, 200, 4, hud)
    for pitch in (-60, 60):  # pitch ladder
        y = 230 + pitch
        c.line(230, y, 290, y, hud, 1.5)
        c.line(350, y, 410, y, hud, 1.5)
    c.line(120, 230, 520, 230, hud, 1.5)   # horizon line
    c.rect(300, 40, 340, 58, BLACK)        # heading box
    c.text(306, 45, "256", hud)
    return c


def monitor_icon(size):
    """Icon 162: a monitor."""
    c = Canvas(size, size, CLEAR)
    u = size / 16
    c.rect(int(1 * u), int(2 * u), int(15 * u), int(12 * u), (60, 60, 70, 255))
    c.rect(int(2 * u), int(3 * u), int(14 * u), int(11 * u), (90, 160, 230, 255))
    c.rect(int(6 * u), int(12 * u), int(10 * u), int(14 * u), (60, 60, 70, 255))
    c.rect(int(4 * u), int(14 * u), int(12 * u), int(15 * u), (60, 60, 70, 255))
    return c


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    files = {
        "status_134.bmp": bmp24(status_images()),
        "adapter_136.bmp": bmp24(adapter_frames()),
        "links_174.bmp": bmp24(link_icons()),
        "menu_176.bmp": bmp24(menu_pictures()),
        "logo_133.bmp": bmp24(logo()),
        "bezel_144.bmp": bmp8_gray(bezel(True)),
        "bezel_160.bmp": bmp8_gray(bezel(False)),
        "banner_157.bmp": bmp24(banner()),
        "gear_161.png": png(gear()),
        "app_128.ico": icon_file([app_icon(16), app_icon(32), app_icon(48)]),
        "orientation_158.ico": icon_file([orientation_icon()]),
        "viewport_1004.png": png(center_viewport()),
        "monitor_162.ico": icon_file([monitor_icon(48)]),
        "cell_104.cur": icon_file([cell_cursor()], kind=2, hotspot=(0, 0)),
    }
    for name, data in files.items():
        path = out / name
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)


if __name__ == "__main__":
    main()
