"""Guest registration: the answer to "fastJoin"."""

from __future__ import annotations

from ..wire import call
from .message_form import HallMessage

JOINED, ACCOUNT_EXISTS, NICKNAME_IN_USE = 1, 2, 3


def fast_join_result(result: int = JOINED) -> dict:
    return call("fastJoinResult", result)


MESSAGES = [HallMessage("fastJoinResult", fast_join_result, pushed=False)]
