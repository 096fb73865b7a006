"""Guest registration: the answer to "fastJoin".

The stand-in hall remembers the accounts and nicknames registered with it (and those it is
given as taken): an account registered before gets 2, a nickname in use 3, anything else 1,
after which both are taken (and the account can log in with the digest it was registered
with). A request whose values are not texts and an integer gets no
answer (the hall leaves it to its request check)."""

from __future__ import annotations

import threading
from typing import Any, Callable, Iterable, Optional

from ..wire import call
from .message_form import HallMessage

JOINED, ACCOUNT_EXISTS, NICKNAME_IN_USE = 1, 2, 3


def fast_join_result(result: int = JOINED) -> dict:
    return call("fastJoinResult", result)


class GuestRegistry:
    """The accounts and nicknames taken on one hall server."""

    def __init__(self, accounts: Optional[Iterable[str]] = None,
                 nicknames: Optional[Iterable[str]] = None):
        self.accounts = {a.lower() for a in accounts or []}
        self.nicknames = set(nicknames or [])
        self._lock = threading.Lock()
        self.on_joined: Optional[Callable[[str, str], None]] = None  # (account, digest)

    def answer(self, args: Any) -> Optional[dict]:
        if not (isinstance(args, list) and len(args) == 4 and isinstance(args[0], str)
                and isinstance(args[2], str)):
            return None
        account, nickname = args[0].lower(), args[2]
        with self._lock:
            if account in self.accounts:
                return fast_join_result(ACCOUNT_EXISTS)
            if nickname in self.nicknames:
                return fast_join_result(NICKNAME_IN_USE)
            self.accounts.add(account)
            self.nicknames.add(nickname)
        if self.on_joined is not None:
            self.on_joined(args[0], str(args[1]))
        return fast_join_result(JOINED)


MESSAGES = [HallMessage("fastJoinResult", fast_join_result, pushed=False)]
