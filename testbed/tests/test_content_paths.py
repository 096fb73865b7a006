import os
import tempfile
import unittest

from qvtestbed.content.build import host_path


class HostPathTest(unittest.TestCase):
    def test_parts_differing_only_in_case_share_one_folder(self):
        with tempfile.TemporaryDirectory() as out:
            first = host_path(out, "QV\\email\\back.png")
            os.makedirs(os.path.dirname(first))
            second = host_path(out, "QV\\Email\\tips.png")
            self.assertEqual(os.path.dirname(second), os.path.dirname(first))
            self.assertEqual(os.listdir(out), ["QV"])

    def test_paths_leaving_the_program_folder_are_refused(self):
        for path in ("..\\x.png", "\\x.png", "C:\\x.png", "a\\..\\..\\x.png", ""):
            with self.subTest(path=path), self.assertRaises(ValueError):
                host_path("/tmp/out", path)


if __name__ == "__main__":
    unittest.main()
