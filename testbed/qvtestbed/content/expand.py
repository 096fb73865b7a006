"""The bag's item descriptions file data\\desc.enc and the pictures of Expand's windows: the
bag, the mail window and the trading exchange.

desc.enc is plain XML despite its name (GBK): a root whose first child "Count" holds one
"Item" per kind of item. The items cover every type (1 and 4 show gold, 2 and 3 the
description; 3 is a gift pack that opens at its level), gift packs below and above the demo
player's level, and an item that may not be offered on the exchange; they describe every item
id the hall stand-in sends (bag, mail attachments, exchange offers).
"""

from __future__ import annotations

import os
from typing import Dict, List
from xml.sax.saxutils import escape

DIGITS = [str(d) for d in range(10)]

# id, name, type, description, tradable, picture index, level limit, use info, price
ITEMS: List[Dict[str, object]] = [
    dict(ID=1, Name="参赛券", Type=2, Describe="报名参加比赛时使用", IsShoping=1, ImageIndex=1, LevelLimited=0,
         Useinfo="", Price=100),
    dict(ID=2, Name="金币", Type=1, Describe="游戏中的货币", IsShoping=0, ImageIndex=2, LevelLimited=0,
         Useinfo="", Price=1),
    dict(ID=301, Name="参赛券", Type=2, Describe="报名参加比赛时使用", IsShoping=1, ImageIndex=3, LevelLimited=0,
         Useinfo="", Price=120),
    dict(ID=302, Name="记牌器", Type=2, Describe="显示已出过的牌", IsShoping=1, ImageIndex=4, LevelLimited=0,
         Useinfo="", Price=200),
    dict(ID=303, Name="双倍经验卡", Type=3, Describe="一小时内经验加倍", IsShoping=1, ImageIndex=5,
         LevelLimited=0, Useinfo="[[1,1]]", Price=300),
    dict(ID=304, Name="改名卡", Type=2, Describe="修改一次昵称", IsShoping=1, ImageIndex=6, LevelLimited=0,
         Useinfo="", Price=500),
    dict(ID=305, Name="钱袋", Type=4, Describe="双击领取金币", IsShoping=0, ImageIndex=7, LevelLimited=0,
         Useinfo="", Price=0),
    dict(ID=310, Name="新手礼包", Type=3, Describe="3级即可开启", IsShoping=0, ImageIndex=8, LevelLimited=3,
         Useinfo="[[301,2],[2,500]]", Price=0),
    dict(ID=311, Name="高手礼包", Type=3, Describe="达到20级开启", IsShoping=0, ImageIndex=9, LevelLimited=20,
         Useinfo="[[302,1],[304,1]]", Price=0),
    dict(ID=312, Name="绑定道具", Type=2, Describe="不能在交易所出售", IsShoping=0, ImageIndex=0,
         LevelLimited=0, Useinfo="", Price=10),
]
FIELDS = ("Name", "Type", "Describe", "IsShoping", "ImageIndex", "IsPileing", "MaxPileCount",
          "ColorType", "AvailTime", "LevelLimited", "Useinfo", "Price")


def desc_enc(items: List[Dict[str, object]] = ITEMS) -> bytes:
    """The item descriptions file for these items."""
    lines = ['<?xml version="1.0" encoding="gb2312"?>', "<Items>", f'  <Count num="{len(items)}">']
    for item in items:
        values = {"IsPileing": 1, "MaxPileCount": 9999, "ColorType": item["Type"], "AvailTime": 0,
                  **item}
        lines.append(f'    <Item ID="{item["ID"]}">' + "".join(
            f"<{name}>{escape(str(values[name]))}</{name}>" for name in FIELDS) + "</Item>")
    lines += ["  </Count>", "</Items>", ""]
    return "\n".join(lines).encode("gbk")


def write_item_descriptions(program: str) -> str:
    """Writes <program>/data/desc.enc and returns its path."""
    path = os.path.join(program, "data", "desc.enc")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(desc_enc())
    return path


def _picture(path, width, height, label, **more):
    return {"path": path, "picture": dict(width=width, height=height, label=label, **more)}


def _cells(path, cell_width, cell_height, count, label):
    """A button strip: count cells side by side."""
    names = ["normal", "hover", "down", "fourth", "off"][:count]
    return _picture(path, cell_width * count, cell_height, label, columns=count, labels=names)


def _plain(path, width, height, label, alpha=255):
    return _picture(path, width, height, label, labels=[""], alpha=alpha, sized=False)


def _scroll_bar(folder):
    return [_picture(f"{folder}\\Up.png", 48, 20, "sb_up", columns=3),
            _picture(f"{folder}\\Down.png", 48, 20, "sb_down", columns=3),
            _picture(f"{folder}\\Btn.png", 12, 30, "sb_thumb", labels=["="]),
            _plain(f"{folder}\\Back.png", 16, 100, "sb_track")]


# Item pictures: three 48 x 48 frames (at rest, under the mouse, a third look).
ITEM_PICTURES = [_picture(f"QV\\parcel\\{n}.png", 144, 48, f"item{n}", columns=3,
                          labels=[f"item{n}", f"item{n}*", f"item{n}!"]) for n in range(10)]

BAG_FILES = [
    _picture("QV\\parcel\\ground.png", 256, 345, "bag"),
    _cells("QV\\parcel\\close.png", 22, 20, 3, "close"),
    _picture("QV\\parcel\\道具的数字.png", 60, 10, "digits", columns=10, labels=DIGITS),
    _picture("QV\\parcel\\TIPS.PNG", 140, 104, "item tips", alpha=200, margin=3),
] + ITEM_PICTURES

MAIL_FILES = [
    _picture("QV\\Email\\BackGround.png", 516, 360, "mail"),
    _plain("QV\\Email\\boxGround.png", 24, 24, "box", alpha=90),
    _picture("QV\\Email\\邮件列表_顶.PNG", 159, 20, "list"),
    _picture("QV\\Email\\正文_标题.PNG", 334, 20, "body"),
    _picture("QV\\Email\\deleteTips.PNG", 80, 24, "expires"),
    _cells("QV\\Email\\deleteBut.PNG", 80, 24, 4, "delete"),
    _plain("QV\\Email\\boxBack.png", 334, 60, "attachments", alpha=60),
    _picture("QV\\Email\\信纸.PNG", 496, 230, "paper"),
    _cells("QV\\Email\\send.PNG", 80, 24, 4, "send"),
    _picture("QV\\Email\\titleRecv.PNG", 180, 30, "received", columns=2, labels=["收件箱", "收件箱"]),
    _picture("QV\\Email\\titleSend.PNG", 180, 30, "compose", columns=2, labels=["写邮件", "写邮件"]),
    _cells("QV\\Email\\收取附件.PNG", 48, 22, 4, "take"),
    _plain("QV\\Email\\内框_线.png", 10, 2, "line"),
    _cells("QV\\Email\\1.png", 80, 28, 4, "keep"),
    _cells("QV\\Email\\2.png", 80, 28, 4, "delete"),
    _picture("QV\\Email\\邮箱图标.PNG", 96, 48, "icons", rows=2, columns=4,
             labels=["new", "exch", "serv", "off", "read", "exch", "serv", "off"]),
    _picture("QV\\Email\\邮件列表_选择.PNG", 157, 78, "row", rows=3, labels=["", "", ""], alpha=90),
    # The tip's nine-part frame "QV\\Email\\邮件 tips.png" is the level badge's too (gadgets.py).
    _picture("QV\\Email\\邮箱图标大.PNG", 120, 40, "big icons", columns=3, labels=["exch", "serv", "off"]),
    _plain("QV\\Merchandise\\32.png", 8, 14, "highlight", alpha=120),
    _plain("QV\\Merchandise\\33.png", 1, 14, "caret"),
] + _scroll_bar("QV\\Merchandise\\scroll")

EXCHANGE_FILES = [
    _picture("QV\\Merchandise\\1.png", 592, 380, "exchange"),
    *[_picture(f"QV\\Merchandise\\{n}.png", 90, 30, label) for n, label in
      ((2, "买入"), (3, "买入"), (4, "出售"), (5, "出售"))],
    _cells("QV\\Merchandise\\6.png", 22, 20, 3, "close"),
    *[_picture(f"QV\\Merchandise\\{n}.png", width, 20, label) for n, width, label in
      ((7, 153, "物品"), (8, 118, "卖家"), (9, 56, "单价"), (10, 56, "单价"), (11, 80, "总价"),
       (12, 87, "说明"), (13, 82, "购买"), (14, 120, "物品"), (15, 48, "单价"), (16, 75, "总价"),
       (17, 75, "说明"), (18, 82, "撤销"))],
    *[_cells(f"QV\\Merchandise\\{n}.png", 28, 22, 4, label) for n, label in
      ((19, "|<"), (20, "<"), (21, "o"), (22, ">"), (23, ">|"))],
    _picture("QV\\Merchandise\\24.png", 32, 16, "check", columns=2, labels=["", "X"]),
    _plain("QV\\Merchandise\\25.png", 270, 24, "search", alpha=150),
    _cells("QV\\Merchandise\\26.png", 32, 22, 3, "go"),
    _plain("QV\\Merchandise\\27.png", 576, 262, "offers", alpha=40),
    _plain("QV\\Merchandise\\28.png", 576, 282, "sell", alpha=40),
    _cells("QV\\Merchandise\\29.png", 60, 22, 4, "buy"),
    _cells("QV\\Merchandise\\30.png", 90, 26, 4, "sell"),
    _cells("QV\\Merchandise\\31.png", 50, 22, 4, "cancel"),
]

EXPAND_FILES = BAG_FILES + MAIL_FILES + EXCHANGE_FILES
