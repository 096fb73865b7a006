"""The login server and the login part of the hall server, as the lobby meets them.

The login server (Parlor's "登陆连接", port 2020 on the client's side) answers "onConnect"
[account, password MD5 hex, guest flag] with "userLoginResult" (account) or "visitorResult"
(guest): code 1 with the hall's host, port, a fresh hall key and the user object (and, for a
guest, the guest account and password), or a refusal code:

    1105 wrong password   1106 logged in elsewhere   1107 unknown account
    1108 maintenance      1109 server full

The hall server ("大厅连接") takes "onConnect" [account, hall key]; a key the login server
gave out gets "loginResult" [1], then "getGlobalDic" gets "GlobalDicResult" and the pushes
follow. Both are scriptable (see LOBBY_SCRIPT_MEMBERS): accounts, guest, refusals, malformed
or missing replies, delays, dropped connections; what the client sent is recorded as by every
FramedServer. After the login the hall answers every request of its message set (`hall/`),
from its script or with generated defaults, and checks the shape of each request.
"""

from __future__ import annotations

import copy
import hashlib
import threading
from typing import Any, Dict, List, Optional

from .framed_server import FramedConnection, FramedServer
from .hall import catalogue, guest, malformed, records
from .hall.defaults import default_reply
from .hall.requests import REQUESTS, request_faults
from .hall.script import HallScript, LOGIN_DONE, as_reply
from .route_server import RouteServer
from .wire import call

CODE_OK = 1
# The hall messages that carry match groups: a pushed one takes the hall's group fields (the
# sign-up server's address) unless its options name them.
GROUP_MESSAGES = ("groupListResult", "groupListUpdate", "groupListFresh", "resultMatchInfo")
CODE_WRONG_PASSWORD = 1105
CODE_ELSEWHERE = 1106
CODE_UNKNOWN_ACCOUNT = 1107
CODE_MAINTENANCE = 1108
CODE_FULL = 1109
CODE_HALL_LIST_FAILED = 1206

# How a server behaves towards every login; "normal" follows the accounts.
LOGIN_MODES = ("normal", "maintenance", "full", "silent", "drop")
HALL_MODES = ("normal", "refuse", "silent", "drop", "mute")
HALL_SCRIPT_MEMBERS = ("mode", "delay", "global_dic", "replies", "pushes", "groups",
                       "login_reply", "guests", "comment")
LOBBY_SCRIPT_MEMBERS = ("accounts", "guest", "login", "hall", "route", "comment")


def password_digest(password: str) -> str:
    """The password digest the lobby sends: RFC 1321 MD5 of the GBK text, lower-case hex."""
    return hashlib.md5(password.encode("gbk")).hexdigest()


def default_user(account: str, uid: int) -> dict:
    return {"nickname": account.capitalize(), "gender": 1, "money": 10000, "QVmenoy": 20,
            "uid": uid, "enthrallment": 0, "tigertime": 0, "regface": f"u{uid}",
            "classexp": {"101": 500}, "prop": [[1, 3]]}


class Sessions:
    """Hall keys handed out by the login server, shared with the hall server."""

    def __init__(self, first_key: int = 424242):
        self._lock = threading.Lock()
        self._next = first_key
        self._by_key: Dict[int, dict] = {}

    def open(self, account: str, user: dict, guest: bool) -> int:
        with self._lock:
            key = self._next
            self._next += 1
            self._by_key[key] = {"account": account, "user": user, "guest": guest}
            return key

    def find(self, key: Any) -> Optional[dict]:
        with self._lock:
            return self._by_key.get(key) if isinstance(key, int) else None


class LoginServer(FramedServer):
    """accounts: {name: {"password": text, "user": {...}, "code": refusal code}};
    guest: {"account", "password", "user"} or None (guest logins then get code 1108);
    mode: one of LOGIN_MODES; reply: a message sent instead of the real answer (malformed
    replies); delay: seconds before answering."""

    def __init__(self, hall_address, sessions: Optional[Sessions] = None,
                 accounts: Optional[Dict[str, dict]] = None, guest: Optional[dict] = None,
                 mode: str = "normal", reply: Any = None, delay: float = 0.0, **kwargs):
        super().__init__(**kwargs)
        if mode not in LOGIN_MODES:
            raise ValueError(f"login mode is one of {', '.join(LOGIN_MODES)}")
        self.hall_address = hall_address
        self.sessions = sessions or Sessions()
        self.accounts = accounts or {}
        self.guest = guest
        self.mode = mode
        self.reply_override = reply
        self.delay = delay
        self._guests = 0

    def on_connection(self, conn: FramedConnection) -> None:
        if self.mode == "mute":
            conn.mute()

    def msg_onConnect(self, conn: FramedConnection, message: dict) -> Any:
        args = message.get("args")
        args = args if isinstance(args, list) else []
        account = args[0] if len(args) > 0 and isinstance(args[0], str) else ""
        digest = args[1] if len(args) > 1 and isinstance(args[1], str) else ""
        guest = len(args) > 2 and args[2] == 1
        if self.mode == "drop":
            conn.close()
            return None
        if self.mode == "silent":
            return None
        answer = self.reply_override if self.reply_override is not None else \
            self.answer(account, digest, guest)
        if self.delay > 0:
            return {"steps": [{"wait": self.delay}, {"send": answer}]}
        return answer

    def answer(self, account: str, digest: str, guest: bool) -> dict:
        func = "visitorResult" if guest else "userLoginResult"
        if self.mode == "maintenance":
            return call(func, CODE_MAINTENANCE)
        if self.mode == "full":
            return call(func, CODE_FULL)
        host, port = self.hall_address()
        if guest:
            if self.guest is None:
                return call(func, CODE_MAINTENANCE)
            self._guests += 1
            name = self.guest.get("account", f"guest{self._guests}")
            user = self.guest.get("user") or default_user(name, 20000 + self._guests)
            key = self.sessions.open(name, user, True)
            return call(func, CODE_OK, host, port, key, user, name, self.guest.get("password", "guestpw"))
        entry = self.accounts.get(account)
        if entry is None:
            return call(func, CODE_UNKNOWN_ACCOUNT)
        if entry.get("code"):
            return call(func, int(entry["code"]))
        # An account registered on the hall keeps only the digest it was registered with.
        if digest != entry.get("digest", password_digest(entry.get("password", ""))):
            return call(func, CODE_WRONG_PASSWORD)
        user = entry.get("user") or default_user(account, 10001 + sorted(self.accounts).index(account))
        key = self.sessions.open(account, user, False)
        return call(func, CODE_OK, host, port, key, user)


class MutableConnection(FramedConnection):
    """A hall connection that can go dead without closing (see lobby_control.py)."""

    def mute(self) -> None:
        self.answer_heartbeats = False
        self.state["muted"] = True
        self._set_silent(True)

    def _dispatch(self, func: Optional[str], message: dict) -> None:
        if not self.state.get("muted"):
            super()._dispatch(func, message)


class HallServer(FramedServer):
    """The hall's login: "onConnect" [account, key] with a key the login server gave out gets
    "loginResult" [1] (mode "refuse": [1206]; "silent": nothing; "drop": closed; "mute": every
    new connection is taken and goes dead at once, heartbeats unanswered), an unknown
    key is closed. "getGlobalDic" gets the entry conditions and then the pushes. Every other
    request of a logged-in connection gets its scripted reply (`script`, see hall/script.py)
    or a generated one; requests before the login are ignored. Requests of the wrong shape
    are listed in `request_faults`."""

    connection_class = MutableConnection

    def __init__(self, sessions: Sessions, mode: str = "normal", delay: float = 0.0,
                 global_dic: Any = None, pushes: Optional[list] = None,
                 script: Optional[dict] = None, group_fields: Optional[dict] = None,
                 reply: Any = None, guests: Optional[dict] = None, **kwargs):
        super().__init__(**kwargs)
        if mode not in HALL_MODES:
            raise ValueError(f"hall mode is one of {', '.join(HALL_MODES)}")
        self.sessions = sessions
        self.mode = mode
        self.delay = delay
        self.reply_override = reply  # sent instead of "loginResult" (malformed replies)
        self.global_dic = global_dic if global_dic is not None else {"enterForDic": {}}
        self.script = HallScript({**(script or {}), "pushes": pushes or []})
        # Without pushes of its own the login ends with the clock and an empty sign-up list.
        self.pushes = [] if pushes is not None else [
            call("timeFresh", [20, 0, 0, 2024, 6, 7]), call("signUpList", [])]
        self.request_faults: List[str] = []
        self.group_fields = dict(group_fields or {})  # e.g. host and port of the sign-up server
        # Accounts and nicknames taken before the test: {"accounts": [...], "nicknames": [...]}.
        self.guests = guest.GuestRegistry(**(guests or {}))
        records.group_entry(**self.group_fields)  # an unknown field shows now, not mid-test

    def handler_for(self, func: Optional[str]):
        if func not in REQUESTS:
            return super().handler_for(func)
        handler = super().handler_for(func) or self._scripted_reply

        def checked(conn: FramedConnection, message: dict) -> Any:
            faults = request_faults(message)
            if faults:
                with self.changed:
                    self.request_faults.extend(f"connection {conn.index}: {f}" for f in faults)
                for fault in faults:  # also in the record file, for tests of the real client
                    conn._record({"type": "request_fault", "func": func, "fault": fault})
            return handler(conn, message)
        return checked

    def on_connection(self, conn: FramedConnection) -> None:
        if self.mode == "mute":
            conn.mute()

    def msg_onConnect(self, conn: FramedConnection, message: dict) -> Any:
        args = message.get("args")
        key = args[1] if isinstance(args, list) and len(args) > 1 else None
        session = self.sessions.find(key)
        if self.mode == "drop" or session is None:
            conn.close()
            return None
        if self.mode == "silent":
            return None
        conn.state["session"] = session
        answer = self.reply_override if self.reply_override is not None else \
            call("loginResult", CODE_HALL_LIST_FAILED if self.mode == "refuse" else CODE_OK)
        if self.delay > 0:
            return {"steps": [{"wait": self.delay}, {"send": answer}]}
        return answer

    def msg_getGlobalDic(self, conn: FramedConnection, message: dict) -> Any:
        if "session" not in conn.state:
            return None
        steps = self.script.reply_steps(LOGIN_DONE, lambda: [call("GlobalDicResult",
                                                                  self.global_dic)])
        steps += [{"send": m} for m in self.pushes] + self.script.push_steps(LOGIN_DONE)
        return as_reply(steps)

    def _scripted_reply(self, conn: FramedConnection, message: dict) -> Any:
        if "session" not in conn.state:
            return None
        func = message["func"]
        if func == "fastJoin":
            steps = self.script.reply_steps(func, lambda: self.guests.answer(message.get("args")))
        else:
            steps = self.script.reply_steps(
                func, lambda: default_reply(func, message.get("args"), self.group_fields))
        return as_reply(steps + self.script.push_steps(func))

    # -- for tests driving the hall directly -------------------------------------------------

    def open_connections(self) -> List[FramedConnection]:
        with self.changed:
            return [c for c in self.connections if c.is_open]

    def logged_in(self) -> List[FramedConnection]:
        with self.changed:
            return [c for c in self.connections if "session" in c.state and c.is_open]

    def push(self, func: str, variant: Optional[str] = None,
             to: Optional[FramedConnection] = None, **options: Any) -> int:
        """Send a built message (or its malformed variant) to one connection or to every
        logged-in one; returns how many got it."""
        if func in GROUP_MESSAGES:
            options = {**self.group_fields, **options}
        message = (catalogue.build(func, **options) if variant is None
                   else malformed.malformed(func, variant, **options))
        connections = [to] if to is not None else self.logged_in()
        for conn in connections:
            conn.send(message)
        return len(connections)

    def requests(self, func: str) -> List[Any]:
        """The arguments of every such request received, in order."""
        return [m.get("args") for m in self.messages(func)]


class LobbyServers:
    """A hall server and a login server that sends the client to it, sharing their keys."""

    def __init__(self, script: Optional[dict] = None, login_host: str = "127.0.0.1",
                 login_port: int = 0, record_file: Optional[str] = None, verbose: bool = False):
        script = copy.deepcopy(script or {})
        unknown = set(script) - set(LOBBY_SCRIPT_MEMBERS)
        if unknown:
            raise ValueError(f"unknown script members: {', '.join(sorted(unknown))}")
        login = script.get("login") or {}
        hall = script.get("hall") or {}
        self.sessions = Sessions()
        unknown = set(hall) - set(HALL_SCRIPT_MEMBERS)
        if unknown:
            raise ValueError(f"unknown hall members: {', '.join(sorted(unknown))}")
        self.hall = HallServer(self.sessions, mode=hall.get("mode", "normal"),
                               delay=float(hall.get("delay", 0)), global_dic=hall.get("global_dic"),
                               pushes=hall.get("pushes"), script={"replies": hall.get("replies")},
                               group_fields=hall.get("groups"), reply=hall.get("login_reply"),
                               guests=hall.get("guests"), record_file=record_file, verbose=verbose)
        guest = script.get("guest", {"account": "guest123", "password": "guestpw"})
        self.login = LoginServer(lambda: (self.hall.host, self.hall.port), self.sessions,
                                 accounts=script.get("accounts") or {"alice": {"password": "pw"}},
                                 guest=guest or None, mode=login.get("mode", "normal"),
                                 reply=login.get("reply"), delay=float(login.get("delay", 0)),
                                 answer_heartbeats=login.get("heartbeat", "answer") == "answer",
                                 record_file=record_file, verbose=verbose,
                                 host=login_host, port=login_port)

        # A guest who registers on the hall can log in with the new account afterwards.
        self.hall.guests.on_joined = self._guest_joined
        # The route server, when scripted: the hall's groups name it as their sign-up server, and
        # each sign-up it takes is told to the player on the hall, as the real servers do.
        # It listens beside the login server, on the port its script names (0: any).
        self.route = None
        if "route" in script:
            route = dict(script.get("route") or {})
            port = int(route.pop("port", 0))
            self.route = RouteServer(route, on_signed_up=self._signed_up, record_file=record_file,
                                     verbose=verbose, host=login_host, port=port)

    def _signed_up(self, account: str, match_id: int, serial: int) -> None:
        for conn in self.hall.logged_in():
            if conn.state["session"].get("account") == account:
                self.hall.push("enterForInfo", to=conn, result=1, match_id=match_id, serial=serial)

    def _guest_joined(self, account: str, digest: str) -> None:
        self.login.accounts[account] = {"digest": digest}

    def start(self) -> "LobbyServers":
        if self.route is not None:
            self.route.start()
            self.hall.group_fields.setdefault("host", self.route.host)
            self.hall.group_fields.setdefault("port", self.route.port)
        self.hall.start()
        self.login.start()
        return self

    def stop(self) -> None:
        self.login.stop()
        self.hall.stop()
        if self.route is not None:
            self.route.stop()

    @property
    def port(self) -> int:
        return self.login.port

    def control(self, line: str) -> str:
        """One command of lobby_control.py; the answer line."""
        from .lobby_control import run_command
        return run_command(self, line)
