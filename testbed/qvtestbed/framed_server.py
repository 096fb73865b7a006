"""A scriptable server for the suite's framed JSON protocol.

Every accepted connection reads frames on its own thread, records what arrived, answers
client heartbeats (kind 175 -> one kind 191; incoming 191 echoes are ignored) unless told to
keep quiet, passes each message to the handler registered for its "func", and queues it for
scenario steps that expect it. A scenario is a list of steps run on a thread of its own per
connection (see README.md for the step format); handlers and scenarios may be combined.

Later servers (login, hall, sign-up, game, field) are subclasses with a `handlers` table:

    class LoginServer(FramedServer):
        def msg_onConnect(self, conn, msg):     # methods named msg_<func> are handlers too
            return call("userLoginResult", 1, "127.0.0.1", 7000, 424242, {...})

A handler returns None, a message, a list of messages (sent in order) or {"steps": [...]}
(run as a scenario on that connection).
"""

from __future__ import annotations

import copy
import json
import socket
import threading
import time
from collections import deque
from typing import Any, Callable, Dict, Iterable, List, Optional

from . import wire
from .tcp import TcpServer, shutdown_quietly

Handler = Callable[["FramedConnection", dict], Any]

DEFAULT_TIMEOUT = 5.0
DEFAULT_SPLIT_PAUSE = 0.02


class ScenarioFailure(Exception):
    """A scenario step did not get what it expected."""


class Stopped(Exception):
    """The server is stopping; scenario steps end quietly."""


_ANY = object()
SERVER_HEARTBEAT = wire.heartbeat_frame()


class FramedConnection:
    def __init__(self, server: "FramedServer", sock: socket.socket, peer, index: int):
        self.server = server
        self.sock = sock
        self.peer = peer
        self.index = index
        self.decoder = wire.FrameDecoder(server.max_payload)
        self.events: List[dict] = []      # everything received, in order (see _record)
        self.failures: List[str] = []
        self.state: Dict[str, Any] = {}  # free for handlers (session data)
        self.answer_heartbeats = server.answer_heartbeats
        self.silent = False
        self.peer_closed = False
        self.closed = False
        self.received_bytes = 0
        # Server heartbeats written and the client's echoes of them: the client echoes each in
        # the order it reads, so an echo of the n-th means it read everything written before it.
        self.server_heartbeats_sent = 0
        self.echoes = 0
        self._inbox: deque = deque()
        self._heartbeats: deque = deque()
        self._cond = server.changed
        self._send_lock = threading.Lock()
        self._close_lock = threading.Lock()

    # -- what arrived ----------------------------------------------------------------------

    def messages(self, func: Optional[str] = None) -> List[dict]:
        with self._cond:
            return [e["message"] for e in self.events
                    if e["type"] == "message" and (func is None or e["func"] == func)]

    def records(self, kind: Optional[str] = None) -> List[dict]:
        with self._cond:
            return [e for e in self.events if kind is None or e["type"] == kind]

    @property
    def is_open(self) -> bool:
        return not (self.peer_closed or self.closed)

    # -- sending ---------------------------------------------------------------------------

    def send(self, message: Any, split: Optional[Iterable[int]] = None,
             pause: float = DEFAULT_SPLIT_PAUSE) -> None:
        """One message, or a list of messages written together (several frames in one write)."""
        messages = message if isinstance(message, list) else [message]
        self.send_bytes(b"".join(wire.message_frame(m) for m in messages), split, pause)

    def call(self, func: str, *args: Any) -> None:
        self.send(wire.call(func, *args))

    def send_heartbeat(self, kind: int = wire.KIND_SERVER_HEARTBEAT) -> None:
        self.send_bytes(wire.heartbeat_frame(kind))

    def send_then_heartbeat(self, data: bytes) -> int:
        """Writes the bytes and a server heartbeat after them; returns the number of server
        heartbeats written up to it, the echo count that says the client read the bytes."""
        with self._send_lock:
            self.sock.sendall(data + wire.heartbeat_frame())
            self.server_heartbeats_sent += 1
            return self.server_heartbeats_sent

    def wait_echoes(self, count: int, timeout: float = DEFAULT_TIMEOUT) -> None:
        """Waits until the client echoed `count` server heartbeats."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while self.echoes < count:
                self._check_waitable("the heartbeat's echo", deadline)
                self._cond.wait(deadline - time.monotonic())

    def send_malformed(self, kind: str, message: Any = None) -> None:
        self.send_bytes(wire.malformed_frame(kind, message))

    def send_bytes(self, data: bytes, split: Optional[Iterable[int]] = None,
                   pause: float = DEFAULT_SPLIT_PAUSE) -> None:
        """Write bytes, cut at the given offsets with a pause between the fragments.

        The send lock is held throughout, so a heartbeat answer never lands inside a frame.
        """
        fragments = wire.split_bytes(data, split) if split else [data]
        with self._send_lock:
            for i, fragment in enumerate(fragments):
                if i and pause > 0 and self.server.stopping.wait(pause):
                    raise Stopped()
                self.sock.sendall(fragment)
            if data == SERVER_HEARTBEAT:
                self.server_heartbeats_sent += 1

    def close(self, reset: bool = False) -> None:
        """Close our side; `reset` drops the connection with a TCP reset instead of a FIN."""
        with self._close_lock:
            if self.closed:
                return
            self.closed = True
            if reset:
                try:
                    self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                         b"\x01\x00\x00\x00\x00\x00\x00\x00")
                except OSError:
                    pass
                shutdown_quietly(self.sock, socket.SHUT_RD)  # the reader closes, with the reset
            else:
                shutdown_quietly(self.sock, socket.SHUT_RDWR)
        with self._cond:
            self._cond.notify_all()

    # -- waiting (scenario steps and tests) ------------------------------------------------

    def expect(self, func: Optional[str] = None, args: Any = _ANY,
               timeout: float = DEFAULT_TIMEOUT, skip: bool = False) -> dict:
        """The next message not yet taken; it must be `func` (None: any) with `args` if given.

        With skip, other messages before the wanted one are passed over.
        """
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                while self._inbox:
                    message = self._inbox.popleft()
                    got = wire.func_of(message)
                    if func is not None and got != func:
                        if skip:
                            continue
                        raise ScenarioFailure(f"expected {func!r}, got {_short(message)}")
                    if args is not _ANY and (not isinstance(message, dict)
                                             or message.get("args") != args):
                        raise ScenarioFailure(
                            f"{func or got!r}: expected args {_short(args)}, got {_short(message)}")
                    return message
                self._check_waitable(f"message {func!r}", deadline)
                self._cond.wait(deadline - time.monotonic())

    def expect_heartbeat(self, timeout: float = DEFAULT_TIMEOUT) -> dict:
        """The next client heartbeat (kind 175) not yet taken."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while not self._heartbeats:
                self._check_waitable("a client heartbeat", deadline)
                self._cond.wait(deadline - time.monotonic())
            return self._heartbeats.popleft()

    def expect_close(self, timeout: float = DEFAULT_TIMEOUT) -> None:
        deadline = time.monotonic() + timeout
        with self._cond:
            while not self.peer_closed:
                if self.server.stopping.is_set():
                    raise Stopped()
                if time.monotonic() >= deadline:
                    raise ScenarioFailure(f"the client did not close within {timeout} s")
                self._cond.wait(deadline - time.monotonic())

    def _check_waitable(self, what: str, deadline: float) -> None:
        if self.server.stopping.is_set():
            raise Stopped()
        if not self.is_open:
            raise ScenarioFailure(f"connection closed while waiting for {what}")
        if time.monotonic() >= deadline:
            raise ScenarioFailure(f"timed out waiting for {what}")

    def _set_silent(self, silent: bool) -> None:
        with self._cond:
            self.silent = silent
            self._cond.notify_all()

    def sleep(self, seconds: float) -> None:
        if self.server.stopping.wait(max(0.0, seconds)):
            raise Stopped()

    # -- scenario --------------------------------------------------------------------------

    def run_steps(self, steps: List[dict]) -> threading.Thread:
        """Run the steps on a thread of their own."""
        thread = threading.Thread(target=self._run_steps, args=(list(steps),), daemon=True,
                                  name=f"scenario-conn{self.index}")
        self.server.track_thread(thread)
        thread.start()
        return thread

    def _run_steps(self, steps: List[dict]) -> None:
        for number, step in enumerate(steps, 1):
            try:
                self.run_step(step)
            except Stopped:
                return
            except ScenarioFailure as exc:
                self._fail(f"step {number} {_short(step)}: {exc}")
                return
            except (OSError, ValueError, TypeError, KeyError) as exc:
                self._fail(f"step {number} {_short(step)}: {type(exc).__name__}: {exc}")
                return
        with self._cond:
            self.server.scenarios_done += 1
            self._cond.notify_all()

    def _fail(self, text: str) -> None:
        with self._cond:
            self.failures.append(text)
            self.server.failures.append(f"connection {self.index}: {text}")
            self._cond.notify_all()
        self.server.log(f"connection {self.index}: {text}")
        if self.server.close_on_failure:
            self.close()

    def run_step(self, step: dict) -> None:
        if not isinstance(step, dict):
            raise ScenarioFailure(f"a step must be an object, not {step!r}")
        timeout = float(step.get("timeout", DEFAULT_TIMEOUT))
        split = step.get("split")
        pause = float(step.get("pause", DEFAULT_SPLIT_PAUSE))
        if "expect" in step:
            self.expect(step["expect"], step.get("args", _ANY), timeout, bool(step.get("skip")))
        elif "expect_heartbeat" in step:
            value = step["expect_heartbeat"]
            self.expect_heartbeat(timeout if isinstance(value, bool) else float(value))
        elif "expect_close" in step:
            value = step["expect_close"]
            self.expect_close(timeout if isinstance(value, bool) else float(value))
        elif "send" in step:
            self.send(step["send"], split, pause)
        elif "heartbeat" in step:
            value = step["heartbeat"]
            kind = wire.KIND_SERVER_HEARTBEAT if value is True else int(value)
            self.send_heartbeat(kind)
        elif "raw" in step:
            self.send_bytes(bytes.fromhex(step["raw"]), split, pause)
        elif "malformed" in step:
            self.send_bytes(wire.malformed_frame(step["malformed"], step.get("message")),
                            split, pause)
        elif "wait" in step:
            self.sleep(float(step["wait"]))
        elif "silent" in step:
            value = step["silent"]
            if isinstance(value, bool):
                self._set_silent(value)
            else:
                self._set_silent(True)
                try:
                    self.sleep(float(value))
                finally:
                    self._set_silent(False)
        elif "answer_heartbeats" in step:
            self.answer_heartbeats = bool(step["answer_heartbeats"])
        elif "close" in step:
            self.close(reset=step["close"] == "reset")
        else:
            raise ScenarioFailure(f"unknown step {step!r}")

    # -- reading (the connection's own thread) ---------------------------------------------

    def _read_loop(self) -> None:
        server = self.server
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                break
            if not data:
                break
            self.received_bytes += len(data)
            if self.received_bytes > server.max_received:
                self._record({"type": "limit", "detail": f"more than {server.max_received} bytes"})
                self.close()
                break
            for item in self.decoder.feed(data):
                self._on_frame(item)
            if len(self.events) > server.max_events:
                self._record({"type": "limit", "detail": f"more than {server.max_events} records"})
                self.close()
                break
        with self._cond:
            if not self.closed:
                self.peer_closed = True
        self._record({"type": "closed", "by": "server" if self.closed else "client"})

    def _on_frame(self, item) -> None:
        if isinstance(item, wire.FrameError):
            self._record({"type": "frame_error", "error": item.error, "detail": item.detail,
                          "discarded": item.discarded_count, "raw": item.discarded})
            return
        if item.kind == wire.KIND_DATA:
            try:
                message = wire.decode_message(item.payload)
            except wire.MessageError as exc:
                self._record({"type": "bad_message", "error": exc.error, "detail": exc.detail,
                              "payload": item.payload, "raw": item.raw})
                return
            func = wire.func_of(message)
            self._record({"type": "message", "func": func, "message": message,
                          "payload": item.payload, "raw": item.raw}, inbox=message)
            self._dispatch(func, message)
        elif item.kind in (wire.KIND_CLIENT_HEARTBEAT, wire.KIND_SERVER_HEARTBEAT):
            record = {"type": "heartbeat", "kind": item.kind, "raw": item.raw}
            self._record(record, heartbeat=item.kind == wire.KIND_CLIENT_HEARTBEAT)
            # Incoming 191 frames are the client's echoes of ours: nothing to answer.
            if item.kind == wire.KIND_CLIENT_HEARTBEAT and self.answer_heartbeats \
                    and not self.silent:
                self._quiet_send(wire.heartbeat_frame())
        else:
            self._record({"type": "frame", "kind": item.kind, "payload": item.payload,
                          "raw": item.raw})

    def _dispatch(self, func: Optional[str], message: dict) -> None:
        handler = self.server.handler_for(func)
        if handler is None:
            return
        try:
            result = handler(self, message)
            self.reply(result)
        except Stopped:
            pass
        except Exception as exc:  # a broken handler is a test failure, not a dead server
            self._fail(f"handler for {func!r}: {type(exc).__name__}: {exc}")

    def reply(self, result: Any) -> None:
        """Send what a handler returned: a message, a list of them, or {"steps": [...]}."""
        if result is None:
            return
        if isinstance(result, dict) and "steps" in result:
            self.run_steps(result["steps"])
            return
        for message in (result if isinstance(result, list) else [result]):
            self.send(message)

    def _quiet_send(self, data: bytes) -> None:
        try:
            self.send_bytes(data)
        except (OSError, Stopped):
            pass

    def _record(self, record: dict, inbox: Any = _ANY, heartbeat: bool = False) -> None:
        record["conn"] = self.index
        record["time"] = time.monotonic()
        with self._cond:
            self.events.append(record)
            if inbox is not _ANY:
                self._inbox.append(inbox)
            if heartbeat:
                self._heartbeats.append(record)
            elif record["type"] == "heartbeat":
                self.echoes += 1
            self._cond.notify_all()
        self.server.write_record(record)


class FramedServer(TcpServer):
    """Framed JSON server on 127.0.0.1; port 0 lets the system choose (see `port`)."""

    handlers: Dict[str, Handler] = {}
    connection_class = FramedConnection

    def __init__(self, handlers: Optional[Dict[str, Handler]] = None,
                 steps: Optional[List[dict]] = None,
                 connection_steps: Optional[List[List[dict]]] = None,
                 answer_heartbeats: bool = True, heartbeat_interval: float = 0.0,
                 close_on_failure: bool = True,
                 max_payload: int = wire.READER_MAX_PAYLOAD,
                 max_received: int = 64 << 20, max_events: int = 100000,
                 record_file: Optional[str] = None, verbose: bool = False,
                 host: str = "127.0.0.1", port: int = 0):
        super().__init__(host, port)
        self._handlers: Dict[str, Handler] = dict(type(self).handlers)
        self._handlers.update(handlers or {})
        self.steps = steps
        self.connection_steps = connection_steps or []
        self.answer_heartbeats = answer_heartbeats
        self.heartbeat_interval = heartbeat_interval
        self.close_on_failure = close_on_failure
        self.max_payload = max_payload
        self.max_received = max_received
        self.max_events = max_events
        self.verbose = verbose
        self.changed = threading.Condition()
        self.connections: List[FramedConnection] = []
        self.failures: List[str] = []
        self.scenarios_done = 0
        self._record_lock = threading.Lock()
        self._record_out = open(record_file, "a", encoding="utf-8") if record_file else None

    # -- configuration ---------------------------------------------------------------------

    def handler_for(self, func: Optional[str]) -> Optional[Handler]:
        if func is None:
            return None
        handler = self._handlers.get(func)
        if handler is not None:
            return handler
        method = getattr(self, f"msg_{func}", None)
        if callable(method):
            return method
        return None

    def set_handler(self, func: str, handler: Optional[Handler]) -> None:
        if handler is None:
            self._handlers.pop(func, None)
        else:
            self._handlers[func] = handler

    def steps_for(self, index: int) -> Optional[List[dict]]:
        if index < len(self.connection_steps):
            return self.connection_steps[index]
        return self.steps

    @classmethod
    def from_script(cls, script: Any, **kwargs) -> "FramedServer":
        """A server from a scenario script (a list of steps or an object; see README.md)."""
        if isinstance(script, list):
            script = {"steps": script}
        if not isinstance(script, dict):
            raise ValueError("a script is a list of steps or an object")
        unknown = set(script) - {"steps", "connections", "replies", "heartbeat",
                                 "heartbeat_interval", "on_failure", "comment"}
        if unknown:
            raise ValueError(f"unknown script members: {', '.join(sorted(unknown))}")
        heartbeat = script.get("heartbeat", "answer")
        if heartbeat not in ("answer", "silent"):
            raise ValueError('"heartbeat" is "answer" or "silent"')
        on_failure = script.get("on_failure", "close")
        if on_failure not in ("close", "keep"):
            raise ValueError('"on_failure" is "close" or "keep"')
        handlers = {func: _static_reply(value)
                    for func, value in (script.get("replies") or {}).items()}
        handlers.update(kwargs.pop("handlers", None) or {})
        return cls(handlers=handlers, steps=script.get("steps"),
                   connection_steps=script.get("connections"),
                   answer_heartbeats=heartbeat == "answer",
                   heartbeat_interval=float(script.get("heartbeat_interval", 0)),
                   close_on_failure=on_failure == "close", **kwargs)

    # -- hooks for subclasses --------------------------------------------------------------

    def on_connection(self, conn: FramedConnection) -> None:
        """Called on the connection's thread before anything is read."""

    def on_disconnect(self, conn: FramedConnection) -> None:
        """Called on the connection's thread after the connection ended."""

    # -- connections -----------------------------------------------------------------------

    def handle(self, sock, peer, index) -> None:
        conn = self.connection_class(self, sock, peer, index)
        with self.changed:
            self.connections.append(conn)
            self.changed.notify_all()
        self.write_record({"type": "connected", "conn": index, "time": time.monotonic()})
        self.on_connection(conn)
        steps = self.steps_for(index)
        if steps:
            conn.run_steps(steps)
        if self.heartbeat_interval > 0:
            pusher = threading.Thread(target=self._push_heartbeats, args=(conn,), daemon=True)
            self.track_thread(pusher)
            pusher.start()
        conn._read_loop()
        self.on_disconnect(conn)

    def _push_heartbeats(self, conn: FramedConnection) -> None:
        while not self.stopping.wait(self.heartbeat_interval):
            if not conn.is_open:
                return
            if not conn.silent:
                conn._quiet_send(wire.heartbeat_frame())

    def on_stopping(self) -> None:
        with self.changed:
            self.changed.notify_all()

    def stop(self, timeout: float = 5.0) -> None:
        super().stop(timeout)
        with self._record_lock:
            if self._record_out is not None:
                self._record_out.close()
                self._record_out = None

    # -- waiting and inspection ------------------------------------------------------------

    def wait_until(self, predicate: Callable[[], Any], timeout: float = DEFAULT_TIMEOUT,
                   what: str = "condition") -> Any:
        """Wait until predicate() is true (checked whenever anything arrives); its value."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                value = predicate()
                if value:
                    return value
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.stopping.is_set():
                    raise TimeoutError(f"timed out waiting for {what}")
                self.changed.wait(remaining)

    def wait_connection(self, index: int = 0, timeout: float = DEFAULT_TIMEOUT) -> FramedConnection:
        return self.wait_until(lambda: len(self.connections) > index and self.connections[index],
                               timeout, f"connection {index}")

    def wait_message(self, func: str, timeout: float = DEFAULT_TIMEOUT, count: int = 1) -> dict:
        """The count-th message named func on any connection (does not consume it)."""
        def found():
            got = self.messages(func)
            return got[count - 1] if len(got) >= count else None
        return self.wait_until(found, timeout, f"message {func!r}")

    def wait_scenarios(self, count: int = 1, timeout: float = DEFAULT_TIMEOUT) -> None:
        """Until `count` scenarios finished or one failed."""
        self.wait_until(lambda: self.scenarios_done >= count or self.failures, timeout,
                        "scenarios")

    def messages(self, func: Optional[str] = None) -> List[dict]:
        with self.changed:
            return [m for c in self.connections for m in c.messages(func)]

    def records(self, kind: Optional[str] = None) -> List[dict]:
        with self.changed:
            return [r for c in self.connections for r in c.records(kind)]

    # -- output ----------------------------------------------------------------------------

    def log(self, text: str) -> None:
        if self.verbose:
            import sys
            print(text, file=sys.stderr, flush=True)

    def write_record(self, record: dict) -> None:
        if self._record_out is None and not self.verbose:
            return
        line = json.dumps(record_to_json(record), ensure_ascii=True, sort_keys=True)
        self.log(line)
        with self._record_lock:
            if self._record_out is not None:
                self._record_out.write(line + "\n")
                self._record_out.flush()


def record_to_json(record: dict) -> dict:
    """A record with its bytes as hex, fit for one JSON line."""
    out = {}
    for key, value in record.items():
        if isinstance(value, (bytes, bytearray)):
            out[key + "_hex"] = bytes(value).hex()
        else:
            out[key] = value
    return out


def _static_reply(value: Any) -> Handler:
    def reply(conn: FramedConnection, message: dict) -> Any:
        return copy.deepcopy(value)
    return reply


def _short(value: Any, limit: int = 200) -> str:
    try:
        text = json.dumps(value, ensure_ascii=False, default=repr)
    except (TypeError, ValueError):
        text = repr(value)
    return text if len(text) <= limit else text[:limit] + "..."


def load_script(path: str) -> Any:
    with open(path, "rb") as f:
        return json.loads(f.read().decode("utf-8"))
