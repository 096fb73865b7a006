"""Pictures of the hall's chat view, player card, rank list and match banner."""


def _picture(path, width, height, label, **more):
    return {"path": path, "picture": dict(width=width, height=height, label=label, **more)}


# The match kinds the test bed's hall server lists (hall/catalogue.py): each has its banner.
BANNER_KINDS = (101, 102, 103)

HALL_PANEL_FILES = [
    # The chat view: the input's selection and caret, the white ground of the input and output.
    _picture("QV\\Common\\TISel.png", 8, 16, "phrase sel", labels=[""], alpha=150, sized=False),
    _picture("QV\\Common\\CTBlack.png", 2, 14, "caret", labels=[""], sized=False),
    _picture("QV\\Common\\BKWhite.png", 188, 320, "white", labels=[""], alpha=30, sized=False),
    # The player card: its frame (cut into nine pieces with 3-pixel borders), the back of the
    # face and the face strip of 48 x 48 cells.
    _picture("QV\\toy_box\\datum.png", 30, 30, "card frame", labels=[""], alpha=235, sized=False),
    _picture("QV\\toy_box\\back.png", 52, 52, "face back", labels=[""], sized=False),
    _picture("QV\\Common\\image.png", 8 * 48, 48, "faces", columns=8, labels=[f"f{n}" for n in range(8)]),
    # The rank list's mark and join button: two cells stacked, the mark is the first; nine marks
    # fit left of the hall's money figures (x 75).
    _picture("QV\\Common\\join.png", 8, 32, "rank", rows=2, labels=["", ""]),
    # The match banner: the help button (four cells), the unused small help button (three), the
    # back button (three), and one picture per listed match kind; opaque, so the main job can
    # find each pixel of the kind's picture in the hall's frame. The kind's name is in the
    # picture's lowest band, which the title bar leaves uncovered in the small window.
    _picture("QV\\circus\\help.png", 60, 4 * 20, "help", rows=4, labels=["help", "hover", "down", "off"]),
    _picture("QV\\circus\\help1.png", 60, 3 * 20, "help1", rows=3, labels=["help", "hover", "down"]),
    _picture("QV\\Common\\rebound.png", 60, 72, "rebound", rows=3, labels=["back", "hover", "down"]),
    *[_picture(f"QV\\roof_2\\arena_{kind}.png", 700, 80, f"arena {kind}", rows=4,
               labels=["", "", "", f"match kind {kind}"]) for kind in BANNER_KINDS],
]
