import unittest

from qvtestbed import wire
from qvtestbed.hall import catalogue, exchange, items, mail, matches, notices, records
from qvtestbed.hall.spec import BOX_NONE


def roundtrip(message):
    return wire.decode_message(wire.encode_message(message))


class BuilderTableTest(unittest.TestCase):
    # (message, expected argument count, check on the args)
    CASES = [
        (matches.global_dic(), 1, lambda a: a[0]["enterForDic"]["1"]["type"] == 6),
        (matches.circus_kind_list(), 1, lambda a: all(len(k) == 5 and k[1] != 0 for k in a[0])),
        (matches.group_list_result(7), 2,
         lambda a: a[0] == 7 and all(len(g) == records.GROUP_ENTRY_SIZE for g in a[1])),
        (matches.group_list_update(kind=matches.LIST_REMOVE), 3, lambda a: a[2] == 2),
        (matches.group_list_fresh(), 2, lambda a: all(len(e) == 7 for e in a[1])),
        (matches.result_match_info(), 2, lambda a: len(a[1]) == 24),
        (matches.sign_up_list(), 1, lambda a: a[0][0][1] > 2 ** 32),
        (matches.enter_for_info(matches.ENTER_LET_IN), 3, lambda a: a[0] == 2),
        (matches.start_game(), 7, lambda a: len(a[3]) <= 19 and len(a[5]) <= 32),
        (matches.time_fresh(), 1, lambda a: len(a[0]) == 6),
        (items.updata_user_info(), 4, lambda a: a[1] == [{"101": -50}] and a[3] == -1),
        (items.use_prop_result(5, 0), 2, lambda a: a == [5, 0]),
        (mail.mail_list_result(count=4), 1, lambda a: [m[0] for m in a[0]] == [501, 502, 503, 504]),
        (mail.open_mail_result(7), 8, lambda a: a[0] == 7 and a[4] == [[301, 2]]),
        (mail.get_prop_mail_ok(mail.NO_MAIL), 1, lambda a: a == [-1]),
        (mail.delete_mail_ok(3, mail.ATTACHMENTS_LEFT), 2, lambda a: a == [3, 2]),
        (mail.send_mail_ok(), 1, lambda a: True),
        (exchange.buy_panl_info(2, 5, count=3), 3, lambda a: a[:2] == [2, 5] and len(a[2]) == 3),
        (exchange.sell_panl_info(), 1, lambda a: all(len(o) == 5 for o in a[0])),
    ]

    def test_every_builder_makes_a_message_that_survives_the_wire(self):
        for message, count, check in self.CASES:
            with self.subTest(message["func"]):
                self.assertEqual(roundtrip(message), message)
                self.assertEqual(len(message["args"]), count)
                self.assertTrue(check(message["args"]))

    def test_every_catalogued_message_builds_with_its_defaults(self):
        for func, spec in catalogue.MESSAGES.items():
            with self.subTest(func):
                self.assertEqual(catalogue.build(func)["func"], func)

    def test_unknown_message_and_option_are_clear_errors(self):
        with self.assertRaisesRegex(ValueError, "no message"):
            catalogue.build("nothing")
        with self.assertRaisesRegex(ValueError, "sendMailOK"):
            catalogue.build("sendMailOK", colour=1)

    def test_unguarded_messages_are_marked(self):
        unguarded = {f for f, s in catalogue.MESSAGES.items() if s.box == BOX_NONE}
        self.assertEqual(unguarded, {"getPropMailOK", "deleteMailOK", "sendMailOK",
                                     "buyPanlInfo", "sellPanlInfo", "fastJoinResult"})


class RecordsTest(unittest.TestCase):
    def test_group_fields_override_by_name(self):
        entry = records.group_entry(42, host="10.0.0.1", type=1, group_state=0xFFFF)
        self.assertEqual((entry[0], entry[1], entry[11], entry[8]), (42, "10.0.0.1", 1, 0xFFFF))

    def test_short_entry_follows_its_group(self):
        group = records.group_entry(1003, 2)
        self.assertEqual(records.short_entry(group),
                         [1003, group[3], group[4], group[15], group[11], 0, group[23]])

    def test_generated_rows_differ(self):
        names = [g[10] for g in records.group_list(4)]
        self.assertEqual(len(set(names)), 4)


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
