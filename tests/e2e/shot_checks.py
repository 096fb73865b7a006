"""Checks of what the main job's screenshots show: a plain PNG reader (8-bit RGB or RGBA, not
interlaced, as the suite saves them) and the checks that read it."""
import pathlib
import re
import struct
import zlib
from typing import List, Optional, Tuple

Pixel = Tuple[int, int, int]


def read_png(path: pathlib.Path) -> Tuple[int, int, List[List[Pixel]]]:
    """(width, height, rows of (r, g, b))."""
    data = path.read_bytes()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: unsupported PNG (depth {depth}, colour type {colour})")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                near = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up),
                           (abs(estimate - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 0xFF
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


LIST_LINE = re.compile(r'opened the list of \d+ rooms above it at \((\d+), (\d+), (\d+), (\d+)\)')


def list_rows_inside_frame(output: str, shot: pathlib.Path) -> Optional[str]:
    """The drop-down list's frame border (one pixel inside the frame picture's transparent
    margin) shows unbroken down both sides of the list in the shot: neither the hovered row's
    highlight nor any row's text is drawn over it. A failure's text, or None."""
    found = LIST_LINE.search(output)
    if not found:
        return "the job did not say where the list opened"
    x, y, w, h = (int(v) for v in found.groups())
    _, _, rows = read_png(shot)
    for column in (x + 1, x + w - 2):
        colours = {rows[row][column] for row in range(y + 2, y + h - 2)}
        if len(colours) != 1:
            return f"the list's border column {column} is drawn over: {len(colours)} colours in rows {y + 2}..{y + h - 3}"
    return None


BUBBLE_LINE = re.compile(r"pets: the mood bubble stands at \((-?\d+), (-?\d+)\) size (\d+)x(\d+)")


def bubble_drawn(output: str, shot: pathlib.Path) -> Optional[str]:
    """The pet's speech bubble is drawn where the job says it stands: inside its rectangle the
    bubble's picture covers the board's white, just above it the board shows. A failure's text,
    or None."""
    found = BUBBLE_LINE.search(output)
    if not found:
        return "the job did not say where the bubble stands"
    x, y, w, h = (int(v) for v in found.groups())
    width, height, rows = read_png(shot)
    if w < 20 or h < 20 or x < 0 or y < 2 or x + w > width or y + h > height:
        return f"the bubble at ({x}, {y}) size {w}x{h} is not on the picture"
    white = (255, 255, 255)
    inside = [rows[y + h // 2][x + dx] for dx in (3, w // 4, w - 4)]
    if white in inside:
        return f"the bubble's inside shows the board's white: {inside}"
    if rows[y - 2][x + w // 2] != white:
        return f"above the bubble the board is not white: {rows[y - 2][x + w // 2]}"
    return None
