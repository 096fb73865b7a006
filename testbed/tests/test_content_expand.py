"""The item descriptions file and Expand's pictures."""

import os
import tempfile
import unittest
import xml.etree.ElementTree as ET

from qvtestbed.content.expand import EXPAND_FILES, ITEMS, desc_enc, write_item_descriptions
from qvtestbed.hall import exchange, items, mail
from qvtestbed.lobby_servers import default_user


def parsed_items():
    # ElementTree reads no GBK: the same text declared as UTF-8.
    text = desc_enc().decode("gbk").replace('encoding="gb2312"', 'encoding="utf-8"')
    root = ET.fromstring(text.encode("utf-8"))
    count = root.find("Count")
    return {int(item.get("ID")): item for item in count.findall("Item")}, count


class ItemDescriptionsTest(unittest.TestCase):
    def test_every_type_and_gift_packs_below_and_above_a_level(self):
        described, count = parsed_items()
        self.assertEqual(int(count.get("num")), len(described))
        types = {int(item.findtext("Type")) for item in described.values()}
        self.assertEqual(types, {1, 2, 3, 4})
        limits = sorted(int(item.findtext("LevelLimited")) for item in described.values()
                        if item.findtext("Type") == "3")
        self.assertIn(0, limits)
        self.assertTrue(any(limit > 5 for limit in limits))
        self.assertIn("0", {item.findtext("IsShoping") for item in described.values()})

    def test_the_hall_stand_in_sends_only_described_items(self):
        described, _ = parsed_items()
        sent = {pair[0] for pair in default_user("alice", 1)["prop"]}
        sent |= {pair[0] for pair in items.updata_user_info()["args"][2]}
        sent |= {pair[0] for pair in mail.open_mail_result()["args"][4]}
        sent |= {item_id for item_id, _ in exchange.ITEMS}
        self.assertLessEqual(sent, set(described))

    def test_each_picture_index_has_a_three_frame_picture(self):
        pictures = {f["path"]: f["picture"] for f in EXPAND_FILES}
        for item in ITEMS:
            picture = pictures[f"QV\\parcel\\{item['ImageIndex']}.png"]
            self.assertEqual((picture["width"], picture["height"], picture["columns"]), (144, 48, 3))

    def test_the_file_lands_in_the_data_folder_as_gbk(self):
        with tempfile.TemporaryDirectory() as out:
            path = write_item_descriptions(out)
            self.assertEqual(path, os.path.join(out, "data", "desc.enc"))
            with open(path, "rb") as f:
                self.assertIn("参赛券".encode("gbk"), f.read())


if __name__ == "__main__":
    unittest.main()
