import unittest

from qvtestbed.hall import matches, records

from .hall_support import check_builders


class MatchesTest(unittest.TestCase):
    ROWS = [
        (matches.global_dic(), 1, lambda a: a[0]["enterForDic"]["1"]["type"] == 6),
        (matches.global_dic({}), 1, lambda a: a[0] == {"enterForDic": {}}),
        (matches.circus_kind_list(), 1, lambda a: all(len(k) == 5 and k[1] != 0 for k in a[0])),
        (matches.group_list_result(7), 2,
         lambda a: a[0] == 7 and all(len(g) == records.GROUP_ENTRY_SIZE for g in a[1])),
        (matches.group_list_result(7, []), 2, lambda a: a[1] == []),
        (matches.group_list_result(7, count=2, first_id=71, host="10.1.1.1", port=2050), 2,
         lambda a: [g[0] for g in a[1]] == [71, 72] and {g[1] for g in a[1]} == {"10.1.1.1"}),
        (matches.group_list_update(kind=matches.LIST_REMOVE), 3, lambda a: a[2] == 2),
        (matches.result_match_info(match_id=5, port=2051), 2, lambda a: a[1][0::2][:2] == [5, 2051]),
        (matches.group_list_fresh(), 2, lambda a: all(len(e) == 7 for e in a[1])),
        (matches.result_match_info(group=[]), 2, lambda a: a[1] == []),
        (matches.sign_up_list(), 1, lambda a: a[0][0][1] > 2 ** 32),
        (matches.enter_for_info(matches.ENTER_LET_IN), 3, lambda a: a[0] == 2),
        (matches.start_game(), 7, lambda a: len(a[3]) <= 19 and len(a[5]) <= 32),
        (matches.time_fresh(), 1, lambda a: len(a[0]) == 6),
    ]

    def test_builders(self):
        check_builders(self, self.ROWS)

    def test_group_fields_override_by_name(self):
        entry = records.group_entry(42, host="10.0.0.1", type=1, group_state=0xFFFF)
        self.assertEqual((entry[0], entry[1], entry[11], entry[8]), (42, "10.0.0.1", 1, 0xFFFF))
        with self.assertRaisesRegex(ValueError, "no field 'colour'"):
            records.group_entry(42, colour=1)

    def test_short_entry_follows_its_group(self):
        group = records.group_entry(1003, 2)
        self.assertEqual(records.short_entry(group),
                         [1003, group[3], group[4], group[15], group[11], 0, group[23]])

    def test_generated_rows_differ_and_sign_up_freely(self):
        groups = records.group_list(4)
        self.assertEqual(len({g[10] for g in groups}), 4)
        for group in groups:
            self.assertEqual((group[8], group[11], group[14]), (3, 2, "[[1,1]]"))


if __name__ == "__main__":
    unittest.main()
