import struct
import unittest
import zlib

from qvtestbed.content import packs

from .packreader import read_record_pack


def hexbytes(text):
    return bytes.fromhex("".join(text.split()))


class RecordPackLayoutTest(unittest.TestCase):
    def test_picture_record_fields(self):
        region = packs.Region("r", 1, 2, 3, 4)
        record = packs.picture_record("pic", b"JPEGDATA", b"\x00\x80\xff", [region])
        # u16 tag 'k' << 6 = 0x1ac0, u32 body length
        self.assertEqual(record[:2], hexbytes("c0 1a"))
        body_length = struct.unpack_from("<I", record, 2)[0]
        self.assertEqual(body_length, len(record) - 6)
        body = record[6:]
        self.assertEqual(body[:5], hexbytes("0300") + b"pic")
        count, z, j = struct.unpack_from("<HHI", body, 5)
        self.assertEqual((count, j), (1, 8))
        table = body[13:13 + z]
        self.assertEqual(zlib.decompress(table), hexbytes(
            "0100 72"                                          # name "r"
            "0000803f 00000040 00004040 00008040"              # left 1, top 2, width 3, height 4
            "00000000 00000000 00004040 00008040"))            # offsets 0, full size 3 x 4
        self.assertEqual(body[13 + z:13 + z + 8], b"JPEGDATA")
        self.assertEqual(zlib.decompress(body[13 + z + 8:]), b"\x00\x80\xff")

    def test_blocks_record_is_written_byte_for_byte(self):
        self.assertEqual(packs.blocks_record("notes", b"ab", b"c"), hexbytes(
            "401a 0e000000"        # tag 'i' << 6 = 0x1a40, body 14 bytes
            "0500 6e6f746573"      # name "notes"
            "02000000 6162"        # first block
            "63"))                 # second block to the body end

    def test_headers_follow_the_letter_table(self):
        for letter in "dpq":
            self.assertEqual(packs.bare_record(letter), struct.pack("<H", ord(letter) << 6))
        for letter in "efghjlmno":
            self.assertEqual(packs.bare_record(letter), struct.pack("<HI", ord(letter) << 6, 0))

    def test_ignored_tag_bits_do_not_touch_the_letter(self):
        self.assertEqual(packs.bare_record("q", tag_bits=0xC03F), hexbytes("7f dc"))
        with self.assertRaises(ValueError):
            packs.bare_record("q", tag_bits=0x0040)
        for letter in ("i", "k", "z", "c"):
            with self.assertRaises(ValueError):
                packs.bare_record(letter)

    def test_pack_header_and_stream(self):
        stream = packs.bare_record("d") + packs.blocks_record("n", b"", b"")
        data = packs.record_pack(stream, first_word=0x01020304)
        self.assertEqual(data[:8], hexbytes("04030201") + struct.pack("<I", len(stream)))
        self.assertEqual(zlib.decompress(data[8:]), stream)

    def test_region_table_over_64_bytes_per_region_is_refused(self):
        regions = [packs.Region("x" * 40, 0, 0, 1, 1)]    # 2 + 40 + 32 = 74 bytes
        with self.assertRaises(ValueError):
            packs.picture_record("p", b"J", b"", regions)
        fits = [packs.Region("x" * 40, 0, 0, 1, 1), packs.Region("y", 0, 0, 1, 1)]
        packs.picture_record("p", b"J", b"", fits)       # 74 + 35 <= 128

    def test_strict_reader_reads_back_what_was_written(self):
        regions = [packs.Region("横幅", 0, 0, 8, 4), packs.Region("b", 8, 0, 8, 4, 1, 1, 10, 6)]
        stream = (packs.picture_record("卡片", b"J" * 20, b"\x40" * 64, regions, tag_bits=0x8001)
                  + packs.bare_record("q") + packs.blocks_record("i", b"12", b"345")
                  + packs.picture_record("none", b"K", b"\xff"))
        unpacked, records = read_record_pack(packs.record_pack(stream))
        self.assertEqual(unpacked, stream)
        self.assertEqual([r["letter"] for r in records], ["k", "q", "i", "k"])
        first = records[0]
        self.assertEqual(first["name"], "卡片".encode("utf-8"))
        self.assertEqual([(n.decode("utf-8"), v) for n, v in first["regions"]],
                         [("横幅", (0, 0, 8, 4, 0, 0, 8, 4)), ("b", (8, 0, 8, 4, 1, 1, 10, 6))])
        self.assertEqual(zlib.decompress(first["alpha"]), b"\x40" * 64)
        self.assertEqual((records[2]["first"], records[2]["second"]), (b"12", b"345"))
        self.assertEqual(records[3]["regions"], [])


if __name__ == "__main__":
    unittest.main()
