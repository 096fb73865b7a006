"""The pet system's files: pet.hdd's tables at their places, its broken variants, and the
pictures every pet view and the shop look up."""

import struct
import unittest

from qvtestbed.content import pets


class PetFileTest(unittest.TestCase):
    def test_the_header_states_the_length_and_the_tables_follow_in_order(self):
        data = pets.pet_hdd()
        self.assertEqual(len(data), 39092)
        self.assertEqual(struct.unpack_from("<II", data, 0), (len(data), 52))
        self.assertEqual(struct.unpack_from("<4H", data, 52), pets.TOUCHES)
        steps, *indices = struct.unpack_from("<I4B", data, pets.SEQUENCES_AT)
        self.assertEqual(steps, 3)
        self.assertTrue(all(i < pets.ANIMATIONS for i in indices[:steps]))
        self.assertEqual(struct.unpack_from("<12f", data, pets.DISPLAY_AT), tuple(pets.DISPLAY))
        self.assertEqual(struct.unpack_from("<BBBBhh", data, pets.FRAMES_AT), (8, 4, 4, 100, 35, 70))

    def test_every_pet_says_as_many_lines_of_each_kind_and_greets(self):
        speech_at = pets.FRAMES_AT + pets.PETS * pets.FRAMES * 8
        for pet in range(pets.PETS):
            kinds = [pets.speech_table(pet)[e][0] for e in range(pets.SPEECHES)]
            self.assertEqual({k: kinds.count(k) for k in range(1, 6)},
                             {k: len(lines) for k, lines in pets.LINES.items()})
            greeting = speech_at + (pet * pets.SPEECHES + pets.GREETING) * 132
            text = pets.pet_hdd()[greeting + 4:greeting + 132].rstrip(b"\0").decode("gbk")
            self.assertIn(pets.NAMES[pet], text)

    def test_each_variant_breaks_one_rule(self):
        whole = pets.pet_hdd()
        for name in pets.VARIANTS:
            self.assertNotEqual(pets.pet_hdd(name), whole, name)
        self.assertEqual(len(pets.pet_hdd("header_only")), 52)
        short = pets.pet_hdd("short")
        self.assertEqual(struct.unpack_from("<I", short)[0], len(short))

    def test_the_pack_holds_every_picture_the_views_load(self):
        names = {entry["name"] for entry in pets.pet_pictures()}
        for pet in range(pets.PETS):
            self.assertIn(f"pet\\{pet}\\normal.png", names)
            for a in range(pets.ANIMATIONS):
                self.assertIn(f"pet\\{pet}\\{a}.png", names)
        for effect in ("bombH", "bombR", "coopB", "coopH", "coop"):
            self.assertIn(f"pet\\extend\\{effect}.png", names)
        for bubble in ("top", "low", "rlow", "llow", "ltorm", "rtorm"):
            self.assertIn(f"pet\\panel\\{bubble}.png", names)


if __name__ == "__main__":
    unittest.main()
