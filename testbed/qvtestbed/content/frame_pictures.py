"""Pictures of the title bars' tool buttons and of the match hall's frame: the title bar (its
tool buttons with their hover frames, the clock's back and digits, the strip of both window modes,
the pull tab, the minimise and close buttons), the mission strip (its band, the experience bar,
the music and sound buttons, the award link, the ticker) and the settings panel, all in the match
hall's pack ("data\\circus.enc"); and the lobby's tool buttons ("QV\\tool\\"), loose files of
the program folder.

Each tool button's background has three cells (normal, hover, pressed), its labels one cell per
tool row, and each row's hover animation four frames in colours of their own, labelled with the
row and the frame, so a picture of the title bar tells which button shows which frame."""

from .gadgets import GADGET_FILES

DIGITS = [str(d) for d in range(10)]
TOOL_FRAMES = 4


def _picture(name, width, height, label, **more):
    return {"name": name, "picture": dict(width=width, height=height, label=label, **more)}


def _button(name, width, height, label, states):
    return _picture(name, width * states, height, label, columns=states,
                    labels=["normal", "hover", "down"][:states] if states > 2 else [label, label])


def _band(name, width, height, label, **more):
    return _picture(name, width, height, label, labels=[label], sized=False, **more)


def _tool_pictures(root, rows, folders):
    """A title bar's tool buttons: background, labels and each row's hover frames."""
    entries = [
        _picture(f"{root}\\effect.png", 150, 48, "tool", columns=3, labels=["", "", ""], alpha=160),
        _picture(f"{root}\\depict.png", 36 * len(rows), 14, "labels", columns=len(rows), labels=rows),
    ]
    for index, (folder, row) in enumerate(zip(folders, rows)):
        entries += [_picture(f"{root}\\{folder}\\{n}.png", 40, 24, f"{row} {n}", labels=[f"{row}{n}"],
                             sized=False, hue=(0.17 * index + 0.06 * n) % 1.0)
                    for n in range(1, TOOL_FRAMES + 1)]
    return entries


# The match hall's tool rows: match, adequate, personage, objective, help, settings.
CIRCUS_TOOLS = _tool_pictures("circus\\tool", ["match", "adeq", "self", "goal", "help", "set"],
                              ["3", "6", "4", "8", "2", "7"])

CIRCUS_FRAME_ENTRIES = CIRCUS_TOOLS + [
    # The title bar: the strip of each window mode, the frame pieces, the pull tab and the clock.
    _band("circus\\menu_b.png", 1024, 73, "title bar", alpha=230, hue=0.58),
    _band("circus\\menu_s.png", 804, 52, "title strip", alpha=230, hue=0.58),
    _band("circus\\border_s.png", 1024, 9, "", alpha=200, hue=0.6),
    _band("circus\\rframe_b.png", 4, 665, "", hue=0.6),
    _band("circus\\rframe_s.png", 4, 537, "", hue=0.6),
    _band("circus\\light.png", 80, 12, "pull", hue=0.15),
    _button("circus\\min_b.png", 28, 22, "min", 3),
    _button("circus\\close_b.png", 28, 22, "close", 3),
    _button("circus\\min_s.png", 24, 18, "min", 3),
    _button("circus\\close_s.png", 24, 18, "close", 3),
    _band("circus\\common\\back.png", 64, 24, "", alpha=120, hue=0.0),
    _picture("circus\\common\\num.png", 140, 18, "clock", columns=10, labels=DIGITS, hue=0.08),
    # The mission strip.
    _band("circus\\low.png", 800, 50, "mission strip", alpha=220, hue=0.33),
    _band("circus\\sch\\sch_dw.png", 800, 12, "", alpha=120),
    _band("circus\\sch\\sch_md.png", 798, 6, "", hue=0.3),
    _band("circus\\sch\\sch_up.png", 800, 10, "", alpha=40),
    _button("circus\\Music.png", 30, 24, "music", 2),
    _button("circus\\Music1.png", 30, 24, "mute", 2),
    _button("circus\\Sound.png", 30, 24, "sound", 2),
    _button("circus\\Sound1.png", 30, 24, "mute", 2),
    # The settings panel.
    _band("circus\\economy\\panel.png", 300, 330, "settings", alpha=235, hue=0.55),
    _picture("circus\\economy\\text.png", 50, 56, "", rows=2, labels=["music", "sound"], sized=False),
    _button("circus\\economy\\modify.png", 50, 24, "ok", 3),
    _picture("circus\\economy\\checkbox.png", 32, 16, "", columns=2, labels=["", "x"]),
    _band("circus\\economy\\slider.png", 110, 8, "", hue=0.2),
    _picture("circus\\economy\\sliderbt.png", 20, 12, "", columns=2, labels=["", ""], hue=0.9),
    _button("circus\\btn\\close.png", 20, 20, "x", 3),
] + [
    # The ticker's and the award link's pictures, drawn as the lobby's skin draws them.
    {"name": item["path"], "picture": item["picture"]} for item in GADGET_FILES
    if item["path"].startswith(("circus\\system\\", "circus\\croll_1", "circus\\tool\\take\\"))
]

# The lobby's tool rows (its title bar's table): match, adequate, room, personage, objective,
# help, and a seventh label cell.
LOBBY_TOOL_FILES = [
    {"path": entry["name"], "picture": entry["picture"]}
    for entry in _tool_pictures("QV\\tool", ["match", "adeq", "room", "self", "goal", "help", "more"],
                                ["3", "6", "1", "4", "8", "2"])
]
