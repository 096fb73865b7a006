"""Rules of a trivial game for the test bed's own tests: every move "play" [n] is answered
with "played" [n, total]; the game is over after `rounds` moves (default 3)."""

from __future__ import annotations


class EchoRules:
    def __init__(self, rounds: int = 3):
        self.rounds = rounds
        self.moves = 0
        self.total = 0
        self.done = False

    def on_login(self, send) -> None:
        send("yourTurn", [self.moves + 1])

    def on_message(self, name, args, send) -> bool:
        if name != "play" or self.done:
            return False
        value = args[0] if args and isinstance(args[0], int) else 0
        self.moves += 1
        self.total += value
        send("played", [value, self.total])
        if self.moves >= self.rounds:
            self.done = True
        else:
            send("yourTurn", [self.moves + 1])
        return True


def make_rules(options: dict) -> EchoRules:
    return EchoRules(int(options.get("rounds", 3)))
