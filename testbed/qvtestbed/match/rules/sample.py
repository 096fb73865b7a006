"""The game server's rules of the sample game (games/sample/sample.dll): rock, paper, scissors
against the table for a few rounds. The game server hands it the messages outside the match
protocol: after the login it starts the game, and it answers every move of the round it waits
for; after the last round it ends the game and is done.

Messages (moves: 0 rock, 1 paper, 2 scissors; outcome for the player: 1 won, 0 drawn, -1 lost):
    server -> client "sampleStart"  [rounds, game number, player's name, table's name]
    client -> server "sampleMove"   [round, move]
    server -> client "sampleResult" [round, player's move, table's move, outcome, player's score,
                                     table's score]
    server -> client "sampleOver"   [player's score, table's score]

Options: "announce" (true: "sampleStart" goes at the login; false: the script sends it, so a
match can hold the game's start), "rounds" (3), "game" (the game number, 1), "player" (the
player's name, "Alice"),
"table" (the table's name, "庄家"), "table_moves" (the table's moves, one a round, used in turn;
[2, 0, 1]). A move that is not for the round waited for, or not a move, is recorded in
`refused` and answered with nothing.
"""

from __future__ import annotations

from typing import Callable, List, Optional

Send = Callable[[str, list], None]

MOVES = ("石头", "布", "剪刀")


def outcome(player: int, table: int) -> int:
    """1 when the player's move beats the table's, -1 when it loses, 0 for the same move."""
    if player == table:
        return 0
    return 1 if (player - table) % 3 == 1 else -1


class SampleRules:
    def __init__(self, options: Optional[dict] = None):
        options = dict(options or {})
        self.announce = bool(options.get("announce", True))
        self.rounds = int(options.get("rounds", 3))
        if not 1 <= self.rounds <= 99:
            raise ValueError(f"rounds {self.rounds} is not 1 to 99")
        self.game = int(options.get("game", 1))
        self.player = str(options.get("player", "Alice"))
        self.table = str(options.get("table", "庄家"))
        self.table_moves: List[int] = [int(m) for m in options.get("table_moves", [2, 0, 1])]
        if not self.table_moves or any(m not in (0, 1, 2) for m in self.table_moves):
            raise ValueError(f"table_moves {self.table_moves} are not moves 0 to 2")
        self.round = 0
        self.scores = [0, 0]
        self.played: List[dict] = []
        self.refused: List[list] = []
        self.done = False

    def on_login(self, send: Send) -> None:
        self.round = 1
        if self.announce:
            send("sampleStart", self.start_args())

    def start_args(self) -> list:
        """The arguments of "sampleStart"."""
        return [self.rounds, self.game, self.player, self.table]

    def on_message(self, name: str, args, send: Send) -> bool:
        if name != "sampleMove":
            return False
        if (self.done or not isinstance(args, list) or len(args) < 2
                or any(type(a) is not int for a in args[:2])
                or args[0] != self.round or args[1] not in (0, 1, 2)):
            self.refused.append(args)
            return True
        move = args[1]
        table_move = self.table_moves[(self.round - 1) % len(self.table_moves)]
        result = outcome(move, table_move)
        if result > 0:
            self.scores[0] += 1
        elif result < 0:
            self.scores[1] += 1
        self.played.append({"round": self.round, "move": move, "table": table_move, "outcome": result})
        send("sampleResult", [self.round, move, table_move, result, self.scores[0], self.scores[1]])
        if self.round >= self.rounds:
            send("sampleOver", [self.scores[0], self.scores[1]])
            self.done = True
        else:
            self.round += 1
        return True


def make_rules(options: dict) -> SampleRules:
    return SampleRules(options)
