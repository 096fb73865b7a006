"""Every message the hall sends, by "func": its builder, malformed variants and error box."""

from __future__ import annotations

from typing import Dict

from . import exchange, guest, items, mail, matches, notices
from .message_form import HallMessage

MESSAGES: Dict[str, HallMessage] = {
    m.func: m for module in (matches, items, notices, mail, exchange, guest)
    for m in module.MESSAGES}


def find(func: str) -> HallMessage:
    try:
        return MESSAGES[func]
    except KeyError:
        raise ValueError(f"the hall sends no message {func!r}") from None


def build(func: str, **options) -> dict:
    """The valid message with generated data; options are the builder's keywords."""
    try:
        return find(func).build(**options)
    except TypeError as exc:
        raise ValueError(f"{func}: {exc}") from None
