"""The game server of the match hall's game connection ("游戏连接").

The match hall logs in with "onConnect" [account, login token, item serial, connect code]; the
server answers "loginResult" [code] and, after a successful login, runs the script's steps for
that login (the first login runs logins[0], the login after a server change logins[1], ...).
Steps are those of every FramedServer scenario (send, expect, wait, silent, close, malformed,
...) and these:

    {"call": name, "args": [...]}          send one message
    {"await": "rules_done", "timeout": s}  until the game rules say the game is over (at once
                                           without rules)
    {"await": name, "timeout": s}          until the match hall sends that message (others
                                           before it are passed over)
    {"hold": name, "timeout": s}           until the server is told "release <name>" (the main
                                           job paces a match by its pictures this way); "timeout"
                                           defaults to ten minutes

Every message that is not part of the match protocol goes to the game rules (rules/), chosen by
name; without rules it is recorded in `unhandled` and ignored. A login whose arguments are not
[text, text, integer, integer], or whose token the server did not hand out (when `tokens` is
given), is answered with 1406. Logins and their faults are listed in `logins` and `faults`.
"""

from __future__ import annotations

import threading
import time
from typing import Any, Dict, List, Optional

from ..framed_server import DEFAULT_TIMEOUT, FramedConnection, FramedServer, ScenarioFailure
from ..wire import call
from .rules import load_rules

HOLD_TIMEOUT = 600.0
LOGIN_OK = 1
LOGIN_FAILED = 1406
# What the match hall sends on the game connection itself; everything else is the game's.
PROTOCOL_MESSAGES = ("onConnect", "revive")


def login_faults(args: Any) -> List[str]:
    """What is wrong with the arguments of a game "onConnect"."""
    if not isinstance(args, list) or len(args) != 4:
        return [f"onConnect takes 4 arguments, got {args!r}"]
    faults = []
    for index, kind in enumerate((str, str, int, int)):
        value = args[index]
        if not isinstance(value, kind) or isinstance(value, bool):
            faults.append(f"onConnect argument {index} is {value!r}, not {kind.__name__}")
    return faults


class GameConnection(FramedConnection):
    """A game connection: the match steps of its login and the game's rules."""

    def run_step(self, step: dict) -> None:
        if isinstance(step, dict) and "call" in step:
            self.call(step["call"], *(step.get("args") or []))
        elif isinstance(step, dict) and "await" in step:
            timeout = float(step.get("timeout", DEFAULT_TIMEOUT))
            if step["await"] == "rules_done":
                self.server.wait_rules_done(timeout)
            else:
                self.expect(step["await"], timeout=timeout, skip=True)
        elif isinstance(step, dict) and "hold" in step:
            self.server.wait_released(str(step["hold"]), float(step.get("timeout", HOLD_TIMEOUT)))
        else:
            super().run_step(step)

    def send_call(self, name: str, args: Optional[list] = None) -> None:
        self.send(call(name, *(args or [])))


class GameServer(FramedServer):
    connection_class = GameConnection

    def __init__(self, logins: Optional[List[List[dict]]] = None, login_code: int = LOGIN_OK,
                 rules: Optional[str] = None, rules_options: Optional[dict] = None,
                 tokens: Optional[List[str]] = None, **kwargs):
        super().__init__(**kwargs)
        self.login_steps = [list(steps) for steps in (logins or [])]
        self.login_code = login_code
        self.rules = load_rules(rules, rules_options)
        self.tokens = set(tokens) if tokens else None
        self.logins: List[dict] = []
        self.faults: List[str] = []
        self.unhandled: List[dict] = []
        self.released: set = set()
        self.holding: List[str] = []
        self._rules_lock = threading.Lock()

    def allow_token(self, token: str) -> None:
        with self.changed:
            if self.tokens is not None:
                self.tokens.add(token)

    def msg_onConnect(self, conn: GameConnection, message: dict) -> Any:
        args = message.get("args")
        faults = login_faults(args)
        if not faults and self.tokens is not None and args[1] not in self.tokens:
            faults = [f"login token {args[1]!r} was not handed out"]
        with self.changed:
            self.faults.extend(faults)
            number = sum(1 for login in self.logins if login["ok"])
            ok = not faults and self.login_code == LOGIN_OK
            self.logins.append({"args": args, "ok": ok, "conn": conn.index})
            self.changed.notify_all()
        if faults:
            return call("loginResult", LOGIN_FAILED)
        conn.send(call("loginResult", self.login_code))
        if not ok:
            return None
        if self.rules is not None:
            with self._rules_lock:
                self.rules.on_login(conn.send_call)
        steps = self.login_steps[number] if number < len(self.login_steps) else []
        return {"steps": steps} if steps else None

    def handler_for(self, func: Optional[str]):
        handler = super().handler_for(func)
        if handler is not None or func is None or func in PROTOCOL_MESSAGES:
            return handler
        return self._game_message

    def _game_message(self, conn: GameConnection, message: dict) -> Any:
        name = message.get("func")
        args = message.get("args")
        args = args if isinstance(args, list) else []
        handled = False
        if self.rules is not None:
            with self._rules_lock:
                handled = bool(self.rules.on_message(name, args, conn.send_call))
        with self.changed:
            if not handled:
                self.unhandled.append(message)
            self.changed.notify_all()
        return None

    def release(self, name: str) -> None:
        with self.changed:
            self.released.add(name)
            self.changed.notify_all()

    def wait_released(self, name: str, timeout: float) -> None:
        deadline = time.monotonic() + timeout
        with self.changed:
            self.holding.append(name)
            self.changed.notify_all()
        # In the record file too: whoever paces the match sees where the script waits.
        self.write_record({"type": "hold", "hold": name, "time": time.monotonic()})
        with self.changed:
            while name not in self.released:
                if self.stopping.is_set():
                    return
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise ScenarioFailure(f"hold {name!r} was not released in time")
                self.changed.wait(min(remaining, 0.5))

    def rules_done(self) -> bool:
        return self.rules is None or bool(getattr(self.rules, "done", False))

    def wait_rules_done(self, timeout: float) -> None:
        deadline = time.monotonic() + timeout
        with self.changed:
            while not self.rules_done():
                if self.stopping.is_set():
                    return
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise ScenarioFailure("the game rules did not finish in time")
                self.changed.wait(min(remaining, 0.1))
