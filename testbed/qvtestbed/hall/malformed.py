"""Named malformed variants of every hall message, made from its valid form.

missing_args    "args" is []: every value reads as null (0 / "")
args_not_list   "args" is an object
null_values     every argument is null
wrong_type      a string where the first integer is read: the client's error box
over_long_text  the first text one character past its limit (ASCII, so bytes = characters)
over_long_gbk   the first text one byte past its limit in Chinese characters, so that a cut at
                the limit falls inside the last character
short_entry     the first entry of the message's list one element short
long_entry      the first entry one element longer than the layout
empty_list      the message's list of entries is empty
"""

from __future__ import annotations

import copy
from typing import Any, List

from . import catalogue
from .message_form import HallMessage, Path

VARIANTS = ("missing_args", "args_not_list", "null_values", "wrong_type", "over_long_text",
            "over_long_gbk", "short_entry", "long_entry", "empty_list")
WRONG_TYPE_VALUE = "x"


def variants(func: str) -> List[str]:
    """The variants that make sense for this message."""
    spec = catalogue.find(func)
    needs = {"wrong_type": spec.first_read is not None, "over_long_text": bool(spec.texts),
             "over_long_gbk": bool(spec.texts),
             "short_entry": spec.entry is not None, "long_entry": spec.entry is not None,
             "empty_list": spec.entry is not None}
    return [name for name in VARIANTS if needs.get(name, True)]


def malformed(func: str, variant: str, **options: Any) -> dict:
    """The variant of the message built with `options`."""
    spec = catalogue.find(func)
    if variant not in variants(func):
        raise ValueError(f"{func} has no malformed variant {variant!r}; "
                         f"it has {', '.join(variants(func))}")
    message = copy.deepcopy(spec.build(**options))
    args = message["args"]
    if variant == "missing_args":
        message["args"] = []
    elif variant == "args_not_list":
        message["args"] = {str(n): value for n, value in enumerate(args)}
    elif variant == "null_values":
        message["args"] = [None] * len(args)
    elif variant == "wrong_type":
        _set(args, spec.first_read, WRONG_TYPE_VALUE)
    elif variant in ("over_long_text", "over_long_gbk"):
        path, limit = next(iter(spec.texts.items()))
        _set(args, path, over_long(limit) if variant == "over_long_text" else over_long_gbk(limit))
    else:
        _change_entry(args, spec, variant)
    return message


def over_long(limit: int) -> str:
    return "W" * (limit + 1)


def over_long_gbk(limit: int) -> str:
    """limit + 1 bytes in GBK, the last two of them one character straddling the limit."""
    size = limit + 1
    return ("A" if size % 2 else "") + "长" * (size // 2)


def _change_entry(args: list, spec: HallMessage, variant: str) -> None:
    entries = _get(args, spec.entry[:-1])
    if variant == "empty_list":
        entries.clear()
        return
    entry = entries[spec.entry[-1]]
    if variant == "short_entry":
        entry.pop()
    else:
        entry.append(0)


def _get(value: Any, path: Path) -> Any:
    for step in path:
        value = value[step]
    return value


def _set(args: list, path: Path, value: Any) -> None:
    _get(args, path[:-1])[path[-1]] = value
