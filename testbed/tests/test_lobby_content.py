import configparser
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

from qvtestbed.content import lobby

TESTBED = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class ScrambleTest(unittest.TestCase):
    def test_round_trip_of_ascii_and_gbk_texts(self):
        rng = random.Random(5)
        for text in ("a", "abcde", "abcdef", "http://127.0.0.1:8080/update/%s", "大厅地址", "x" * 60):
            hex_text = lobby.scramble(text, rng)
            self.assertEqual(len(hex_text), (len(text.encode("gbk")) + 4) // 5 * 20)
            self.assertEqual(lobby.unscramble(hex_text), text)

    def test_first_key_byte_is_the_length_and_key_bytes_repeat_every_five(self):
        hex_text = lobby.scramble("abcdefg", random.Random(1))
        keys = [hex_text[i:i + 2] for i in range(0, len(hex_text), 4)]
        self.assertEqual(keys[0], "07")
        self.assertEqual(keys[:5], keys[5:10])

    def test_empty_text_is_stored_empty(self):
        self.assertEqual(lobby.scramble(""), "")

    def test_wrong_digit_counts_are_refused(self):
        good = lobby.scramble("abcdef", random.Random(2))
        for bad in ("", good[:-4], good + "0000", "05" + good[2:]):
            with self.assertRaises(ValueError, msg=bad):
                lobby.unscramble(bad)


class DigestTest(unittest.TestCase):
    def test_reference_vector(self):
        self.assertEqual(lobby.md5_64(b"abc"), "34478ba73b8e6cc78b2774c87443f8cf")

    def test_differs_from_standard_md5(self):
        import hashlib
        self.assertNotEqual(lobby.md5_64(b""), hashlib.md5(b"").hexdigest())


class ConfigIniTest(unittest.TestCase):
    def test_scrambled_and_plain_keys(self):
        data = lobby.config_ini(lobby.lobby_settings("http://127.0.0.1:9/", "127.0.0.5"), {3: 105})
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read_string(data.decode("gbk"))
        hall = parser["hall_config"]
        self.assertEqual(lobby.unscramble(hall["szLogCon"]), "127.0.0.5")
        self.assertEqual(lobby.unscramble(hall["szXml_buf"]), "http://127.0.0.1:9/update/%s")
        self.assertEqual(hall["web_AwardLink"], "http://127.0.0.1:9/web/award.html?a=1")
        self.assertEqual(hall["pstlb_y"], "671")
        self.assertEqual(parser["flag_cusor"]["3"], "105")
        self.assertIn(b"\r\n", data)

    def test_activity_folder_served_or_named(self):
        for named, expected in ((None, "http://127.0.0.1:9/activity/"),
                                ("http://127.0.0.7:9/activity/", "http://127.0.0.7:9/activity/")):
            data = lobby.config_ini(lobby.lobby_settings("http://127.0.0.1:9/", "127.0.0.5", named))
            parser = configparser.ConfigParser(interpolation=None)
            parser.read_string(data.decode("gbk"))
            self.assertEqual(lobby.unscramble(parser["hall_config"]["activity"]), expected)


class GamesXmlTest(unittest.TestCase):
    def setUp(self):
        self.modules = {"cardgame.dll": lobby.module_bytes("cardgame.dll", 100),
                        "cardgame.mfd": lobby.module_bytes("cardgame.mfd", 50)}

    def entries(self, data):
        info = ET.fromstring(data).find("RELEASE/Info")
        return info, {e.get("name"): e.findtext("MD5") for e in info}

    def test_lists_every_module_with_its_digest_and_count(self):
        data = lobby.games_xml("http://h/modules/", self.modules)
        root = ET.fromstring(data)
        self.assertEqual(root.findtext("Server/PATH"), "http://h/modules/")
        info, entries = self.entries(data)
        self.assertEqual(info.get("count"), "2")
        self.assertEqual(entries, {n: lobby.md5_64(d) for n, d in self.modules.items()})

    def test_faults(self):
        _, wrong = self.entries(lobby.games_xml("b", self.modules, "wrong_digest"))
        for name, data in self.modules.items():
            self.assertNotEqual(wrong[name], lobby.md5_64(data))
            self.assertEqual(len(wrong[name]), 32)
        info, _ = self.entries(lobby.games_xml("b", self.modules, "too_few_children"))
        self.assertEqual(info.get("count"), "5")
        info, _ = self.entries(lobby.games_xml("b", self.modules, "count_missing"))
        self.assertEqual(info.attrib, {})
        self.assertIsNone(ET.fromstring(lobby.games_xml("b", self.modules, "no_info")).find("RELEASE"))
        for fault in ("not_xml", "deep_nesting"):
            data = lobby.games_xml("b", self.modules, fault)
            if fault == "not_xml":
                with self.assertRaises(ET.ParseError):
                    ET.fromstring(data)
            else:
                self.assertGreater(data.count(b"<a>"), 10000)


class LobbyContentCommandTest(unittest.TestCase):
    def test_writes_program_and_web_folders(self):
        out = tempfile.mkdtemp(prefix="qvtestbed-lobby-")
        self.addCleanup(shutil.rmtree, out, True)
        result = subprocess.run([sys.executable, "-m", "qvtestbed", "lobby-content", "--out", out,
                                 "--http-base", "http://127.0.0.1:1234/", "--login-host", "127.0.0.9"],
                                cwd=TESTBED, capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        import json
        listing = json.loads(result.stdout)
        for name, entry in listing["modules"].items():
            with open(entry["local"], "rb") as f:
                self.assertEqual(lobby.md5_64(f.read()), entry["md5_64"])
            folder = "games" if name.endswith(".dll") else "data"
            self.assertTrue(os.path.exists(os.path.join(out, "web", "modules", folder, name)))
        self.assertTrue(os.path.exists(os.path.join(out, "web", "update", "Games.xml")))
        self.assertTrue(os.path.exists(os.path.join(out, "program", "config.ini")))
        # The match hall's tips, GBK with CR LF: one general tip, and the card game's own.
        with open(os.path.join(out, "program", "tips.ini"), "rb") as f:
            tips = f.read().decode("gbk")
        self.assertEqual(listing["tips"], os.path.join(out, "program", "tips.ini"))
        self.assertIn("[AllGame]\r\nAllGame_count=1\r\nAllGame_0=比赛开始后请不要离开座位\r\n", tips)
        self.assertIn("[cardgame]\r\ncardgame_count=2\r\n", tips)

    def test_a_games_files_are_listed_with_their_digest_and_left_where_they_are(self):
        out = tempfile.mkdtemp(prefix="qvtestbed-lobby-")
        self.addCleanup(shutil.rmtree, out, True)
        library = os.path.join(out, "built", "games", "sample", "sample.dll")
        os.makedirs(os.path.dirname(library))
        with open(library, "wb") as f:
            f.write(b"\x7fELF a built game library")
        listing = lobby.write_lobby_content(os.path.join(out, "lobby"), "http://127.0.0.1:1/",
                                            "127.0.0.1", game_files=[library])
        with open(listing["games_xml"], "rb") as f:
            games = ET.fromstring(f.read())
        listed = {m.get("name"): m.findtext("MD5") for m in games.iter("Module")}
        self.assertEqual(listed["sample.dll"], lobby.md5_64(b"\x7fELF a built game library"))
        self.assertTrue(os.path.exists(os.path.join(out, "lobby", "web", "modules", "games", "sample.dll")))
        self.assertFalse(os.path.exists(os.path.join(out, "lobby", "program", "games", "sample")),
                         "the program folder has its library already")
