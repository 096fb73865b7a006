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
    _picture("QV\\userinfo\\panel.png", 206, 158, "player card"),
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
    _picture("QV\\circus\\help.png", 700, 80, "help"),
    _picture("QV\\circus\\help1.png", 700, 80, "help1"),
    _picture("QV\\Common\\rebound.png", 60, 72, "rebound", rows=3, labels=["normal", "hover", "down"]),
    _picture("QV\\Common\\join.png", 60, 72, "join", rows=3, labels=["normal", "hover", "down"]),
    # The activity strip's waiting picture and two activities' pictures for both screen modes.
    _picture("QV\\activity\\wait.png", 180, 60, "waiting"),
    *[_picture(f"QV\\activity\\act{n}_{mode}.png", 180, 90 if mode == 1 else 60, f"act{n} m{mode}")
      for n in (1, 2) for mode in (1, 2)],
    # Match cards: the card's header, collapsed header, row states and expand pictures.
    _picture("QV\\circus\\nor_back.png", 220, 30, "card"),
    _picture("QV\\circus\\reduce.png", 220, 30, "card reduced"),
    *[_picture(f"QV\\circus\\state{state}.png", 40, 16, f"state{state}", sized=False) for state in (0, 4, 6)],
    *[_picture(f"QV\\circus\\expand{kind}.png", 16, 16, f"e{kind}", sized=False) for kind in (1, 2, 4)],
    # The hall's games: the game tree's icons (a game whose module is not ready shows the cell 19
    # further on), the hot-room list's row frames (normal, unused, lit) and its digits. The
    # second currency's digits and the quick-phrase button are the hall's (hall_pictures).
    _picture("QV\\tree\\game_icon.png", 1024, 16, "icons", columns=64),
    _picture("QV\\server\\flag\\button.png", 627, 45, "room", columns=3, labels=["", "", ""]),
    _picture("QV\\server\\flag\\number.png", 100, 14, "digits", columns=10,
             labels=[str(d) for d in range(10)]),
]
