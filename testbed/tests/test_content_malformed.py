import struct
import unittest
import zlib

from qvtestbed.content import malformed
from qvtestbed.content.jpeg import decode_jpeg_size

from .packreader import PackError, inflate_alpha, read_index_pack, read_record_pack

W, H = malformed.PICTURE_SIZE


def read(fault):
    """What the strict reader makes of a fault's bytes, alpha planes included."""
    data = fault.build()
    if fault.extension == ".mfd":
        _, records = read_record_pack(data)
        for record in records:
            if record["letter"] == "k" and record["jpeg"].startswith(b"\xff\xd8\xff\xe0"):
                inflate_alpha(record["alpha"], W, H)
        return records
    return read_index_pack(data, pictures=fault.extension == ".enc")


class MalformedPackTest(unittest.TestCase):
    def test_every_fault_is_described(self):
        self.assertGreaterEqual(len(malformed.FAULTS), 40)
        for name, fault in malformed.FAULTS.items():
            with self.subTest(name=name):
                self.assertEqual(fault.name, name)
                self.assertIn(fault.extension, (".enc", ".aud", ".mfd"))
                self.assertIn(fault.expect, (malformed.REFUSED, malformed.BOUNDED,
                                             malformed.ACCEPTED))
                self.assertTrue(fault.description)

    def test_strict_reader_refuses_refused_faults_and_loads_accepted_ones(self):
        for name, fault in sorted(malformed.FAULTS.items()):
            with self.subTest(name=name):
                if fault.expect == malformed.REFUSED:
                    with self.assertRaises(PackError):
                        read(fault)
                elif fault.expect == malformed.ACCEPTED:
                    read(fault)

    def test_bounded_faults_break_what_they_say(self):
        self.assertRaises(PackError, read, malformed.FAULTS["name_unterminated"])
        self.assertRaises(PackError, read, malformed.FAULTS["png_too_short"])
        for name in ("k_alpha_larger", "k_alpha_smaller", "k_alpha_not_zlib"):
            with self.subTest(name=name):
                _, records = read_record_pack(malformed.build(name))
                with self.assertRaises(PackError):
                    inflate_alpha(records[0]["alpha"], W, H)
        huge = malformed.build("mfd_length_huge")
        self.assertEqual(struct.unpack_from("<I", huge, 4)[0], 0xFFFFFFF0)
        self.assertLess(len(zlib.decompress(huge[8:])), 4096)

    def test_wrapping_fields_wrap_where_they_claim(self):
        data = malformed.build("count_wraps")
        count = struct.unpack_from("<I", data, 4)[0]
        self.assertEqual((20 + 68 * count) & 0xFFFFFFFF, 36)
        data = malformed.build("data_offset_wraps")
        base = struct.unpack_from("<I", data, 12)[0]
        offset = struct.unpack_from("<I", data, 20 + 68 + 4)[0]
        self.assertEqual((base + offset) & 0xFFFFFFFF, 24)
        data = malformed.build("data_length_wraps")
        length, offset = struct.unpack_from("<II", data, 20 + 68)
        self.assertLess((base + offset + length) & 0xFFFFFFFF, len(data))

    def test_truncated_pack_keeps_a_header_the_client_accepts(self):
        data = malformed.build("truncated_data")
        _, _, total, _, index = struct.unpack_from("<5I", data, 0)
        self.assertEqual(index, 20)
        self.assertGreater(total, len(data))

    def test_old_version_fails_both_header_tests(self):
        data = malformed.build("old_version")
        _, _, total, _, index = struct.unpack_from("<5I", data, 0)
        self.assertNotEqual(total, len(data))
        self.assertNotEqual(index, 20)

    def test_accepted_record_packs_hold_what_they_say(self):
        self.assertEqual(read(malformed.FAULTS["stream_4_bytes"]), [])
        self.assertEqual(read(malformed.FAULTS["k_no_regions"])[0]["regions"], [])
        records = read(malformed.FAULTS["uninterpreted_length"])
        self.assertEqual([r["letter"] for r in records], ["e", "k"])
        records = read(malformed.FAULTS["tag_extra_bits"])
        self.assertEqual([r["letter"] for r in records], ["q", "k"])
        self.assertEqual(records[1]["tag"] & 0xC03F, 0x8015)
        self.assertEqual(read(malformed.FAULTS["zero_entries"]), [])
        self.assertEqual(len(read(malformed.FAULTS["name_59_bytes"])[0][0]), 59)

    def test_header_cut_leaves_five_bytes_of_a_header(self):
        stream = zlib.decompress(malformed.build("header_cut")[8:])
        self.assertEqual(stream[-5:-3], struct.pack("<H", ord("e") << 6))

    def test_undecodable_jpeg_does_not_decode_and_the_good_one_does(self):
        bad = read(malformed.FAULTS["k_jpeg_not_decodable"])[0]["jpeg"]
        with self.assertRaises(ValueError):
            decode_jpeg_size(bad)
        good = read(malformed.FAULTS["k_no_regions"])[0]["jpeg"]
        self.assertEqual(decode_jpeg_size(good), (W, H))

    def test_unknown_names_are_refused(self):
        with self.assertRaises(KeyError):
            malformed.build("no_such_fault")


if __name__ == "__main__":
    unittest.main()
