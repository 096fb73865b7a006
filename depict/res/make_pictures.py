"""Writes Depict's pictures (first versions, drawn with tools/pictures/) into this
folder: the sign-up window's face, its icon strip, its buttons in each of their roles, the entry
options' two-cell picture, and the notice popup's face, OK button and two icons; and the
window's icon (2001) as a whole .ico file. Run again after changing a size:

    python3 depict/res/make_pictures.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "pictures"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "login", "res"))

from qvpictures.picture import CellPicture, draw_cells  # noqa: E402
from qvpictures.png import encode_png  # noqa: E402
from make_pictures import icon_file  # noqa: E402  (Login's .ico writer)


def button(label: str, hue: float, cells: int = 4) -> dict:
    return dict(width=100 * cells, height=28, columns=cells, labels=[label] * cells, hue=hue)


PICTURES = {
    # The sign-up window (558 x 447) and its strip of 17 icons of 16 x 16.
    2003: dict(width=558, height=447, label="", hue=0.55, sized=False),
    4014: dict(width=17 * 16, height=16, columns=17, labels=[""] * 17, hue=0.1),
    # Close (four cells), sign up, withdraw, top up, quick registration and continue (four cells
    # each), and the one-cell states of a match that cannot be entered.
    2004: dict(width=4 * 20, height=18, columns=4, labels=["x"] * 4, hue=0.0),
    2006: button("sign up", 0.3),
    2005: button("withdraw", 0.05),
    2007: button("top up", 0.15),
    4016: button("register", 0.75),
    4009: button("continue", 0.45),
    4007: button("soon", 0.6, 1),
    4008: button("running", 0.6, 1),
    4011: button("ended", 0.6, 1),
    # An entry option: clear, chosen.
    2008: dict(width=24, height=12, columns=2, labels=["", "o"], hue=0.35),
    # The notice popup (270 x 120), its OK button and its two icons.
    2010: dict(width=270, height=120, label="", hue=0.15, sized=False),
    2009: dict(width=4 * 70, height=22, columns=4, labels=["OK"] * 4, hue=0.3),
    4012: dict(width=32, height=32, label="!", hue=0.0),
    4013: dict(width=32, height=32, label="i", hue=0.5),
}


def main() -> None:
    for number, plan in PICTURES.items():
        picture = draw_cells(CellPicture(**plan))
        with open(os.path.join(HERE, f"{number}.png"), "wb") as out:
            out.write(encode_png(picture.width, picture.height, bytes(picture.pixels)))
    icon = draw_cells(CellPicture(width=32, height=32, label="QV", hue=0.3))
    with open(os.path.join(HERE, "2001.ico"), "wb") as out:
        out.write(icon_file(icon, 1, (0, 0)))


if __name__ == "__main__":
    main()
