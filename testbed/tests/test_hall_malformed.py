import unittest

from qvtestbed import wire
from qvtestbed.hall import catalogue, malformed


class MalformedTest(unittest.TestCase):
    # The client's error-box triggers, as the test bed must produce them.
    WRONG_TYPE = [
        ("groupListResult", {"groups": []}, ["x", []]),
        ("groupListUpdate", {"group": ["x"]}, None),
        ("GlobalDicResult", {"conditions": {"1": {"type": 6}}},
         [{"enterForDic": {"1": {"type": "x"}}}]),
        ("startGame", {}, ["x", 5000000001, 4660, "127.0.0.1", 7400, "tok-1001-abcdef", 101]),
        ("updataUserInfo", {"exp": {}, "bag": []}, ["x", [], [], -1]),
        ("timeFresh", {"when": [0, 0, 0, 2024, 1, 1]}, [["x", 0, 0, 2024, 1, 1]]),
        ("signUpList", {"entries": [[1, 1, 0]]}, [[["x", 1, 0]]]),
        ("mailListResult", {"mails": [[1, 0, "t", 0]]}, [[["x", 0, "t", 0]]]),
        ("sendMsg", {"kind": 1, "text": "t"}, ["x", "t"]),
        ("usePropResult", {"item_id": 1, "success": 1}, ["x", 1]),
        ("enterForInfo", {"result": 1, "match_id": 1, "serial": 1}, ["x", 1, 1]),
    ]

    def test_wrong_type_puts_a_string_at_the_first_read(self):
        for func, options, args in self.WRONG_TYPE:
            with self.subTest(func):
                message = malformed.malformed(func, "wrong_type", **options)
                if args is not None:
                    self.assertEqual(message["args"], args)
                else:
                    self.assertEqual(message["args"][1][0], "x")

    def test_every_variant_of_every_message_encodes(self):
        for func in catalogue.MESSAGES:
            for variant in malformed.variants(func):
                with self.subTest(func=func, variant=variant):
                    message = malformed.malformed(func, variant)
                    self.assertNotEqual(message, catalogue.build(func))
                    self.assertLess(len(wire.encode_message(message)), wire.WRITER_MAX_PAYLOAD)

    def test_entry_variants_change_the_count(self):
        cases = [("short_entry", 23), ("long_entry", 25)]
        for variant, size in cases:
            with self.subTest(variant):
                args = malformed.malformed("groupListResult", variant)["args"]
                self.assertEqual(len(args[1][0]), size)
                self.assertEqual(len(args[1][1]), 24)
        self.assertEqual(malformed.malformed("signUpList", "empty_list")["args"], [[]])

    def test_over_long_text_is_one_past_the_limit(self):
        cases = [("startGame", (3,), 20), ("CircusKindList", (0, 0, 2), 64),
                 ("groupListResult", (1, 0, 10), 128)]
        for func, path, length in cases:
            with self.subTest(func):
                value = malformed.malformed(func, "over_long_text")["args"]
                for step in path:
                    value = value[step]
                self.assertEqual(value, "W" * length)

    def test_over_long_gbk_straddles_the_limit(self):
        for limit in (19, 32, 127):
            with self.subTest(limit):
                data = malformed.over_long_gbk(limit).encode("gbk")
                self.assertEqual(len(data), limit + 1)
                with self.assertRaises(UnicodeDecodeError):
                    data[:limit].decode("gbk")

    def test_shape_variants(self):
        cases = [("missing_args", []), ("null_values", [None, None]),
                 ("args_not_list", {"0": 301, "1": 1})]
        for variant, args in cases:
            with self.subTest(variant):
                self.assertEqual(malformed.malformed("usePropResult", variant)["args"], args)

    def test_variants_only_where_they_make_sense(self):
        self.assertNotIn("short_entry", malformed.variants("usePropResult"))
        self.assertNotIn("wrong_type", malformed.variants("sendMailOK"))
        with self.assertRaisesRegex(ValueError, "no malformed variant"):
            malformed.malformed("usePropResult", "empty_list")


if __name__ == "__main__":
    unittest.main()
