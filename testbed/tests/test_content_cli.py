import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from qvtestbed.content import malformed
from qvtestbed.content.jpeg import decode_jpeg_size

from .packreader import inflate_alpha, read_index_pack, read_record_pack

TESTBED = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class ContentCommandTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix=f"qvtestbed-{self._testMethodName}-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def run_content(self, *args):
        env = dict(os.environ, PYTHONPATH=TESTBED)
        return subprocess.run([sys.executable, "-m", "qvtestbed", "content", *args], env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)

    def read(self, out, relative):
        with open(os.path.join(out, relative), "rb") as f:
            return f.read()

    def test_demo_set_matches_its_listing(self):
        out = os.path.join(self.folder, "dist")
        result = self.run_content("--out", out, "--malformed", "bad")
        self.assertEqual(result.returncode, 0, result.stderr)
        listing_path = result.stdout.decode().strip()
        self.assertEqual(listing_path, os.path.join(out, "testbed-content.json"))
        with open(listing_path, encoding="utf-8") as f:
            listing = json.load(f)

        self.assertGreaterEqual(len(listing["files"]), 3)
        for item in listing["files"]:
            data = self.read(out, item["file"])
            self.assertEqual(len(data), item["size"])
            # Parts that differ only in letter case share one folder, as on the players' disks.
            self.assertEqual(item["file"].lower(), item["path"].replace("\\", "/").lower())
            if item["path"].lower().endswith(".mp3"):
                self.assertEqual((data[0], data[1] & 0xE0), (0xFF, 0xE0))   # an MPEG frame
                continue
            if item["path"].lower().endswith(".jpg"):
                self.assertEqual(decode_jpeg_size(data), (item["width"], item["height"]))
                continue
            if item["path"].lower().endswith(".hdd"):
                self.assertEqual(len(data), 4 + 8 * 416)   # the table grid's layout file
                continue
            self.assertEqual(struct.unpack(">II", data[16:24]), (item["width"], item["height"]))
        self.assertIn("QV/userinfo/总等级 数字.png", [i["file"] for i in listing["files"]])

        # The demo's own pack of each kind comes first; the hall's picture pack follows.
        kinds = {}
        for pack in listing["packs"]:
            kinds.setdefault(pack["kind"], pack)
        self.assertEqual(set(kinds), {"image", "sound", "record"})
        for kind in ("image", "sound"):
            pack = kinds[kind]
            data = self.read(out, pack["file"])
            self.assertEqual(len(data), pack["size"])
            entries = read_index_pack(data, pictures=kind == "image")
            self.assertEqual([(e["name"].encode("gbk"), e["offset"], e["length"])
                              for e in pack["entries"]],
                             [(n, o, len(d)) for n, o, d in entries])
            for entry, (_, _, blob) in zip(pack["entries"], entries):
                if kind == "image":
                    self.assertEqual(struct.unpack(">II", blob[16:24]),
                                     (entry["width"], entry["height"]))
                    self.assertEqual(entry["resource"], entry["name"].lower())
                else:
                    self.assertEqual(blob[:2], b"\xff\xfb")
                    self.assertEqual(entry["resource"], "hall.aud/" + entry["name"].lower())
        self.assertIn("QV\\circus\\大奖房间_展开.png", [e["name"] for e in kinds["image"]["entries"]])

        pack = kinds["record"]
        data = self.read(out, pack["file"])
        self.assertEqual(struct.unpack_from("<I", data, 4)[0], pack["unpacked_length"])
        _, records = read_record_pack(data)
        self.assertEqual([r["letter"] for r in records], [r["letter"] for r in pack["records"]])
        pictures = 0
        for listed, record in zip(pack["records"], records):
            if listed["letter"] != "k":
                continue
            pictures += 1
            self.assertEqual(record["name"].decode("utf-8"), listed["name"])
            self.assertEqual(decode_jpeg_size(record["jpeg"]), (listed["width"], listed["height"]))
            plane = inflate_alpha(record["alpha"], listed["width"], listed["height"])
            self.assertEqual(len(plane), listed["width"] * listed["height"])
            numbers = ("left", "top", "width", "height", "offset_x", "offset_y", "full_width",
                       "full_height")
            self.assertEqual([(n.decode("utf-8"), v) for n, v in record["regions"]],
                             [(r["name"], tuple(r[k] for k in numbers)) for r in listed["regions"]])
        self.assertGreaterEqual(pictures, 2)

        written = {item["name"]: item for item in listing["malformed"]}
        self.assertEqual(set(written), set(malformed.FAULTS))
        for name, item in written.items():
            fault = malformed.FAULTS[name]
            self.assertEqual(item["file"], f"bad/{name}{fault.extension}")
            self.assertEqual(self.read(out, item["file"]), fault.build())
            self.assertEqual(item["expect"], fault.expect)

    def test_description_file_with_given_bytes_and_listing_elsewhere(self):
        with open(os.path.join(self.folder, "given.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + bytes(8) + struct.pack(">II", 5, 6) + bytes(20))
        description = {
            "files": [{"path": "QV\\loose\\given.png", "file": "given.png"}],
            "packs": [
                {"path": "games\\demo\\demo.enc", "table_at_end": True, "entries": [
                    {"name": "Given.png", "file": "given.png"},
                    {"name": "drawn.png", "picture": {"width": 20, "height": 10, "columns": 2}}]},
                {"path": "games\\demo\\demo.mfd", "records": [{"letter": "d"}, {"letter": "e"}]},
            ]}
        manifest = os.path.join(self.folder, "content.json")
        with open(manifest, "w", encoding="utf-8") as f:
            json.dump(description, f, ensure_ascii=False)
        out = os.path.join(self.folder, "out")
        listing_path = os.path.join(self.folder, "listing.json")
        result = self.run_content("--out", out, "--manifest", manifest, "--listing", listing_path)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(listing_path, encoding="utf-8") as f:
            listing = json.load(f)
        self.assertFalse(os.path.exists(os.path.join(out, "testbed-content.json")))
        self.assertEqual(self.read(out, "QV/loose/given.png")[16:24], struct.pack(">II", 5, 6))
        image = listing["packs"][0]
        self.assertEqual(image["load_name"], "games\\demo\\demo")
        self.assertNotEqual(image["index_offset"], 20)
        self.assertEqual([(e["width"], e["height"]) for e in image["entries"]], [(5, 6), (20, 10)])
        record = listing["packs"][1]
        self.assertEqual((record["key"], record["load_name"]), ("demo.mfd", "games\\demo\\demo.mfd"))
        self.assertEqual(zlib.decompress(self.read(out, record["file"])[8:]),
                         struct.pack("<HHI", ord("d") << 6, ord("e") << 6, 0))

    def test_unusable_descriptions_exit_with_status_2(self):
        cases = {
            "escape": {"files": [{"path": "..\\x.png", "picture": {"width": 2, "height": 2}}]},
            "kind": {"packs": [{"path": "data\\x.zip", "entries": []}]},
            "member": {"pictures": []},
            "long_name": {"packs": [{"path": "a.enc", "entries": [
                {"name": "n" * 60, "picture": {"width": 2, "height": 2}}]}]},
        }
        for name, description in cases.items():
            with self.subTest(name=name):
                manifest = os.path.join(self.folder, name + ".json")
                with open(manifest, "w", encoding="utf-8") as f:
                    json.dump(description, f)
                result = self.run_content("--out", os.path.join(self.folder, name),
                                          "--manifest", manifest)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith(b"qvtestbed: "), result.stderr)


if __name__ == "__main__":
    unittest.main()
