"""What the hall shows of an account's rank and of a match list's kind: the rank list shows the
player's level + 1 (the level from the kinds' experience, as the lobby works it out from the login
reply's "classexp" or an "updataUserInfo"), and the match banner the picture of the kind whose
group list arrived."""

from __future__ import annotations

import math
import struct
from typing import Dict, Mapping


def _single(value: float) -> float:
    """The value in single precision, as the lobby holds it."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def level_of(class_exp: Mapping[str, int]) -> int:
    """trunc((total / 100) ^ 0.5263158) in single precision; 0 for a total of 0 or below."""
    total = float(sum(int(v) for v in class_exp.values()))
    if not total > 0:
        return 0
    return int(math.trunc(_single(_single(total / 100.0) ** _single(0.5263158))))


def rank_of(user: Mapping[str, object]) -> int:
    """The rank the hall's rank list shows for a login reply's user object."""
    class_exp = user.get("classexp") or {}
    if not isinstance(class_exp, dict):
        raise ValueError("classexp is not an object")
    return level_of(class_exp) + 1


def rank_marks(rank: int, rows: int = 9) -> Dict[str, int]:
    """How the rank list shows a rank: one mark a step up to `rows`; beyond, one mark fewer and
    the join button in the last place."""
    if rank > rows:
        return {"marks": rows - 1, "join": 1}
    return {"marks": max(rank, 0), "join": 0}


def banner_picture(kind_id: int) -> str:
    """The banner's picture for a kind's match list."""
    return f"QV\\roof_2\\arena_{int(kind_id)}.png"
