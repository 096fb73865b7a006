#!/usr/bin/env python3
"""Writes layout.xml, the geometry of the match-start animation that Gadgets.dll carries as its
resource XML 121: one "instance" (a picture or a group) or "text" element per part, each with its
"max" (normal screen) and "min" (small screen) values. The file is GBK, as the reader expects.

Run it after changing a place below: python3 gadgets/begin/res/make_layout.py
"""

import os

# One player panel: the same in both screen sizes.
PANEL = [
    ("instance", "InstanceID_211", "m_InfoBoard", (0, 0), {"cutRect": "0,0,214,102", "size": "214,102"}),
    ("instance", "InstanceID_212", "m_HeadPic", (16, 24), {"size": "50,50"}),
    ("text", "InstanceID_213", "m_Name", (82, 11), {"content": "名字最多能有多长"}),
    ("text", "InstanceID_215", "m_PlaceTex", (82, 57), {"content": "排名："}),
    ("text", "InstanceID_216", "m_IntegralTex", (82, 77), {"content": "积分："}),
    ("text", "InstanceID_218", "m_Place", (129, 57), {"content": ""}),
    ("text", "InstanceID_219", "m_Integral", (129, 77), {"content": ""}),
    ("instance", "InstanceID_286", "m_Level", (80, 35), {"size": "90,20"}),
]
TEXT_COLOUR = 6749952

# The panels of each group, in panel order: id, normal place, small place.
GROUPS = {
    2: [("InstanceID_288", (37, 254), (60, 176)), ("InstanceID_287", (551, 254), (535, 178))],
    3: [("InstanceID_290", (290, 408), (304, 371)), ("InstanceID_291", (549, 127), (544, 103)),
        ("InstanceID_289", (40, 127), (50, 103))],
    4: [("InstanceID_313", (50, 98), (62, 99)), ("InstanceID_314", (50, 378), (62, 305)),
        ("InstanceID_315", (534, 378), (531, 306)), ("InstanceID_316", (534, 98), (531, 99))],
    5: [("InstanceID_318", (47, 107), (43, 82)), ("InstanceID_319", (43, 283), (43, 239)),
        ("InstanceID_320", (288, 444), (296, 371)), ("InstanceID_321", (542, 283), (538, 239)),
        ("InstanceID_322", (539, 105), (538, 82))],
    6: [("InstanceID_323", (51, 92), (65, 82)), ("InstanceID_324", (24, 241), (59, 217)),
        ("InstanceID_325", (105, 420), (92, 361)), ("InstanceID_326", (467, 420), (507, 361)),
        ("InstanceID_327", (557, 241), (534, 217)), ("InstanceID_328", (541, 90), (531, 82))],
    7: [("InstanceID_329", (57, 92), (62, 60)), ("InstanceID_330", (50, 231), (37, 179)),
        ("InstanceID_331", (69, 358), (59, 301)), ("InstanceID_332", (290, 474), (290, 371)),
        ("InstanceID_333", (530, 358), (525, 301)), ("InstanceID_334", (543, 231), (540, 179)),
        ("InstanceID_335", (541, 92), (514, 60))],
    8: [("InstanceID_293", (46, 90), (62, 61)), ("InstanceID_297", (42, 217), (37, 165)),
        ("InstanceID_299", (52, 345), (59, 272)), ("InstanceID_295", (169, 472), (177, 374)),
        ("InstanceID_296", (446, 472), (423, 374)), ("InstanceID_294", (545, 345), (525, 272)),
        ("InstanceID_300", (553, 217), (540, 165)), ("InstanceID_298", (549, 90), (513, 61))],
}
GROUP_IDS = {2: "InstanceID_301", 3: "InstanceID_302", 4: "InstanceID_336", 5: "InstanceID_337",
             6: "InstanceID_338", 7: "InstanceID_339", 8: "InstanceID_303"}
GROUP_NAMES = {2: "m_twoUser", 3: "m_threeUser", 4: "m_fourUser", 5: "m_fiveUser", 6: "m_sixUser",
               7: "m_sevenUser", 8: "m_eightUser"}

# The animation's own parts: id, name, normal place, small place, picture.
PARTS = [
    ("InstanceID_310", "m_titleCnt", (292, 38), (278, 26), ""),
    ("InstanceID_307", "m_imgDiFen", (0, 0), (0, 0), "common\\begin\\当前游戏底分.png"),
    ("InstanceID_309", "m_imgNumDiFen", (157, 2), (157, 2), "common\\begin\\决赛-数字.png"),
    ("InstanceID_311", "m_vs3", (226, 200), (226, 183), "common\\begin\\vs3.png"),
    ("InstanceID_304", "m_VsFinal", (0, 0), (0, -17), "common\\begin\\决赛闪电\\8.png"),
    ("InstanceID_203", "m_OnePic", (302, 83), (302, 65), "common\\begin\\决赛_03.png"),
    ("InstanceID_228", "m_RingPic", (311, 86), (311, 67), "common\\begin\\决赛光圈.png"),
]

EMPTY = {"size": "", "row": "0", "col": "0", "rowPos": "", "colPos": "", "rotaion": "0",
         "rotationPos": "", "poss": ""}


def pair(point):
    return f"{point[0]},{point[1]}"


def sizes(kind, normal, small, more):
    """The "max" and "min" children of one element."""
    lines = []
    for tag, place in (("max", normal), ("min", small)):
        values = dict(EMPTY)
        values["pos"] = pair(place)
        if kind == "instance":
            values.update(src=more.get("src", ""), cutRect=more.get("cutRect", ""))
        else:
            values.update(color=str(TEXT_COLOUR), font="宋体", fontSize="12")
        if "size" in more:
            values["size"] = more["size"]
        attributes = " ".join(f'{k}="{v}"' for k, v in values.items())
        lines.append(f"    <{tag} {attributes} />")
    return lines


def element(kind, ident, name, normal, small, more):
    head = f'  <{kind} id="{ident}" name="{name}"'
    if kind == "instance":
        head += ' alpha="255"'
    else:
        head += f' content="{more.get("content", "")}"'
    return [head + ">"] + sizes(kind, normal, small, more) + [f"  </{kind}>"]


def document():
    lines = ["<?xml version='1.0' encoding='gb2312' ?>", "<data>"]
    for ident, name, normal, small, src in PARTS:
        lines += element("instance", ident, name, normal, small, {"src": src})
    for count, panels in GROUPS.items():
        lines += element("instance", GROUP_IDS[count], GROUP_NAMES[count], (0, 0), (0, 0), {})
        for index, (ident, normal, small) in enumerate(panels):
            lines += element("instance", ident, f"m_userInfo[{index}]", normal, small,
                             {"src": "common\\begin\\玩家资料板子.png", "size": "214,102"})
    for kind, ident, name, place, more in PANEL:
        lines += element(kind, ident, name, place, place, more)
    lines.append("</data>")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layout.xml")
    with open(target, "wb") as f:
        f.write(document().encode("gbk"))
