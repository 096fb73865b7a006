import json
import os
import unittest

from qvtestbed.hall import malformed
from qvtestbed.hall.script import HallScript, resolve
from qvtestbed.lobby_servers import LobbyServers, password_digest

from .support import FramedClient


class ResolveTest(unittest.TestCase):
    CASES = [
        (None, []),
        ({"func": "a", "args": [1]}, [{"send": {"func": "a", "args": [1]}}]),
        ({"build": "usePropResult", "with": {"item_id": 3}},
         [{"send": {"func": "usePropResult", "args": [3, 1]}}]),
        ({"malformed": "wrong_type", "of": "usePropResult"},
         [{"send": malformed.malformed("usePropResult", "wrong_type")}]),
        ({"close": "reset", "delay": 0.5}, [{"wait": 0.5}, {"close": "reset"}]),
        ({"frame": "too_long"}, [{"malformed": "too_long"}]),
        ([{"func": "a"}, {"func": "b"}],
         [{"send": {"func": "a", "args": []}}, {"send": {"func": "b", "args": []}}]),
    ]

    def test_reply_forms(self):
        for spec, steps in self.CASES:
            with self.subTest(spec):
                self.assertEqual(resolve(spec), steps)

    def test_mistakes_show_when_loaded(self):
        cases = [({"replies": {"chat": None}}, "no request"),
                 ({"replies": {"onConnect": None}}, "mode"),
                 ({"replies": {"useProp": {"build": "nothing"}}}, "no message"),
                 ({"replies": {"useProp": {"malformed": "bogus", "of": "usePropResult"}}},
                  "no malformed variant"),
                 ({"replies": {"useProp": 5}}, "a reply is"),
                 ({"pushes": [{"send": {"frame": "bogus"}}]}, "no broken frame"),
                 ({"pushes": [{"on": "nothing", "send": None}]}, "not .nothing."),
                 ({"pushes": [{"on": "onConnect", "send": None}]}, "not .onConnect.")]
        for script, error in cases:
            with self.subTest(error):
                with self.assertRaisesRegex(ValueError, error):
                    HallScript(script)

    def test_sequence_then_last_repeats(self):
        script = HallScript({"replies": {"useProp": {"sequence": [{"func": "a"}, {"func": "b"}]}}})
        funcs = [script.reply_steps("useProp", lambda: None)[0]["send"]["func"] for _ in range(3)]
        self.assertEqual(funcs, ["a", "b", "b"])

    def test_repeated_push(self):
        script = HallScript({"pushes": [{"wait": 1, "every": 2, "times": 3,
                                         "send": {"func": "t"}}]})
        self.assertEqual([step.get("wait") for step in script.push_steps("getGlobalDic")],
                         [1.0, None, 2.0, None, 2.0, None])
        with self.assertRaisesRegex(ValueError, "every"):
            HallScript({"pushes": [{"times": 2, "send": None}]})

    def test_pushes_in_time_order_with_relative_waits(self):
        script = HallScript({"pushes": [{"wait": 1.0, "send": {"func": "late"}},
                                        {"wait": 0.25, "send": {"func": "early"}},
                                        {"on": "getMailList", "send": {"func": "other"}}]})
        self.assertEqual(script.push_steps("getGlobalDic"),
                         [{"wait": 0.25}, {"send": {"func": "early", "args": []}},
                          {"wait": 0.75}, {"send": {"func": "late", "args": []}}])


class HallCase(unittest.TestCase):
    hall = {}

    def setUp(self):
        self.servers = LobbyServers({"hall": self.hall}).start()
        self.addCleanup(self.servers.stop)
        login = FramedClient(self.servers.port)
        login.call("onConnect", "alice", password_digest("pw"), 0)
        key = login.next_message()["args"][3]
        login.close()
        self.client = FramedClient(self.servers.hall.port)
        self.addCleanup(self.client.close)
        self.client.call("onConnect", "", key)
        self.assertEqual(self.client.next_message()["args"], [1])
        self.client.call("getGlobalDic", 0)

    def next_funcs(self, count):
        return [self.client.next_message()["func"] for _ in range(count)]


class DefaultRepliesTest(HallCase):
    CASES = [
        ("groupListGet", [102, 0], "groupListResult", lambda a: a[0] == 102 and a[1][0][0] == 1021),
        ("getMatchInfo", [77], "resultMatchInfo", lambda a: a[1][0] == 77),
        ("useProp", [302], "usePropResult", lambda a: a == [302, 1]),
        ("getMailList", "", "mailListResult", lambda a: len(a[0]) == 3),
        ("openMail", [502], "openMailResult", lambda a: a[0] == 502),
        ("getPropMail", [502], "getPropMailOK", lambda a: a == [502]),
        ("deleteMail", [502], "deleteMailOK", lambda a: a == [502, 1]),
        ("serchItem", ["", 0, 2, -1], "buyPanlInfo", lambda a: a[0] == 2),
        ("getSellPanl", "", "sellPanlInfo", lambda a: len(a[0]) == 2),
        ("buyItem", [9001], "sendMsg", lambda a: a[0] == 6),
        ("fastJoin", ["bob", "0" * 32, "Bob", 1], "fastJoinResult", lambda a: a == [1]),
    ]

    def test_every_request_gets_a_generated_reply(self):
        self.assertEqual(self.next_funcs(3), ["GlobalDicResult", "timeFresh", "signUpList"])
        for func, args, reply, check in self.CASES:
            with self.subTest(func):
                self.client.send({"func": func, "args": args})
                message = self.client.next_message()
                self.assertEqual(message["func"], reply)
                self.assertTrue(check(message["args"]))
        self.assertEqual(self.servers.hall.requests("useProp"), [[302]])
        self.assertEqual(self.servers.hall.request_faults, [])

    def test_wrong_requests_are_recorded(self):
        self.next_funcs(3)
        self.client.call("useProp", "301")
        self.client.send({"func": "getMailList", "args": ""})
        self.client.next_message()
        self.assertEqual(self.servers.hall.request_faults,
                         ["connection 0: useProp: argument 0 '301' is not int"])
        self.assertEqual([r["fault"] for r in self.servers.hall.records("request_fault")],
                         ["useProp: argument 0 '301' is not int"])

    def test_push_from_the_test(self):
        self.next_funcs(3)
        self.assertEqual(self.servers.hall.push("sendMsg", kind=1, text="hi"), 1)
        self.assertEqual(self.client.next_message()["args"], [1, "hi"])
        self.servers.hall.push("timeFresh", "wrong_type")
        self.assertEqual(self.client.next_message()["args"][0][0], "x")


class ScriptedHallTest(HallCase):
    hall = {"groups": {"host": "10.0.0.9", "port": 2050},"replies": {"getMailList": {"build": "mailListResult", "with": {"count": 1}},
                        "openMail": {"malformed": "wrong_type", "of": "openMailResult"},
                        "useProp": None,
                        "deleteMail": {"close": True}},
            "pushes": [{"send": {"build": "CircusKindList"}},
                       {"wait": 0.2, "send": {"build": "sendMsg", "with": {"kind": 2}}},
                       {"on": "getMailList", "send": {"build": "sendMsg", "with": {"kind": 5}}}]}

    def test_scripted_replies_and_pushes(self):
        self.assertEqual(self.next_funcs(3), ["GlobalDicResult", "CircusKindList", "sendMsg"])
        self.client.call("useProp", 301)
        self.client.send({"func": "getMailList", "args": ""})
        mails = self.client.next_message()
        self.assertEqual(len(mails["args"][0]), 1)
        self.assertEqual(self.client.next_message()["args"], [5, [3, 1]])
        self.client.call("openMail", 501)
        self.assertEqual(self.client.next_message()["args"][0], "x")
        self.client.call("groupListGet", 102, 0)
        groups = self.client.next_message()["args"][1]
        self.assertEqual({(g[1], g[2]) for g in groups}, {("10.0.0.9", 2050)})
        self.client.call("deleteMail", 501)
        with self.assertRaises(EOFError):
            self.client.next_item()
        self.assertEqual(self.servers.hall.failures, [])

    def test_unknown_hall_member_is_refused(self):
        with self.assertRaisesRegex(ValueError, "unknown hall members"):
            LobbyServers({"hall": {"reply": {}}})
        with self.assertRaisesRegex(ValueError, "no field 'hostname'"):
            LobbyServers({"hall": {"groups": {"hostname": "h"}}})


if __name__ == "__main__":
    unittest.main()


class SampleScriptTest(unittest.TestCase):
    def test_sample_script_loads_and_logs_in(self):
        path = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                            "scripts", "hall-full.json")
        with open(path, encoding="utf-8") as source:
            servers = LobbyServers(json.load(source)).start()
        self.addCleanup(servers.stop)
        login = FramedClient(servers.port)
        self.addCleanup(login.close)
        login.call("onConnect", "alice", password_digest("pw"), 0)
        hall = FramedClient(servers.hall.port)
        self.addCleanup(hall.close)
        hall.call("onConnect", "alice", login.next_message()["args"][3])
        hall.next_message()
        hall.call("getGlobalDic", 0)
        funcs = [hall.next_message()["func"] for _ in range(6)]
        self.assertEqual(funcs, ["GlobalDicResult", "timeFresh", "CircusKindList", "signUpList",
                                 "updataUserInfo", "sendMsg"])
