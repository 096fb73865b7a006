"""The hall's answer to "fastJoin": registered, account taken, nickname taken, and the new
account's login afterwards."""

import unittest

from qvtestbed.hall import guest
from qvtestbed.lobby_servers import LobbyServers, password_digest


class GuestRegistryTest(unittest.TestCase):
    def test_answers_by_what_is_taken(self):
        registry = guest.GuestRegistry(accounts=["Taken1"], nicknames=["Bob"])
        cases = [
            (["taken1", "d" * 32, "Ann", 1], guest.ACCOUNT_EXISTS),
            (["newbie1", "d" * 32, "Bob", 0], guest.NICKNAME_IN_USE),
            (["newbie1", "d" * 32, "Ann", 1], guest.JOINED),
            (["NEWBIE1", "d" * 32, "Other", 1], guest.ACCOUNT_EXISTS),
            (["newbie2", "d" * 32, "Ann", 1], guest.NICKNAME_IN_USE),
        ]
        for args, result in cases:
            with self.subTest(args=args):
                self.assertEqual(registry.answer(args), guest.fast_join_result(result))

    def test_a_request_of_the_wrong_shape_gets_no_answer(self):
        registry = guest.GuestRegistry()
        for args in (None, [], ["a", "d", "n"], [1, "d", "n", 1], {"a": 1}):
            with self.subTest(args=args):
                self.assertIsNone(registry.answer(args))

    def test_a_registered_guest_logs_in_with_the_new_account(self):
        servers = LobbyServers({"hall": {"guests": {"accounts": ["old"]}}})
        digest = password_digest("secret7")
        servers.hall.guests.answer(["fresh01", digest, "Fresh", 1])
        self.assertEqual(servers.login.accounts["fresh01"], {"digest": digest})


if __name__ == "__main__":
    unittest.main()
