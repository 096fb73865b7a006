"""The table grid's layout file and the module variants of the update server."""

import json
import os
import struct
import tempfile
import unittest

from qvtestbed.content import lobby, table_layout


class TableLayoutTest(unittest.TestCase):
    def test_a_record_for_every_chair_count_at_its_offset(self):
        data = table_layout.table_hdd()
        self.assertEqual(len(data), 4 + 8 * 416)
        self.assertEqual(struct.unpack_from("<HH", data, 0), (1, 8))
        for chairs in range(3, 9):
            base = 4 + (chairs - 1) * 416
            values = table_layout.layout(chairs)
            self.assertEqual(struct.unpack_from("<iiIIii", data, base),
                             (*values["origin"], *values["cell"], *values["number"]))
            for c in range(chairs):
                self.assertEqual(struct.unpack_from("<iiii", data, base + 160 + 16 * c), values["chairs"][c])
                self.assertEqual(struct.unpack_from("<ii", data, base + 288 + 16 * c), values["ready"][c])

    def test_chairs_stay_inside_their_cell_and_apart(self):
        for chairs in range(3, 9):
            rects = table_layout.layout(chairs)["chairs"]
            for left, top, right, bottom in rects:
                self.assertTrue(0 <= left < right <= table_layout.CELL_WIDTH)
                self.assertTrue(0 <= top < bottom <= table_layout.CELL_HEIGHT)
            for i, a in enumerate(rects):
                for b in rects[i + 1:]:
                    self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3], (chairs, a, b))

    def test_truncated_files(self):
        self.assertEqual(len(table_layout.table_hdd(truncate=3)), 3)


class ModuleVariantsTest(unittest.TestCase):
    def test_variants_are_listed_served_with_controls_and_never_installed(self):
        with tempfile.TemporaryDirectory() as out:
            listing = lobby.write_lobby_content(out, "http://127.0.0.1:1/", "127.0.0.1", variants=True)
            with open(listing["resources"], encoding="utf-8") as f:
                controls = json.load(f)["resources"]
            self.assertEqual(controls["/modules/games/brokengame.dll"]["break_after"], 1000)
            self.assertEqual(controls["/modules/games/missinggame.dll"]["status"], 404)
            self.assertGreater(controls["/modules/games/slowgame.dll"]["pause"], 0)
            for game in lobby.VARIANT_GAMES:
                self.assertIn(f"{game}.dll", listing["modules"])
                self.assertFalse(os.path.exists(os.path.join(out, "program", "games", game)))
            with open(os.path.join(out, "web", "modules", "games", "wronggame.dll"), "rb") as f:
                self.assertNotEqual(lobby.md5_64(f.read()), listing["modules"]["wronggame.dll"]["md5_64"])
            with open(os.path.join(out, "web", "modules", "games", "goodgame.dll"), "rb") as f:
                self.assertEqual(lobby.md5_64(f.read()), listing["modules"]["goodgame.dll"]["md5_64"])


if __name__ == "__main__":
    unittest.main()
