import unittest

from qvtestbed import wire
from qvtestbed.framed_server import FramedServer

from .support import FramedClient

SERVER_HEARTBEAT = wire.heartbeat_frame(wire.KIND_SERVER_HEARTBEAT)


class ServerCase(unittest.TestCase):
    def start(self, server):
        server.start()
        self.addCleanup(server.stop)
        return server

    def client(self, server):
        client = FramedClient(server.port)
        self.addCleanup(client.close)
        return client


class HeartbeatTest(ServerCase):
    def test_each_client_heartbeat_gets_one_server_heartbeat(self):
        server = self.start(FramedServer())
        client = self.client(server)
        client.heartbeat()
        client.heartbeat()
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)
        records = server.wait_until(lambda: len(server.records("heartbeat")) == 2 and
                                    server.records("heartbeat"))
        self.assertEqual([r["kind"] for r in records], [175, 175])

    def test_echoed_server_heartbeats_are_recorded_and_not_answered(self):
        server = self.start(FramedServer(handlers={"ping": lambda c, m: wire.call("pong")}))
        client = self.client(server)
        client.heartbeat(wire.KIND_SERVER_HEARTBEAT)
        client.call("ping")
        self.assertEqual(client.next_message(), wire.call("pong"))
        self.assertEqual([r["kind"] for r in server.records("heartbeat")], [191])

    def test_silent_server_leaves_client_heartbeats_unanswered(self):
        server = self.start(FramedServer(answer_heartbeats=False,
                                         handlers={"ping": lambda c, m: wire.call("pong")}))
        client = self.client(server)
        client.heartbeat()
        client.call("ping")
        self.assertEqual(client.next_message(), wire.call("pong"))

    def test_heartbeat_interval_pushes_server_heartbeats(self):
        server = self.start(FramedServer(heartbeat_interval=0.05))
        client = self.client(server)
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)


class HandlerTest(ServerCase):
    def test_handler_replies_with_one_or_several_messages_or_steps(self):
        handlers = {
            "one": lambda c, m: wire.call("r1", m["args"][0]),
            "many": lambda c, m: [wire.call("r2"), wire.call("r3")],
            "steps": lambda c, m: {"steps": [{"heartbeat": True}, {"send": wire.call("r4")}]},
            "none": lambda c, m: None,
        }
        server = self.start(FramedServer(handlers=handlers))
        client = self.client(server)
        client.call("none")
        client.call("one", "中文")
        self.assertEqual(client.next_message(), wire.call("r1", "中文"))
        client.call("many")
        self.assertEqual([client.next_message(), client.next_message()],
                         [wire.call("r2"), wire.call("r3")])
        client.call("steps")
        self.assertEqual(client.next_frame().raw, SERVER_HEARTBEAT)
        self.assertEqual(client.next_message(), wire.call("r4"))
        self.assertEqual([m["func"] for m in server.messages()], ["none", "one", "many", "steps"])

    def test_subclass_methods_and_handler_table_serve_as_handlers(self):
        class Login(FramedServer):
            handlers = {"fastJoin": lambda c, m: wire.call("fastJoinResult", 1)}

            def msg_onConnect(self, conn, message):
                conn.state["account"] = message["args"][0]
                return wire.call("userLoginResult", 1105)

        server = self.start(Login())
        client = self.client(server)
        client.call("onConnect", "alice", "d" * 32, 0)
        self.assertEqual(client.next_message(), wire.call("userLoginResult", 1105))
        client.call("fastJoin", "bob", "d" * 32, "Bob", 1)
        self.assertEqual(client.next_message(), wire.call("fastJoinResult", 1))
        self.assertEqual(server.connections[0].state["account"], "alice")

    def test_a_failing_handler_is_recorded_and_closes_the_connection(self):
        def broken(conn, message):
            raise KeyError("oops")
        server = self.start(FramedServer(handlers={"x": broken}))
        client = self.client(server)
        client.call("x")
        with self.assertRaises(EOFError):
            client.next_item()
        self.assertIn("handler for 'x'", server.failures[0])


class RecordingTest(ServerCase):
    def test_messages_raw_frames_and_faults_are_recorded_in_order(self):
        server = self.start(FramedServer())
        client = self.client(server)
        client.call("onConnect", "乗", 424242)
        client.send_bytes(wire.malformed_frame(wire.NOT_JSON))
        client.send_bytes(wire.malformed_frame("unknown_kind"))
        client.send_bytes(wire.malformed_frame(wire.BAD_MAGIC))
        client.close()
        server.wait_until(lambda: server.records("closed"))
        types = [r["type"] for r in server.records()]
        self.assertEqual(types, ["message", "bad_message", "frame", "frame_error", "closed"])
        message, bad, other, error, closed = server.records()
        self.assertEqual(message["message"], wire.call("onConnect", "乗", 424242))
        self.assertEqual(message["raw"], wire.message_frame(wire.call("onConnect", "乗", 424242)))
        self.assertEqual(bad["error"], wire.NOT_JSON)
        self.assertEqual(other["kind"], 0x1234)
        self.assertEqual(error["error"], wire.BAD_MAGIC)
        self.assertEqual(closed["by"], "client")

    def test_frames_split_by_the_client_are_reassembled(self):
        server = self.start(FramedServer())
        client = self.client(server)
        data = wire.message_frame(wire.call("a")) + wire.message_frame(wire.call("b"))
        for fragment in wire.split_bytes(data, [3, 9, 30, 40]):
            client.send_bytes(fragment)
        server.wait_message("b")
        self.assertEqual([m["func"] for m in server.messages()], ["a", "b"])

    def test_record_file_gets_one_json_line_per_record(self):
        import json
        import os
        import tempfile
        folder = tempfile.mkdtemp(prefix="qvtestbed-record-")
        path = os.path.join(folder, "out.jsonl")
        server = self.start(FramedServer(record_file=path))
        client = self.client(server)
        client.call("onConnect", "中")
        client.close()
        server.wait_until(lambda: server.records("closed"))
        server.stop()
        with open(path, encoding="utf-8") as f:
            lines = [json.loads(line) for line in f]
        self.assertEqual([r["type"] for r in lines], ["connected", "message", "closed"])
        self.assertEqual(lines[1]["message"], wire.call("onConnect", "中"))
        self.assertEqual(bytes.fromhex(lines[1]["payload_hex"]), b'{"args":["\xd6\xd0"],"func":"onConnect"}\n')


class LimitTest(ServerCase):
    def test_a_peer_sending_too_much_is_cut_off(self):
        server = self.start(FramedServer(max_received=4096))
        client = self.client(server)
        frame = wire.message_frame(wire.call("x", "y" * 1000))
        with self.assertRaises((EOFError, ConnectionError)):
            for _ in range(10):
                client.send_bytes(frame)
            client.next_item()
        server.wait_until(lambda: server.records("limit"))

    def test_a_peer_sending_too_many_frames_is_cut_off(self):
        server = self.start(FramedServer(max_events=5))
        client = self.client(server)
        client.send_bytes(SERVER_HEARTBEAT * 10)
        with self.assertRaises((EOFError, ConnectionError)):
            client.next_item()
        server.wait_until(lambda: server.records("limit"))

    def test_stop_ends_connections_and_waiting_scenarios(self):
        server = FramedServer(steps=[{"expect": "never", "timeout": 60}]).start()
        client = self.client(server)
        server.wait_connection(0)
        server.stop()
        with self.assertRaises(EOFError):
            client.next_item()
        self.assertEqual(server.failures, [])


if __name__ == "__main__":
    unittest.main()
