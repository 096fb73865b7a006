import unittest

from qvtestbed import wire
from qvtestbed.framed_server import FramedServer

from .support import FramedClient

SERVER_HEARTBEAT = wire.heartbeat_frame()


class ScenarioCase(unittest.TestCase):
    def serve(self, script, **kwargs):
        server = FramedServer.from_script(script, **kwargs).start()
        self.addCleanup(server.stop)
        return server

    def client(self, server):
        client = FramedClient(server.port)
        self.addCleanup(client.close)
        return client


class ExpectAndSendTest(ScenarioCase):
    def test_login_exchange_runs_to_the_end(self):
        server = self.serve([
            {"expect": "onConnect", "args": ["alice", "d" * 32, 0]},
            {"send": wire.call("userLoginResult", 1, "127.0.0.1", 7000, 424242, {"nickname": "爱丽丝"})},
            {"expect_close": True},
        ])
        client = self.client(server)
        client.call("onConnect", "alice", "d" * 32, 0)
        self.assertEqual(client.next_message(),
                         wire.call("userLoginResult", 1, "127.0.0.1", 7000, 424242,
                                   {"nickname": "爱丽丝"}))
        client.close()
        server.wait_scenarios(1)
        self.assertEqual(server.failures, [])

    def test_an_unexpected_message_fails_the_scenario_and_closes(self):
        server = self.serve([{"expect": "onConnect"}, {"send": wire.call("never")}])
        client = self.client(server)
        client.call("getGlobalDic", 0)
        with self.assertRaises(EOFError):
            client.next_item()
        server.wait_scenarios(1)
        self.assertIn("expected 'onConnect'", server.failures[0])

    def test_wrong_args_fail_the_scenario(self):
        server = self.serve([{"expect": "onConnect", "args": ["alice", 1]}])
        client = self.client(server)
        client.call("onConnect", "alice", 2)
        server.wait_scenarios(1)
        self.assertIn("expected args", server.failures[0])

    def test_skip_passes_over_other_messages(self):
        server = self.serve([{"expect": "b", "skip": True}, {"send": wire.call("got-b")}])
        client = self.client(server)
        client.call("a")
        client.call("b")
        self.assertEqual(client.next_message(), wire.call("got-b"))

    def test_a_time_out_is_a_failure_and_keep_leaves_the_link_open(self):
        server = self.serve({"steps": [{"expect": "x", "timeout": 0.05}], "on_failure": "keep",
                             "replies": {"ping": wire.call("pong")}})
        client = self.client(server)
        server.wait_scenarios(1)
        self.assertIn("timed out", server.failures[0])
        client.call("ping")
        self.assertEqual(client.next_message(), wire.call("pong"))

    def test_a_list_of_messages_goes_out_in_one_write(self):
        server = self.serve([{"send": [wire.call("a"), wire.call("b")]}])
        client = self.client(server)
        self.assertEqual([client.next_message(), client.next_message()],
                         [wire.call("a"), wire.call("b")])

    def test_send_split_at_chosen_offsets_arrives_whole(self):
        server = self.serve([{"send": wire.call("split", "乗"), "split": [1, 7, 12, 20],
                              "pause": 0.01}])
        client = self.client(server)
        self.assertEqual(client.next_message(), wire.call("split", "乗"))


class FrameStepTest(ScenarioCase):
    def test_heartbeat_raw_and_malformed_steps_send_those_bytes(self):
        raw = wire.message_frame(wire.call("raw"))
        server = self.serve([
            {"heartbeat": True},
            {"heartbeat": 175},
            {"raw": raw.hex(), "split": [4]},
            {"malformed": "bad_version", "message": wire.call("m")},
            {"close": True},
        ])
        client = self.client(server)
        data = client.read_to_eof()
        expected = (SERVER_HEARTBEAT + wire.heartbeat_frame(175) + raw
                    + wire.malformed_frame("bad_version", wire.call("m")))
        self.assertEqual(data, expected)

    def test_every_malformed_kind_is_a_valid_step(self):
        steps = [{"malformed": kind} for kind in wire.MALFORMED_KINDS] + [{"close": True}]
        server = self.serve(steps)
        client = self.client(server)
        data = client.read_to_eof()
        self.assertEqual(data, b"".join(wire.malformed_frame(k) for k in wire.MALFORMED_KINDS))
        server.wait_scenarios(1)
        self.assertEqual(server.failures, [])

    def test_close_reset_drops_the_link_with_a_reset(self):
        server = self.serve([{"close": "reset"}])
        client = self.client(server)
        with self.assertRaises(ConnectionResetError):
            client.read_to_eof()

    def test_unknown_step_is_a_failure(self):
        server = self.serve([{"dance": True}])
        self.client(server)
        server.wait_scenarios(1)
        self.assertIn("unknown step", server.failures[0])


class HeartbeatStepTest(ScenarioCase):
    def test_silent_on_suppresses_answers_until_silent_off(self):
        server = self.serve([
            {"silent": True},
            {"send": wire.call("ready")},
            {"expect_heartbeat": 5},
            {"silent": False},
            {"send": wire.call("done")},
            {"expect_heartbeat": 5},
        ])
        client = self.client(server)
        self.assertEqual(client.next_message(), wire.call("ready"))
        client.heartbeat()
        self.assertEqual(client.next_message(), wire.call("done"))  # no answer in between
        client.heartbeat()
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)
        server.wait_scenarios(1)
        self.assertEqual(server.failures, [])

    def test_timed_silence_then_answers_again(self):
        server = self.serve([{"silent": 0.05}, {"send": wire.call("done")}])
        client = self.client(server)
        self.assertEqual(client.next_message(), wire.call("done"))
        client.heartbeat()
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)

    def test_answer_heartbeats_off_stays_off(self):
        server = self.serve({"steps": [{"answer_heartbeats": False}, {"send": wire.call("ready")}],
                             "replies": {"ping": wire.call("pong")}})
        client = self.client(server)
        self.assertEqual(client.next_message(), wire.call("ready"))
        client.heartbeat()
        client.call("ping")
        self.assertEqual(client.next_message(), wire.call("pong"))

    def test_script_heartbeat_silent_never_answers(self):
        server = self.serve({"heartbeat": "silent", "replies": {"ping": wire.call("pong")}})
        client = self.client(server)
        client.heartbeat()
        client.call("ping")
        self.assertEqual(client.next_message(), wire.call("pong"))

    def test_wait_keeps_answering_heartbeats(self):
        server = self.serve([{"send": wire.call("ready")}, {"wait": 30}])
        client = self.client(server)
        client.next_message()
        client.heartbeat()
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)


class ScriptTest(ScenarioCase):
    def test_connections_get_their_own_steps_in_accept_order(self):
        server = self.serve({
            "connections": [[{"send": wire.call("first")}], [{"send": wire.call("second")}]],
            "steps": [{"send": wire.call("later")}],
        })
        names = []
        for _ in range(3):
            client = self.client(server)
            names.append(client.next_message()["func"])
            server.wait_connection(len(names) - 1)
        self.assertEqual(names, ["first", "second", "later"])

    def test_replies_may_be_a_message_a_list_or_steps(self):
        server = self.serve({"replies": {
            "a": wire.call("ra"),
            "b": [wire.call("rb1"), wire.call("rb2")],
            "c": {"steps": [{"heartbeat": True}]},
        }})
        client = self.client(server)
        client.call("a")
        client.call("b")
        client.call("c")
        self.assertEqual([client.next_message()["func"] for _ in range(3)], ["ra", "rb1", "rb2"])
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)

    def test_bad_scripts_are_refused(self):
        for script in ({"stepz": []}, {"heartbeat": "loud"}, {"on_failure": "x"}, "steps"):
            with self.subTest(script=script):
                with self.assertRaises(ValueError):
                    FramedServer.from_script(script)

    def test_expect_close_fails_when_the_client_stays(self):
        server = self.serve([{"expect_close": 0.05}])
        self.client(server)
        server.wait_scenarios(1)
        self.assertIn("did not close", server.failures[0])


if __name__ == "__main__":
    unittest.main()
