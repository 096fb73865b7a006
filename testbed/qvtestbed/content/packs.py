"""Writers for the suite's resource packs.

Index pack (".enc" pictures, ".aud" sounds), little-endian:

    0   u32  first word (not examined by the client)
    4   u32  entry count
    8   u32  total file size
    12  u32  data base, added to every entry's data offset
    16  u32  index offset: where the entry table starts (20 when it follows the header)
    then at the index offset, 68 bytes per entry:
        u32 data length, u32 data offset (relative to the data base),
        60 bytes name: GBK text, zero-terminated (at most 59 bytes)

The client accepts a header whose total size equals the file size or whose index offset is
20. By default the table follows the header and the data follow the table, with the data base
at the first data byte; `table_at_end` puts the table after the data instead (index offset
other than 20, so only the exact total size makes the pack acceptable).

Record pack (".mfd"): u32 first word (not examined), u32 unpacked length, then a zlib stream
(as `compress` writes it) of records. A record header is a u16 tag whose bits 6..13 hold the
letter, followed by a u32 body length for the letters 'e' to 'o' (not for 'd', 'p', 'q').

    'k' picture body: u16 name length n, n bytes UTF-8 name, u16 region count c,
        u16 compressed region table length z, u32 JPEG length j, z bytes region table (zlib),
        j bytes JPEG file, then to the body end the alpha plane (zlib; width x height bytes,
        row after row, one per pixel).
    region: u16 name length, UTF-8 name, eight f32: left, top, width, height, offset x,
        offset y, full width, full height. The table inflates to at most 64 x c bytes.
    'i' body: u16 name length n, n bytes UTF-8 name, u32 first block length m, m bytes,
        then the second block to the body end.

The client reads the bodies of 'i' and 'k' only; for any other letter it moves past the
header alone and reads whatever follows as the next record. So other records are written
with an empty body unless a test asks for more. Only records that start with more than 4
bytes left in the stream are read.
"""

from __future__ import annotations

import struct
import zlib
from dataclasses import dataclass
from typing import Iterable, List, Optional, Sequence, Tuple, Union

HEADER_SIZE = 20
ENTRY_SIZE = 68
NAME_FIELD = 60
REGION_BYTES_PER_COUNT = 64
LETTERS_WITH_LENGTH = set("efghijklmno")
LETTERS = set("defghijklmnopq")
TAG_LETTER_SHIFT = 6
TAG_UNUSED_BITS = 0xC03F          # bits 0..5 and 14..15


def ansi_name(name: Union[str, bytes]) -> bytes:
    """A name as the ANSI code page (GBK) stores it; bytes pass unchanged."""
    return name if isinstance(name, bytes) else name.encode("gbk")


def name_field(name: Union[str, bytes]) -> bytes:
    raw = ansi_name(name)
    if b"\0" in raw:
        raise ValueError(f"name {name!r} holds a zero byte")
    if len(raw) >= NAME_FIELD:
        raise ValueError(f"name {name!r} is {len(raw)} bytes; at most {NAME_FIELD - 1} fit")
    return raw.ljust(NAME_FIELD, b"\0")


@dataclass
class PackedEntry:
    """Where an entry landed: `offset` is the file offset of its data."""
    name: Union[str, bytes]
    offset: int
    length: int


@dataclass
class IndexPack:
    data: bytes
    entries: List[PackedEntry]
    data_base: int
    index_offset: int


def index_pack(entries: Sequence[Tuple[Union[str, bytes], bytes]], *, first_word: int = 0,
               table_at_end: bool = False, data_base: Optional[int] = None,
               gap: int = 0) -> IndexPack:
    """An index pack holding `entries` (name, bytes) in order.

    `data_base` (default: the first data byte) must not lie after the data; `gap` puts that
    many zero bytes between consecutive entries' data (readers must use the offsets)."""
    names = [name_field(name) for name, _ in entries]
    count = len(entries)
    table_size = ENTRY_SIZE * count
    data_start = HEADER_SIZE if table_at_end else HEADER_SIZE + table_size
    base = data_start if data_base is None else data_base
    if base > data_start:
        raise ValueError(f"data base {base} lies after the data start {data_start}")
    blob = bytearray()
    placed = []
    for index, (name, payload) in enumerate(entries):
        if index and gap:
            blob += bytes(gap)
        placed.append(PackedEntry(name, data_start + len(blob), len(payload)))
        blob += payload
    index_offset = data_start + len(blob) if table_at_end else HEADER_SIZE
    total = HEADER_SIZE + table_size + len(blob)
    table = b"".join(struct.pack("<II", entry.length, entry.offset - base) + raw
                     for entry, raw in zip(placed, names))
    header = struct.pack("<IIIII", first_word, count, total, base, index_offset)
    data = header + (bytes(blob) + table if table_at_end else table + bytes(blob))
    assert len(data) == total
    return IndexPack(data, placed, base, index_offset)


# ---- record packs ---------------------------------------------------------------------

@dataclass
class Region:
    name: str
    left: float
    top: float
    width: float
    height: float
    offset_x: float = 0.0
    offset_y: float = 0.0
    full_width: Optional[float] = None     # None: the width
    full_height: Optional[float] = None    # None: the height

    def numbers(self) -> Tuple[float, ...]:
        return (self.left, self.top, self.width, self.height, self.offset_x, self.offset_y,
                self.width if self.full_width is None else self.full_width,
                self.height if self.full_height is None else self.full_height)

    def to_json(self) -> dict:
        keys = ("left", "top", "width", "height", "offset_x", "offset_y", "full_width",
                "full_height")
        return {"name": self.name, **dict(zip(keys, self.numbers()))}


def utf8_name(name: Union[str, bytes]) -> bytes:
    raw = name if isinstance(name, bytes) else name.encode("utf-8")
    if len(raw) > 0xFFFF:
        raise ValueError("name longer than 65535 bytes")
    return struct.pack("<H", len(raw)) + raw


def region_table(regions: Iterable[Region]) -> bytes:
    """The region table before compression."""
    return b"".join(utf8_name(r.name) + struct.pack("<8f", *r.numbers()) for r in regions)


def record_header(letter: str, body_length: Optional[int], tag_bits: int = 0) -> bytes:
    """`tag_bits` sets bits the client ignores (0..5, 14..15) to check that it ignores them."""
    if len(letter) != 1 or not 0 <= ord(letter) <= 0xFF:
        raise ValueError(f"letter {letter!r}")
    if tag_bits & ~TAG_UNUSED_BITS & 0xFFFF:
        raise ValueError(f"tag bits {tag_bits:#x} overlap the letter")
    tag = struct.pack("<H", (ord(letter) << TAG_LETTER_SHIFT) | tag_bits)
    if letter in LETTERS_WITH_LENGTH:
        return tag + struct.pack("<I", body_length or 0)
    if body_length:
        raise ValueError(f"letter {letter!r} carries no body length")
    return tag


def picture_body(name: Union[str, bytes], jpeg: bytes, alpha: bytes,
                 regions: Sequence[Region] = (), *, region_count: Optional[int] = None,
                 table: Optional[bytes] = None, check: bool = True) -> bytes:
    """Body of a 'k' record. `alpha` is the compressed plane; `table` (compressed) replaces
    the table made from `regions`, and `region_count` the count, for broken records."""
    count = len(regions) if region_count is None else region_count
    raw_table = region_table(regions)
    if check and len(raw_table) > REGION_BYTES_PER_COUNT * count:
        raise ValueError(f"region table of {len(raw_table)} bytes exceeds "
                         f"{REGION_BYTES_PER_COUNT} x {count}: shorten the region names")
    packed = zlib.compress(raw_table, 9) if table is None else table
    if count > 0xFFFF or len(packed) > 0xFFFF:
        raise ValueError("too many regions for the u16 fields")
    return (utf8_name(name) + struct.pack("<HHI", count, len(packed), len(jpeg)) + packed
            + jpeg + alpha)


def picture_record(name: Union[str, bytes], jpeg: bytes, alpha_plane: bytes,
                   regions: Sequence[Region] = (), *, tag_bits: int = 0) -> bytes:
    """A whole 'k' record; `alpha_plane` is uncompressed (width x height bytes)."""
    body = picture_body(name, jpeg, zlib.compress(alpha_plane, 9), regions)
    return record_header("k", len(body), tag_bits) + body


def blocks_record(name: Union[str, bytes], first: bytes, second: bytes, *,
                  tag_bits: int = 0) -> bytes:
    """A whole 'i' record."""
    body = utf8_name(name) + struct.pack("<I", len(first)) + first + second
    return record_header("i", len(body), tag_bits) + body


def bare_record(letter: str, *, tag_bits: int = 0) -> bytes:
    """A record of a letter the client does not interpret: header only (length 0 when the
    letter has one)."""
    if letter not in LETTERS or letter in "ik":
        raise ValueError(f"letter {letter!r} is not an uninterpreted letter of the format")
    return record_header(letter, 0, tag_bits)


def record_pack(stream: bytes, *, first_word: int = 0, unpacked_length: Optional[int] = None,
                level: int = 9) -> bytes:
    length = len(stream) if unpacked_length is None else unpacked_length
    return struct.pack("<II", first_word, length) + zlib.compress(stream, level)


# ---- reading back (for the generator's own checks and listings) --------------------------

def read_index_table(data: bytes) -> List[Tuple[bytes, int, int]]:
    """(raw name, file offset, length) per entry of a well-formed index pack."""
    _, count, _, base, index = struct.unpack_from("<IIIII", data, 0)
    out = []
    for i in range(count):
        length, offset = struct.unpack_from("<II", data, index + ENTRY_SIZE * i)
        raw = data[index + ENTRY_SIZE * i + 8:index + ENTRY_SIZE * (i + 1)]
        out.append((raw.split(b"\0", 1)[0], base + offset, length))
    return out
