"""Commands that change the login and hall servers while a test runs: one line each on the
lobby server's standard input, answered by one line on its standard output ("ok <command>" or
"error <reason>").

    login down | hall down     stop listening: connects are refused (the server is down);
                               open connections stay
    login up | hall up         listen again on the same port
    login mode <mode>          the login server's mode from now on (LOGIN_MODES)
    hall mode <mode>           the hall server's mode from now on (HALL_MODES)
    hall mute                  every open hall connection goes dead without closing: no
                               heartbeat answered, no request answered, nothing pushed
    hall close                 every open hall connection is closed (the client sees the close)
    hall push <func> [<json>]  every logged-in hall connection gets the built message now; the
                               JSON object holds the builder's options (hall.build)
    route mode|result|withdraw ...   the route server's (when scripted; route_server.py)
    ping                       nothing; answers "ok ping" (the commands before it took effect)
"""

from __future__ import annotations

import json
from typing import TYPE_CHECKING

if TYPE_CHECKING:
    from .lobby_servers import LobbyServers


def run_command(servers: "LobbyServers", line: str) -> str:
    words = line.split()
    try:
        _apply(servers, words)
    except (ValueError, RuntimeError, TimeoutError) as exc:
        return f"error {exc}"
    return "ok " + " ".join(words)


def _apply(servers: "LobbyServers", words: list) -> None:
    from .lobby_servers import HALL_MODES, LOGIN_MODES
    if words == ["ping"]:
        return
    if words[:1] == ["route"]:
        if servers.route is None:
            raise ValueError("no route server in this test bed")
        answer = servers.route.control(" ".join(words))
        if answer.startswith("error "):
            raise ValueError(answer[len("error "):])
        return
    if words[:2] == ["hall", "push"] and len(words) >= 3:
        _push(servers, words[2], " ".join(words[3:]))
        return
    if len(words) < 2 or words[0] not in ("login", "hall"):
        raise ValueError(f"unknown command {' '.join(words)!r}")
    server = servers.login if words[0] == "login" else servers.hall
    action, rest = words[1], words[2:]
    if action in ("down", "up") and not rest:
        server.set_listening(action == "up")
    elif action == "mode" and len(rest) == 1:
        modes = LOGIN_MODES if words[0] == "login" else HALL_MODES
        if rest[0] not in modes:
            raise ValueError(f"{words[0]} mode is one of {', '.join(modes)}")
        server.mode = rest[0]
    elif words[0] == "hall" and action == "mute" and not rest:
        for conn in server.open_connections():
            conn.mute()
    elif words[0] == "hall" and action == "close" and not rest:
        for conn in server.open_connections():
            conn.close()
    else:
        raise ValueError(f"unknown command {' '.join(words)!r}")


def _push(servers: "LobbyServers", func: str, options_text: str) -> None:
    try:
        options = json.loads(options_text) if options_text else {}
    except ValueError as exc:
        raise ValueError(f"push options are not JSON: {exc}") from None
    if not isinstance(options, dict):
        raise ValueError("push options are a JSON object")
    try:
        servers.hall.push(func, **options)
    except (KeyError, TypeError) as exc:
        raise ValueError(f"cannot build {func}: {exc}") from None
