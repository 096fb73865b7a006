"""The game server's generated matches: the final's certificate grants the golden-egg draw only
when the script asks for it; a first phase may end with the server closing after "changeServer"."""

import json
import os
import unittest

from qvtestbed.match.hostile import variant_names, variant_steps
from qvtestbed.match.scripts import final_phase, script_with_match


def certificate(steps):
    return [step["args"] for step in steps if step.get("call") == "certificate"]


class FinalCertificateTest(unittest.TestCase):
    def test_the_draw_is_granted_only_when_asked(self):
        self.assertEqual([args[2] for args in certificate(final_phase("Alice"))], [False])
        self.assertEqual([args[2] for args in certificate(final_phase("Alice", egg=True))], [True])

    def test_a_script_asks_for_the_draw_through_its_final(self):
        script = script_with_match({"match": {"nickname": "Alice", "final": {"egg": True, "rank": 2}}})
        (args,) = certificate(script["logins"][1])
        self.assertEqual(args[:3], [2, 3, True])


class ChangeServerThenCloseTest(unittest.TestCase):
    def test_the_first_game_server_closes_right_after_sending_the_player_on(self):
        script = script_with_match({"match": {"nickname": "Alice", "first": {"close_after_change": True}}})
        first = script["logins"][0]
        self.assertEqual(first[-2:], [{"call": "changeServer", "args": []}, {"close": True}])
        self.assertNotIn({"close": True}, script_with_match({"match": {"nickname": "Alice"}})["logins"][0])

    def test_the_hostile_variant_and_the_scripts_file(self):
        steps = variant_steps("change_server_close")
        self.assertEqual(steps[-2:], [{"call": "changeServer", "args": []}, {"close": True}])
        self.assertIn("change_server_close", variant_names())
        path = os.path.join(os.path.dirname(__file__), "..", "scripts", "match-change-server-close.json")
        with open(path, encoding="utf-8") as f:
            script = script_with_match(json.load(f))
        self.assertEqual(script["logins"][0][-1], {"close": True})


if __name__ == "__main__":
    unittest.main()
