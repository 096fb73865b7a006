"""Pictures of the match hall's award dialog and golden-egg draw, in the match hall's pack
"data\\circus.enc": the dialog's strips (the trophy, a row of cheering figures, three flowers;
its panel and buttons are with the stage's pictures), the draw's eggs (idle, hover, crack and a
fourth strip), the hammer, the prize panel, its OK button and digits.

The strips are drawn shapes rather than labelled cells, so a frame shows what plays: golden
eggs that sparkle, an opaque glow around the egg under the pointer, a crack that runs down the struck egg
until it falls open on a coin, a hammer that swings down. In the idle and hover strips only a
small sparkle changes from frame to frame, so every frame shows the same egg (the main job
finds the egg's picture at its place whichever frame is up).
"""

from __future__ import annotations

import math
from typing import Callable, List, Tuple

from qvpictures.picture import Picture

Colour = Tuple[int, int, int, int]

GOLD = (246, 196, 44, 255)
GOLD_DARK = (150, 98, 10, 255)
SHINE = (255, 248, 200, 255)
GLOW = (255, 238, 130, 255)
CRACK = (70, 40, 0, 255)
COIN = (255, 214, 0, 255)
RED = (214, 36, 36, 255)
BROWN = (120, 72, 30, 255)
STEEL = (150, 156, 168, 255)
STEEL_DARK = (70, 74, 84, 255)

# Cell sizes and strips, as the match hall cuts them.
EGG = (102, 105)
EGG_STRIPS = {0: (4, 8), 1: (3, 3), 2: (4, 8), 3: (3, 9)}  # picture: (cells a row, frames)
HAMMER = (79, 66, 4, 7)
# The egg's body, centred on the egg's hit area (36, 17, 59 x 70).
EGG_CENTRE = (65, 54)
EGG_RADII = (27, 35)


def ellipse(picture: Picture, cx: float, cy: float, rx: float, ry: float, colour: Colour,
            clip: Tuple[int, int, int, int]) -> None:
    """A filled ellipse, one run a row, inside clip (left, top, right, bottom)."""
    left, top, right, bottom = clip
    for row in range(max(top, int(cy - ry)), min(bottom, int(cy + ry) + 1)):
        dy = (row + 0.5 - cy) / ry
        if abs(dy) > 1:
            continue
        half = rx * math.sqrt(1 - dy * dy)
        x0, x1 = max(left, int(round(cx - half))), min(right, int(round(cx + half)))
        if x1 > x0:
            picture.fill(x0, row, x1 - x0, 1, colour)


def line(picture: Picture, x0: float, y0: float, x1: float, y1: float, width: int, colour: Colour,
         clip: Tuple[int, int, int, int]) -> None:
    left, top, right, bottom = clip
    steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(steps + 1):
        x = int(round(x0 + (x1 - x0) * i / steps)) - width // 2
        y = int(round(y0 + (y1 - y0) * i / steps)) - width // 2
        x_0, y_0 = max(x, left), max(y, top)
        x_1, y_1 = min(x + width, right), min(y + width, bottom)
        if x_1 > x_0 and y_1 > y_0:
            picture.fill(x_0, y_0, x_1 - x_0, y_1 - y_0, colour)


def strip(cell: Tuple[int, int], per_row: int, frames: int,
          draw: Callable[[Picture, int, int, int, Tuple[int, int, int, int]], None]) -> Callable[[], bytes]:
    """A strip of frames cells, per_row a row; draw(picture, frame, left, top, clip) draws one.
    Drawn when asked for, not when the module loads."""
    return lambda: _strip_png(cell, per_row, frames, draw)


def _strip_png(cell, per_row, frames, draw) -> bytes:
    width, height = cell
    rows = (frames + per_row - 1) // per_row
    picture = Picture(per_row * width, rows * height)
    for frame in range(frames):
        left, top = (frame % per_row) * width, (frame // per_row) * height
        draw(picture, frame, left, top, (left, top, left + width, top + height))
    return picture.png()


def _egg_body(picture: Picture, left: int, top: int, clip, dx: int = 0) -> None:
    cx, cy = left + EGG_CENTRE[0] + dx, top + EGG_CENTRE[1]
    rx, ry = EGG_RADII
    ellipse(picture, cx, cy, rx + 2, ry + 2, GOLD_DARK, clip)
    ellipse(picture, cx, cy, rx, ry, GOLD, clip)
    ellipse(picture, cx - 9, cy - 14, 6, 10, SHINE, clip)


def _sparkle(picture: Picture, x: int, y: int, clip) -> None:
    line(picture, x - 4, y, x + 4, y, 2, SHINE, clip)
    line(picture, x, y - 4, x, y + 4, 2, SHINE, clip)


def _sparkle_place(frame: int, frames: int, left: int, top: int) -> Tuple[int, int]:
    angle = 2 * math.pi * frame / frames
    return (left + EGG_CENTRE[0] + int(14 * math.cos(angle)),
            top + EGG_CENTRE[1] + 8 + int(14 * math.sin(angle)))


def _idle(picture, frame, left, top, clip):
    _egg_body(picture, left, top, clip)
    _sparkle(picture, *_sparkle_place(frame, 8, left, top), clip)


def _hover(picture, frame, left, top, clip):
    ellipse(picture, left + EGG_CENTRE[0], top + EGG_CENTRE[1], EGG_RADII[0] + 12, EGG_RADII[1] + 12, GLOW, clip)
    _egg_body(picture, left, top, clip)
    _sparkle(picture, *_sparkle_place(frame, 3, left, top), clip)


def _crack(picture, frame, left, top, clip):
    cx, cy = left + EGG_CENTRE[0], top + EGG_CENTRE[1]
    if frame < 6:
        _egg_body(picture, left, top, clip)
        # The crack runs down from the top, a zigzag a little longer each frame.
        points = [(cx, cy - 35), (cx - 6, cy - 22), (cx + 5, cy - 10), (cx - 5, cy + 2), (cx + 6, cy + 14),
                  (cx - 3, cy + 26), (cx + 2, cy + 35)]
        for a, b in zip(points, points[1:frame + 2]):
            line(picture, a[0], a[1], b[0], b[1], 2, CRACK, clip)
        return
    # Open: the halves fall apart and the coin shows between them.
    apart = 8 if frame == 6 else 16
    _egg_body(picture, left - apart, top + 6, (clip[0], clip[1], cx - apart + 1, clip[3]))
    _egg_body(picture, left + apart, top + 6, (cx + apart, clip[1], clip[2], clip[3]))
    ellipse(picture, cx, cy + 4, 16, 16, CRACK, clip)
    ellipse(picture, cx, cy + 4, 14, 14, COIN, clip)
    picture.text(cx - 5, cy + 1, "$", CRACK, 1, clip)


def _fourth(picture, frame, left, top, clip):
    _egg_body(picture, left, top, clip, dx=(frame % 3) - 1)
    picture.text(left + EGG_CENTRE[0] - 2, top + EGG_CENTRE[1] - 3, "?", GOLD_DARK, 1, clip)


def _hammer(picture, frame, left, top, clip):
    # The handle turns about its foot at the lower right, from upright down to the left, where
    # the egg stands.
    angle = math.radians(-90 - frame * 15)
    foot = (left + 64, top + 60)
    head = (foot[0] + 44 * math.cos(angle), foot[1] + 44 * math.sin(angle))
    line(picture, foot[0], foot[1], head[0], head[1], 4, BROWN, clip)
    across = (math.cos(angle + math.pi / 2), math.sin(angle + math.pi / 2))
    a = (head[0] - 11 * across[0], head[1] - 11 * across[1])
    b = (head[0] + 11 * across[0], head[1] + 11 * across[1])
    line(picture, a[0], a[1], b[0], b[1], 12, STEEL_DARK, clip)
    line(picture, a[0], a[1], b[0], b[1], 8, STEEL, clip)


def _trophy(picture, frame, left, top, clip):
    cx = left + 124
    # A gold cup on a stand, with a shine that sweeps down it.
    ellipse(picture, cx, top + 120, 80, 90, GOLD_DARK, clip)
    ellipse(picture, cx, top + 120, 76, 86, GOLD, clip)
    picture.fill(left + 44, top + 30, 160, 90, (0, 0, 0, 0))
    picture.fill(left + 48, top + 60, 152, 60, GOLD)
    picture.fill(cx - 12, top + 205, 24, 90, GOLD_DARK)
    picture.fill(cx - 60, top + 295, 120, 24, GOLD_DARK)
    picture.fill(cx - 70, top + 319, 140, 30, BROWN)
    ellipse(picture, cx - 86, top + 110, 18, 34, GOLD_DARK, clip)
    ellipse(picture, cx + 86, top + 110, 18, 34, GOLD_DARK, clip)
    shine = top + 60 + (frame * 9) % 150
    picture.fill(cx - 40, shine, 80, 6, SHINE)
    picture.text(cx - 28, top + 326, "No.1", GOLD, 3, clip)


def _figures(picture, frame, left, top, clip):
    # A row of cheering figures, arms up and down in turn.
    for n in range(10):
        x = left + 40 + n * 76
        y = top + 30 + (4 if (n + frame) % 2 else 0)
        colour = (60 + 18 * n, 90, 200 - 12 * n, 255)
        ellipse(picture, x, y + 10, 10, 10, colour, clip)
        line(picture, x, y + 20, x, y + 70, 5, colour, clip)
        line(picture, x, y + 70, x - 12, y + 100, 4, colour, clip)
        line(picture, x, y + 70, x + 12, y + 100, 4, colour, clip)
        up = (n + frame) % 2 == 0
        for side in (-1, 1):
            line(picture, x, y + 32, x + side * 20, y + (8 if up else 56), 4, colour, clip)


def _flower(size: float, petal: Colour) -> Callable:
    def draw(picture, frame, left, top, clip):
        width, height = clip[2] - clip[0], clip[3] - clip[1]
        cx, cy = left + width / 2, top + height * 0.35
        line(picture, cx, cy, cx, top + height - 4, max(3, int(size / 8)), (40, 140, 50, 255), clip)
        turn = frame * 2 * math.pi / 26
        for k in range(6):
            a = turn + k * math.pi / 3
            ellipse(picture, cx + size * 0.55 * math.cos(a), cy + size * 0.55 * math.sin(a), size * 0.32,
                    size * 0.32, petal, clip)
        ellipse(picture, cx, cy, size * 0.28, size * 0.28, (250, 210, 40, 255), clip)
    return draw


def _panel(width: int, height: int, fill: Colour, border: Colour, title: str) -> Callable[[], bytes]:
    return lambda: _panel_png(width, height, fill, border, title)


def _panel_png(width: int, height: int, fill: Colour, border: Colour, title: str) -> bytes:
    picture = Picture(width, height)
    picture.fill(0, 0, width, height, fill)
    picture.frame(0, 0, width, height, border, 4)
    picture.text(16, 12, title, border, 2)
    return picture.png()


def _entry(name: str, data: Callable[[], bytes]) -> dict:
    return {"name": name, "data": data}


def _cells(name: str, width: int, height: int, label: str, columns: int, labels: List[str]) -> dict:
    return {"name": name, "picture": dict(width=width * columns, height=height, label=label, columns=columns,
                                          labels=labels)}


def award_entries() -> List[dict]:
    buttons = ["normal", "hover", "down", "off"]
    egg_draws = {0: _idle, 1: _hover, 2: _crack, 3: _fourth}
    entries = [
        _entry("circus\\meed\\panel_3.png", strip((248, 403), 20, 20, _trophy)),
        _entry("circus\\meed\\ren2.png", strip((800, 139), 1, 6, _figures)),
        _entry("circus\\meed\\hua1.png", strip((230, 305), 13, 13, _flower(60, (236, 90, 140, 255)))),
        _entry("circus\\meed\\hua2.png", strip((230, 305), 13, 13, _flower(60, (150, 100, 230, 255)))),
        _entry("circus\\meed\\hua3.png", strip((90, 218), 10, 10, _flower(26, (240, 120, 60, 255)))),
        _entry("circus\\egg\\hammer.png", strip(HAMMER[:2], HAMMER[2], HAMMER[3], _hammer)),
        _entry("circus\\egg\\lottry.png", _panel(360, 150, (255, 240, 200, 235), RED, "GOLDEN EGG")),
        _cells("circus\\egg\\insure.png", 60, 24, "ok", 4, buttons),
        _cells("circus\\egg\\serial.png", 13, 16, "digits", 10, [str(d) for d in range(10)]),
    ]
    for picture, (per_row, frames) in EGG_STRIPS.items():
        entries.append(_entry(f"circus\\egg\\{picture}.png", strip(EGG, per_row, frames, egg_draws[picture])))
    return entries


def write_picture(name: str, path: str) -> None:
    """Writes the drawn picture `name` as a PNG file (for checks that look for it in a frame)."""
    for entry in award_entries():
        if entry["name"] == name and "data" in entry:
            with open(path, "wb") as out:
                out.write(entry["data"]())
            return
    raise KeyError(name)


AWARD_ENTRIES = award_entries()
