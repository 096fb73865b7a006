import unittest

from qvtestbed.hall.requests import request_faults, sorted_pairs


class RequestFaultsTest(unittest.TestCase):
    GOOD = [
        ("groupListGet", [101, 0]), ("groupListExit", ""), ("getMailList", ""),
        ("sendMail", ["a", "b", "text", [[301, 1], [302, 2]], "c"]),
        ("serchItem", ["券", 0, 1, -1]), ("sellItem", [301, 2, 80]),
        ("fastJoin", ["bob", "0" * 32, "Bob", 1]), ("onConnect", ["", 424242]),
    ]
    BAD = [
        ({"func": "groupListGet", "args": [101]}, "1 arguments, expected 2"),
        ({"func": "useProp", "args": ["301"]}, "argument 0 '301' is not int"),
        ({"func": "buyItem", "args": [True]}, "is not int"),
        ({"func": "sendMail", "args": ["a", "b", "t", [[1]], "c"]}, "argument 3"),
        ({"func": "sendMail", "args": ["a", "b", "t", [[3, 1], [1, 1]], "c"]}, "ascending"),
        ({"func": "getMailList", "args": 5}, "is not the empty text"),
        ({"func": "getSellPanl", "args": []}, "is not the empty text"),
        ({"func": "openMail", "args": None}, "args is not a list"),
        ({"func": "chat", "args": []}, "unknown request 'chat'"),
    ]

    def test_well_formed_requests_pass(self):
        for func, args in self.GOOD:
            with self.subTest(func):
                self.assertEqual(request_faults({"func": func, "args": args}), [])

    def test_faults_are_named(self):
        for message, fault in self.BAD:
            with self.subTest(message["func"]):
                faults = request_faults(message)
                self.assertEqual(len(faults), 1)
                self.assertIn(fault, faults[0])

    def test_attachments_in_ascending_order(self):
        self.assertTrue(sorted_pairs([[1, 5], [3, 1]]))
        self.assertFalse(sorted_pairs([[3, 1], [1, 5]]))


if __name__ == "__main__":
    unittest.main()
