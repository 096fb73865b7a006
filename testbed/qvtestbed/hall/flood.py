"""A flood: the same hall messages sent to a connection over and over, flat out or at a set rate,
for measuring what the client keeps per message and how fast it reads.

The usual mix is what a busy hall pushes all day: "sendMsg" of types 1 to 6 with their notices,
"updataUserInfo", "signUpList" and "timeFresh". The sign-up list is the empty one the hall sends
at every login: one with entries makes the client ask about each match, so a flood of it is a
flood of requests as well (name it in the messages to have that). A flood ends with a server
heartbeat, and is over once the client echoed it: the client reads in order, so by then it took
every message.
"""

from __future__ import annotations

import time
from typing import Any, List, Optional

from .. import wire
from ..framed_server import Stopped
from .script import resolve

USUAL_MIX = [{"build": "sendMsg", "with": {"kind": kind}} for kind in range(1, 7)] + [
    {"build": "updataUserInfo"}, {"build": "signUpList", "with": {"entries": []}},
    {"build": "timeFresh"}]

# Bytes handed to the system in one write: heartbeat answers go out between them.
CHUNK_BYTES = 256 * 1024
# How often a flood at a set rate writes.
RATE_STEP_SECONDS = 0.01


def flood_messages(specs: Optional[List[Any]] = None) -> List[dict]:
    """The messages of a mix: replies as a hall script writes them (build, malformed, func)."""
    messages = []
    for spec in USUAL_MIX if specs is None else specs:
        for step in resolve(spec):
            if "send" not in step:
                raise ValueError(f"a flood sends messages only, not {spec!r}")
            messages.append(step["send"])
    if not messages:
        raise ValueError("a flood needs at least one message")
    return messages


def frames_of(messages: List[dict]) -> List[bytes]:
    return [wire.message_frame(m) for m in messages]


def flood(conn, count: int, specs: Optional[List[Any]] = None, rate: float = 0,
          timeout: float = 300.0) -> dict:
    """Sends `count` messages of the mix in turn to the connection, flat out (rate 0) or `rate`
    a second, then a heartbeat, and waits for its echo. Returns the seconds the writes took and
    the seconds until the echo came."""
    if count < 1:
        raise ValueError("a flood sends at least one message")
    frames = frames_of(flood_messages(specs))
    cycle = b"".join(frames)
    started = time.monotonic()
    sent = 0
    if rate > 0:
        per_step = max(1, int(rate * RATE_STEP_SECONDS))
        due = started
        while sent < count:
            n = min(per_step, count - sent)
            conn.send_bytes(b"".join(frames[(sent + i) % len(frames)] for i in range(n)))
            sent += n
            due += n / rate
            pause = due - time.monotonic()
            if pause > 0 and conn.server.stopping.wait(pause):
                raise Stopped()
    else:
        cycles_per_chunk = max(1, CHUNK_BYTES // len(cycle))
        chunk = cycle * cycles_per_chunk
        whole = count // len(frames)
        while whole >= cycles_per_chunk:
            conn.send_bytes(chunk)
            whole -= cycles_per_chunk
            sent += cycles_per_chunk * len(frames)
        if whole:
            conn.send_bytes(cycle * whole)
            sent += whole * len(frames)
    tail = b"".join(frames[:count - sent])
    written = time.monotonic()
    awaited = conn.send_then_heartbeat(tail)
    conn.wait_echoes(awaited, timeout)
    return {"messages": count, "seconds": written - started,
            "echo_seconds": time.monotonic() - written}

