"""The hall's shared records: kind entries, 24-element group entries, short entries and entry
conditions, with realistic generated values that differ by index."""

from __future__ import annotations

from typing import Any, Dict, List, Optional

GAMES = [("ddz", "欢乐斗地主"), ("mahjong", "四川麻将"), ("chess", "中国象棋"), ("poker", "升级")]
ROOM_NORMAL, ROOM_SCHEDULED, ROOM_BIG_PRIZE = 1, 2, 4
STATE_START_AT_TIME = 3
TYPE_SIGN_UP, TYPE_FREE_SIGN_UP = 1, 2
GROUP_ENTRY_SIZE = 24
SHORT_ENTRY_SIZE = 7
FREE_CONDITION_ID = 1


def kind_entry(kind_id: int = 101, index: int = 0, value: int = 1, module: Optional[str] = None,
               caption: Optional[str] = None, open_value: int = 1) -> list:
    """[kind id, kind value (non-zero), module name, hall caption, open value (0 = not open)]."""
    game_module, game_name = GAMES[index % len(GAMES)]
    return [kind_id, value, game_module if module is None else module,
            f"{game_name}比赛大厅" if caption is None else caption, open_value]


def kind_list(count: int = 3, first_id: int = 101) -> List[list]:
    return [kind_entry(first_id + n, n, value=n + 1) for n in range(count)]


def group_entry(match_id: int = 1001, index: int = 0, host: str = "127.0.0.1", port: int = 7300,
                **fields: Any) -> list:
    """A 24-element group entry; `fields` override by name (see GROUP_FIELDS)."""
    _, game_name = GAMES[index % len(GAMES)]
    entry = [match_id, host, port, "20:30", 12 + 3 * index, 0, 30 + 5 * index, ROOM_NORMAL,
             STATE_START_AT_TIME, 1, f"{game_name} 第{index + 1}场", TYPE_FREE_SIGN_UP,
             3, 100 + 10 * index, f"[[{FREE_CONDITION_ID},1]]", 2 * index, 0, "",
             index, 0, f"冠军: {100 * (index + 1)}金币", "亚军: 50金币", 0, match_id // 10000]
    for name, value in fields.items():
        if name not in GROUP_FIELDS:
            raise ValueError(f"a group entry has no field {name!r}")
        entry[GROUP_FIELDS.index(name)] = value
    return entry


GROUP_FIELDS = ("match_id", "host", "port", "description", "signed_up", "value_d", "minutes",
                "room_kind", "group_state", "prize_picture", "name", "type", "min_players",
                "max_players", "enter_for", "playing", "group_key", "text3", "sort_key",
                "continue_flag", "prize1", "prize2", "unused", "page_flag")
assert len(GROUP_FIELDS) == GROUP_ENTRY_SIZE


def group_list(count: int = 3, first_id: int = 1001, **fields: Any) -> List[list]:
    return [group_entry(first_id + n, n, **fields) for n in range(count)]


def short_entry(group: list) -> list:
    """The short entry of "groupListFresh" for a group entry."""
    return [group[0], group[3], group[4], group[15], group[11], 0, group[23]]


def condition(cond_id: int = FREE_CONDITION_ID, kind: int = 6, content: str = "免费报名",
              prop_id: int = 0, volume: int = 0, must: int = 0, name: str = "free",
              group: str = "") -> Dict[str, Any]:
    """One entry condition of "GlobalDicResult" (type 1 gold, 4 item, 5 group, 6 always met)."""
    return {"enterForID": cond_id, "name": name, "Group": group, "type": kind,
            "Content": content, "propID": prop_id, "volume": volume, "isMust": must}


def default_conditions() -> Dict[str, dict]:
    return {"1": condition(),
            "2": condition(2, 1, "报名费%s金币", volume=100, name="gold"),
            "3": condition(3, 4, "参赛券%s张", prop_id=301, volume=1, name="ticket")}
