"""The route server's sign-up protocol, as Depict's connection "报名连接" meets it.

The client connects, sends one "onConnect" [account, key, match id, 0, option id, operation]
(operation 1 sign up, 2 continue, 0 withdraw) and reads one "enterForGameResult" [result, match
id, item serial, start value, game host, game port, login token, kind id]. Result 1 is a sign-up
taken, 1307 a withdrawal done, 1306 and 1308 to 1320 refusals.

Scriptable (ROUTE_SCRIPT_MEMBERS): the mode towards every request (ROUTE_MODES), the result of
each match id for a sign-up and for a withdrawal, and the start values of a taken sign-up. The
keys each request carried are recorded as by every FramedServer; `on_signed_up` hears of every
taken sign-up (the lobby servers push "enterForInfo" on the hall then).

    normal     answer with the match's scripted result (1 for a sign-up, 1307 for a withdrawal)
    silent     answer nothing, not even heartbeats: the client's connection times out
    drop       close the connection instead of answering
    cut        send the first half of the answer's frame, then close
    malformed  answer with a string where the result is read
    overlong   answer result 1 with a game host of 300 characters and a token of 40
"""

from __future__ import annotations

import copy
from typing import Any, Callable, Dict, Optional

from . import wire
from .framed_server import FramedConnection, FramedServer
from .wire import call

ROUTE_MODES = ("normal", "silent", "drop", "cut", "malformed", "overlong")
ROUTE_SCRIPT_MEMBERS = ("mode", "results", "withdraw_results", "start", "comment")
OPERATION_WITHDRAW, OPERATION_SIGN_UP, OPERATION_CONTINUE = 0, 1, 2
RESULT_TAKEN, RESULT_WITHDRAWN = 1, 1307
REFUSALS = (1306,) + tuple(range(1308, 1321))

DEFAULT_START = {"serial": 5000000001, "start_value": 4660, "host": "127.0.0.1", "port": 7400,
                 "token": "tok-1001-abcdef", "kind_id": 101}


def request_faults(args: Any) -> Optional[str]:
    """What is wrong with the arguments of an "onConnect", or None."""
    if not isinstance(args, list) or len(args) != 6:
        return "onConnect takes six values"
    kinds = (str, str, int, int, int, int)
    for index, (value, kind) in enumerate(zip(args, kinds)):
        if not isinstance(value, kind) or isinstance(value, bool):
            return f"value {index} is not a {kind.__name__}"
    if args[5] not in (OPERATION_WITHDRAW, OPERATION_SIGN_UP, OPERATION_CONTINUE):
        return f"operation {args[5]}"
    return None


class RouteServer(FramedServer):
    def __init__(self, script: Optional[dict] = None,
                 on_signed_up: Optional[Callable[[str, int, int], None]] = None, **kwargs):
        super().__init__(**kwargs)
        script = copy.deepcopy(script or {})
        unknown = set(script) - set(ROUTE_SCRIPT_MEMBERS)
        if unknown:
            raise ValueError(f"unknown route members: {', '.join(sorted(unknown))}")
        self.mode = script.get("mode", "normal")
        if self.mode not in ROUTE_MODES:
            raise ValueError(f"route mode is one of {', '.join(ROUTE_MODES)}")
        self.results: Dict[int, int] = {int(k): int(v) for k, v in (script.get("results") or {}).items()}
        self.withdraw_results: Dict[int, int] = {
            int(k): int(v) for k, v in (script.get("withdraw_results") or {}).items()}
        self.start_values = dict(DEFAULT_START, **(script.get("start") or {}))
        self.on_signed_up = on_signed_up

    def set_mode(self, mode: str) -> None:
        if mode not in ROUTE_MODES:
            raise ValueError(f"route mode is one of {', '.join(ROUTE_MODES)}")
        self.mode = mode

    def answer(self, match_id: int, operation: int) -> dict:
        """The reply to one request in the normal mode."""
        start = self.start_values
        if operation == OPERATION_WITHDRAW:
            result = self.withdraw_results.get(match_id, RESULT_WITHDRAWN)
        else:
            result = self.results.get(match_id, RESULT_TAKEN)
        return call("enterForGameResult", result, match_id, start["serial"], start["start_value"],
                    start["host"], start["port"], start["token"], start["kind_id"])

    def msg_onConnect(self, conn: FramedConnection, message: dict) -> Any:
        args = message.get("args")
        fault = request_faults(args)
        if fault:
            conn.state.setdefault("faults", []).append(fault)
            self.log(f"connection {conn.index}: {fault}")
            return None
        account, _key, match_id, _zero, _option, operation = args
        mode = self.mode
        if mode == "silent":
            conn.answer_heartbeats = False
            conn._set_silent(True)
            return None
        if mode == "drop":
            conn.close()
            return None
        if mode == "malformed":
            return call("enterForGameResult", "x", match_id, 1, 1, "h", 1, "t", 1)
        reply = self.answer(match_id, operation)
        if mode == "overlong":
            reply["args"][0] = RESULT_TAKEN
            reply["args"][4] = "h" * 300
            reply["args"][6] = "t" * 40
            return reply
        if mode == "cut":
            frame = wire.message_frame(reply)
            conn.send_bytes(frame[:len(frame) // 2])
            conn.close()
            return None
        if reply["args"][0] == RESULT_TAKEN and operation != OPERATION_WITHDRAW and self.on_signed_up:
            self.on_signed_up(account, match_id, self.start_values["serial"])
        return reply

    def control(self, line: str) -> str:
        """One command line from the test driving the server; the answer line.

            route mode <mode>                  the mode from now on
            route result <match id> <code>     the sign-up result of the match from now on
            route withdraw <match id> <code>   the withdrawal result of the match from now on
            ping                               nothing
        """
        words = line.split()
        try:
            if words == ["ping"]:
                pass
            elif words[:2] == ["route", "mode"] and len(words) == 3:
                self.set_mode(words[2])
            elif words[:2] in (["route", "result"], ["route", "withdraw"]) and len(words) == 4:
                table = self.results if words[1] == "result" else self.withdraw_results
                table[int(words[2])] = int(words[3])
            else:
                raise ValueError(f"unknown command {line.strip()!r}")
        except ValueError as exc:
            return f"error {exc}"
        return "ok " + " ".join(words)
