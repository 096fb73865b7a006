"""Pictures of the lobby's frame, its global dialogs and the pictures the lobby's panels name
(Expand's windows have theirs in expand.py)."""


def _picture(path, width, height, label, **more):
    return {"path": path, "picture": dict(width=width, height=height, label=label, **more)}


LOBBY_FILES = [
    # The title bar and its screen-size button; the tool strip, its five buttons and the
    # experience bar.
    _picture("QV\\title\\back.png", 1024, 64, "title bar"),
    _picture("QV\\title\\size.png", 40, 24, "size"),
    *[_picture(f"QV\\title\\btn{command}.png", 40, 24, str(command))
      for command in (101, 102, 103, 104, 105, 106, 107, 111, 112)],
    _picture("QV\\tool\\back.png", 700, 40, "tool strip", alpha=220),
    *[_picture(f"QV\\tool\\tool{i}.png", 40, 32, f"tool{i}") for i in range(5)],
    _picture("QV\\tool\\exper.png", 160, 10, "exper", sized=False),
    # Global dialogs.
    _picture("QV\\system\\status.png", 300, 60, "status"),
    _picture("QV\\system\\about.png", 320, 160, "about"),
    _picture("QV\\system\\setting.png", 360, 260, "settings"),
    _picture("QV\\system\\check.png", 16, 16, "check", sized=False),
    _picture("QV\\award\\back.png", 300, 160, "level award"),
    _picture("QV\\parcel\\LevelGet.png", 84, 120, "get", rows=4, labels=["normal", "hover", "down", "off"]),
    _picture("QV\\exitwnd\\notify.png", 320, 170, "notice"),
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
    # The activity strip's waiting picture and two activities' pictures for both screen modes.
    _picture("QV\\activity\\wait.png", 180, 60, "waiting"),
    *[_picture(f"QV\\activity\\act{n}_{mode}.png", 180, 90 if mode == 1 else 60, f"act{n} m{mode}")
      for n in (1, 2) for mode in (1, 2)],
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
