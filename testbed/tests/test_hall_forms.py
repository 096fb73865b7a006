import json
import os
import tempfile
import unittest

from qvtestbed import wire
from qvtestbed.hall import catalogue, forms, malformed


class HallFormsTest(unittest.TestCase):
    def test_every_message_comes_valid_and_in_each_of_its_variants(self):
        listed = forms.all_forms()
        for func in catalogue.MESSAGES:
            variants = [f["variant"] for f in listed if f["func"] == func]
            self.assertEqual(variants, [forms.VALID] + malformed.variants(func))

    def test_the_file_holds_a_header_line_and_the_framed_payload_per_form(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "forms.txt")
            count = forms.write(path)
            with open(path, "rb") as f:
                lines = f.read().split(b"\n")
        self.assertEqual(lines[-1], b"")
        self.assertEqual(len(lines) - 1, 2 * count)
        header = json.loads(lines[0])
        self.assertEqual(set(header), {"func", "variant", "box"})
        message = wire.decode_message(lines[1] + b"\n")
        self.assertEqual(message["func"], header["func"])


if __name__ == "__main__":
    unittest.main()
