import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from qvtestbed import wire
from qvtestbed.hall import flood, malformed

from qvtestbed.lobby_servers import (LobbyServers, password_digest, CODE_OK, CODE_WRONG_PASSWORD,
                                     CODE_ELSEWHERE, CODE_UNKNOWN_ACCOUNT, CODE_MAINTENANCE,
                                     CODE_FULL, CODE_HALL_LIST_FAILED)

from .support import FramedClient

TESTBED = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class LobbyCase(unittest.TestCase):
    script = {"accounts": {"alice": {"password": "pw"}, "bob": {"password": "x", "code": 1106}}}

    def setUp(self):
        self.servers = LobbyServers(self.script).start()
        self.addCleanup(self.servers.stop)

    def login(self, account, digest, guest=0):
        client = FramedClient(self.servers.port)
        self.addCleanup(client.close)
        client.call("onConnect", account, digest, guest)
        return client.next_message()


class LoginTest(LobbyCase):
    def test_account_login_names_the_hall_and_a_key_the_hall_accepts(self):
        reply = self.login("alice", password_digest("pw"))
        self.assertEqual(reply["func"], "userLoginResult")
        code, host, port, key, user = reply["args"]
        self.assertEqual((code, host, port), (CODE_OK, "127.0.0.1", self.servers.hall.port))
        self.assertEqual(user["nickname"], "Alice")
        self.assertIn("classexp", user)
        hall = FramedClient(port)
        self.addCleanup(hall.close)
        hall.call("onConnect", "", key)
        self.assertEqual(hall.next_message(), {"func": "loginResult", "args": [1]})
        hall.call("getGlobalDic", 0)
        self.assertEqual(hall.next_message()["func"], "GlobalDicResult")
        self.assertEqual(hall.next_message()["func"], "timeFresh")

    def test_refusals_by_account(self):
        cases = [("alice", password_digest("wrong"), CODE_WRONG_PASSWORD),
                 ("bob", password_digest("x"), CODE_ELSEWHERE),
                 ("nobody", password_digest("pw"), CODE_UNKNOWN_ACCOUNT)]
        for account, digest, code in cases:
            self.assertEqual(self.login(account, digest), {"func": "userLoginResult", "args": [code]})

    def test_guest_gets_account_and_password(self):
        reply = self.login("", "", 1)
        self.assertEqual(reply["func"], "visitorResult")
        self.assertEqual(reply["args"][0], CODE_OK)
        self.assertEqual(reply["args"][5:], ["guest123", "guestpw"])

    def test_records_what_the_client_sent(self):
        self.login("alice", password_digest("pw"))
        self.assertEqual(self.servers.login.messages("onConnect")[0]["args"],
                         ["alice", password_digest("pw"), 0])

    def test_hall_closes_an_unknown_key(self):
        hall = FramedClient(self.servers.hall.port)
        self.addCleanup(hall.close)
        hall.call("onConnect", "alice", 1)
        with self.assertRaises(EOFError):
            hall.next_item()


class ModesTest(unittest.TestCase):
    def run_script(self, script, guest=0):
        servers = LobbyServers(script).start()
        self.addCleanup(servers.stop)
        client = FramedClient(servers.port, timeout=1.0)
        self.addCleanup(client.close)
        client.call("onConnect", "alice", password_digest("pw"), guest)
        return servers, client

    def test_maintenance_and_full(self):
        for mode, code in (("maintenance", CODE_MAINTENANCE), ("full", CODE_FULL)):
            for guest, func in ((0, "userLoginResult"), (1, "visitorResult")):
                _, client = self.run_script({"login": {"mode": mode}}, guest)
                self.assertEqual(client.next_message(), {"func": func, "args": [code]})

    def test_closed_guest_login_is_refused(self):
        _, client = self.run_script({"guest": False}, 1)
        self.assertEqual(client.next_message(), {"func": "visitorResult", "args": [CODE_MAINTENANCE]})

    def test_malformed_reply_is_sent_as_given(self):
        _, client = self.run_script({"login": {"reply": {"func": "userLoginResult", "args": ["x"]}}})
        self.assertEqual(client.next_message(), {"func": "userLoginResult", "args": ["x"]})

    def test_drop_and_silent(self):
        _, client = self.run_script({"login": {"mode": "drop"}})
        with self.assertRaises(EOFError):
            client.next_item()
        servers, client = self.run_script({"login": {"mode": "silent"}})
        servers.login.wait_message("onConnect")
        with self.assertRaises(OSError):
            client.next_item()

    def test_hall_refuse_silent_and_malformed(self):
        for hall, expect in (({"mode": "refuse"}, [CODE_HALL_LIST_FAILED]), ({"mode": "silent"}, None),
                             ({"login_reply": {"func": "loginResult", "args": ["x"]}}, ["x"])):
            servers, client = self.run_script({"hall": hall})
            key = client.next_message()["args"][3]
            hall = FramedClient(servers.hall.port, timeout=1.0)
            self.addCleanup(hall.close)
            hall.call("onConnect", "alice", key)
            if expect is None:
                servers.hall.wait_message("onConnect")
                with self.assertRaises(OSError):
                    hall.next_item()
            else:
                self.assertEqual(hall.next_message(), {"func": "loginResult", "args": expect})

    def test_unknown_script_member_is_refused(self):
        with self.assertRaises(ValueError):
            LobbyServers({"acounts": {}})


class LobbyCommandTest(unittest.TestCase):
    def start(self):
        """The lobby servers as a child process, ended when the test ends."""
        process = subprocess.Popen([sys.executable, "-m", "qvtestbed", "lobby", "--port", "0"],
                                   cwd=TESTBED, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(process.wait, 10)
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.stdin.close)
        return process

    def test_prints_both_ports(self):
        process = self.start()
        first = process.stdout.readline().decode().split()
        second = process.stdout.readline().decode().split()
        self.assertEqual(first[0], "listening")
        self.assertEqual(second[0], "hall")
        client = FramedClient(int(first[1]))
        self.addCleanup(client.close)
        client.call("onConnect", "alice", password_digest("pw"), 0)
        self.assertEqual(client.next_message()["args"][2], int(second[1]))

    def test_commands_on_standard_input_change_the_servers(self):
        process = self.start()
        login = int(process.stdout.readline().decode().split()[1])
        process.stdout.readline()

        def command(line):
            process.stdin.write(line.encode() + b"\n")
            process.stdin.flush()
            return process.stdout.readline().decode().strip()

        self.assertEqual(command("login down"), "ok login down")
        with self.assertRaises(ConnectionRefusedError):
            FramedClient(login)
        self.assertEqual(command("login up"), "ok login up")
        self.assertEqual(command("login mode drop"), "ok login mode drop")
        client = FramedClient(login)
        self.addCleanup(client.close)
        client.call("onConnect", "alice", password_digest("pw"), 0)
        with self.assertRaises(EOFError):
            client.next_item()
        self.assertTrue(command("login mode nonsense").startswith("error "))
        self.assertTrue(command("hall sideways").startswith("error "))


    def test_commands_written_to_the_control_pipe_push_to_the_hall(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        control = os.path.join(folder, "control")
        os.mkfifo(control)
        process = subprocess.Popen([sys.executable, "-m", "qvtestbed", "lobby", "--port", "0",
                                    "--control", control],
                                   cwd=TESTBED, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(process.wait, 10)
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.stdin.close)
        login = int(process.stdout.readline().decode().split()[1])
        process.stdout.readline()
        client = FramedClient(login)
        self.addCleanup(client.close)
        client.call("onConnect", "alice", password_digest("pw"), 0)
        reply = client.next_message()["args"]
        hall = FramedClient(reply[2])
        self.addCleanup(hall.close)
        hall.call("onConnect", "alice", reply[3])
        self.assertEqual(hall.next_message()["args"], [1])
        hall.call("getGlobalDic", 0)
        while hall.next_message()["func"] != "signUpList":  # the login's own pushes
            pass
        with open(control, "w") as pipe:
            pipe.write('hall push sendMsg {"kind": 2, "text": "notice"}\n')
        self.assertEqual(process.stdout.readline().decode().split()[:3], ["ok", "hall", "push"])
        self.assertEqual(hall.next_message(), {"func": "sendMsg", "args": [2, "notice"]})


class HallControlTest(LobbyCase):
    def test_a_push_goes_to_every_logged_in_connection_and_a_bad_one_is_refused(self):
        key = self.login("alice", password_digest("pw"))["args"][3]
        hall = FramedClient(self.servers.hall.port)
        self.addCleanup(hall.close)
        hall.call("onConnect", "alice", key)
        self.assertEqual(hall.next_message()["args"], [1])
        self.assertEqual(self.servers.control('hall push sendMsg {"kind": 5, "mails": 4, "unread": 1}'),
                         'ok hall push sendMsg {"kind": 5, "mails": 4, "unread": 1}')
        self.assertEqual(hall.next_message(), {"func": "sendMsg", "args": [5, [4, 1]]})
        for bad in ("hall push nothingLikeIt", "hall push sendMsg [1]", "hall push sendMsg {",
                    'hall push sendMsg {"colour": 3}'):
            self.assertTrue(self.servers.control(bad).startswith("error "), bad)

    def hall_client(self):
        key = self.login("alice", password_digest("pw"))["args"][3]
        hall = FramedClient(self.servers.hall.port)
        self.addCleanup(hall.close)
        hall.call("onConnect", "alice", key)
        self.assertEqual(hall.next_message()["args"], [1])
        return hall

    def flood_answer(self, hall, command, count):
        """Runs the flood command while the client reads: the messages it got, and the answer,
        which comes only once the client echoed the heartbeat after them."""
        answers = []
        thread = threading.Thread(target=lambda: answers.append(self.servers.control(command)))
        thread.start()
        messages = [hall.next_message() for _ in range(count)]
        heartbeat = hall.next_frame()
        self.assertEqual(heartbeat.kind, wire.KIND_SERVER_HEARTBEAT)
        thread.join(0.2)
        self.assertEqual(answers, [], "answered before the echo")
        hall.heartbeat(wire.KIND_SERVER_HEARTBEAT)
        thread.join(10)
        self.assertEqual(len(answers), 1)
        return messages, answers[0]

    def test_a_flood_sends_the_usual_mix_in_turn_and_ends_at_the_echo(self):
        hall = self.hall_client()
        count = 2 * len(flood.USUAL_MIX) + 3
        messages, answer = self.flood_answer(hall, f"hall flood {count}", count)
        self.assertRegex(answer, rf"^ok hall flood {count}; {count} messages in [0-9.]+ s, "
                                 r"echoed after [0-9.]+ s$")
        kinds = [m["args"][0] if m["func"] == "sendMsg" else m["func"] for m in messages]
        mix = [1, 2, 3, 4, 5, 6, "updataUserInfo", "signUpList", "timeFresh"]
        self.assertEqual(kinds, mix * 2 + mix[:3])

    def test_a_flood_of_chosen_messages_at_a_rate(self):
        hall = self.hall_client()
        command = ('hall flood 5 {"rate": 1000, "messages": [{"malformed": "wrong_type", '
                   '"of": "timeFresh"}]}')
        messages, answer = self.flood_answer(hall, command, 5)
        self.assertTrue(answer.startswith("ok hall flood 5 "), answer)
        self.assertEqual(messages, [malformed.malformed("timeFresh", "wrong_type")] * 5)

    def test_a_wrong_flood_is_refused(self):
        for bad in ("hall flood 10", "hall flood x"):  # no one logged in; not a count
            self.assertTrue(self.servers.control(bad).startswith("error "), bad)
        self.hall_client()
        for bad in ("hall flood 0", 'hall flood 3 {"colour": 1}', 'hall flood 3 {"messages": []}',
                    'hall flood 3 {"messages": [{"build": "nothingLikeIt"}]}',
                    'hall flood 3 {"messages": [{"close": true}]}'):
            self.assertTrue(self.servers.control(bad).startswith("error "), bad)

    def test_a_muted_hall_connection_answers_nothing_and_stays_open(self):
        key = self.login("alice", password_digest("pw"))["args"][3]
        hall = FramedClient(self.servers.hall.port, timeout=0.5)
        self.addCleanup(hall.close)
        hall.call("onConnect", "alice", key)
        self.assertEqual(hall.next_message()["args"], [1])
        self.assertEqual(self.servers.control("hall mute"), "ok hall mute")
        hall.heartbeat()
        hall.call("getGlobalDic", 0)
        self.servers.hall.wait_message("getGlobalDic")
        with self.assertRaises(OSError):  # a time-out: nothing came, and nothing closed
            hall.next_item()
        self.assertEqual(self.servers.control("hall close"), "ok hall close")
        with self.assertRaises(EOFError):
            hall.next_item()
