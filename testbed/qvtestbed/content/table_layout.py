"""The table layout file data\\table.hdd of a room's table grid: two 16-bit header values, then
one 416-byte little-endian record per chair count n (1 to 8) at 4 + (n - 1) x 416. A record
holds the first cell's origin, the cell steps, the table number's place, and per chair its
rectangle and its ready mark's place; the client reads the counts 3 to 8.

The geometry is drawn for 190 x 175 cells around a 180 x 180 table picture: the chairs sit on a
circle around the table's middle, each with a 26 x 26 figure and a ready mark beside it.
"""

from __future__ import annotations

import math
import struct
from typing import Dict, Iterable, Optional, Tuple

RECORD_SIZE = 416
HEADER_SIZE = 4
MAX_CHAIRS = 8
CELL_WIDTH = 190
CELL_HEIGHT = 175
ORIGIN = (4, 2)
NUMBER = (62, 150)
FIGURE = 26


def chair_places(chairs: int) -> Iterable[Tuple[int, int]]:
    """The top-left corner of each chair's figure, from the cell's origin."""
    centre_x, centre_y, radius = 90, 78, 62
    for c in range(chairs):
        angle = -math.pi / 2 + 2 * math.pi * c / chairs
        yield (int(round(centre_x + radius * math.cos(angle))) - FIGURE // 2,
               int(round(centre_y + radius * math.sin(angle))) - FIGURE // 2)


def layout(chairs: int) -> Dict[str, object]:
    """The values of one record (what the client should read back)."""
    rects = [(x, y, x + FIGURE, y + FIGURE) for x, y in chair_places(chairs)]
    ready = [(x + FIGURE, y) for x, y, _, _ in rects]
    return {"origin": ORIGIN, "cell": (CELL_WIDTH, CELL_HEIGHT), "number": NUMBER,
            "chairs": rects, "ready": ready}


def record(chairs: int) -> bytes:
    values = layout(chairs)
    data = bytearray(RECORD_SIZE)
    struct.pack_into("<iiIIii", data, 0, *values["origin"], *values["cell"], *values["number"])
    for c, rect in enumerate(values["chairs"]):
        # The first array is stored and never used: the same rectangles.
        struct.pack_into("<iiii", data, 32 + 16 * c, *rect)
        struct.pack_into("<iiii", data, 160 + 16 * c, *rect)
        struct.pack_into("<ii", data, 288 + 16 * c, *values["ready"][c])
    return bytes(data)


def table_hdd(header: Tuple[int, int] = (1, MAX_CHAIRS), truncate: Optional[int] = None) -> bytes:
    """The whole file with a record for every chair count; `truncate` cuts it to that length."""
    data = struct.pack("<HH", *header) + b"".join(record(n) for n in range(1, MAX_CHAIRS + 1))
    return data if truncate is None else data[:truncate]
