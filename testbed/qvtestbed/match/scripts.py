"""Whole matches for the game server: the messages of each phase, in the order a game server
sends them, as script steps.

`standard_match` plays one match in two logins: the sign-up counter fills, the player is first
in, the match description (phase one), the contestants (more than the list shows at a time),
the start countdown, the wait, a contestant joins, the table plays (the game rules, if any), the
player finishes the phase; then the server sends the player on ("changeServer"), and after the
login at the game server the field server named: the final's description, the scores, a revive
offer, the advance, and the certificate (with the golden-egg draw when asked).

The final's options choose how the match ends for the player, each opening one of the match
hall's dialogs: "ending" "award" (the certificate with the award dialog, the default),
"consolation" (a certificate without an award: the consolation dialog), "group" (a group-stage
rank: the award and the consolation), or "lost_connection" (the server drops the connection
before any certificate: the disconnected notice); "revive_failed" sends the refused revive's
text after the offer (the message box in its recharge form). The first phase's
"close_after_change" closes the game server's end right after "changeServer" (the match goes on
at the next game server all the same).
"""

from __future__ import annotations

from typing import Dict, List, Optional

PAUSE = 0.3


def contestant(rank: int, name: str, score: int, out: bool = False) -> list:
    return [rank, name, score, 1 if out else 0]


def contestants(nickname: str, count: int = 10) -> List[list]:
    """The player first, then others, scores falling with the rank."""
    names = [nickname] + [f"Player{i:02d}" for i in range(2, count + 1)]
    return [contestant(i + 1, name, 1000 - 50 * i) for i, name in enumerate(names)]


def _call(name: str, *args) -> dict:
    return {"call": name, "args": list(args)}


def _pause(seconds: float = PAUSE) -> dict:
    return {"wait": seconds}


def first_phase(nickname: str, pause: float = PAUSE, contestant_count: int = 10,
                rules_timeout: float = 120.0, change_server: bool = True,
                close_after_change: bool = False) -> List[dict]:
    table = contestants(nickname, contestant_count)
    steps = [
        _call("matchWaitInfo", 1, 30, 60), _pause(pause),
        _call("matchState", 5, 0, 0), _pause(pause),
        _call("gameBewrite", "预赛", "打立出局", "第 1/2 轮,第 1/3 局", 1001, contestant_count,
              "前6名晋级决赛", 0),
        _call("updateUsers", table[:3], table[3:], contestant_count), _pause(pause),
        _call("matchState", 6, 10, 0), _pause(pause),
        _call("matchWaitInfo", 2, 10, 0), _pause(pause),
        _call("addToUserList", contestant(contestant_count + 1, "Latecomer", 0)),
        _call("changeUserList"),
        _call("matchState", 4, 2, 6), _pause(pause),
        {"await": "rules_done", "timeout": rules_timeout},
        _call("matchState", 3, 1, 6), _pause(pause),
    ]
    if change_server:
        steps.append(_call("changeServer"))
        if close_after_change:
            steps.append({"close": True})
    return steps


# The certificate's rank and award bits of each ending (bit 1 trophy, 2 award, 4 group stage).
ENDINGS = {"award": (1, 3), "consolation": (5, 0), "group": (3, 6)}
REVIVE_FAILED = "您的复活卡不足，请充值后再复活"


def certificate(rank: int, bits: int, egg: bool = False) -> dict:
    return _call("certificate", rank, bits, egg,
                 [{"name": "金币 5000", "num": 5000, "isAuto": True},
                  {"name": "经验 200", "num": 200, "isAuto": False}])


def ending_steps(ending: str, rank: Optional[int] = None, bits: Optional[int] = None,
                 egg: bool = False) -> List[dict]:
    """The last steps of a match: a certificate, or the connection dropped."""
    if ending == "lost_connection":
        return [{"close": True}]
    if ending not in ENDINGS:
        raise ValueError(f"unknown ending {ending!r}: one of {sorted(ENDINGS) + ['lost_connection']}")
    default_rank, default_bits = ENDINGS[ending]
    return [certificate(default_rank if rank is None else rank, default_bits if bits is None else bits, egg)]


def final_phase(nickname: str, pause: float = PAUSE, contestant_count: int = 6,
                revive: bool = True, rank: Optional[int] = None, bits: Optional[int] = None,
                ending: str = "award", revive_failed: bool = False, egg: bool = False) -> List[dict]:
    """The final; `egg` grants the golden-egg draw with the certificate (the match hall draws and
    shows its prize itself)."""
    table = contestants(nickname, contestant_count)
    steps = [
        _call("gameBewrite", "决赛", "瑞士移位", "第 2/2 轮,第 1/1 局", 1002, contestant_count,
              "冠军独得大奖", 125),
        _call("updateUsers", table[:3], table[3:], contestant_count), _pause(pause),
        _call("matchState", 7, 0, 0), _pause(pause),
    ]
    if revive:
        steps += [_call("onRevive", 15, 200, 3), _pause(pause)]
    if revive_failed:
        steps += [_call("reviveFaild", REVIVE_FAILED), _pause(pause)]
    return steps + ending_steps(ending, rank, bits, egg)


def standard_match(nickname: str, pause: float = PAUSE, **options) -> Dict[str, list]:
    """The script members of a whole match: {"logins": [first phase, final phase]}."""
    return {"logins": [first_phase(nickname, pause, **options.get("first", {})),
                       final_phase(nickname, pause, **options.get("final", {}))]}


def script_with_match(script: Optional[dict]) -> dict:
    """A game-server script whose "match" member names a generated match:
    {"match": {"nickname": "Alice", "pause": 0.3, "first": {...}, "final": {...}}}."""
    script = dict(script or {})
    match = script.pop("match", None)
    if match is not None:
        if not isinstance(match, dict) or not isinstance(match.get("nickname"), str):
            raise ValueError('"match" is an object with the player\'s "nickname"')
        generated = standard_match(match["nickname"], float(match.get("pause", PAUSE)),
                                   first=match.get("first") or {}, final=match.get("final") or {})
        script.setdefault("logins", generated["logins"])
    return script
