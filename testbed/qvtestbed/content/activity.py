"""The update server's activity folder: activity.xml and one picture per activity and screen mode,
and broken variants of the list for the tests.

activity.xml (read by position: an element's first attribute, the i-th child of MaxInfo and
MinInfo): Server's first attribute counts its Url children; RELEASE/MaxInfo's first attribute
counts the activities, each child of MaxInfo names the activity's picture for the normal window in
its first attribute and holds GameType (the match kind) and MatchIdCount (its first child's first
attribute: the match); the same child of MinInfo names the picture for the small window.
With gbk_names the pictures have Chinese names and the list is written in GBK, as a Chinese
update server writes it.
"""

from __future__ import annotations

import os
from typing import List, Optional
from xml.sax.saxutils import quoteattr

from qvpictures.picture import CellPicture, draw_cells

# (match kind, match) of each activity the folder lists.
ACTIVITIES = [(101, 1001), (102, 1002)]
PICTURE_WIDTH = 200
PICTURE_HEIGHTS = {1: 100, 2: 72}

ACTIVITY_FAULTS = ("too_few_children", "huge_count", "hostile_names", "missing_picture",
                   "all_pictures_missing", "not_a_picture", "not_xml", "empty", "no_release")

# Names a hostile list gives the pictures of the activities after its good ones: each would land
# outside the activity folder, or in a sub-folder of it, if taken as a path.
HOSTILE_NAMES = ["..\\Depict.dll", "../Parlor.exe", "sub\\act.png", "/tmp/act.png", "act 1.png"]


def picture_name(index: int, mode: int, gbk_names: bool = False) -> str:
    return f"{'活动' if gbk_names else 'act'}{index + 1}_{mode}.png"


def missing_name(index: int, mode: int) -> str:
    """A picture name the folder does not hold: the server answers 404."""
    return f"missing{index + 1}_{mode}.png"


def page_name(mode: int) -> str:
    """A name the folder holds a web page under, not a picture (text/html)."""
    return f"notice_{mode}.html"


PAGE = b"<html><body>moved</body></html>\n"


def activity_picture(index: int, mode: int) -> bytes:
    """An activity's picture: its number and its match kind, one cell."""
    kind, _ = ACTIVITIES[index % len(ACTIVITIES)]
    plan = CellPicture(width=PICTURE_WIDTH, height=PICTURE_HEIGHTS[mode],
                       label=f"activity {index + 1} kind {kind}")
    return draw_cells(plan).png()


def _item(name: str, kind: Optional[int] = None, match: Optional[int] = None) -> str:
    if kind is None:
        return f"      <Item pic={quoteattr(name)}/>"
    return (f"      <Item pic={quoteattr(name)}><GameType>{kind}</GameType>"
            f"<MatchIdCount count=\"1\"><Match id=\"{match}\"/></MatchIdCount></Item>")


def activity_xml(base_url: str, fault: Optional[str] = None, gbk_names: bool = False) -> bytes:
    """The list of ACTIVITIES; fault makes one of ACTIVITY_FAULTS; gbk_names names the pictures
    in Chinese and writes the list in GBK."""
    if fault == "empty":
        return b""
    if fault == "not_xml":
        return b"<activity><Server count=\"1\"><Url>" + base_url.encode() + b"</Url></Server><RELEASE><MaxInfo"
    names: List[List[str]] = [[picture_name(i, mode, gbk_names) for i in range(len(ACTIVITIES))] for mode in (1, 2)]
    count = len(ACTIVITIES)
    if fault == "too_few_children":
        count = len(ACTIVITIES) + 3
    elif fault == "huge_count":
        count = 2000000000
    elif fault == "hostile_names":
        names = [names[0] + HOSTILE_NAMES, names[1] + HOSTILE_NAMES]
        count = len(names[0])
    elif fault in ("missing_picture", "not_a_picture"):
        # The last activity's picture in both screen modes, so either mode meets it.
        last = len(ACTIVITIES) - 1
        for mode in (1, 2):
            names[mode - 1][last] = missing_name(last, mode) if fault == "missing_picture" else page_name(mode)
    elif fault == "all_pictures_missing":
        names = [[missing_name(i, mode) for i in range(len(ACTIVITIES))] for mode in (1, 2)]
    kinds = [ACTIVITIES[i % len(ACTIVITIES)] for i in range(len(names[0]))]
    big = "\n".join(_item(name, kind, match) for name, (kind, match) in zip(names[0], kinds))
    small = "\n".join(_item(name) for name in names[1])
    release = "" if fault == "no_release" else (
        f"  <RELEASE>\n    <MaxInfo count=\"{count}\">\n{big}\n    </MaxInfo>\n"
        f"    <MinInfo count=\"{count}\">\n{small}\n    </MinInfo>\n  </RELEASE>\n")
    text = (f"<activity>\n  <Server count=\"1\"><Url>{base_url}</Url></Server>\n{release}</activity>\n")
    if gbk_names:
        return ('<?xml version="1.0" encoding="GBK"?>\n' + text).encode("gbk")
    return text.encode("utf-8")


def write_activity_folder(web: str, base_url: str, fault: Optional[str] = None, gbk_names: bool = False) -> dict:
    """Writes <web>/activity/activity.xml and the pictures of ACTIVITIES (named in Chinese with
    gbk_names); returns the listing: the list's path and each picture's name, size and path."""
    folder = os.path.join(web, "activity")
    os.makedirs(folder, exist_ok=True)
    listing = {"list": os.path.join(folder, "activity.xml"), "pictures": []}
    with open(listing["list"], "wb") as f:
        f.write(activity_xml(base_url + "activity/", fault, gbk_names))
    for index in range(len(ACTIVITIES)):
        for mode in (1, 2):
            name = picture_name(index, mode, gbk_names)
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(activity_picture(index, mode))
            listing["pictures"].append({"name": name, "path": path, "mode": mode,
                                        "width": PICTURE_WIDTH, "height": PICTURE_HEIGHTS[mode]})
    if fault == "not_a_picture":
        for mode in (1, 2):
            with open(os.path.join(folder, page_name(mode)), "wb") as f:
                f.write(PAGE)
    return listing
