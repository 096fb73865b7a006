import unittest

from qvtestbed.hall import notices


class NoticesTest(unittest.TestCase):
    CASES = [
        (notices.information("a"), [1, "a"]),
        (notices.strip("b"), [2, "b"]),
        (notices.box("c", box_id=9), [3, [9, "c"]]),
        (notices.box("d"), [4, [0, "d"]]),
        (notices.mail_counts(5, 2), [5, [5, 2]]),
        (notices.exchange_result(False, "e"), [6, [False, "e"]]),
        (notices.kicked("f"), [10, "f"]),
        (notices.send_msg(7, payload="any"), [7, "any"]),
    ]

    def test_payload_by_type(self):
        for message, args in self.CASES:
            with self.subTest(args[0]):
                self.assertEqual(message, {"func": "sendMsg", "args": args})

    def test_default_texts_are_gbk(self):
        for kind in (1, 2, 3, 4, 6, 10):
            payload = notices.send_msg(kind)["args"][1]
            text = payload if isinstance(payload, str) else payload[1]
            self.assertTrue(text.encode("gbk"))


if __name__ == "__main__":
    unittest.main()
