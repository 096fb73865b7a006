"""The field server of the match hall's field connection ("场连接").

When the game server sends the match hall on ("changeServer"), the match hall connects here and
sends "onConnect" [account, login token, match id, item serial, 0, 3]; the field server answers
"resultChangServer" [1, new item serial, new connect code, game host, game port, new login
token], naming the game server the match goes on at, whose logins then accept the new token.
`answer` "refuse" answers [0]; `reply` sends a message of the script's instead (malformed
answers); `silent` answers nothing.
"""

from __future__ import annotations

from typing import Any, Callable, Dict, List, Optional, Tuple

from ..framed_server import FramedConnection, FramedServer
from ..wire import call

FIELD_ANSWERS = ("ok", "refuse", "silent")


def field_login_faults(args: Any) -> List[str]:
    if not isinstance(args, list) or len(args) != 6:
        return [f"field onConnect takes 6 arguments, got {args!r}"]
    faults = []
    for index, kind in enumerate((str, str, int, int, int, int)):
        value = args[index]
        if not isinstance(value, kind) or isinstance(value, bool):
            faults.append(f"field onConnect argument {index} is {value!r}, not {kind.__name__}")
    if not faults and (args[4], args[5]) != (0, 3):
        faults.append(f"field onConnect ends with {args[4:]!r}, not [0, 3]")
    return faults


class FieldServer(FramedServer):
    def __init__(self, game_address: Callable[[], Tuple[str, int]],
                 on_token: Optional[Callable[[str], None]] = None, answer: str = "ok",
                 reply: Any = None, serial: int = 5000000002, code: int = 4661,
                 token: str = "tok-field-0002", **kwargs):
        super().__init__(**kwargs)
        if answer not in FIELD_ANSWERS:
            raise ValueError(f"field answer is one of {', '.join(FIELD_ANSWERS)}")
        self.game_address = game_address
        self.on_token = on_token
        self.answer = answer
        self.reply_override = reply
        self.serial = serial
        self.code = code
        self.token = token
        self.logins: List[Any] = []
        self.faults: List[str] = []

    def msg_onConnect(self, conn: FramedConnection, message: dict) -> Any:
        args = message.get("args")
        with self.changed:
            self.logins.append(args)
            self.faults.extend(field_login_faults(args))
            self.changed.notify_all()
        if self.answer == "silent":
            return None
        if self.reply_override is not None:
            return self.reply_override
        if self.answer == "refuse":
            return call("resultChangServer", 0)
        if self.on_token is not None:
            self.on_token(self.token)
        host, port = self.game_address()
        return call("resultChangServer", 1, self.serial, self.code, host, port, self.token)
