import unittest

from qvtestbed.hall import catalogue
from qvtestbed.hall.message_form import BOX_NONE


class CatalogueTest(unittest.TestCase):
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


if __name__ == "__main__":
    unittest.main()
