#!/usr/bin/env python3
"""Makes Tessivar's built-in pictures and sounds.

Only the standard library is used: PNG files are written with zlib and
struct, WAV files with the wave module. Every random choice comes from a
fixed seed, so running the script again gives the same bytes.

    python3 resources/generate.py            # writes resources/pictures, resources/sounds
"""

import math
import os
import random
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "pictures")
SOUNDS = os.path.join(HERE, "sounds")


# --------------------------------------------------------------------------
# PNG writing

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows, channels):
    """rows: list of bytes objects, each width * channels long (8-bit RGB or RGBA)."""
    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = bytearray()
    prior = bytes(width * channels)
    for row in rows:
        # "Up" filtering suits the smooth vertical gradients of these pictures.
        raw.append(2)
        raw.extend(bytes((row[i] - prior[i]) & 0xFF for i in range(len(row))))
        prior = row
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# --------------------------------------------------------------------------
# A small anti-aliased rasteriser for the icons and the ornament

class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.w, self.h = width, height
        r, g, b, a = background
        self.px = [[r / 255.0, g / 255.0, b / 255.0, a / 255.0] for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = colour
        sa = a / 255.0 * min(coverage, 1.0)
        p = self.px[y * self.w + x]
        out_a = sa + p[3] * (1 - sa)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = (c / 255.0 * sa + p[i] * p[3] * (1 - sa)) / out_a
        p[3] = out_a

    def fill(self, inside, colour, ss=4):
        """Fills every point where inside(x, y) holds, sampled ss x ss per pixel."""
        step = 1.0 / ss
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for j in range(ss):
                    for i in range(ss):
                        if inside(x + (i + 0.5) * step, y + (j + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, hits / (ss * ss))

    def stroke(self, points, colour, width):
        """Draws a poly-line of the given width by sampling its distance field."""
        half = width / 2.0
        segs = list(zip(points, points[1:]))
        for (x0, y0), (x1, y1) in segs:
            xmin, xmax = int(min(x0, x1) - half - 1), int(max(x0, x1) + half + 2)
            ymin, ymax = int(min(y0, y1) - half - 1), int(max(y0, y1) + half + 2)
            dx, dy = x1 - x0, y1 - y0
            ll = dx * dx + dy * dy or 1e-9
            for y in range(max(ymin, 0), min(ymax, self.h)):
                for x in range(max(xmin, 0), min(xmax, self.w)):
                    px, py = x + 0.5, y + 0.5
                    t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / ll))
                    d = math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))
                    cov = half + 0.5 - d
                    if cov > 0:
                        self.blend(x, y, colour, min(cov, 1.0) * 0.999)

    def rows(self, channels=4):
        out = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                p = self.px[y * self.w + x]
                vals = [int(round(max(0.0, min(1.0, c)) * 255)) for c in p]
                row.extend(vals[:channels])
            out.append(bytes(row))
        return out


def polygon(points):
    """Even-odd point-in-polygon test."""
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if (y0 > y) != (y1 > y):
                if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    hit = not hit
        return hit
    return inside


def rotate(points, angle, cx, cy):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def arrow_points(size, cx, cy, length, shaft, head, head_len):
    """An arrow pointing up, centred on (cx, cy)."""
    top = cy - length / 2
    bottom = cy + length / 2
    neck = top + head_len
    return [(cx, top), (cx + head / 2, neck), (cx + shaft / 2, neck), (cx + shaft / 2, bottom),
            (cx - shaft / 2, bottom), (cx - shaft / 2, neck), (cx - head / 2, neck)]


# Directions as angles from "up", clockwise.
DIRECTIONS = {
    "up": 0.0, "rightup": 45.0, "right": 90.0, "rightdown": 135.0,
    "down": 180.0, "leftdown": 225.0, "left": 270.0, "leftup": 315.0,
}


def yellow_arrow(direction):
    size = 32
    c = Canvas(size, size)
    pts = arrow_points(size, 16, 16, 26, 7, 18, 11)
    pts = rotate(pts, math.radians(DIRECTIONS[direction]), 16, 16)
    c.fill(polygon(pts), (110, 78, 0, 255))            # dark rim
    inner = rotate(arrow_points(size, 16, 16, 22, 4.2, 13.5, 8.5), math.radians(DIRECTIONS[direction]), 16, 16)
    c.fill(polygon(inner), (255, 206, 20, 255))
    return c


def shift_arrow(direction):
    """Lens shift: a white arrow beside a small lens frame."""
    size = 40
    c = Canvas(size, size)
    box = 9
    c.stroke([(20 - box, 20 - box), (20 + box, 20 - box), (20 + box, 20 + box), (20 - box, 20 + box),
              (20 - box, 20 - box)], (150, 170, 190, 255), 2.0)
    pts = rotate(arrow_points(size, 20, 20, 30, 5, 15, 10), math.radians(DIRECTIONS[direction]), 20, 20)
    c.fill(polygon(pts), (235, 240, 245, 255))
    return c


def lens_focus(up):
    """Focus far (up) and near (down): a lens outline with a double chevron."""
    size = 40
    c = Canvas(size, size)
    lens = [(20 + 15 * math.cos(t / 40 * 2 * math.pi), 20 + 6 * math.sin(t / 40 * 2 * math.pi)) for t in range(41)]
    c.stroke(lens, (150, 170, 190, 255), 2.0)
    sign = -1 if up else 1
    for k in (0, 1):
        y = 20 + sign * (4 + 7 * k)
        c.stroke([(12, y - sign * 5), (20, y), (28, y - sign * 5)], (235, 240, 245, 255), 3.0)
    return c


def zoom_icon(wide):
    size = 40
    c = Canvas(size, size)
    if wide:
        c.stroke([(6, 12), (34, 12), (34, 28), (6, 28), (6, 12)], (235, 240, 245, 255), 2.5)
        for sx in (-1, 1):
            c.fill(polygon([(20 + sx * 4, 16), (20 + sx * 11, 20), (20 + sx * 4, 24)]), (150, 170, 190, 255))
    else:
        c.stroke([(14, 15), (26, 15), (26, 25), (14, 25), (14, 15)], (235, 240, 245, 255), 2.5)
        for sx in (-1, 1):
            c.fill(polygon([(20 + sx * 18, 16), (20 + sx * 11, 20), (20 + sx * 18, 24)]), (150, 170, 190, 255))
    return c


def iris_icon():
    size = 32
    c = Canvas(size, size)
    ring_out, ring_in = 14.5, 11.5
    c.fill(lambda x, y: ring_in <= math.hypot(x - 16, y - 16) <= ring_out, (200, 205, 215, 255))
    # Six blades leave a hexagonal aperture in the middle.
    for k in range(6):
        a = math.radians(60 * k)
        blade = [(16 + 5 * math.cos(a), 16 + 5 * math.sin(a)),
                 (16 + 12 * math.cos(a + 0.35), 16 + 12 * math.sin(a + 0.35)),
                 (16 + 12 * math.cos(a + 1.2), 16 + 12 * math.sin(a + 1.2)),
                 (16 + 5 * math.cos(a + 1.05), 16 + 5 * math.sin(a + 1.05))]
        shade = 120 + 18 * (k % 2)
        c.fill(polygon(blade), (shade, shade + 5, shade + 15, 255))
    return c


def ornament():
    """A guilloche rosette with a thin frame, for the about window's canvas (262 x 158)."""
    w, h = 262, 158
    c = Canvas(w, h)
    cx, cy = 131, 79
    # Two families of epitrochoid-like rings, gold and slate.
    for family, colour, rr, amp, lobes, turns in (
            (0, (214, 170, 72, 255), 52, 14, 12, 1),
            (1, (120, 160, 190, 255), 36, 10, 9, 1),
            (2, (235, 220, 180, 255), 66, 6, 24, 1)):
        for phase in range(6):
            pts = []
            for t in range(0, 721):
                a = t / 720 * 2 * math.pi * turns
                r = rr + amp * math.sin(lobes * a + phase * math.pi / 6)
                pts.append((cx + r * math.cos(a) * 1.45, cy + r * math.sin(a) * 0.95))
            c.stroke(pts, colour, 0.9)
    # Frame and corner diamonds.
    c.stroke([(3, 3), (w - 4, 3), (w - 4, h - 4), (3, h - 4), (3, 3)], (214, 170, 72, 255), 1.2)
    for x, y in ((12, 12), (w - 13, 12), (w - 13, h - 13), (12, h - 13)):
        c.fill(polygon([(x, y - 6), (x + 6, y), (x, y + 6), (x - 6, y)]), (214, 170, 72, 255))
    return c


# --------------------------------------------------------------------------
# The shadow-detail picture: a night scene whose every shape lies at codes 0 to 30

def value_noise(gw, gh, seed, octaves):
    """Smooth noise on a coarse grid (gw x gh), values roughly in -1 .. 1."""
    rnd = random.Random(seed)
    field = [[0.0] * gw for _ in range(gh)]
    amp = 1.0
    for o in range(octaves):
        cell = max(2, (gw // 4) >> o)
        nx, ny = gw // cell + 2, gh // cell + 2
        lattice = [[rnd.uniform(-1, 1) for _ in range(nx)] for _ in range(ny)]
        for y in range(gh):
            fy = y / cell
            y0 = int(fy)
            ty = fy - y0
            ty = ty * ty * (3 - 2 * ty)
            for x in range(gw):
                fx = x / cell
                x0 = int(fx)
                tx = fx - x0
                tx = tx * tx * (3 - 2 * tx)
                a = lattice[y0][x0] + (lattice[y0][x0 + 1] - lattice[y0][x0]) * tx
                b = lattice[y0 + 1][x0] + (lattice[y0 + 1][x0 + 1] - lattice[y0 + 1][x0]) * tx
                field[y][x] += amp * (a + (b - a) * ty)
        amp *= 0.5
    return field


def superdark(width=1920, height=1080):
    scale = 8
    gw, gh = width // scale + 2, height // scale + 2
    clouds = value_noise(gw, gh, 1931, 4)
    ground = value_noise(gw, gh, 4711, 3)

    def sample(field, x, y):
        fx, fy = x / scale, y / scale
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        a = field[y0][x0] + (field[y0][x0 + 1] - field[y0][x0]) * tx
        b = field[y0 + 1][x0] + (field[y0 + 1][x0 + 1] - field[y0 + 1][x0]) * tx
        return a + (b - a) * ty

    def far_hill(x):
        return 600 + 38 * math.sin(x / 260.0) + 22 * math.sin(x / 97.0 + 1.3) + 9 * math.sin(x / 41.0)

    def near_hill(x):
        return 745 + 30 * math.sin(x / 330.0 + 2.0) + 14 * math.sin(x / 120.0 + 0.4)

    moon_x, moon_y, moon_r = 1480.0, 215.0, 62.0
    rnd = random.Random(77)
    stars = [(rnd.uniform(0, width), rnd.uniform(0, 520), rnd.uniform(14, 30)) for _ in range(70)]
    star_grid = {}
    for sx, sy, lv in stars:
        star_grid.setdefault((int(sy) // 8, int(sx) // 8), []).append((sx, sy, lv))

    lake_cx, lake_cy, lake_rx, lake_ry = 1420.0, 905.0, 360.0, 70.0
    house = (330, 610, 560, 780)            # left, top of walls, right, bottom
    roof_top = 520
    tree_cx, tree_cy = 820.0, 640.0

    def house_level(x, y):
        l, t, r, b = house
        if l <= x < r and t <= y < b:
            if 380 <= x < 430 and 650 <= y < 700:            # lit window, warm glow
                return 24 + 4 * (1 - abs(x - 405) / 25) * (1 - abs(y - 675) / 25)
            if 470 <= x < 510 and 690 <= y < 780:            # door
                return 0.0
            if 470 <= x < 520 and 640 <= y < 675:            # dark window
                return 3.0
            return 1.6 + 0.8 * (x - l) / (r - l)
        # Roof: a triangle above the walls.
        if roof_top <= y < t:
            half = (y - roof_top) / (t - roof_top) * ((r - l) / 2 + 20)
            if abs(x - (l + r) / 2) <= half:
                return 0.7
        # Chimney.
        if 500 <= x < 528 and 548 <= y < 600:
            return 0.9
        return None

    def tree_level(x, y):
        if 806 <= x < 834 and 640 <= y < 800:
            return 0.5
        for ox, oy, rr in ((0, -40, 85), (-60, 0, 62), (62, 5, 64), (0, 30, 60)):
            d = math.hypot(x - (tree_cx + ox), y - (tree_cy + oy))
            if d < rr:
                return 1.2 + 1.0 * (1 - d / rr)
        return None

    rows = []
    for y in range(height):
        row = bytearray(width * 3)
        for x in range(width):
            # Sky: near black at the top, a little lighter at the horizon, soft clouds.
            v = 3.0 + 9.0 * (y / 620.0) ** 1.6 + 2.2 * sample(clouds, x, y)
            d = math.hypot(x - moon_x, y - moon_y)
            if d < moon_r:
                v = 30.0 - 3.0 * (d / moon_r) ** 2             # the moon, the brightest shape
            else:
                v += 9.0 * math.exp(-(d - moon_r) / 90.0)       # its halo
            for sx, sy, lv in star_grid.get((y // 8, x // 8), ()):
                if abs(x - sx) < 2 and abs(y - sy) < 2:
                    v = max(v, lv)
            fh = far_hill(x)
            if y >= fh:
                v = 8.0 + 2.0 * (y - fh) / 200.0 + 1.2 * sample(ground, x, y)
            nh = near_hill(x)
            if y >= nh:
                v = 3.5 + 1.5 * sample(ground, x, y) + 1.0 * (1 - (y - nh) / 400.0)
                # A pale path winding from the foreground to the hills.
                path_x = 1000 + 220 * math.sin((y - nh) / 120.0) - (y - nh) * 0.8
                half = 12 + (y - nh) * 0.35
                if abs(x - path_x) < half:
                    v = 6.0 + 1.5 * (1 - abs(x - path_x) / half)
            # The lake reflects the moon as a soft vertical streak.
            ex = (x - lake_cx) / lake_rx
            ey = (y - lake_cy) / lake_ry
            if ex * ex + ey * ey < 1.0:
                v = 4.0 + 2.0 * (1 - (ex * ex + ey * ey))
                v += 14.0 * math.exp(-((x - moon_x) / 26.0) ** 2) * (0.6 + 0.4 * math.sin(y / 3.0))
            h = house_level(x, y)
            if h is not None:
                v = h
            t = tree_level(x, y)
            if t is not None:
                v = t
            # A fence of posts in the foreground, one post per code 0 .. 10.
            if 960 <= y < 1040:
                for k in range(11):
                    px = 90 + k * 46
                    if px <= x < px + 18 and y >= 960 + (k % 2) * 6:
                        v = float(k)
            v = max(0.0, min(30.0, v))
            code = int(v + 0.5)
            # Slightly cool night tint, kept within one code of neutral.
            r = max(0, code - (1 if 8 <= code <= 16 and y < 600 else 0))
            b = min(30, code + (1 if 6 <= code <= 20 and y < 600 else 0))
            i = x * 3
            row[i], row[i + 1], row[i + 2] = r, code, b
        rows.append(bytes(row))
    return rows


# --------------------------------------------------------------------------
# Sounds

def write_wav(path, samples, rate=44100):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def bloop(rate=44100):
    n = int(0.22 * rate)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = 880.0 * math.exp(-t * 9.0) + 180.0
        phase += 2 * math.pi * f / rate
        env = min(1.0, t / 0.004) * math.exp(-t * 14.0)
        out.append(0.6 * env * math.sin(phase))
    return out


def clickclick(rate=44100):
    rnd = random.Random(5)
    n = int(0.16 * rate)
    out = [0.0] * n
    for start in (0.0, 0.07):
        s0 = int(start * rate)
        for i in range(int(0.012 * rate)):
            t = i / rate
            env = math.exp(-t * 700.0)
            out[s0 + i] += 0.7 * env * (0.6 * math.sin(2 * math.pi * 2300 * t) + 0.4 * rnd.uniform(-1, 1))
    return out


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(SOUNDS, exist_ok=True)

    def save(name, canvas):
        write_png(os.path.join(PICTURES, name + ".png"), canvas.w, canvas.h, canvas.rows(4), 4)

    save("ornament256", ornament())
    for d in DIRECTIONS:
        save("arrowyellow" + d, yellow_arrow(d))
    for d in ("up", "down", "left", "right"):
        save("shiftarrow" + d, shift_arrow(d))
    save("lensarrowUp40", lens_focus(True))
    save("lensarrowdown40", lens_focus(False))
    save("zoomwideicon", zoom_icon(True))
    save("zoomteleicon", zoom_icon(False))
    save("iris32", iris_icon())
    write_png(os.path.join(PICTURES, "superdark.png"), 1920, 1080, superdark(), 3)

    write_wav(os.path.join(SOUNDS, "bloop.wav"), bloop())
    write_wav(os.path.join(SOUNDS, "clickclick.wav"), clickclick())


if __name__ == "__main__":
    main()
