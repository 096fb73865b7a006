"""Game rules for the test bed's game server, one module a game.

A rules module `rules/<name>.py` exposes `make_rules(options: dict)`, returning an object with

    on_login(send)                        called after a successful "loginResult"
    on_message(name, args, send) -> bool  every message that is not part of the match
                                          protocol; True when the rules handled it
    done: bool                            the game is over (the script's
                                          {"await": "rules_done"} waits for it)

`send(name, args)` sends one message on the game connection.
"""

from __future__ import annotations

import importlib
from typing import Any, Optional


def load_rules(name: Optional[str], options: Optional[dict] = None) -> Any:
    """The rules object of the named module, or None for no name. Only plain names of modules
    in this package are taken."""
    if not name:
        return None
    if not name.isidentifier() or name.startswith("_"):
        raise ValueError(f"rules name {name!r} is not a plain identifier")
    try:
        module = importlib.import_module(f"{__name__}.{name}")
    except ModuleNotFoundError as exc:
        raise ValueError(f"no game rules named {name!r}") from exc
    factory = getattr(module, "make_rules", None)
    if not callable(factory):
        raise ValueError(f"game rules {name!r} have no make_rules")
    return factory(dict(options or {}))
