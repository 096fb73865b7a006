"""Pictures drawn in memory: RGBA pixels, filled rectangles, frames and bitmap-font text.

`cell_picture` draws what the client's code cuts into cells (button state strips, digit
strips, frame strips): a W x H picture split into rows x columns cells, each in its own
colour with a dark border and a label, so a screenshot shows at once which cell is drawn and
whether it was cut at the right place.
"""

from __future__ import annotations

import colorsys
import zlib
from dataclasses import dataclass, field
from typing import List, Optional, Sequence, Tuple, Union

from . import font
from .png import encode_png

Colour = Tuple[int, int, int, int]


class Picture:
    """Pixels row after row, four bytes each in the order red, green, blue, alpha."""

    def __init__(self, width: int, height: int, colour: Colour = (0, 0, 0, 0)):
        if width <= 0 or height <= 0:
            raise ValueError(f"picture size {width}x{height}")
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(colour) * (width * height))

    def fill(self, x: int, y: int, w: int, h: int, colour: Colour) -> None:
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        if x1 <= x0 or y1 <= y0:
            return
        run = bytes(colour) * (x1 - x0)
        for row in range(y0, y1):
            start = (row * self.width + x0) * 4
            self.pixels[start:start + len(run)] = run

    def frame(self, x: int, y: int, w: int, h: int, colour: Colour, thickness: int = 1) -> None:
        t = max(1, min(thickness, w // 2 or 1, h // 2 or 1))
        self.fill(x, y, w, t, colour)
        self.fill(x, y + h - t, w, t, colour)
        self.fill(x, y, t, h, colour)
        self.fill(x + w - t, y, t, h, colour)

    def text(self, x: int, y: int, text: str, colour: Colour, scale: int = 1,
             clip: Optional[Tuple[int, int, int, int]] = None) -> None:
        """Draws with the 5 x 7 font; clip = (left, top, right, bottom) keeps the text in a cell."""
        left, top, right, bottom = clip or (0, 0, self.width, self.height)
        pen = x
        for char in text:
            columns = font.glyph(char)
            for cx, bits in enumerate(columns):
                for cy in range(font.GLYPH_HEIGHT):
                    if bits >> cy & 1:
                        px, py = pen + cx * scale, y + cy * scale
                        w = min(px + scale, right) - max(px, left)
                        h = min(py + scale, bottom) - max(py, top)
                        if w > 0 and h > 0:
                            self.fill(max(px, left), max(py, top), w, h, colour)
            pen += font.ADVANCE * scale

    def pixel(self, x: int, y: int) -> Colour:
        start = (y * self.width + x) * 4
        return tuple(self.pixels[start:start + 4])

    def alpha_plane(self) -> bytes:
        """One alpha byte per pixel, row after row."""
        return bytes(self.pixels[3::4])

    def rgb(self) -> bytes:
        out = bytearray(self.width * self.height * 3)
        out[0::3] = self.pixels[0::4]
        out[1::3] = self.pixels[1::4]
        out[2::3] = self.pixels[2::4]
        return bytes(out)

    def png(self, **options) -> bytes:
        return encode_png(self.width, self.height, bytes(self.pixels), **options)


@dataclass
class CellPicture:
    """What to draw. `alpha` is the fill's opacity (0..255) or "gradient" (opaque at the left
    of each cell, nearly clear at the right); `margin` leaves that many fully transparent
    pixels around each cell's drawing. A single cell shows its size under its label unless
    `sized` is false."""
    width: int
    height: int
    rows: int = 1
    columns: int = 1
    label: str = ""
    labels: List[str] = field(default_factory=list)
    alpha: Union[int, str] = 255
    margin: int = 0
    hue: Optional[float] = None
    sized: bool = True

    @classmethod
    def from_json(cls, value: dict, default_label: str = "") -> "CellPicture":
        known = {"width", "height", "rows", "columns", "label", "labels", "alpha", "margin", "hue", "sized"}
        unknown = set(value) - known
        if unknown:
            raise ValueError(f"unknown picture members {sorted(unknown)}")
        plan = cls(**value)
        if not plan.label:
            plan.label = default_label
        plan.check()
        return plan

    def check(self) -> None:
        if self.width <= 0 or self.height <= 0:
            raise ValueError(f"picture size {self.width}x{self.height}")
        if self.rows <= 0 or self.columns <= 0:
            raise ValueError(f"picture grid {self.rows}x{self.columns}")
        if self.rows > self.height or self.columns > self.width:
            raise ValueError(f"{self.rows}x{self.columns} cells do not fit {self.width}x{self.height}")
        if isinstance(self.alpha, str) and self.alpha != "gradient":
            raise ValueError(f"alpha {self.alpha!r}")
        if isinstance(self.alpha, int) and not 0 <= self.alpha <= 255:
            raise ValueError(f"alpha {self.alpha}")

    @property
    def cell_width(self) -> int:
        return self.width // self.columns

    @property
    def cell_height(self) -> int:
        return self.height // self.rows

    def cell_rect(self, index: int) -> Tuple[int, int, int, int]:
        """(left, top, width, height) of a cell, numbered row after row."""
        row, column = divmod(index, self.columns)
        return column * self.cell_width, row * self.cell_height, self.cell_width, self.cell_height

    def cell_label(self, index: int) -> str:
        if index < len(self.labels):
            return self.labels[index]
        if self.rows * self.columns == 1:
            return self.label
        return str(index)


def cell_colour(hue: float, index: int, alpha: int = 255) -> Colour:
    h = (hue + index * 0.618033988749895) % 1.0
    r, g, b = colorsys.hsv_to_rgb(h, 0.55, 0.9)
    return int(r * 255), int(g * 255), int(b * 255), alpha


def name_hue(name: str) -> float:
    return (zlib.crc32(name.encode("utf-8")) % 1000) / 1000.0


def _label_lines(plan: CellPicture, index: int) -> List[str]:
    text = font.printable(plan.cell_label(index))
    if plan.rows * plan.columns == 1 and plan.sized:
        return [line for line in (text, f"{plan.width}x{plan.height}") if line]
    return [text] if text else []


def _fit(lines: Sequence[str], width: int, height: int) -> Tuple[List[str], int]:
    """The lines that fit in the box and the largest scale (at most 4) that fits them."""
    lines = list(lines)
    while lines:
        for scale in (4, 3, 2, 1):
            w = max(font.text_width(line, scale) for line in lines)
            h = (len(lines) * font.LINE_ADVANCE - 2) * scale
            if w <= width and h <= height:
                return lines, scale
        if len(lines) > 1:
            lines.pop()
            continue
        chars = max(0, (width + 1) // font.ADVANCE)
        if chars == 0 or height < font.GLYPH_HEIGHT:
            return [], 1
        lines = [lines[0][:chars]]
        if font.text_width(lines[0]) <= width:
            return lines, 1
        return [], 1
    return [], 1


def draw_cells(plan: CellPicture) -> Picture:
    plan.check()
    hue = plan.hue if plan.hue is not None else name_hue(plan.label)
    picture = Picture(plan.width, plan.height)
    # Pixels that no cell covers (a size that does not divide) stay grey and half clear.
    picture.fill(0, 0, plan.width, plan.height, (128, 128, 128, 128))
    for index in range(plan.rows * plan.columns):
        left, top, w, h = plan.cell_rect(index)
        picture.fill(left, top, w, h, (0, 0, 0, 0))
        m = min(plan.margin, (w - 1) // 2, (h - 1) // 2)
        x, y, w, h = left + m, top + m, w - 2 * m, h - 2 * m
        if isinstance(plan.alpha, int):
            picture.fill(x, y, w, h, cell_colour(hue, index, plan.alpha))
        else:
            for column in range(w):
                fade = 255 - (column * 224) // max(w - 1, 1)
                picture.fill(x + column, y, 1, h, cell_colour(hue, index, fade))
        border = 2 if min(w, h) >= 48 else 1
        r, g, b, _ = cell_colour(hue, index)
        picture.frame(x, y, w, h, (r // 3, g // 3, b // 3, 255), border)
        inner = border + 1
        lines, scale = _fit(_label_lines(plan, index), w - 2 * inner, h - 2 * inner)
        if not lines:
            continue
        block = (len(lines) * font.LINE_ADVANCE - 2) * scale
        ty = y + (h - block) // 2
        for line in lines:
            tx = x + (w - font.text_width(line, scale)) // 2
            picture.text(tx, ty, line, (16, 16, 16, 255), scale,
                         clip=(x + inner, y + inner, x + w - inner, y + h - inner))
            ty += font.LINE_ADVANCE * scale
    return picture
