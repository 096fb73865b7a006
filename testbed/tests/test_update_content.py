import json
import os
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

from qvtestbed.content import lobby, update
from qvtestbed.content.expand import desc_enc


class UpdateContentTest(unittest.TestCase):
    def write(self, files, **options):
        out = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__("shutil").rmtree(out, ignore_errors=True))
        listing = update.write_update_content(out, "http://127.0.0.1:9/", files, **options)
        manifest = ET.parse(os.path.join(out, "web", "update", "hall.xml")).getroot()
        with open(listing["resources"], encoding="utf-8") as f:
            resources = json.load(f)["resources"]
        return out, listing, manifest, resources

    def test_lists_every_file_with_its_digest_where_it_is_served(self):
        out, listing, manifest, resources = self.write(update.standard_files("data"))
        self.assertEqual(manifest.find("Server/PATH").text, "http://127.0.0.1:9/files/")
        entries = {e.get("name"): (e.find("MD5").text, e.find("PATHCURRENT").text) for e in manifest.iter("SETUP")}
        self.assertEqual(set(entries), {"desc.enc", "gameinfo.zip"})
        for name, (digest, _) in entries.items():
            self.assertEqual(digest, listing["files"][name]["md5_64"])
        # Data files are served under data/ whatever their folder.
        with open(os.path.join(out, "web", "files", "data", "desc.enc"), "rb") as f:
            served = f.read()
        self.assertEqual(lobby.md5_64(served), entries["desc.enc"][0])
        # The update's item table is the one the content generator writes: the bag still reads it.
        self.assertEqual(served, desc_enc())
        with zipfile.ZipFile(os.path.join(out, "web", "files", "data", "gameinfo.zip")) as archive:
            self.assertIn("gameinfo/1.html", archive.namelist())
        self.assertEqual(resources, {})

    def test_faults(self):
        files = update.standard_files("one")
        _, listing, manifest, resources = self.write(files, fault="wrong_digest")
        self.assertNotEqual(next(manifest.iter("SETUP")).find("MD5").text, listing["files"]["Parlor.txt"]["md5_64"])
        _, _, _, resources = self.write(files, fault="not_found")
        self.assertEqual(resources["/files/Parlor.txt"]["status"], 404)
        _, _, _, resources = self.write(files, fault="cut_off")
        self.assertLess(resources["/files/Parlor.txt"]["break_after"], len(files["Parlor.txt"][1]))
        _, _, manifest, _ = self.write(files, fault="too_many")
        self.assertEqual(len(list(manifest.iter("SETUP"))), 256)
        _, _, manifest, _ = self.write(files, fault="hostile_names")
        self.assertIn("..\\evil.exe", [e.get("name") for e in manifest.iter("SETUP")])
        with self.assertRaises(ValueError):
            self.write(files, fault="unknown")

    def test_delay_and_install(self):
        out, _, _, resources = self.write(update.standard_files("one"), install=True, delay=0.5)
        self.assertEqual(resources["/update/hall.xml"]["delay"], 0.5)
        self.assertEqual(resources["/files/Parlor.txt"]["delay"], 0.5)
        self.assertTrue(os.path.exists(os.path.join(out, "program", "Parlor.txt")))


if __name__ == "__main__":
    unittest.main()
