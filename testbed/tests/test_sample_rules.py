import unittest

from qvtestbed.match.rules import sample


class Sent:
    def __init__(self):
        self.messages = []

    def __call__(self, name, args):
        self.messages.append((name, args))


class SampleRulesTest(unittest.TestCase):
    def play(self, options, moves):
        rules = sample.make_rules(options)
        send = Sent()
        rules.on_login(send)
        for round_number, move in enumerate(moves, 1):
            self.assertTrue(rules.on_message("sampleMove", [round_number, move], send))
        return rules, send.messages

    def test_login_starts_the_game_with_its_rounds_and_names(self):
        rules, sent = self.play({"rounds": 2, "game": 7, "player": "Alice", "table": "庄家"}, [])
        self.assertEqual(sent, [("sampleStart", [2, 7, "Alice", "庄家"])])
        self.assertFalse(rules.done)

    def test_a_game_not_announced_waits_for_the_script_and_still_answers_moves(self):
        # The script sends "sampleStart" itself, so a match can hold the game's start.
        rules, sent = self.play({"announce": False, "table_moves": [2]}, [0])
        self.assertEqual(sent[0], ("sampleResult", [1, 0, 2, 1, 1, 0]))
        self.assertEqual(rules.start_args(), [3, 1, "Alice", "庄家"])

    def test_each_move_is_answered_and_the_last_ends_the_game(self):
        # rock beats scissors, paper loses to scissors, paper beats rock
        rules, sent = self.play({"rounds": 3, "table_moves": [2, 2, 0]}, [0, 1, 1])
        self.assertEqual(sent[1:], [
            ("sampleResult", [1, 0, 2, 1, 1, 0]),
            ("sampleResult", [2, 1, 2, -1, 1, 1]),
            ("sampleResult", [3, 1, 0, 1, 2, 1]),
            ("sampleOver", [2, 1]),
        ])
        self.assertTrue(rules.done)
        self.assertEqual([p["outcome"] for p in rules.played], [1, -1, 1])

    def test_outcomes_of_every_pair(self):
        table = {(0, 0): 0, (0, 1): -1, (0, 2): 1, (1, 0): 1, (1, 1): 0, (1, 2): -1,
                 (2, 0): -1, (2, 1): 1, (2, 2): 0}
        for (player, against), expected in table.items():
            self.assertEqual(sample.outcome(player, against), expected, (player, against))

    def test_moves_out_of_turn_or_of_the_wrong_shape_are_refused_unanswered(self):
        rules = sample.make_rules({"rounds": 2})
        send = Sent()
        rules.on_login(send)
        for args in ([2, 0], [1, 3], [1, "0"], [1], "x", [True, 0]):
            self.assertTrue(rules.on_message("sampleMove", args, send))
        self.assertEqual(len(send.messages), 1, "only the start went out")
        self.assertEqual(len(rules.refused), 6)
        self.assertEqual(rules.round, 1)

    def test_other_messages_are_left_to_the_server(self):
        rules = sample.make_rules({})
        self.assertFalse(rules.on_message("revive", [True], Sent()))

    def test_moves_after_the_end_are_refused(self):
        rules, sent = self.play({"rounds": 1}, [0])
        self.assertTrue(rules.done)
        send = Sent()
        rules.on_message("sampleMove", [2, 0], send)
        self.assertEqual(send.messages, [])

    def test_bad_options_are_refused(self):
        for options in ({"rounds": 0}, {"rounds": 100}, {"table_moves": []}, {"table_moves": [3]}):
            with self.assertRaises(ValueError, msg=options):
                sample.make_rules(options)


if __name__ == "__main__":
    unittest.main()
