import os
import subprocess
import sys
import unittest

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


class HallControlTest(LobbyCase):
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
