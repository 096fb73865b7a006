import os
import struct
import tempfile
import unittest

from qvtestbed.content.word_list import DEFAULT_WORDS, FIELD_SIZE, word_list_bytes, write_word_list


class WordListTest(unittest.TestCase):
    def test_count_then_zero_padded_gbk_fields(self):
        data = word_list_bytes(["坏蛋%", "bad%"])
        self.assertEqual(struct.unpack("<H", data[:2])[0], 2)
        self.assertEqual(len(data), 2 + 2 * FIELD_SIZE)
        self.assertEqual(data[2:2 + FIELD_SIZE].rstrip(b"\0"), "坏蛋%".encode("gbk"))
        self.assertEqual(data[2 + FIELD_SIZE:].rstrip(b"\0"), b"bad%")

    def test_words_that_leave_no_terminator_are_refused(self):
        with self.assertRaises(ValueError):
            word_list_bytes(["x" * FIELD_SIZE])
        with self.assertRaises(ValueError):
            word_list_bytes([""])

    def test_written_under_data_of_the_program_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            path = write_word_list(folder)
            self.assertEqual(path, os.path.join(folder, "data", "subtle.enc"))
            with open(path, "rb") as f:
                self.assertEqual(f.read(), word_list_bytes(DEFAULT_WORDS))


if __name__ == "__main__":
    unittest.main()
