"""Writes Login's pictures (first versions, drawn with tools/pictures/) into this
folder: the main window and the notice popup, their buttons, the progress bar pieces, the check
box and the account box's drop button and row marks; and the program's icon (128, also results' and Remover's
icon) and its hand cursor (160), as whole .ico and .cur files. Run again after changing a size:

    python3 login/res/make_pictures.py
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "pictures"))

from qvpictures.picture import CellPicture, draw_cells  # noqa: E402
from qvpictures.png import encode_png  # noqa: E402

STATES = ["", "hot", "down", "off"]

PICTURES = {
    132: dict(width=571, height=470, label="QV login", hue=0.6),
    130: dict(width=120, height=20, label="x", columns=4, labels=["x"] * 4),
    133: dict(width=120, height=20, label="_", columns=4, labels=["_"] * 4),
    131: dict(width=640, height=90, label="login", columns=4, labels=["LOGIN"] * 4),
    161: dict(width=240, height=22, label="register", columns=4, labels=["register"] * 4),
    162: dict(width=240, height=22, label="forgot", columns=4, labels=["forgot"] * 4),
    172: dict(width=240, height=26, label="guest", columns=4, labels=["guest"] * 4),
    163: dict(width=22, height=11, label="check", columns=2, labels=["", "v"]),
    164: dict(width=72, height=18, label="drop", columns=4, labels=["v"] * 4),
    173: dict(width=18, height=6, label="rows", columns=3, labels=["", "", ""]),
    156: dict(width=377, height=10, label="", hue=0.1, alpha=255),
    157: dict(width=3, height=10, label="", hue=0.3),
    155: dict(width=2, height=10, label="", hue=0.3),
    158: dict(width=3, height=10, label="", hue=0.3),
    136: dict(width=320, height=170, label="notice", hue=0.15),
    137: dict(width=240, height=24, label="ok", columns=4, labels=["OK"] * 4),
    138: dict(width=40, height=40, label="!", hue=0.0),
    139: dict(width=40, height=40, label="i", hue=0.5),
}


# Icon and cursor: 32 x 32, written as one-image .ico and .cur files with a 32-bit DIB.
ICONS = {
    128: dict(plan=dict(width=32, height=32, label="QV", hue=0.6), kind=1, hotspot=(0, 0)),
    160: dict(plan=dict(width=32, height=32, label="", hue=0.1), kind=2, hotspot=(8, 2)),
}


def icon_file(picture, kind: int, hotspot) -> bytes:
    """A one-image .ico (kind 1) or .cur (kind 2): a BITMAPINFOHEADER of twice the height, the
    BGRA rows bottom-up, then an all-clear 1-bit mask."""
    width, height = picture.width, picture.height
    rgba = bytes(picture.pixels)
    rows = []
    for y in reversed(range(height)):
        line = rgba[y * width * 4:(y + 1) * width * 4]
        rows.append(b"".join(bytes((line[i + 2], line[i + 1], line[i], line[i + 3])) for i in range(0, len(line), 4)))
    mask_stride = ((width + 31) // 32) * 4
    image = (struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
             + b"".join(rows) + bytes(mask_stride * height))
    planes, bits = (1, 32) if kind == 1 else hotspot
    header = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, planes, bits, len(image), 6 + 16)
    return header + entry + image


def main() -> None:
    for number, plan in PICTURES.items():
        picture = draw_cells(CellPicture(**plan))
        with open(os.path.join(HERE, f"{number}.png"), "wb") as out:
            out.write(encode_png(picture.width, picture.height, bytes(picture.pixels)))
    for number, icon in ICONS.items():
        picture = draw_cells(CellPicture(**icon["plan"]))
        suffix = "ico" if icon["kind"] == 1 else "cur"
        with open(os.path.join(HERE, f"{number}.{suffix}"), "wb") as out:
            out.write(icon_file(picture, icon["kind"], icon["hotspot"]))
    # results.exe and Remover.exe show the suite's icon too, from their own resource lists.
    for program in ("results", "remover"):
        with open(os.path.join(HERE, "..", "..", program, "128.ico"), "wb") as out:
            out.write(icon_file(draw_cells(CellPicture(**ICONS[128]["plan"])), 1, (0, 0)))


if __name__ == "__main__":
    main()
