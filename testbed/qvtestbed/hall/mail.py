"""Mail: the list, an opened mail, taking attachments, deleting and sending."""

from __future__ import annotations

from typing import List, Optional, Sequence

from ..wire import call
from .message_form import HallMessage, NO_LIMIT, BOX_RUNTIME

UNREAD, READ = 0, 1
OFFICIAL, EXCHANGE, SERVICE = 0, 1, 2
DELETED, ATTACHMENTS_LEFT = 1, 2
NO_MAIL = -1
TITLES = ["比赛奖励通知", "交易所成交通知", "客服回复", "系统公告"]


def mail_entry(mail_id: int = 501, index: int = 0, state: Optional[int] = None,
               title: Optional[str] = None, kind: Optional[int] = None) -> list:
    """[mail id, read state, title, kind]."""
    return [mail_id, index % 2 if state is None else state,
            TITLES[index % len(TITLES)] if title is None else title,
            index % 3 if kind is None else kind]


def mail_list_result(mails: Optional[List[list]] = None, count: int = 3) -> dict:
    mails = [mail_entry(501 + n, n) for n in range(count)] if mails is None else mails
    return call("mailListResult", mails)


def open_mail_result(mail_id: int = 501, sender: str = "系统", title: str = "比赛奖励通知",
                     body: str = "恭喜您在欢乐斗地主比赛中获得第一名！",
                     attachments: Optional[List[Sequence[int]]] = None, extra: str = "",
                     date: str = "2024-06-07", hours_left: int = 72) -> dict:
    """[mail id, header 1, header 2, body, [[item id, count]], extra, header 3, hours left]."""
    attachments = [[301, 2]] if attachments is None else attachments
    return call("openMailResult", mail_id, sender, title, body,
                [list(a) for a in attachments], extra, date, hours_left)


def get_prop_mail_ok(mail_id: int = 501) -> dict:
    return call("getPropMailOK", mail_id)


def delete_mail_ok(mail_id: int = 501, result: int = DELETED) -> dict:
    return call("deleteMailOK", mail_id, result)


def send_mail_ok() -> dict:
    return call("sendMailOK", 1)


MESSAGES = [
    HallMessage("mailListResult", mail_list_result, first_read=(0, 0, 0),
                texts={(0, 0, 2): NO_LIMIT}, entry=(0, 0), box=BOX_RUNTIME, pushed=False),
    HallMessage("openMailResult", open_mail_result, texts={(3,): NO_LIMIT}, entry=(4, 0),
                box=BOX_RUNTIME, pushed=False),
    HallMessage("getPropMailOK", get_prop_mail_ok, pushed=False),
    HallMessage("deleteMailOK", delete_mail_ok, pushed=False),
    HallMessage("sendMailOK", send_mail_ok, first_read=None, pushed=False),
]
