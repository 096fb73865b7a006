import unittest

from qvtestbed.lobby_servers import LobbyServers, password_digest
from qvtestbed import wire
from qvtestbed.route_server import REFUSALS, RouteServer

from .support import FramedClient

DIGEST = password_digest("pw")


class RouteCase(unittest.TestCase):
    script = {}

    def setUp(self):
        self.server = RouteServer(self.script).start()
        self.addCleanup(self.server.stop)

    def request(self, match_id=1001, operation=1, option=1):
        client = FramedClient(self.server.port)
        self.addCleanup(client.close)
        client.call("onConnect", "alice", DIGEST, match_id, 0, option, operation)
        return client


class RouteResultsTest(RouteCase):
    script = {"results": {"1002": 1314}, "withdraw_results": {"1003": 1308}}

    def test_a_sign_up_is_taken_with_the_start_values(self):
        reply = self.request().next_message()
        self.assertEqual(reply, wire.call("enterForGameResult", 1, 1001, 5000000001, 4660, "127.0.0.1", 7400,
                                          "tok-1001-abcdef", 101))

    def test_each_match_gets_its_scripted_result_for_sign_up_and_withdrawal(self):
        cases = [(1002, 1, 1314), (1002, 2, 1314), (1001, 0, 1307), (1003, 0, 1308)]
        for match_id, operation, result in cases:
            with self.subTest(match_id=match_id, operation=operation):
                reply = self.request(match_id, operation).next_message()
                self.assertEqual(reply["args"][:2], [result, match_id])

    def test_every_refusal_can_be_set_while_it_runs(self):
        for code in REFUSALS:
            self.assertEqual(self.server.control(f"route result 1005 {code}"), f"ok route result 1005 {code}")
            self.assertEqual(self.request(1005).next_message()["args"][0], code)
        self.assertTrue(self.server.control("route mode loud").startswith("error"))

    def test_the_key_each_request_carried_is_recorded(self):
        self.request(1001, 0).next_message()
        self.assertEqual(self.server.messages("onConnect")[0]["args"], ["alice", DIGEST, 1001, 0, 1, 0])

    def test_a_request_of_the_wrong_shape_gets_no_answer(self):
        client = FramedClient(self.server.port)
        self.addCleanup(client.close)
        client.call("onConnect", "alice", DIGEST, "1001")
        client.call("onConnect", "alice", DIGEST, 1001, 0, 1, 1)
        self.assertEqual(client.next_message()["args"][0], 1)


class RouteModesTest(RouteCase):
    def test_silence_answers_neither_the_request_nor_heartbeats(self):
        self.server.set_mode("silent")
        client = self.request()
        client.heartbeat()
        client.sock.settimeout(0.5)
        with self.assertRaises(OSError):
            client.next_item()

    def test_drop_and_cut_end_the_connection_without_a_whole_reply(self):
        for mode in ("drop", "cut"):
            with self.subTest(mode=mode):
                self.server.set_mode(mode)
                data = self.request().read_to_eof()
                self.assertLess(len(data), len(wire.message_frame(self.server.answer(1001, 1))))
                self.assertEqual(len(data) > 0, mode == "cut")

    def test_malformed_and_overlong_replies(self):
        self.server.set_mode("malformed")
        self.assertEqual(self.request().next_message()["args"][0], "x")
        self.server.set_mode("overlong")
        args = self.request().next_message()["args"]
        self.assertEqual((args[0], len(args[4]), len(args[6])), (1, 300, 40))


class LobbyRouteTest(unittest.TestCase):
    def test_the_hall_names_the_route_server_and_tells_of_a_taken_sign_up(self):
        servers = LobbyServers({"accounts": {"alice": {"password": "pw"}}, "route": {}}).start()
        self.addCleanup(servers.stop)
        login = FramedClient(servers.port)
        self.addCleanup(login.close)
        login.call("onConnect", "alice", DIGEST, 0)
        _, host, port, key, _ = login.next_message()["args"]
        hall = FramedClient(port)
        self.addCleanup(hall.close)
        hall.call("onConnect", "alice", key)
        self.assertEqual(hall.next_message()["func"], "loginResult")
        servers.hall.push("groupListResult", count=1)
        groups = hall.next_message()["args"][1]
        self.assertEqual(groups[0][1:3], [servers.route.host, servers.route.port])
        route = FramedClient(servers.route.port)
        self.addCleanup(route.close)
        route.call("onConnect", "alice", DIGEST, 1001, 0, 1, 1)
        self.assertEqual(route.next_message()["args"][0], 1)
        self.assertEqual(hall.next_message(), wire.call("enterForInfo", 1, 1001, 5000000001))
        self.assertEqual(servers.control("route result 1001 1310"), "ok route result 1001 1310")


if __name__ == "__main__":
    unittest.main()
