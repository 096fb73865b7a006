"""The player's figures and items: money, levels, bag and second currency updates, and the
answer to using an item."""

from __future__ import annotations

from typing import Dict, List, Optional, Sequence

from ..wire import call
from .message_form import HallMessage

UNCHANGED = -1


def updata_user_info(money: int = 12500, exp: Optional[Dict[str, int]] = None,
                     bag: Optional[List[Sequence[int]]] = None, currency: int = UNCHANGED) -> dict:
    """money (-1 unchanged); exp {kind id: v} (v < 0 adds -v, v > 0 sets, 0 keeps);
    bag [[item id, count]] (count < 1 removes); currency (< 0 unchanged)."""
    exp = {"101": -50} if exp is None else exp
    bag = [[301, 2], [302, 1]] if bag is None else bag
    return call("updataUserInfo", money, [{str(k): v} for k, v in exp.items()],
                [list(item) for item in bag], currency)


def use_prop_result(item_id: int = 301, success: int = 1) -> dict:
    return call("usePropResult", item_id, success)


MESSAGES = [
    HallMessage("updataUserInfo", updata_user_info, entry=(2, 0), box="#206"),
    HallMessage("usePropResult", use_prop_result, box="#210", pushed=False),
]
