import unittest

from qvtestbed.content import packs

from .packreader import read_index_pack


def hexbytes(text):
    return bytes.fromhex("".join(text.split()))


NAME_PAD = "00" * 58


class IndexPackLayoutTest(unittest.TestCase):
    def test_table_after_the_header(self):
        pack = packs.index_pack([("ab", b"xyz"), ("名", b"12")], first_word=7)
        expected = hexbytes(
            "07000000 02000000 a1000000 9c000000 14000000"   # word, count 2, size 161, base 156, index 20
            "03000000 00000000 6162" + NAME_PAD +           # "ab": 3 bytes at base + 0
            "02000000 03000000 c3fb" + NAME_PAD +           # "名" in GBK: 2 bytes at base + 3
            "78797a 3132")
        self.assertEqual(pack.data, expected)
        self.assertEqual([(e.offset, e.length) for e in pack.entries], [(156, 3), (159, 2)])
        self.assertEqual((pack.data_base, pack.index_offset), (156, 20))

    def test_table_after_the_data_with_absolute_offsets_and_gaps(self):
        pack = packs.index_pack([("a", b"xyz"), ("b", b"12")], table_at_end=True, data_base=0,
                                gap=2)
        expected = hexbytes(
            "00000000 02000000 a3000000 00000000 1b000000"   # size 163, base 0, index 27
            "78797a 0000 3132"
            "03000000 14000000 61" + NAME_PAD + "00" +
            "02000000 19000000 62" + NAME_PAD + "00")
        self.assertEqual(pack.data, expected)

    def test_empty_pack_is_a_header(self):
        self.assertEqual(packs.index_pack([]).data,
                         hexbytes("00000000 00000000 14000000 14000000 14000000"))

    def test_name_of_59_bytes_fills_the_field(self):
        data = packs.index_pack([("n" * 59, b"")]).data
        self.assertEqual(data[28:88], b"n" * 59 + b"\0")

    def test_names_that_do_not_fit_are_refused(self):
        for name in ("n" * 60, "汉" * 30, "a\0b"):
            with self.subTest(name=name):
                with self.assertRaises(ValueError):
                    packs.index_pack([(name, b"x")])

    def test_data_base_after_the_data_start_is_refused(self):
        with self.assertRaises(ValueError):
            packs.index_pack([("a", b"x")], data_base=1000)

    def test_strict_reader_reads_back_what_was_written(self):
        contents = [("QV\\a.png", b"P" * 30), ("大奖.png", b"Q" * 40), ("c", b"R" * 25)]
        for options in ({}, {"table_at_end": True}, {"gap": 5, "data_base": 0}):
            with self.subTest(options=options):
                entries = read_index_pack(packs.index_pack(contents, **options).data)
                self.assertEqual([(n, d) for n, _, d in entries],
                                 [(n.encode("gbk"), d) for n, d in contents])
                self.assertEqual(packs.read_index_table(packs.index_pack(contents, **options).data),
                                 [(n, o, len(d)) for n, o, d in entries])


if __name__ == "__main__":
    unittest.main()
