"""The game server and the field server of one match, started and stopped together.

A match script (JSON object) has the members:

    "login"          the "loginResult" code of every login (default 1; 1406, 1407, 1408 refuse)
    "logins"         steps run after each successful login, in order (see game_server.py)
    "match"          {"nickname": ..., "pause": s, "first": {...}, "final": {...}}: a whole
                     generated match (scripts.py) when "logins" is not given
    "hostile"        a hostile variant (hostile.py) run after the first login instead
    "tokens"         login tokens the game server accepts (default: any)
    "rules_options"  options handed to the game rules' make_rules
    "field"          {"answer": "ok"|"refuse"|"silent", "reply": message, "serial", "code",
                     "token"}: the field server's answer to a server change
    "comment"        ignored
The game rules are chosen apart from the script (`rules`, the command line's --rules).
"""

from __future__ import annotations

import copy
from typing import Any, Optional

from .field_server import FieldServer
from .game_server import GameServer
from .hostile import variant_steps
from .scripts import script_with_match

MATCH_SCRIPT_MEMBERS = ("login", "logins", "match", "hostile", "tokens", "rules_options", "field",
                        "comment")
FIELD_MEMBERS = ("answer", "reply", "serial", "code", "token")


class MatchServers:
    def __init__(self, script: Optional[dict] = None, rules: Optional[str] = None,
                 game_port: int = 0, field_port: int = 0, host: str = "127.0.0.1",
                 record_file: Optional[str] = None, verbose: bool = False):
        script = copy.deepcopy(script or {})
        if not isinstance(script, dict):
            raise ValueError("a match script is an object")
        unknown = set(script) - set(MATCH_SCRIPT_MEMBERS)
        if unknown:
            raise ValueError(f"unknown match script members: {', '.join(sorted(unknown))}")
        script = script_with_match(script)
        logins = script.get("logins") or []
        if script.get("hostile"):
            logins = [variant_steps(script["hostile"])]
        field = script.get("field") or {}
        unknown = set(field) - set(FIELD_MEMBERS)
        if unknown:
            raise ValueError(f"unknown field members: {', '.join(sorted(unknown))}")
        self.game = GameServer(logins=logins, login_code=int(script.get("login", 1)), rules=rules,
                               rules_options=script.get("rules_options"), tokens=script.get("tokens"),
                               record_file=record_file, verbose=verbose, host=host, port=game_port)
        extra = {key: field[key] for key in ("serial", "code", "token") if key in field}
        self.field = FieldServer(lambda: (self.game.host, self.game.port), self.game.allow_token,
                                 answer=field.get("answer", "ok"), reply=field.get("reply"),
                                 record_file=record_file, verbose=verbose, host=host, port=field_port,
                                 **extra)

    def start(self) -> "MatchServers":
        self.game.start()
        self.field.start()
        return self

    def stop(self) -> None:
        self.field.stop()
        self.game.stop()

    @property
    def port(self) -> int:
        return self.game.port

    def control(self, line: str) -> str:
        """One command: "release NAME" lets the game server's {"hold": NAME} steps go on;
        "holding NAME" answers "ok holding NAME" once a script reached that hold (a minute at
        most). The answer line starts with "ok" or "error"."""
        words = line.split()
        if len(words) == 2 and words[0] == "release":
            self.game.release(words[1])
            return f"ok {line}"
        if len(words) == 2 and words[0] == "holding":
            try:
                self.game.wait_until(lambda: words[1] in self.game.holding, 60.0, f"hold {words[1]}")
            except TimeoutError:
                return f"error no hold {words[1]} reached"
            return f"ok {line}"
        return f"error unknown command {line!r}"
