"""tips.ini of the program folder: the tips the match hall's panels show in their bubbles, read
from the match hall's current folder ([Time] time: seconds between tips; [AllGame] the general
tips; a section named after a game with that game's tips). GBK with CR LF, as the match hall's
files are.

The general tips are one tip only, so that a match of any game but the test bed's card game
shows that very tip (the main job reads it in its picture of the waiting panel)."""

from __future__ import annotations

import os
from typing import Dict, List

SECONDS = 5
GENERAL_TIPS: List[str] = ["比赛开始后请不要离开座位"]
GAME_TIPS: Dict[str, List[str]] = {
    "cardgame": ["报名人数满后比赛立即开始", "晋级后请耐心等待其他桌完成比赛"],
}


def tips_ini(seconds: int = SECONDS, general: List[str] = None, games: Dict[str, List[str]] = None) -> bytes:
    general = GENERAL_TIPS if general is None else general
    games = GAME_TIPS if games is None else games
    lines = ["[Time]", f"time={seconds}", "[AllGame]", f"AllGame_count={len(general)}"]
    lines += [f"AllGame_{i}={tip}" for i, tip in enumerate(general)]
    for game, tips in games.items():
        lines += [f"[{game}]", f"{game}_count={len(tips)}"]
        lines += [f"{game}_{i}={tip}" for i, tip in enumerate(tips)]
    return ("\r\n".join(lines) + "\r\n").encode("gbk")


def write_tips(program: str) -> str:
    """Writes <program>/tips.ini; its path."""
    path = os.path.join(program, "tips.ini")
    os.makedirs(program, exist_ok=True)
    with open(path, "wb") as f:
        f.write(tips_ini())
    return path
