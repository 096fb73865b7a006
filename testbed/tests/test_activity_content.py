"""The activity folder's list and its broken variants, read back with the standard XML parser."""

import os
import tempfile
import unittest
import xml.etree.ElementTree as ET

from qvtestbed.content import activity


class ActivityListTest(unittest.TestCase):
    def items(self, fault=None):
        root = ET.fromstring(activity.activity_xml("http://h/activity/", fault))
        info = root.find("RELEASE/MaxInfo")
        return int(info.get("count")), [item.get("pic") for item in info], root

    def test_the_list_names_each_activity_with_its_kind_and_match(self):
        count, names, root = self.items()
        self.assertEqual(count, len(activity.ACTIVITIES))
        self.assertEqual(names, ["act1_1.png", "act2_1.png"])
        self.assertEqual(root.find("Server/Url").text, "http://h/activity/")
        first = root.find("RELEASE/MaxInfo")[0]
        self.assertEqual(first.find("GameType").text, "101")
        self.assertEqual(first.find("MatchIdCount")[0].get("id"), "1001")
        self.assertEqual([i.get("pic") for i in root.find("RELEASE/MinInfo")], ["act1_2.png", "act2_2.png"])

    def test_the_broken_lists(self):
        self.assertEqual(self.items("too_few_children")[0], len(activity.ACTIVITIES) + 3)
        self.assertEqual(self.items("huge_count")[0], 2000000000)
        count, names, _ = self.items("hostile_names")
        self.assertEqual(names[2:], activity.HOSTILE_NAMES)
        self.assertEqual(count, len(names))
        # A picture the server lacks, or a page in a picture's place: the last activity's, in
        # both screen modes.
        for fault, names in (("missing_picture", ["missing2_1.png", "missing2_2.png"]),
                             ("not_a_picture", ["notice_1.html", "notice_2.html"])):
            root = self.items(fault)[2]
            self.assertEqual([root.find(f"RELEASE/{info}")[1].get("pic") for info in ("MaxInfo", "MinInfo")], names)
            self.assertEqual(root.find("RELEASE/MaxInfo")[0].get("pic"), "act1_1.png")
        self.assertEqual(self.items("all_pictures_missing")[1], ["missing1_1.png", "missing2_1.png"])
        self.assertIsNone(ET.fromstring(activity.activity_xml("u", "no_release")).find("RELEASE"))
        self.assertEqual(activity.activity_xml("u", "empty"), b"")
        with self.assertRaises(ET.ParseError):
            ET.fromstring(activity.activity_xml("u", "not_xml"))

    def test_chinese_names_in_a_gbk_list(self):
        data = activity.activity_xml("http://h/activity/", gbk_names=True)
        self.assertTrue(data.startswith(b'<?xml version="1.0" encoding="GBK"?>'))
        # The standard parser reads no GBK: the text is read here, its declaration left out.
        root = ET.fromstring(data.decode("gbk").split("?>", 1)[1])
        self.assertEqual([i.get("pic") for i in root.find("RELEASE/MaxInfo")], ["活动1_1.png", "活动2_1.png"])
        self.assertEqual([i.get("pic") for i in root.find("RELEASE/MinInfo")], ["活动1_2.png", "活动2_2.png"])
        self.assertIn("活动1_1.png".encode("gbk"), data)
        with tempfile.TemporaryDirectory() as web:
            listing = activity.write_activity_folder(web, "http://h/", gbk_names=True)
            self.assertEqual([p["name"] for p in listing["pictures"]],
                             ["活动1_1.png", "活动1_2.png", "活动2_1.png", "活动2_2.png"])
            self.assertTrue(all(os.path.exists(p["path"]) for p in listing["pictures"]))

    def test_a_page_in_a_pictures_place_is_served_and_a_missing_picture_is_not(self):
        with tempfile.TemporaryDirectory() as web:
            activity.write_activity_folder(web, "http://h/", "not_a_picture")
            activity.write_activity_folder(web + "/other", "http://h/", "missing_picture")
            self.assertEqual(open(os.path.join(web, "activity", "notice_1.html"), "rb").read(), activity.PAGE)
            self.assertFalse(os.path.exists(os.path.join(web, "other", "activity", "missing2_1.png")))

    def test_the_folder_holds_the_pictures_at_their_sizes(self):
        with tempfile.TemporaryDirectory() as web:
            listing = activity.write_activity_folder(web, "http://h/")
            self.assertTrue(os.path.exists(listing["list"]))
            for picture in listing["pictures"]:
                with open(picture["path"], "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(int.from_bytes(head[16:20], "big"), picture["width"])
                self.assertEqual(int.from_bytes(head[20:24], "big"), picture["height"])


if __name__ == "__main__":
    unittest.main()
