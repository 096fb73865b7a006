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
    hall flood <count> [<json>]  every logged-in hall connection gets <count> messages of the
                               hall's usual mix in turn, flat out, then a heartbeat; answered once
                               the client echoed it (it read them all), with the time taken:
                               "ok hall flood ...; <count> messages in <s> s, echoed after <s> s".
                               JSON: {"rate": messages a second, "messages": [replies as in a
                               hall script's "replies", instead of the mix]} (hall/flood.py)
    route mode|result|withdraw ...   the route server's (when scripted; route_server.py)
    ping                       nothing; answers "ok ping" (the commands before it took effect)
"""

from __future__ import annotations

import json
from typing import TYPE_CHECKING, Optional

from .framed_server import ScenarioFailure, Stopped
from .hall import flood

if TYPE_CHECKING:
    from .lobby_servers import LobbyServers


def run_command(servers: "LobbyServers", line: str) -> str:
    words = line.split()
    try:
        detail = _apply(servers, words)
    except (ValueError, RuntimeError, TimeoutError, OSError, ScenarioFailure, Stopped) as exc:
        return f"error {exc}"
    return "ok " + " ".join(words) + (f"; {detail}" if detail else "")


def _apply(servers: "LobbyServers", words: list) -> Optional[str]:
    from .lobby_servers import HALL_MODES, LOGIN_MODES
    if words == ["ping"]:
        return None
    if words[:1] == ["route"]:
        if servers.route is None:
            raise ValueError("no route server in this test bed")
        answer = servers.route.control(" ".join(words))
        if answer.startswith("error "):
            raise ValueError(answer[len("error "):])
        return None
    if words[:2] == ["hall", "push"] and len(words) >= 3:
        _push(servers, words[2], " ".join(words[3:]))
        return None
    if words[:2] == ["hall", "flood"] and len(words) >= 3:
        return _flood(servers, words[2], " ".join(words[3:]))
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
    return None


def _json_object(text: str, what: str) -> dict:
    try:
        value = json.loads(text) if text else {}
    except ValueError as exc:
        raise ValueError(f"{what} are not JSON: {exc}") from None
    if not isinstance(value, dict):
        raise ValueError(f"{what} are a JSON object")
    return value


def _flood(servers: "LobbyServers", count_text: str, options_text: str) -> str:
    try:
        count = int(count_text)
    except ValueError:
        raise ValueError(f"a flood's count is a number, not {count_text!r}") from None
    options = _json_object(options_text, "flood options")
    unknown = set(options) - {"rate", "messages"}
    if unknown:
        raise ValueError(f"unknown flood options: {', '.join(sorted(unknown))}")
    connections = servers.hall.logged_in()
    if not connections:
        raise ValueError("no hall connection is logged in")
    results = [flood.flood(conn, count, options.get("messages"), float(options.get("rate", 0)))
               for conn in connections]
    return "; ".join(f"{r['messages']} messages in {r['seconds']:.3f} s, echoed after "
                     f"{r['echo_seconds']:.3f} s" for r in results)


def _push(servers: "LobbyServers", func: str, options_text: str) -> None:
    options = _json_object(options_text, "push options")
    try:
        servers.hall.push(func, **options)
    except (KeyError, TypeError) as exc:
        raise ValueError(f"cannot build {func}: {exc}") from None
