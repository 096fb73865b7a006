"""Notices: "sendMsg" [type, payload] for every type the lobby acts on, and an unknown one."""

from __future__ import annotations

from typing import Any, Optional

from ..wire import call
from .message_form import HallMessage, NO_LIMIT

INFORMATION, STRIP, BOX_WITH_ID, BOX, MAIL_COUNTS, EXCHANGE, KICKED = 1, 2, 3, 4, 5, 6, 10

DEFAULT_TEXTS = {INFORMATION: "欢迎来到比赛大厅！", STRIP: "今晚八点斗地主大奖赛开赛，欢迎报名。",
                 BOX_WITH_ID: "比赛即将开始，请做好准备。", BOX: "系统维护将于零点开始。",
                 EXCHANGE: "交易成功。", KICKED: "您的帐号在别处登录。"}


def send_msg(kind: int = STRIP, text: Optional[str] = None, box_id: int = 1001, mails: int = 3,
             unread: int = 1, flag: bool = True, payload: Any = None) -> dict:
    """The payload by type: 1, 2, 10 a text; 3 [box id, text]; 4 [0, text]; 5 [mail count,
    unread]; 6 [flag, text] (false refreshes the buy page); `payload` sends any other."""
    if payload is None:
        text = DEFAULT_TEXTS.get(kind, "") if text is None else text
        payload = {BOX_WITH_ID: [box_id, text], BOX: [0, text], MAIL_COUNTS: [mails, unread],
                   EXCHANGE: [flag, text]}.get(kind, text)
    return call("sendMsg", kind, payload)


def information(text: Optional[str] = None) -> dict:
    return send_msg(INFORMATION, text)


def strip(text: Optional[str] = None) -> dict:
    return send_msg(STRIP, text)


def box(text: Optional[str] = None, box_id: Optional[int] = None) -> dict:
    return send_msg(BOX, text) if box_id is None else send_msg(BOX_WITH_ID, text, box_id)


def mail_counts(mails: int = 3, unread: int = 1) -> dict:
    return send_msg(MAIL_COUNTS, mails=mails, unread=unread)


def exchange_result(flag: bool = False, text: Optional[str] = None) -> dict:
    return send_msg(EXCHANGE, text, flag=flag)


def kicked(text: Optional[str] = None) -> dict:
    return send_msg(KICKED, text)


MESSAGES = [
    HallMessage("sendMsg", send_msg, texts={(1,): NO_LIMIT}, box="#208"),
]
