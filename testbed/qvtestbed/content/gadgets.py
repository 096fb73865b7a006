"""The pictures of the Gadgets controls in both skins (the lobby's "QV\\" and the match hall's
"circus\\"), the frame folders of the cartoons, and the face server's user faces.

Faces are JPEG files under "web\\Common\\UserFace\\<user id>.jpg": the folder a stand-in face
server serves (python3 -m qvtestbed http --root <program folder>\\web).
"""

# User ids the face server holds a face for.
# 10001 is the face of the main job's account.
FACE_IDS = [1001, 1002, 1003, 1004, 10001]


def _clear(width, height, label, alpha=0, **extra):
    """A picture without text: a border around a fill of the given opacity."""
    return {"width": width, "height": height, "label": label, "labels": [""], "alpha": alpha,
            "sized": False, **extra}


def _ticker(skin, scroll_folder):
    return [
        {"path": f"{skin}\\system\\cahe.png",
         "picture": _clear(420, 40, "cahe", alpha=200)},
        {"path": f"{skin}\\system\\Messageopen.png",
         "picture": {"width": 96, "height": 24, "columns": 4, "label": "open",
                     "labels": ["^", "^", "^", "^"]}},
        {"path": f"{skin}\\system\\MessageClose.png",
         "picture": {"width": 96, "height": 24, "columns": 4, "label": "close",
                     "labels": ["v", "v", "v", "v"]}},
        {"path": f"{skin}\\system\\Messagetip.png",
         "picture": _clear(400, 163, "messagetip", alpha=215)},
    ] + ([] if scroll_folder is None else _scroll_bar(scroll_folder))


def _scroll_bar(folder):
    return [
        {"path": f"{folder}\\Up.png",
         "picture": {"width": 48, "height": 20, "columns": 3, "label": "sb_up"}},
        {"path": f"{folder}\\Down.png",
         "picture": {"width": 48, "height": 20, "columns": 3, "label": "sb_down"}},
        {"path": f"{folder}\\Btn.png",
         "picture": {"width": 12, "height": 30, "label": "sb_thumb", "labels": ["="]}},
        {"path": f"{folder}\\Back.png",
         "picture": {"width": 16, "height": 100, "label": "sb_track", "labels": [""]}},
    ]


def _faces(frame, sheet):
    return [
        {"path": frame, "picture": _clear(56, 56, "faceframe")},
        # 8 rows of 12 faces numbered 0 to 95; 84 is the unknown face.
        {"path": sheet, "picture": {"width": 600, "height": 400, "rows": 8, "columns": 12,
                                    "label": "faces",
                                    "labels": [("?" if n == 84 else str(n)) for n in range(96)]}},
    ]


def _level(half, full, tips):
    tiers = [str(t + 1) for t in range(8)]
    return [
        {"path": half, "picture": {"width": 72, "height": 18, "columns": 8, "label": "half",
                                   "labels": tiers}},
        {"path": full, "picture": {"width": 144, "height": 18, "columns": 8, "label": "full",
                                   "labels": tiers}},
        {"path": tips, "picture": _clear(24, 24, "tips", alpha=225)},
    ]


def _cartoon(folder, frames, width, height):
    return [{"path": f"{folder}\\{n}.png",
             "picture": {"width": width, "height": height, "label": f"f{n}", "sized": False,
                         "hue": n / frames}}
            for n in range(1, frames + 1)]


USER_LIST = [
    {"path": "QV\\toy_box\\userinfo.png", "picture": _clear(220, 160, "userinfo", alpha=70)},
    {"path": "QV\\toy_box\\focus.png", "picture": _clear(197, 20, "focus", alpha=120)},
    {"path": "QV\\toy_box\\unitebox.png", "picture": _clear(220, 160, "unitebox")},
    {"path": "QV\\toy_box\\alter.png", "picture": _clear(2, 18, "alter", alpha=255)},
]

FACES = [{"path": f"web\\Common\\UserFace\\{uid}.jpg",
          "picture": {"width": 50, "height": 50, "label": str(uid), "sized": False,
                      "hue": index / len(FACE_IDS)},
          "jpeg": {}}
         for index, uid in enumerate(FACE_IDS)]

GADGET_FILES = (
    _ticker("QV", None)
    + _ticker("circus", "circus\\croll_1")
    + _faces("QV\\userinfo\\faceFrame.png", "QV\\userinfo\\默认头像.png")
    + _faces("circus\\common\\head\\faceFrame.png", "circus\\common\\head\\default.png")
    + _level("QV\\kind_2\\比赛大厅等级0.5.PNG", "QV\\kind_2\\游戏等级.png", "QV\\Email\\邮件 tips.png")
    + _level("circus\\common\\level\\half.png", "circus\\common\\level\\full.png",
             "circus\\common\\邮件 tips.png")
    + USER_LIST
    + _cartoon("circus\\tool\\take\\take1", 9, 39, 36)
    + _cartoon("QV\\cartoon\\demo", 6, 48, 48)
    + FACES
)
