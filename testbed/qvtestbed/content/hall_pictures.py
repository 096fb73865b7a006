"""Pictures of the hall view: the roof of both screen modes, the entering picture, the notice
strip's background, the hall's buttons (cells stacked in rows) and figures."""


def _picture(path, width, height, label, **more):
    return {"path": path, "picture": dict(width=width, height=height, label=label, **more)}


def _cells(path, width, height, label, count, names):
    """A strip of cells side by side."""
    return _picture(path, width * count, height, label, columns=count, labels=names)


def _button(path, width, height, label, states):
    names = ["normal", "hover", "down", "off"][:states]
    return _picture(path, width, height * states, label, rows=states, labels=names)


HALL_FILES = [
    # The roof: the left column's top and the ground right of it, for the normal (B) and the
    # small (S) window.
    _picture("QV\\roof_1\\normal_top.png", 220, 120, "roof top", alpha=230),
    _picture("QV\\roof_1\\book_top.png", 220, 92, "roof top small", alpha=230),
    _picture("QV\\roof_1\\ground_norB.png", 802, 660, "hall ground", alpha=120, sized=False, labels=[""]),
    _picture("QV\\roof_1\\ground_norS.png", 802, 532, "hall ground small", alpha=120, sized=False,
             labels=[""]),
    _picture("QV\\roof_2\\arena.png", 700, 80, "arena"),
    # The match-kind strip: each kind's picture (cells normal, highlighted, pressed, grey side by
    # side) for the kinds the test bed's hall server lists, and the mark of a kind not open yet.
    *[_picture(f"QV\\kind_2\\{kind}.png", 456, 144, f"kind {kind}", columns=4,
               labels=[f"{kind}", f"{kind} hover", f"{kind} down", f"{kind} grey"]) for kind in (101, 102, 103)],
    _picture("QV\\kind_2\\future.png", 86, 30, "future"),
    _button("QV\\roof_1\\play_help.png", 80, 28, "help", 3),
    _picture("QV\\exitwnd\\ConnectGame.png", 200, 120, "entering"),
    _picture("QV\\system\\TipsBack.png", 800, 50, "notice strip", alpha=180),
    _picture("QV\\Common\\TISel.png", 8, 16, "phrase sel", labels=[""], alpha=150, sized=False),
    _button("QV\\Common\\elect.png", 20, 20, "phrase", 4),
    _button("QV\\Common\\UserRegedit.png", 60, 22, "regedit", 3),
    # The guest registration dialog and its hint panel.
    _picture("QV\\UserRegedit\\regeditBack.PNG", 490, 280, "registration"),
    _picture("QV\\UserRegedit\\PasswTip.png", 60, 48, "length", rows=3, labels=["short", "fair", "long"]),
    _cells("QV\\UserRegedit\\Sure.png", 70, 28, "sure", 4, ["sure", "hover", "down", "off"]),
    _cells("QV\\UserRegedit\\Choose.png", 20, 20, "state", 2, ["ok", "x"]),
    _picture("QV\\UserRegedit\\tip.png", 30, 30, "tip", labels=[""], alpha=200),
    _cells("QV\\sign\\check.png", 16, 16, "check", 2, ["", "v"]),
    _picture("QV\\Common\\regeditinTips.png", 420, 300, "register?"),
    _cells("QV\\Common\\RegeditMos.png", 80, 26, "register", 4, ["register", "hover", "down", "off"]),
    _cells("QV\\Common\\RegeditConnet.png", 80, 26, "later", 3, ["later", "hover", "down"]),
    _cells("QV\\system\\close.png", 20, 20, "close", 3, ["x", "hover", "down"]),
    _picture("QV\\userinfo\\总等级 图标.PNG", 20, 20, "lv"),
    _picture("QV\\userinfo\\QVGold.png", 12, 176, "qvgold", rows=11,
             labels=[str(d) for d in range(10)] + [","]),
]
