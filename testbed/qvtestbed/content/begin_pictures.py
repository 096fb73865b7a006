"""Pictures and the sound of the match-start animation that game plug-ins show (Gadgets'
`CBeginAnim`), in the match hall's packs: pictures under "circus\\common\\begin\\" in
"data\\circus.enc", the sound "VS动画.mp3" in "data\\circus.aud". The final round's parts are
drawn in one hue and the preliminary rounds' in another, each cell labelled, so a frame shows
which look and which cell plays. The panels' faces and level badges (the match hall's skin of
the face picture and level badge) go into the same pack, so a plug-in in the match hall finds
them."""

from .gadgets import GADGET_FILES

BEGIN = "circus\\common\\begin\\"
FINAL_HUE = 0.02
TRYOUT_HUE = 0.55

# Frames of each folder animation; the final lightning's 8.png is also the lightning still.
LIGHTNING_FRAMES = 8
END_FRAMES = 10
# The overlays (lightning, end sequence) cover the animation's area.
OVERLAY = (800, 520)


def _strip(name, cells, cell_width, cell_height, label, labels, hue, alpha=255):
    return {"name": BEGIN + name,
            "picture": {"width": cells * cell_width, "height": cell_height, "columns": cells,
                        "label": label, "labels": labels, "hue": hue, "alpha": alpha}}


def _folder(folder, frames, label, hue, alpha):
    width, height = OVERLAY
    return [{"name": f"{BEGIN}{folder}\\{n}.png",
             "picture": {"width": width, "height": height, "label": f"{label} {n}",
                         "labels": [f"{label} {n}"], "hue": hue, "alpha": alpha, "sized": False}}
            for n in range(1, frames + 1)]


def _look(prefix_countdown, lightning, ring, label, hue):
    entries = _folder(lightning, LIGHTNING_FRAMES, f"{label} lightning", hue, 60)
    for digit in (3, 2, 1):
        entries.append(_strip(f"{prefix_countdown}_0{digit}.png", 4, 190, 110, f"{label} {digit}",
                              [f"{label} {digit}-{cell}" for cell in range(1, 5)], hue))
    entries.append(_strip(ring, 10, 170, 110, f"{label} ring",
                          [""] * 10, hue, alpha=70))
    return entries


BEGIN_ENTRIES = (
    [_strip("vs2.png", 5, 340, 150, "vs", [f"VS {cell}" for cell in range(1, 6)], 0.12),
     _strip("vs3.png", 10, 340, 150, "vs glow", [f"VS glow {cell}" for cell in range(1, 11)], 0.15,
            alpha=200),
     {"name": BEGIN + "当前游戏底分.png",
      "picture": {"width": 210, "height": 29, "label": "base", "labels": ["base"],
                  "hue": 0.1, "sized": False}},
     _strip("决赛-数字.png", 10, 16, 24, "digits", [str(d) for d in range(10)], 0.1),
     {"name": BEGIN + "玩家资料板子.png",
      "picture": {"width": 214, "height": 102, "label": "board", "labels": [""], "hue": 0.6,
                  "alpha": 220, "sized": False}}]
    + _look("决赛", "决赛闪电", "决赛光圈.png", "final", FINAL_HUE)
    + _look("预赛", "初赛闪电", "初赛光圈.png", "prelim", TRYOUT_HUE)
    + _folder("结束", END_FRAMES, "end", 0.8, 60)
    # The match hall's face sheet and level badge.
    + [{"name": item["path"], "picture": item["picture"]} for item in GADGET_FILES
       if item["path"].startswith(("circus\\common\\head\\", "circus\\common\\level\\"))
       or item["path"] == "circus\\common\\邮件 tips.png"]
)

# A tone of its own, so a recording tells it from the hall's other sounds.
START_SOUND = {"name": "VS动画.mp3", "sound": {"seconds": 1.0, "tone": 587}}
