"""Pictures of the match hall's stage ("circus\\"), in the pack the match hall registers,
"data\\circus.enc" (and its sound pack "data\\circus.aud"): the background of both window modes, the notice strip, the badge's level icon
and digit strips, the barter and exit buttons (cells side by side), the global tip windows, the
message box and the close confirm; the title bar, mission strip and settings panel
(frame_pictures.py); and the match-start animation's pictures and sound
(begin_pictures.py)."""

from .begin_pictures import BEGIN_ENTRIES, START_SOUND
from .frame_pictures import CIRCUS_FRAME_ENTRIES

DIGITS = [str(d) for d in range(10)]


def _picture(name, width, height, label, **more):
    return {"name": name, "picture": dict(width=width, height=height, label=label, **more)}


def _button(path, width, height, label, states):
    names = ["normal", "hover", "down", "off"][:states]
    return _picture(path, width * states, height, label, columns=states, labels=names)


CIRCUS_ENTRIES = [
    # Below the title bar: 738 - 73 and 546 - 9 pixels high.
    _picture("circus\\normal_l.png", 1024, 665, "stage", alpha=140, sized=False, labels=[""]),
    _picture("circus\\book_l.png", 1024, 537, "stage small", alpha=140, sized=False, labels=[""]),
    _picture("circus\\TipsBack.png", 640, 44, "notice strip", alpha=180),
    _picture("circus\\common\\Gold.png", 12, 176, "gold", rows=11, labels=DIGITS + [","]),
    _picture("circus\\common\\QVGold.png", 12, 176, "qvgold", rows=11, labels=DIGITS + [","]),
    _button("circus\\common\\barter.png", 48, 22, "barter", 2),
    _button("circus\\meed\\exit1.PNG", 90, 30, "exit", 3),
    _picture("circus\\user\\总等级 图标.PNG", 20, 20, "lv"),
    _picture("circus\\user\\总等级 数字.png", 120, 16, "level", columns=10, labels=DIGITS),
    _picture("circus\\TIPS1.PNG", 140, 104, "tips", alpha=200, margin=3),
    _picture("circus\\notify\\tips.png", 140, 104, "small tips", alpha=200, margin=3),
    # The message box and the close confirm.
    _picture("circus\\notify\\ground.png", 270, 120, "box", alpha=230, sized=False, labels=[""]),
    _picture("circus\\notify\\normal.png", 36, 36, "i"),
    _picture("circus\\notify\\error.png", 36, 36, "x"),
    _button("circus\\notify\\insure.png", 60, 24, "ok", 4),
    _button("circus\\notify\\cancel.png", 60, 24, "cancel", 4),
    _button("circus\\close.png", 20, 20, "close", 3),
    # The match: its description panel and number row, the contestant list's background and rows
    # (own, table mate, other), the status, waiting and sign-up panels, the revive offer, the
    # disconnected notice, the award and consolation dialogs and the golden-egg draw.
    _picture("circus\\depict\\ground.png", 200, 140, "match", alpha=220, sized=False, labels=[""]),
    _picture("circus\\depict\\serial.png", 130, 16, "serial", columns=10, labels=DIGITS),
    _picture("circus\\user\\white.png", 199, 233, "list", alpha=230, sized=False, labels=[""]),
    _picture("circus\\user\\item.png", 182, 60, "row", rows=3, labels=["own", "mate", "other"]),
    _picture("circus\\dlg\\panel_1.png", 300, 160, "status", alpha=230, sized=False, labels=[""]),
    _button("circus\\dlg\\secede.png", 60, 24, "secede", 4),
    _picture("circus\\dlg\\ct_back.png", 242, 20, "", sized=False, labels=[""]),
    _picture("circus\\dlg\\ct_over.png", 242, 20, "", sized=False, labels=[""]),
    _picture("circus\\Resurrect\\Resurrect.png", 272, 120, "revive", alpha=230, sized=False, labels=[""]),
    _button("circus\\Resurrect\\ResurrectButton.PNG", 60, 24, "revive", 4),
    _picture("circus\\meed\\panel_1.png", 310, 360, "comfort", alpha=230, sized=False, labels=[""]),
    _picture("circus\\meed\\panel_2.png", 480, 360, "award", alpha=230, sized=False, labels=[""]),
    _button("circus\\meed\\insure.png", 60, 24, "ok", 4),
    _button("circus\\meed\\exit.png", 60, 24, "exit", 4),
    _picture("circus\\egg\\lottry.png", 360, 150, "golden egg", alpha=230, sized=False, labels=[""]),
] + BEGIN_ENTRIES + CIRCUS_FRAME_ENTRIES

CIRCUS_PACK = {"path": "data\\circus.enc", "entries": CIRCUS_ENTRIES}
# The match hall registers the same folder as its sound pack too.
CIRCUS_SOUNDS = {"path": "data\\circus.aud", "entries": [
    {"name": "notice.mp3", "sound": {"seconds": 0.3, "tone": 523}}, START_SOUND]}
