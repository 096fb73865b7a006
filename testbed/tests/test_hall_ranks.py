import json
import os
import unittest

from qvtestbed.content import CellPicture
from qvtestbed.content.demo import DEMO
from qvtestbed.hall import matches, ranks

SCRIPTS = os.path.join(os.path.dirname(__file__), "..", "scripts")


class RankTest(unittest.TestCase):
    def test_level_follows_the_total_experience(self):
        rows = [({}, 0), ({"101": 0}, 0), ({"101": -50}, 0), ({"101": 100}, 1), ({"101": 5000}, 7),
                ({"101": 2500, "102": 2500}, 7), ({"101": 400}, 2), ({"101": 10000}, 11)]
        for class_exp, level in rows:
            with self.subTest(class_exp=class_exp):
                self.assertEqual(ranks.level_of(class_exp), level)

    def test_rank_and_its_marks(self):
        self.assertEqual(ranks.rank_of({"classexp": {"101": 5000}}), 8)
        self.assertEqual(ranks.rank_of({}), 1)
        with self.assertRaises(ValueError):
            ranks.rank_of({"classexp": [1]})
        rows = [(0, 0, 0), (1, 1, 0), (8, 8, 0), (9, 9, 0), (10, 8, 1), (-3, 0, 0)]
        for rank, marks, join in rows:
            with self.subTest(rank=rank):
                self.assertEqual(ranks.rank_marks(rank), {"marks": marks, "join": join})

    def test_the_main_jobs_account_has_a_rank_below_the_join_button(self):
        with open(os.path.join(SCRIPTS, "main-job.json"), encoding="utf-8") as f:
            script = json.load(f)
        for name, account in script["accounts"].items():
            with self.subTest(account=name):
                rank = ranks.rank_of(account["user"])
                self.assertEqual(ranks.rank_marks(rank)["join"], 0)
                self.assertGreater(rank, 1)


class BannerTest(unittest.TestCase):
    def pictures(self):
        return {item["path"]: item["picture"] for item in DEMO["files"] if "picture" in item}

    def test_every_listed_kind_has_an_opaque_banner_picture(self):
        pictures = self.pictures()
        for entry in matches.circus_kind_list()["args"][0]:
            with self.subTest(kind=entry[0]):
                picture = CellPicture.from_json(pictures[ranks.banner_picture(entry[0])])
                self.assertEqual(picture.alpha, 255)
                self.assertEqual((picture.width, picture.height), (700, 80))

    def test_the_rank_picture_holds_the_mark_and_the_buttons_two_cells(self):
        picture = CellPicture.from_json(self.pictures()["QV\\Common\\join.png"])
        self.assertEqual((picture.rows, picture.columns), (2, 1))
        # Nine marks side by side end left of the hall's money figures (x 75).
        self.assertLess(9 * picture.width, 75)


if __name__ == "__main__":
    unittest.main()
