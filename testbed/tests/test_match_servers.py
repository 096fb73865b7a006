"""The match hall's game and field servers: logins, a whole match through its phases with a
server change, the game rules hook, and the hostile variants."""

import unittest

from qvtestbed import wire
from qvtestbed.match import hostile, scripts
from qvtestbed.match.rules import load_rules
from qvtestbed.match.servers import MatchServers

from .support import FramedClient

LOGIN = ["alice", "tok-1001-abcdef", 5000000001, 4660]


def messages_until(client, name, limit=100):
    """The messages received up to and with the first named one."""
    got = []
    for _ in range(limit):
        message = client.next_message()
        got.append(message)
        if message.get("func") == name:
            return got
    raise AssertionError(f"no {name!r} in {got}")


class MatchServersCase(unittest.TestCase):
    def start(self, script=None, rules=None):
        servers = MatchServers(script, rules=rules).start()
        self.addCleanup(servers.stop)
        return servers


class GameLoginTest(MatchServersCase):
    def test_login_codes_and_faults(self):
        cases = [
            ({}, LOGIN, 1),
            ({"login": 1407}, LOGIN, 1407),
            ({}, ["alice", "tok", "5000000001", 4660], 1406),
            ({}, ["alice"], 1406),
            ({"tokens": ["other"]}, LOGIN, 1406),
        ]
        for script, args, code in cases:
            with self.subTest(script=script, args=args):
                servers = self.start(script)
                with FramedClient(servers.game.port) as client:
                    client.call("onConnect", *args)
                    self.assertEqual(client.next_message(), wire.call("loginResult", code))
                self.assertEqual(bool(servers.game.faults), code == 1406)

    def test_unknown_messages_without_rules_are_recorded_and_ignored(self):
        servers = self.start({"logins": [[{"await": "rules_done"}, {"call": "matchState", "args": [5, 0, 0]}]]})
        with FramedClient(servers.game.port) as client:
            client.call("onConnect", *LOGIN)
            client.call("play", 3)
            self.assertEqual(messages_until(client, "matchState")[-1], wire.call("matchState", 5, 0, 0))
        servers.game.wait_until(lambda: servers.game.unhandled, what="the unhandled move")
        self.assertEqual(servers.game.unhandled, [wire.call("play", 3)])


class WholeMatchTest(MatchServersCase):
    def test_a_match_through_its_phases_with_a_server_change(self):
        servers = self.start({"match": {"nickname": "Alice", "pause": 0}}, rules="echo")
        with FramedClient(servers.game.port) as client:
            client.call("onConnect", *LOGIN)
            first = messages_until(client, "yourTurn")
            self.assertEqual(first[0], wire.call("loginResult", 1))
            # The table plays: three moves, each answered by the rules.
            phase = []
            for move in (4, 5, 6):
                client.call("play", move)
                phase += messages_until(client, "played")
            phase += messages_until(client, "changeServer")
            names = [m["func"] for m in first + phase]
            for name in ("matchWaitInfo", "matchState", "gameBewrite", "updateUsers", "addToUserList",
                         "changeUserList"):
                self.assertIn(name, names)
            users = next(m for m in first + phase if m["func"] == "updateUsers")["args"]
            self.assertGreater(len(users[0]) + len(users[1]), 7, "more contestants than the list's rows")
        # The field server names the game server and a fresh token; the game server accepts it.
        with FramedClient(servers.field.port) as field:
            field.call("onConnect", "alice", "tok-1001-abcdef", 1001, 5000000001, 0, 3)
            answer = field.next_message()
        self.assertEqual(answer["func"], "resultChangServer")
        ok, serial, code, host, port, token = answer["args"]
        self.assertEqual((ok, host, port), (1, "127.0.0.1", servers.game.port))
        self.assertEqual(servers.field.faults, [])
        with FramedClient(port) as client:
            client.call("onConnect", "alice", token, serial, code)
            final = messages_until(client, "certificate")
        names = [m["func"] for m in final]
        self.assertEqual(names[0], "loginResult")
        self.assertIn("onRevive", names)
        self.assertEqual(final[-1]["args"][:2], [1, 3])
        self.assertEqual(servers.game.failures, [])

    def test_a_refused_server_change(self):
        servers = self.start({"field": {"answer": "refuse"}})
        with FramedClient(servers.field.port) as field:
            field.call("onConnect", "alice", "t", 1001, 1, 0, 3)
            self.assertEqual(field.next_message(), wire.call("resultChangServer", 0))


class EndingsTest(MatchServersCase):
    """Each ending of the final opens one of the match hall's dialogs: its last messages."""

    def final_messages(self, final):
        script = {"logins": [scripts.final_phase("Alice", 0, **final)]}
        servers = self.start(script)
        got = []
        with FramedClient(servers.game.port) as client:
            client.call("onConnect", *LOGIN)
            while True:
                try:
                    got.append(client.next_message())
                except (EOFError, ConnectionError):
                    break
                if got[-1].get("func") == "certificate":
                    break
        return got

    def test_each_ending(self):
        cases = [
            ({}, "certificate", [1, 3]),
            ({"ending": "consolation"}, "certificate", [5, 0]),
            ({"ending": "group"}, "certificate", [3, 6]),
            ({"ending": "lost_connection"}, "onRevive", [15, 200, 3]),
            ({"ending": "consolation", "revive_failed": True}, "certificate", [5, 0]),
        ]
        for final, last, head in cases:
            with self.subTest(final=final):
                got = self.final_messages(final)
                self.assertEqual(got[-1]["func"], last)
                self.assertEqual(got[-1]["args"][:len(head)], head)
                names = [m["func"] for m in got]
                self.assertEqual("reviveFaild" in names, bool(final.get("revive_failed")))
                if final.get("revive_failed"):
                    failed = got[names.index("reviveFaild")]
                    self.assertEqual(failed["args"], [scripts.REVIVE_FAILED])

    def test_an_unknown_ending_is_refused(self):
        with self.assertRaises(ValueError):
            scripts.final_phase("Alice", ending="draw")


class HoldTest(MatchServersCase):
    def test_a_hold_waits_for_its_release(self):
        servers = self.start({"logins": [[{"hold": "mid"}, {"call": "matchState", "args": [7, 0, 0]}]]})
        self.assertTrue(servers.control("bogus").startswith("error"))
        with FramedClient(servers.game.port) as client:
            client.call("onConnect", *LOGIN)
            self.assertEqual(client.next_message(), wire.call("loginResult", 1))
            self.assertEqual(servers.control("holding mid"), "ok holding mid")
            self.assertEqual(servers.control("release mid"), "ok release mid")
            self.assertEqual(client.next_message(), wire.call("matchState", 7, 0, 0))


class RulesHookTest(unittest.TestCase):
    def test_rules_are_plain_module_names(self):
        self.assertIsNone(load_rules(None))
        for bad in ("../echo", "os.path", "_private", "nosuch"):
            with self.subTest(bad=bad), self.assertRaises(ValueError):
                load_rules(bad)
        rules = load_rules("echo", {"rounds": 1})
        sent = []
        rules.on_login(lambda name, args: sent.append((name, args)))
        self.assertTrue(rules.on_message("play", [2], lambda name, args: sent.append((name, args))))
        self.assertFalse(rules.on_message("other", [], lambda *a: None))
        self.assertTrue(rules.done)
        self.assertEqual(sent, [("yourTurn", [1]), ("played", [2, 2])])


class HostileTest(MatchServersCase):
    def test_each_variant_reaches_the_client_as_built(self):
        for name in hostile.variant_names():
            with self.subTest(variant=name):
                servers = self.start({"hostile": name})
                with FramedClient(servers.game.port) as client:
                    client.call("onConnect", *LOGIN)
                    self.assertEqual(client.next_message(), wire.call("loginResult", 1))
                    item = client.next_item()
                    if name.startswith("malformed:"):
                        self.assertIsInstance(item, wire.FrameError if name != "malformed:not_json"
                                              and name != "malformed:not_object" else wire.Frame)
                    elif name in ("close", "silence"):
                        self.assertEqual(wire.decode_message(item.payload), wire.call("matchState", 5, 0, 0))
                    else:
                        message = wire.decode_message(item.payload)
                        self.assertEqual(message["args"], hostile.variant_steps(name)[0]["args"])
                    if name == "close":
                        with self.assertRaises(EOFError):
                            client.next_item()


if __name__ == "__main__":
    unittest.main()
