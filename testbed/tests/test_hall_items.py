import unittest

from qvtestbed.hall import guest, items

from .hall_support import check_builders


class ItemsTest(unittest.TestCase):
    ROWS = [
        (items.updata_user_info(), 4, lambda a: a[1] == [{"101": -50}] and a[3] == -1),
        (items.updata_user_info(items.UNCHANGED, {101: 300, 102: 0}, [[301, 0]], 7), 4,
         lambda a: a == [-1, [{"101": 300}, {"102": 0}], [[301, 0]], 7]),
        (items.use_prop_result(5, 0), 2, lambda a: a == [5, 0]),
        (guest.fast_join_result(guest.NICKNAME_IN_USE), 1, lambda a: a == [3]),
    ]

    def test_builders(self):
        check_builders(self, self.ROWS)


if __name__ == "__main__":
    unittest.main()
