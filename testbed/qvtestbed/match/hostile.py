"""Hostile game servers: after a good login, a message the match hall must refuse or survive.

Each variant is a list of steps. The wrong-typed replies put a text where a number is read (the
first read position), so each guarded handler shows its error box; the overlong ones carry texts
longer than any field; the malformed ones are broken frames; "close" drops the connection
mid-match, "silence" stops answering (heartbeats included) while the match hall waits, and
"change_server_close" sends the player on ("changeServer") and closes its end at once, as a
server that is done with the player may (the match hall must move on, not end the match).
"""

from __future__ import annotations

from typing import Dict, List

LONG_TEXT = "长" * 3000

# The match hall's error box for each wrong-typed reply (None: dropped without a box).
WRONG_TYPED: Dict[str, tuple] = {
    "gameBewrite": (["p", "s", "r", "x", 1, "n", 0], 215),
    "certificate": (["x", 1, False, []], 216),
    "matchState": (["x", 0, 0], 217),
    "addToUserList": ([["x", "n", 1, 0]], 219),
    "onRevive": (["x", 1, 1], 221),
    "matchWaitInfo": (["x", 1, 1], 224),
    "updateUsers": (["x", [], 3], None),
}

OVERLONG: Dict[str, tuple] = {
    "gameBewrite": ([LONG_TEXT, "s", "r", 1, 1, "n", 0], 215),
    "addToUserList": ([[1, LONG_TEXT, 1, 0]], 219),
    "gameBewriteNote": (["p", "s", "r", 1, 1, LONG_TEXT, 0], 215),
}


def _call(name: str, args: list) -> dict:
    return {"call": name, "args": args}


# Sent after a broken message: the match hall that survived it shows this state's text.
SURVIVED = {"call": "matchState", "args": [5, 0, 0]}


def variant_steps(name: str) -> List[dict]:
    if name.startswith("wrong_type:"):
        func = name.split(":", 1)[1]
        return [_call(func, list(WRONG_TYPED[func][0])), SURVIVED]
    if name.startswith("overlong:"):
        key = name.split(":", 1)[1]
        func = "gameBewrite" if key == "gameBewriteNote" else key
        return [_call(func, list(OVERLONG[key][0])), SURVIVED]
    if name.startswith("malformed:"):
        # Apart from the broken frame: a reader that drops what it holds keeps the next message.
        return [{"malformed": name.split(":", 1)[1], "message": {"func": "matchState", "args": [6, 1, 0]}},
                {"wait": 0.3}, SURVIVED]
    if name == "close":
        return [_call("matchState", [5, 0, 0]), {"wait": 0.2}, {"close": True}]
    if name == "change_server_close":
        return [_call("matchState", [5, 0, 0]), _call("changeServer", []), {"close": True}]
    if name == "silence":
        return [_call("matchState", [5, 0, 0]), {"silent": True}]
    raise ValueError(f"unknown hostile variant {name!r}")


def variant_names() -> List[str]:
    return ([f"wrong_type:{f}" for f in WRONG_TYPED] + [f"overlong:{k}" for k in OVERLONG]
            + ["malformed:not_json", "malformed:bad_tail", "malformed:not_object", "close", "silence", "change_server_close"])


def expected_box(name: str):
    """The error number the match hall shows for a variant, or None."""
    if name.startswith("wrong_type:"):
        return WRONG_TYPED[name.split(":", 1)[1]][1]
    if name.startswith("overlong:"):
        return OVERLONG[name.split(":", 1)[1]][1]
    return None
