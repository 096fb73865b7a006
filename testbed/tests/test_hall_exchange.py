import unittest

from qvtestbed.hall import exchange

from .hall_support import check_builders


class ExchangeTest(unittest.TestCase):
    ROWS = [
        (exchange.buy_panl_info(2, 5, count=3), 3, lambda a: a[:2] == [2, 5] and len(a[2]) == 3),
        (exchange.buy_panl_info(1, 1, []), 3, lambda a: a == [1, 1, []]),
        (exchange.buy_panl_info(), 3,
         lambda a: all(len(o) == 6 and isinstance(o[3], str) for o in a[2])),
        (exchange.sell_panl_info(), 1, lambda a: all(len(o) == 5 for o in a[0])),
        (exchange.sell_panl_info(count=0), 1, lambda a: a == [[]]),
    ]

    def test_builders(self):
        check_builders(self, self.ROWS)

    def test_offer_ids_are_distinct(self):
        offers = exchange.buy_panl_info(count=8)["args"][2]
        self.assertEqual(len({o[0] for o in offers}), 8)


if __name__ == "__main__":
    unittest.main()
