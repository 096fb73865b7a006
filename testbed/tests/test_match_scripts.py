"""The game server's generated matches: the final's certificate grants the golden-egg draw only
when the script asks for it."""

import unittest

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


if __name__ == "__main__":
    unittest.main()
