"""Matches: entry conditions, the kind strip, group lists, match information, sign-up records,
entry results, game starts and the server clock."""

from __future__ import annotations

from typing import Any, Dict, List, Optional, Sequence

from ..wire import call
from . import records
from .message_form import HallMessage

LIST_REMOVE = 2
LIST_REFRESH = 1
ENTER_SIGNED_UP, ENTER_LET_IN, ENTER_FROM_GROUP = 1, 2, 0


def global_dic(conditions: Optional[Dict[str, dict]] = None) -> dict:
    return call("GlobalDicResult", {"enterForDic": records.default_conditions()
                                    if conditions is None else conditions})


def circus_kind_list(kinds: Optional[List[list]] = None) -> dict:
    return call("CircusKindList", records.kind_list() if kinds is None else kinds)


def group_list_result(kind_id: int = 101, groups: Optional[List[list]] = None, count: int = 3,
                      first_id: int = 1001, rooms: Optional[List[int]] = None,
                      group_keys: Optional[List[int]] = None, **fields: Any) -> dict:
    """Generated groups take `fields` by name (e.g. host and port of the sign-up server); the n-th
    takes the n-th of `rooms` (room kinds, repeated as needed) and of `group_keys`."""
    groups = records.group_list(count, first_id, **fields) if groups is None else groups
    for n, group in enumerate(groups):
        if rooms:
            group[records.GROUP_FIELDS.index("room_kind")] = rooms[n % len(rooms)]
        if group_keys:
            group[records.GROUP_FIELDS.index("group_key")] = group_keys[n % len(group_keys)]
    return call("groupListResult", kind_id, groups)


def group_list_update(group: Optional[list] = None, kind: int = LIST_REFRESH,
                      match_id: int = 1001, **fields: Any) -> dict:
    group = records.group_entry(match_id, **fields) if group is None else group
    return call("groupListUpdate", 0, group, kind)


def group_list_fresh(groups: Optional[List[list]] = None, count: int = 3, first_id: int = 1001,
                     **fields: Any) -> dict:
    groups = records.group_list(count, first_id, **fields) if groups is None else groups
    return call("groupListFresh", 0, [records.short_entry(g) for g in groups])


def result_match_info(kind_id: int = 101, group: Optional[list] = None, match_id: int = 1001,
                      **fields: Any) -> dict:
    group = records.group_entry(match_id, **fields) if group is None else group
    return call("resultMatchInfo", kind_id, group)


def sign_up_list(entries: Optional[List[Sequence[int]]] = None) -> dict:
    """[[match id, item serial (64-bit), running flag], ...]."""
    entries = [[1001, 5000000001, 0]] if entries is None else entries
    return call("signUpList", [list(e) for e in entries])


def enter_for_info(result: int = ENTER_SIGNED_UP, match_id: int = 1001,
                   serial: int = 5000000001) -> dict:
    return call("enterForInfo", result, match_id, serial)


def start_game(match_id: int = 1001, serial: int = 5000000001, start_value: int = 4660,
               host: str = "127.0.0.1", port: int = 7400, token: str = "tok-1001-abcdef",
               kind_id: int = 101) -> dict:
    return call("startGame", match_id, serial, start_value, host, port, token, kind_id)


def time_fresh(when: Sequence[int] = (20, 0, 0, 2024, 6, 7)) -> dict:
    """[[hour, minute, second, year, month, day]]."""
    return call("timeFresh", list(when))


MESSAGES = [
    HallMessage("GlobalDicResult", global_dic, first_read=(0, "enterForDic", "1", "type"),
                texts={(0, "enterForDic", "1", "Content"): 127}, box="#202"),
    HallMessage("CircusKindList", circus_kind_list, first_read=(0, 0, 0),
                texts={(0, 0, 2): 63, (0, 0, 3): 63}, entry=(0, 0), box="#212"),
    HallMessage("groupListResult", group_list_result, texts={(1, 0, 10): 127, (1, 0, 3): 127},
                entry=(1, 0), box="#200"),
    HallMessage("groupListUpdate", group_list_update, first_read=(1, 0),
                texts={(1, 10): 127}, box="#201"),
    HallMessage("groupListFresh", group_list_fresh, first_read=(1, 0, 0),
                texts={(1, 0, 1): 127}, entry=(1, 0), box="#203"),
    HallMessage("resultMatchInfo", result_match_info, texts={(1, 10): 127}, box="#229"),
    HallMessage("signUpList", sign_up_list, first_read=(0, 0, 0), entry=(0, 0), box="#211"),
    HallMessage("enterForInfo", enter_for_info, box="#207"),
    HallMessage("startGame", start_game, texts={(3,): 19, (5,): 32}, box="#205"),
    HallMessage("timeFresh", time_fresh, first_read=(0, 0), box="#209"),
]
