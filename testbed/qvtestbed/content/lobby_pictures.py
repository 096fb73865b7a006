"""Pictures of the lobby's frame, its global dialogs and the pictures the lobby's panels name
(Expand's windows have theirs in expand.py)."""

from .frame_pictures import LOBBY_TOOL_FILES


def _picture(path, width, height, label, **more):
    return {"path": path, "picture": dict(width=width, height=height, label=label, **more)}


LOBBY_FILES = [
    # The title bar: its band in the normal window, the sliding strip of the small one with the
    # pull tab and the border, the minimise, screen-size ("cross") and close buttons of both
    # (normal, hover, down side by side) and the clock's back and digits (its tool buttons' pictures
    # are frame_pictures.py's).
    _picture("QV\\roof_1\\menu_b.png", 1024, 64, "title bar"),
    _picture("QV\\roof_1\\menu_s.png", 500, 54, "title strip"),
    _picture("QV\\roof_1\\light.png", 80, 14, "pull"),
    _picture("QV\\roof_1\\border.png", 1024, 6, "", labels=[""]),
    *[_picture(f"QV\\roof_1\\{name}_{size}.png", 120, 30, name, columns=3, labels=[label] * 3)
      for name, label in (("min", "_"), ("cross", "[]"), ("close", "x")) for size in ("b", "s")],
    _picture("QV\\timer\\back.png", 90, 22, "clock", labels=[""], alpha=160),
    _picture("QV\\timer\\num.png", 100, 14, "digits", columns=10, labels=[str(d) for d in range(10)]),
    # The tool strip: its band, the experience bar (back, bar, front) and the award button's tip;
    # its buttons' cartoons are TOOL_CARTOONS.
    _picture("QV\\Common\\right_low.png", 800, 50, "tool strip", alpha=220, sized=False),
    _picture("QV\\Common\\sch_dw.png", 800, 12, "", alpha=120, sized=False, labels=[""]),
    _picture("QV\\Common\\sch_md.png", 798, 6, "", sized=False, labels=[""], hue=0.3),
    _picture("QV\\Common\\sch_up.png", 800, 10, "", alpha=40, sized=False, labels=[""]),
    _picture("QV\\system\\take\\takeTips.png", 90, 40, "award tip"),
    _picture("QV\\system\\take\\takeClose.png", 45, 15, "x", columns=3, labels=["x", "x", "x"]),
    # Global dialogs.
    _picture("QV\\system\\status.png", 300, 60, "status"),
    _picture("QV\\system\\about.png", 320, 160, "about"),
    # The settings dialog (295 x 345): its panel, tabs, buttons, the basic page's captions and
    # the hot-key page's fence, its check boxes (unticked and ticked cells side by side), the
    # level sliders (track; thumb of normal and pressed cells) and the hot-key list's highlight.
    _picture("QV\\economy\\panel.png", 295, 345, "settings", alpha=240),
    _picture("QV\\economy\\basis.png", 4 * 80, 22, "basis", columns=4, labels=["basic"] * 4),
    _picture("QV\\economy\\hotkey.png", 4 * 80, 22, "hotkey", columns=4, labels=["hot keys"] * 4),
    _picture("QV\\economy\\modify.png", 3 * 52, 24, "modify", columns=3, labels=["set"] * 3),
    _picture("QV\\economy\\default.png", 3 * 70, 24, "default", columns=3, labels=["default"] * 3),
    _picture("QV\\economy\\text.png", 180, 170, "captions", labels=[""], alpha=60, sized=False),
    _picture("QV\\economy\\fence.png", 280, 180, "fence", labels=[""], alpha=60, sized=False),
    _picture("QV\\Common\\checkbox.png", 32, 16, "checkbox", columns=2, labels=["", "X"]),
    _picture("QV\\Common\\slider.png", 110, 12, "slider", rows=2, labels=["", ""]),
    _picture("QV\\Common\\sliderbt.png", 24, 16, "sliderbt", columns=2, labels=["", ""]),
    _picture("QV\\Common\\avtive.png", 262, 18, "", labels=[""], alpha=90, sized=False, hue=0.6),
    _picture("QV\\parcel\\Levelaward.png", 240, 140, "level award"),
    _picture("QV\\parcel\\LevelGet.png", 84, 120, "get", rows=4, labels=["normal", "hover", "down", "off"]),
    _picture("QV\\exitwnd\\notify.png", 320, 170, "notice"),
    # The exit window: its panel and the quit and switch-account buttons (its cancel button is the
    # leave-game dialog's).
    _picture("QV\\exitwnd\\panel.png", 248, 70, "exit", labels=["exit"]),
    _picture("QV\\exitwnd\\quit.png", 180, 24, "quit", columns=3, labels=["quit"] * 3),
    _picture("QV\\exitwnd\\switch.png", 180, 24, "switch", columns=3, labels=["switch"] * 3),
    _picture("QV\\exitwnd\\cancel.png", 84, 30, "cancel"),
    _picture("QV\\exitwnd\\error.png", 40, 40, "error"),
    _picture("QV\\exitwnd\\normal.png", 40, 40, "normal"),
    _picture("QV\\room\\out.png", 300, 150, "leave game"),
    # The leave-game dialog's and the module updater's buttons.
    *[_picture(f"QV\\exitwnd\\{name}.png", 84, 90, name, rows=3, labels=["normal", "hover", "down"])
      for name in ("agree", "refuse", "force")],
    *[_picture(f"QV\\exitwnd\\{name}.png", 84, 120, name, rows=4, labels=["normal", "hover", "down", "off"])
      for name in ("reqout", "cancel2")],
    # A room's table grid: the table (occupied left, empty right), the chair-count cells for 3 to
    # 8 chairs, the game badges, the players' figures and the ready mark; and its layout file.
    *[_picture(f"QV\\table\\bak{n}.png", 360, 180, f"table{n}", columns=2, labels=["occupied", "empty"])
      for n in range(3, 9)],
    _picture("QV\\table\\type.png", 312, 71, "type", columns=6, labels=[str(n) for n in range(3, 9)]),
    _picture("QV\\table\\games.png", 344, 28, "games", columns=8, labels=[f"g{n}" for n in range(8)]),
    _picture("QV\\table\\player.png", 208, 26, "player", columns=8, labels=[str(n) for n in range(8)]),
    _picture("QV\\table\\ready.png", 16, 16, "ready", labels=["R"]),
    {"path": "data\\table.hdd", "table_layout": {}},
    # Panels of the hall view.
    _picture("QV\\tree\\zoom_icon.png", 24, 12, "zoom", columns=2, labels=["+", "-"]),
    _picture("QV\\tree\\image.png", 64, 16, "image", columns=4, labels=["A", "B", "C", "D"]),
    _picture("QV\\tree\\grid.png", 180, 20, "grid", alpha=120),
    # The activity strip's waiting animation (14 cells of 35 x 35) and its items' join button
    # (the activities' own pictures come from the update server's activity folder).
    _picture("QV\\roof_1\\wait.png", 490, 35, "wait", columns=14, labels=[str(n) for n in range(14)]),
    _picture("QV\\Common\\buttFreactibv.png", 240, 24, "join", columns=4,
             labels=["join", "join", "join", "join"]),
    # Match cards: the title and column header bands (one band per card kind: normal, scheduled,
    # big prize), the fold buttons, the big-prize card's animation, the row bands (two, for
    # alternate groups), the big-prize rows, the state buttons of both picture sets, the
    # feature icons, the fill bar and the row groups' expand buttons.
    _picture("QV\\circus\\title.png", 300, 90, "title", rows=3, labels=["normal", "scheduled", "big prize"]),
    _picture("QV\\circus\\field.png", 732, 75, "field", rows=3, labels=["", "", ""], alpha=200),
    *[_picture(f"QV\\circus\\{name}.png", 60, 20, name, columns=3, labels=["-", "-", "-"] if name == "reduce"
               else ["+", "+", "+"]) for name in ("reduce", "spread")],
    _picture("QV\\circus\\activaty.png", 400, 30, "activity", columns=4, labels=["1", "2", "3", "4"]),
    _picture("QV\\circus\\nor_back.png", 732, 48, "row", rows=2, labels=["", ""], alpha=230),
    *[_picture(f"QV\\circus\\prix_{n}.png", 664, 118, f"prix{n}", rows=2, labels=[f"prix {n}", f"prix {n}"])
      for n in range(1, 5)],
    *[_picture(f"QV\\circus\\{name}", 256, 20, name.split(".")[0], columns=4, labels=[name.split(".")[0]] * 4)
      for name in ("sign.png", "sign2.png", "free.png", "free2.png", "exit.png", "exit2.png", "continue1.PNG",
                   "continue2.PNG")],
    *[_picture(f"QV\\circus\\{name}.png", 64, 20, name)
      for name in ("readying1", "readying2", "underway1", "underway2", "close1", "close2")],
    _picture("QV\\circus\\expand.png", 64, 16, "icons", columns=4, labels=["A", "B", "C", "D"]),
    _picture("QV\\circus\\depict.png", 60, 20, "detail"),
    _picture("QV\\circus\\account1.png", 40, 8, "bar", labels=[""]),
    _picture("QV\\circus\\account2.png", 40, 8, "back", labels=[""], alpha=120),
    *[_picture(f"QV\\circus\\{room}_{fold}.png", 48, 16, fold, columns=3, labels=[sign] * 3)
      for room in ("普通房间", "大奖房间") for fold, sign in (("展开", "+"), ("回收", "-"))],
    # The hall's games: the game tree's icons (a game whose module is not ready shows the cell 19
    # further on), the hot-room list's row frames (normal, unused, lit) and its digits. The
    # second currency's digits and the quick-phrase button are the hall's (hall_pictures).
    _picture("QV\\tree\\game_icon.png", 1024, 16, "icons", columns=64),
    _picture("QV\\server\\flag\\button.png", 627, 45, "room", columns=3, labels=["", "", ""]),
    _picture("QV\\server\\flag\\number.png", 100, 14, "digits", columns=10,
             labels=[str(d) for d in range(10)]),
]

# The tool strip's buttons: each slot of a button is a cartoon whose frames are the pictures 1.png,
# 2.png, ... of its folder, all of the button's cartoon size, labelled with the button and the slot,
# each slot in a colour of its own. The mail's "hover" plays three frames and rests on a fourth
# (the closed mail box), so its folder holds four pictures.
TOOL_BUTTONS = [
    ("QV\\system\\pack", "bag", 68, 60, [("hover", 4), ("estcue1", 1), ("estcue", 2), ("rescue", 2)]),
    ("QV\\system\\foot", "mail", 62, 54, [("hover", 4), ("cue2", 1), ("newemail", 4), ("hover2", 4), ("cue1", 1)]),
    ("QV\\system\\take", "award", 62, 54, [("take1", 8), ("take2", 1)]),
]

TOOL_CARTOONS = [
    {"path": f"{folder}\\{slot}\\{n}.png",
     "picture": {"width": width, "height": height, "label": f"{button} {slot} {n}", "sized": False,
                 "hue": (0.23 * index + 0.05 * n) % 1.0}}
    for folder, button, width, height, slots in TOOL_BUTTONS
    for index, (slot, frames) in enumerate(slots)
    for n in range(1, frames + 1)]

LOBBY_FILES += TOOL_CARTOONS
# The title bar's tool buttons (frame_pictures.py).
LOBBY_FILES += LOBBY_TOOL_FILES
