"""The lobby's configuration and games list for a program folder and the update server:
config.ini with its scrambled values, Games.xml with the MD5_64 digests of generated game
modules, and broken variants of Games.xml for the tests.

Written from the file formats alone, apart from the client's readers: the scrambler, its
inverse and the digest are this module's own.
"""

from __future__ import annotations

import math
import json
import os
import random
import struct
from typing import Dict, Iterable, List, Optional, Tuple
from xml.sax.saxutils import escape, quoteattr

from .activity import write_activity_folder
from .build import generate
from .circus_pictures import CIRCUS_PACK, CIRCUS_SOUNDS
from .expand import write_item_descriptions
from .tips import write_tips
from .word_list import write_word_list

# [hall_config] keys stored scrambled; every other key is plain text or a number.
SCRAMBLED_KEYS = frozenset([
    "szXml_buf", "szXml_hall", "szXml_Log", "activity", "szLogCon", "web_match", "web_personage",
    "web_objective", "web_help", "web_adequate", "szBtnLeagLink", "szBtnFarmLink",
    "szBtnHerdLink", "szBtGameHelpLink", "szLogXml", "szForgetPwdXml", "szRegestAccXml",
    "web_DownFace"])

LAYOUT_NUMBERS = {"psrb_y": 170, "psrs_y": 120, "pstlb_y": 671, "pstls_y": 479, "pxpet_x": 0,
                  "psblb_x": 560, "psblb_y": 8, "psbis_x": 170, "psbis_y": 6,
                  "pslkb_x": 0, "pslkb_y": 0, "pslks_x": 0, "pslks_y": 0}


def scramble(text: str, rng: Optional[random.Random] = None) -> str:
    """The stored form of a config text: per byte four hex digits, a key byte and the byte XOR
    that key; five key bytes repeat (the first is the length mod 256, the others random) and
    random filler completes the text to a multiple of five bytes. The lobby reads the stored
    form into 260 bytes, so it takes texts of at most 60 bytes."""
    rng = rng or random.Random()
    data = text.encode("gbk")
    if not data:
        return ""  # nothing to hide; an empty value reads empty
    key = [len(data) % 256] + [rng.randrange(255) for _ in range(4)]
    groups = (len(data) + 4) // 5 * 5
    out = []
    for i in range(groups):
        plain = data[i] if i < len(data) else rng.randrange(255)
        out.append("%02x%02x" % (key[i % 5], key[i % 5] ^ plain))
    return "".join(out)


def unscramble(hex_text: str) -> str:
    """The inverse of scramble; ValueError when the text is not of that form."""
    length = int(hex_text[:2], 16) if len(hex_text) >= 2 else 0
    if len(hex_text) < 20 or len(hex_text) != (length + 4) // 5 * 20:
        raise ValueError("the digits do not match the length they announce")
    pairs = bytes.fromhex(hex_text)
    return bytes(pairs[2 * i] ^ pairs[2 * i + 1] for i in range(length)).decode("gbk")


def md5_64(data: bytes) -> str:
    """The suite's 64-bit MD5-shaped digest (signed 64-bit words, arithmetic right shift)."""
    mask = (1 << 64) - 1
    table = [int(abs(math.sin(i + 1)) * 2 ** 32) & 0xffffffff for i in range(64)]
    shifts = [7, 12, 17, 22] * 4 + [5, 9, 14, 20] * 4 + [4, 11, 16, 23] * 4 + [6, 10, 15, 21] * 4

    def signed(v):
        v &= mask
        return v - (1 << 64) if v >> 63 else v

    def rotate(v, s):
        return (((v << s) & mask) | ((signed(v) >> (32 - s)) & mask)) & mask

    a0, b0, c0, d0 = 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476
    n = len(data)
    message = data + b"\x80" + b"\0" * ((55 - n) % 64) + struct.pack(
        "<II", (n * 8) & 0xffffffff, (n >> 29) & 0xffffffff)
    for offset in range(0, len(message), 64):
        words = struct.unpack("<16I", message[offset:offset + 64])
        a, b, c, d = a0, b0, c0, d0
        for i in range(64):
            if i < 16:
                f, k = (b & c) | ((~b & mask) & d), i
            elif i < 32:
                f, k = (b & d) | (c & (~d & mask)), (5 * i + 1) % 16
            elif i < 48:
                f, k = b ^ c ^ d, (3 * i + 5) % 16
            else:
                f, k = (c ^ (b | (~d & mask))) & mask, (7 * i) % 16
            a, b, c, d = d, (b + rotate((a + f + words[k] + table[i]) & mask, shifts[i])) & mask, b, c
        a0, b0, c0, d0 = (a0 + a) & mask, (b0 + b) & mask, (c0 + c) & mask, (d0 + d) & mask
    return b"".join(struct.pack("<I", x & 0xffffffff) for x in (a0, b0, c0, d0)).hex()


def config_ini(values: Dict[str, object], cursors: Optional[Dict[int, int]] = None,
               rng_start: int = 1) -> bytes:
    """config.ini (GBK, CR LF): [flag_cusor] from cursors {key: cursor id}, [hall_config] from
    values, the keys of SCRAMBLED_KEYS scrambled (a value given as bytes is written as is)."""
    rng = random.Random(rng_start)
    lines: List[str] = []
    if cursors:
        lines.append("[flag_cusor]")
        lines.extend(f"{key}={cursor}" for key, cursor in sorted(cursors.items()))
    lines.append("[hall_config]")
    raw: List[Tuple[str, bytes]] = []
    for key, value in values.items():
        if isinstance(value, bytes):
            raw.append((key, value))
            continue
        text = str(value)
        lines.append(f"{key}={scramble(text, rng) if key in SCRAMBLED_KEYS else text}")
    body = "\r\n".join(lines).encode("gbk")
    for key, value in raw:
        body += b"\r\n" + key.encode("ascii") + b"=" + value
    return body + b"\r\n"


def lobby_settings(http_base: str, login_host: str, activity_url: Optional[str] = None) -> Dict[str, object]:
    """The [hall_config] values that point the lobby and Login at the test bed; activity_url
    replaces the update server's activity folder."""
    values: Dict[str, object] = {
        "szXml_buf": http_base + "update/%s",
        "szXml_hall": http_base + "update/hall.xml",
        "szXml_Log": "",
        "activity": activity_url or http_base + "activity/",
        "szLogCon": login_host,
        "web_match": http_base + "web/match.html",
        "web_personage": http_base + "web/personage.html",
        "web_objective": http_base + "web/objective.html",
        "web_help": http_base + "web/help.html",
        "web_adequate": http_base + "web/adequate.html",
        "web_duihuan": http_base + "web/duihuan.html?a=1",
        "szBtGameHelpLink": http_base + "web/help%d.html",
        "web_LoadFace": http_base + "web/loadface.html?a=1",
        "web_AwardLink": http_base + "web/award.html?a=1",
        "szLogXml": http_base + "web/login.html",
        "web_DownFace": http_base + "Common/UserFace/%s.jpg",
    }
    values.update(LAYOUT_NUMBERS)
    return values


# Broken lists for the tests: each takes the entries and gives the XML text.
GAMES_FAULTS = ("wrong_digest", "too_few_children", "count_missing", "no_info", "not_xml",
                "deep_nesting")


def module_bytes(name: str, size: int = 3000) -> bytes:
    """A module file's generated content: the same bytes for the same name."""
    rng = random.Random(name)
    return name.encode("ascii") + bytes(rng.randrange(256) for _ in range(size))


def games_xml(base_url: str, modules: Dict[str, bytes], fault: Optional[str] = None,
              count: Optional[int] = None) -> bytes:
    """Games.xml listing each module's MD5_64; fault makes one of GAMES_FAULTS."""
    if fault == "not_xml":
        return b"<games><Server><PATH>" + base_url.encode() + b"</PATH></Server><RELEASE><Info"
    if fault == "deep_nesting":
        return b"<games>" + b"<a>" * 100000 + b"</a>" * 100000 + b"</games>"
    entries = []
    for name, data in modules.items():
        digest = md5_64(data)
        if fault == "wrong_digest":
            digest = digest[:-1] + ("0" if digest[-1] != "0" else "1")
        entries.append(f"    <Module name={quoteattr(name)}><MD5>{digest}</MD5></Module>")
    listed = len(entries) if count is None else count
    if fault == "too_few_children":
        listed = len(entries) + 3
    info_attributes = "" if fault == "count_missing" else f' count="{listed}"'
    info = "" if fault == "no_info" else (
        f"  <RELEASE><Info{info_attributes}>\n" + "\n".join(entries) + "\n  </Info></RELEASE>\n")
    text = (f"<games>\n  <Server><PATH>{escape(base_url)}</PATH></Server>\n{info}</games>\n")
    return text.encode("gbk")


# Game modules served with the update server's faults, for the module updater's tests: each
# name's files are listed in Games.xml; "slowgame" arrives in small, paced pieces, "brokengame"'s
# library is cut off after 1000 bytes (its full length announced), "missinggame"'s library is not
# on the server (404), and "wronggame"'s library differs from the digest Games.xml lists.
VARIANT_GAMES = ("goodgame", "slowgame", "brokengame", "missinggame", "wronggame")


def module_variants(web: str) -> Dict[str, dict]:
    """The HTTP server's resource controls for the variants (paths of the update server)."""
    def served(name):
        folder = "games" if name.endswith(".dll") else "data"
        return f"/modules/{folder}/{name}", os.path.join(web, "modules", folder, name)
    controls = {}
    for name in ("slowgame.dll", "slowgame.mfd", "slowgame.aud"):
        path, file = served(name)
        controls[path] = {"file": file, "chunk": 256, "pause": 0.01}
    path, file = served("brokengame.dll")
    controls[path] = {"file": file, "break_after": 1000}
    path, _ = served("missinggame.dll")
    controls[path] = {"status": 404}
    return controls


def write(path: str, data: bytes) -> None:
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_lobby_content(out: str, http_base: str, login_host: str,
                        modules: Iterable[str] = ("cardgame.dll", "cardgame.mfd", "cardgame.aud"),
                        install_modules: bool = True, fault: Optional[str] = None,
                        variants: bool = False, game_files: Iterable[str] = (),
                        activity_url: Optional[str] = None, activity_fault: Optional[str] = None) -> dict:
    """Writes <out>/program/config.ini, the word list program/data/subtle.enc, the match hall's
    tips program/tips.ini, the match hall's
    pictures program/data/circus.enc (and the modules
    under program/games/<stem>/ when install_modules), and the update server's folder <out>/web/: update/Games.xml, the
    modules under modules/games/ and modules/data/, and the activity folder activity/. With variants, the modules of VARIANT_GAMES
    are added (never installed) and <out>/web/modules.json holds the server's resource controls
    for them. Each of game_files (a game's file of a program folder, games/<name>/<file>: the built
    library, its packs; read as it is) is listed in Games.xml with its digest and served by the
    update server, but not written into the program folder, which has it already. activity_url
    names another activity folder in config.ini (the update server's is written all the same);
    activity_fault writes that folder with one of the activity module's faults.
    Returns a listing with every digest."""
    modules = list(modules)
    if variants:
        modules += [f"{game}{ext}" for game in VARIANT_GAMES for ext in (".dll", ".mfd", ".aud")]
    data = {name: module_bytes(name) for name in modules}
    built = {}
    for file in game_files:
        with open(file, "rb") as f:
            built[os.path.basename(file)] = f.read()
    data.update(built)
    program = os.path.join(out, "program")
    web = os.path.join(out, "web")
    write(os.path.join(program, "config.ini"), config_ini(lobby_settings(http_base, login_host, activity_url)))
    write(os.path.join(web, "update", "Games.xml"), games_xml(http_base + "modules/", data, fault))
    write_activity_folder(web, http_base, activity_fault)
    listing = {"config": os.path.join(program, "config.ini"),
               "games_xml": os.path.join(web, "update", "Games.xml"), "modules": {},
               "word_list": write_word_list(program),
               "item_descriptions": write_item_descriptions(program),
               "tips": write_tips(program),
               # The match hall's stage pictures, which it registers from the program folder.
               "circus_pack": os.path.join(program, generate(program, {"packs": [CIRCUS_PACK, CIRCUS_SOUNDS]})["packs"][0]["file"])}
    for name, content in data.items():
        stem, extension = os.path.splitext(name)
        folder = "games" if extension == ".dll" else "data"
        served = content
        if name == "wronggame.dll":
            served = content[:-1] + bytes([content[-1] ^ 0xFF])
        write(os.path.join(web, "modules", folder, name), served)
        local = os.path.join(program, "games", stem, name)
        if install_modules and stem not in VARIANT_GAMES and name not in built:
            write(local, content)
        listing["modules"][name] = {"md5_64": md5_64(content), "size": len(content), "local": local}
    if variants:
        resources = os.path.join(web, "modules.json")
        write(resources, json.dumps({"resources": module_variants(web)}, indent=1).encode("utf-8"))
        listing["resources"] = resources
    return listing
