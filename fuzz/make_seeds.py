"""Writes the starting corpus of every fuzz target: a few small valid inputs each, made with the test
bed's own writers, so that a short run starts inside the formats instead of guessing headers.

Usage (from the repository root): python3 fuzz/make_seeds.py
Writes fuzz/corpus/<target>/<input> and replaces what was there; the files are kept in the
repository, so this runs again only when a format or a target's input changes. Needs cjpeg
(libjpeg-turbo-progs) for the record pack's picture.
"""
import pathlib
import shutil
import struct
import sys
import zlib

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "testbed"))
sys.path.insert(0, str(HERE.parent / "tools" / "pictures"))

from qvpictures.picture import Picture  # noqa: E402
from qvpictures.png import SIGNATURE, chunk, encode_png  # noqa: E402
from qvtestbed import wire  # noqa: E402
from qvtestbed.content import packs, pets, table_layout, update  # noqa: E402
from qvtestbed.content.jpeg import encode_jpeg  # noqa: E402


def frame_seeds() -> dict:
    """The frame reader's input: one byte that says where the stream is cut into two reads,
    then frames of every kind, data frames carrying the messages its handlers read."""
    login = wire.message_frame(wire.call("loginResult", 1, "ok"))
    words = wire.message_frame(wire.call("GlobalDicResult", 7, "高手"))
    plain = wire.message_frame(wire.call("a", 2, "x"))
    other = wire.message_frame({"func": "x", "args": [0, ""], "extra": {"n": [1.5, None, True]}})
    beat = wire.heartbeat_frame(wire.KIND_SERVER_HEARTBEAT)
    client = wire.heartbeat_frame(wire.KIND_CLIENT_HEARTBEAT)
    beat_with_payload = wire.encode_frame(b"\x01\x02\x03\x04", wire.KIND_SERVER_HEARTBEAT)
    stream = login + beat + words + plain
    return {
        "login": b"\x00" + login,
        "dictionary": b"\x00" + words,
        "plain": b"\x00" + plain,
        "unknown_func": b"\x00" + other,
        "heartbeats": b"\x00" + beat + client + beat_with_payload,
        "stream": b"\x00" + stream,
        "stream_cut": bytes([len(login) + 5]) + stream,
    }


FRAME_DICT = [
    ("magic", struct.pack("<i", wire.MAGIC)),
    ("tail", struct.pack("<i", wire.TAIL)),
    ("version_data", bytes([wire.VERSION, 0]) + struct.pack("<H", wire.KIND_DATA)),
    ("server_heartbeat", struct.pack("<H", wire.KIND_SERVER_HEARTBEAT)),
    ("client_heartbeat", struct.pack("<H", wire.KIND_CLIENT_HEARTBEAT)),
    ("func", b'"func":'),
    ("args", b'"args":'),
    ("login", b'"loginResult"'),
    ("dictionary", b'"GlobalDicResult"'),
    ("name_a", b'"a"'),
    ("array", b"[1,\"x\"]"),
    ("newline", b"}\n"),
]


def picture_jpeg() -> bytes:
    picture = Picture(8, 8)
    picture.fill(0, 0, 8, 8, (200, 40, 40, 255))
    return encode_jpeg(picture)


def record_pack_seeds() -> dict:
    """Record packs: a picture with its regions and a 64 x 64 alpha plane, a blocks record and
    records the reader only steps over."""
    jpeg = picture_jpeg()
    alpha = bytes((x * 4) & 0xFF for _ in range(64) for x in range(64))
    regions = [packs.Region("all", 0, 0, 8, 8), packs.Region("half", 0, 0, 4, 8, 1, 1, 8, 8)]
    picture = packs.picture_record("QV\\a.png", jpeg, alpha, regions)
    blocks = packs.blocks_record("QV\\b.dat", b"first", b"second")
    bare = packs.bare_record("d") + packs.bare_record("e")
    return {
        "picture": packs.record_pack(picture),
        "blocks": packs.record_pack(blocks),
        "mixed": packs.record_pack(bare + picture + blocks),
    }


RECORD_DICT = [
    ("zlib", b"\x78\xda"),
    ("tag_k", struct.pack("<H", ord("k") << packs.TAG_LETTER_SHIFT)),
    ("tag_i", struct.pack("<H", ord("i") << packs.TAG_LETTER_SHIFT)),
    ("tag_d", struct.pack("<H", ord("d") << packs.TAG_LETTER_SHIFT)),
    ("jpeg_start", b"\xff\xd8\xff"),
]


def index_pack_seeds() -> dict:
    png = encode_png(2, 2, bytes([255, 0, 0, 255] * 4))
    return {
        "pictures": packs.index_pack([("QV\\a.png", png), ("QV\\b.png", png)]).data,
        "table_at_end": packs.index_pack([("QV\\c.png", png), ("d.aud", b"ID3")], table_at_end=True).data,
        "one": packs.index_pack([("名字.png", png)]).data,
    }


def png_file(width: int, height: int, depth: int, colour: int, rows: list, interlaced: bool = False,
             extra: bytes = b"") -> bytes:
    """A PNG of any kind from its packed rows (filter 0); an interlaced one holds the seven passes'
    rows of the same bytes, cut to each pass's width."""
    bits = depth * {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = bytearray()
    if interlaced:
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        for x0, y0, dx, dy in passes:
            count = len(range(x0, width, dx))
            if count == 0:
                continue
            for y in range(y0, height, dy):
                raw += b"\0" + rows[y][:(count * bits + 7) // 8]
    else:
        for row in rows:
            raw += b"\0" + row
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlaced else 0)
    return (SIGNATURE + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


def png_decode_seeds() -> dict:
    """A PNG of each kind the decoder turns into texels: palettes with and without tRNS, grey of
    low and high depth, grey with alpha, a tRNS colour, interlacing, a gamma chunk."""
    def rows(width: int, height: int, bits: int) -> list:
        stride = (width * bits + 7) // 8
        return [bytes((x * 29 + y * 71) & 0xFF for x in range(stride)) for y in range(height)]
    palette = chunk(b"PLTE", bytes(range(48)))
    return {
        "rgba": encode_png(3, 2, bytes(range(24))),
        "palette4_trns": png_file(5, 3, 4, 3, rows(5, 3, 4), extra=palette + chunk(b"tRNS", b"\0\x80")),
        "grey1": png_file(9, 2, 1, 0, rows(9, 2, 1)),
        "grey_alpha16": png_file(2, 2, 16, 4, rows(2, 2, 32)),
        "rgb_trns_colour": png_file(3, 3, 8, 2, rows(3, 3, 24), extra=chunk(b"tRNS", bytes(6))),
        "interlaced_rgb": png_file(9, 9, 8, 2, rows(9, 9, 24), interlaced=True,
                                   extra=chunk(b"gAMA", struct.pack(">I", 45455))),
    }


PNG_DICT = [(name.decode(), name) for name in (b"IHDR", b"PLTE", b"tRNS", b"IDAT", b"IEND", b"gAMA", b"sRGB",
                                                 b"iCCP", b"zTXt", b"tEXt")]


def ui_info_seeds() -> dict:
    """Descriptions: a class name on the first line, then the description; and two inputs for
    the target's own generator (first byte zero)."""
    screen = (HERE.parent / "demo" / "testbed" / "screen.json").read_bytes()
    small = (b'{"files": ["a.png"], "C0": {"member": {'
             b'"m0": {"type": "CImage", "alpha": 1, "max": {"src": "a.png", "pos": [1, 2], "size": [3, 4]}},'
             b'"m1": {"type": "NUI::CText", "content": "t", "max": {"pos": [0, 0], "fontSize": 12}}}}}')
    return {
        "demo_screen": b"DemoScreen\n" + screen,
        "small": b"C0\n" + small,
        "generated": bytes([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]),
        "generated_deep": bytes([0]) + bytes(range(255, 200, -1)),
    }


UI_INFO_DICT = [(key, b'"%s":' % key.encode()) for key in
                ("type", "member", "files", "max", "min", "src", "pos", "size", "alpha", "content", "color",
                 "font", "fontSize", "row", "col", "begin", "count")] + [
    ("image", b'"CImage"'), ("text", b'"NUI::CText"'), ("button", b'"CButton"'),
    ("index_image", b'"CIndexImage"'), ("nine", b'"CNineCutImage"')]


def channel_block_seeds() -> dict:
    def block(main: int, sub: int, data: bytes) -> bytes:
        return struct.pack("<HHHH", 8 + len(data), 0, main, sub) + data
    return {
        "empty": block(1, 2, b""),
        "data": block(3, 200, b"hello, login"),
        "with_slack": block(5, 1, b"x" * 16) + bytes(32),
    }


def hall_manifest_seeds() -> dict:
    def manifest(entries):
        return update.hall_xml("http://127.0.0.1:8080/files/", entries)
    digest = "0123456789abcdef0123456789abcdef"
    return {
        "two_files": manifest([("Parlor.exe", "0", digest), ("gameinfo.zip", "data", digest)]),
        "hostile": manifest([(name, folder, digest) for name, folder in update.HOSTILE_ENTRIES]),
        "empty_list": manifest([]),
    }


HALL_MANIFEST_DICT = [("setup", b"<SETUP name="), ("md5", b"<MD5>"), ("folder", b"<PATHCURRENT>"),
                      ("path", b"<PATH>http://h/</PATH>"), ("parent", b"..\\"), ("device", b"CON")]


def account_file_seeds() -> dict:
    record = b"player01".ljust(32, b"\0") + bytes(66)
    return {
        "one": struct.pack("<i", 1) + record,
        "huge_count": struct.pack("<i", 0x7FFFFFFF) + record,
        "negative": struct.pack("<i", -1) + record,
        "cut": struct.pack("<i", 3) + record + record[:40],
    }


def arbor_seeds() -> dict:
    # Pool settings, one level of text keys, then operations on keys drawn from the alphabet.
    return {
        "text_tree": bytes([3, 3, 0, 8]) + bytes(range(0, 64)),
        "levels": bytes([1, 1, 2, 4, 8]) + bytes(range(64, 160)),
    }


def table_layout_seeds() -> dict:
    # The whole layout file, one cut inside the last record, and a bare header.
    return {
        "table.hdd": table_layout.table_hdd(),
        "cut.hdd": table_layout.table_hdd(truncate=4 + 7 * 416 + 100),
        "header.hdd": table_layout.table_hdd(truncate=4),
    }
def pet_file_seeds() -> dict:
    # The whole pet file, one cut short of its last table, and a bare header.
    return {
        "pet.hdd": pets.pet_hdd(),
        "short.hdd": pets.pet_hdd("short"),
        "header.hdd": pets.pet_hdd("header_only"),
    }


def hall_messages_seeds() -> dict:
    """Every hall message the test bed sends, valid, as the hall's dispatch receives it."""
    from qvtestbed.hall import catalogue
    return {func: wire.encode_message(catalogue.build(func)) for func in sorted(catalogue.MESSAGES)}


HALL_DICT = [(f"func_{func}", f'"func":"{func}"'.encode()) for func in (
    "CircusKindList", "groupListResult", "groupListUpdate", "groupListFresh", "resultMatchInfo",
    "GlobalDicResult", "signUpList", "enterForInfo", "startGame", "updataUserInfo", "timeFresh",
    "sendMsg", "usePropResult", "mailListResult", "openMailResult", "getPropMailOK", "deleteMailOK",
    "sendMailOK", "buyPanlInfo", "sellPanlInfo", "fastJoinResult")]


def match_messages_seeds() -> dict:
    """Every message of a whole match and of the hostile game servers, as the game connection
    receives it."""
    from qvtestbed.match import hostile, scripts
    seeds = {}
    match = scripts.standard_match("Alice", 0)
    for phase, steps in enumerate(match["logins"]):
        for number, step in enumerate(s for s in steps if "call" in s):
            seeds[f"phase{phase}_{number:02d}_{step['call']}"] = wire.encode_message(
                wire.call(step["call"], *step["args"]))
    for name in hostile.variant_names():
        for step in hostile.variant_steps(name):
            if "call" in step:
                key = name.replace(":", "_")
                seeds.setdefault(f"hostile_{key}", wire.encode_message(wire.call(step["call"], *step["args"])))
    seeds["field_answer"] = wire.encode_message(
        wire.call("resultChangServer", 1, 5000000002, 4661, "127.0.0.1", 7400, "tok-field-0002"))
    seeds["field_refused"] = wire.encode_message(wire.call("resultChangServer", 0))
    seeds["login_refused"] = wire.encode_message(wire.call("loginResult", 1407))
    seeds["revive_failed"] = wire.encode_message(wire.call("reviveFaild", "充值"))
    return seeds


MATCH_DICT = [(f"func_{func}", f'"func":"{func}"'.encode()) for func in (
    "loginResult", "gameBewrite", "matchState", "updateUsers", "addToUserList", "updateUserList",
    "changeUserList", "onRevive", "reviveFaild", "matchWaitInfo", "certificate", "changeServer",
    "resultChangServer", "SOCKET_CLOSE", "SOCKET_TIME_OUT")] + [
    ("prize", b'{"name":"\xbe\xad\xd1\xe9","num":1,"isAuto":false}')]


def write(target: str, seeds: dict, dictionary=None) -> None:
    folder = HERE / "corpus" / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)
    dict_file = HERE / "corpus" / f"{target}.dict"
    if dictionary:
        dict_file.write_text("".join(f'{name}="{escape(value)}"\n' for name, value in dictionary))
    else:
        dict_file.unlink(missing_ok=True)


def escape(value: bytes) -> str:
    return "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\' else f"\\x{b:02x}" for b in value)


def main() -> None:
    write("frame_fuzz", frame_seeds(), FRAME_DICT)
    write("record_pack_fuzz", record_pack_seeds(), RECORD_DICT)
    write("index_pack_fuzz", index_pack_seeds())
    write("png_decode_fuzz", png_decode_seeds(), PNG_DICT)
    write("ui_info_fuzz", ui_info_seeds(), UI_INFO_DICT)
    write("channel_block_fuzz", channel_block_seeds())
    write("arbor_fuzz", arbor_seeds())
    write("table_layout_fuzz", table_layout_seeds())
    write("pet_file_fuzz", pet_file_seeds())
    write("hall_messages_fuzz", hall_messages_seeds(), HALL_DICT)
    write("hall_manifest_fuzz", hall_manifest_seeds(), HALL_MANIFEST_DICT)
    write("account_file_fuzz", account_file_seeds())
    write("match_messages_fuzz", match_messages_seeds(), MATCH_DICT)


if __name__ == "__main__":
    main()
