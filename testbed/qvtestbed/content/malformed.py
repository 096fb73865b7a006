"""Broken and borderline packs for the readers' tests, each selectable by name.

Every fault says what a careful reader must do with it:

- "refused": the pack (or at least the faulty entry or record) is refused, and nothing is
  read outside the file or the unpacked stream;
- "bounded": the reader may refuse or make the best of it (cut a name at its field, leave a
  plane opaque, cap an allocation), but reads and writes nothing out of bounds;
- "accepted": the bytes follow the format (sometimes in an unusual way) and must load as the
  description says.

    from qvtestbed.content import malformed
    data = malformed.build("data_length_wraps")
    malformed.FAULTS["data_length_wraps"].extension   # ".enc"
"""

from __future__ import annotations

import functools
import struct
import zlib
from dataclasses import dataclass
from typing import Callable, Dict

from qvpictures.picture import CellPicture, draw_cells

from . import mp3, packs
from .jpeg import encode_jpeg

REFUSED, BOUNDED, ACCEPTED = "refused", "bounded", "accepted"

PICTURE_SIZE = (16, 12)


@dataclass(frozen=True)
class Fault:
    name: str
    extension: str
    expect: str
    description: str
    build: Callable[[], bytes]


FAULTS: Dict[str, Fault] = {}


def _fault(extension: str, expect: str, description: str):
    def register(fn: Callable[[], bytes]) -> Callable[[], bytes]:
        name = fn.__name__.lstrip("_")
        FAULTS[name] = Fault(name, extension, expect, description, fn)
        return fn
    return register


def build(name: str) -> bytes:
    if name not in FAULTS:
        raise KeyError(f"no malformed pack named {name!r}; known: {', '.join(sorted(FAULTS))}")
    return FAULTS[name].build()


@functools.lru_cache(maxsize=None)
def _picture():
    return draw_cells(CellPicture(*PICTURE_SIZE, rows=1, columns=2, labels=["a", "b"]))


@functools.lru_cache(maxsize=None)
def _png() -> bytes:
    return _picture().png()


@functools.lru_cache(maxsize=None)
def _jpeg() -> bytes:
    return encode_jpeg(_picture())


def _two_pictures(**options) -> bytes:
    return packs.index_pack([("a.png", _png()), ("b.png", _png())], **options).data


def _patch(data: bytes, offset: int, fmt: str, *values) -> bytes:
    out = bytearray(data)
    struct.pack_into(fmt, out, offset, *values)
    return bytes(out)


ENTRY1 = packs.HEADER_SIZE + packs.ENTRY_SIZE     # second entry of a table after the header


# ---- index packs ----------------------------------------------------------------------

@_fault(".enc", REFUSED, "an empty file: no header at all")
def _empty_file() -> bytes:
    return b""


@_fault(".enc", REFUSED, "a file of 12 bytes, cut inside the header")
def _short_header() -> bytes:
    return _two_pictures()[:12]


@_fault(".enc", REFUSED, "total size differs from the file and the index offset is not 20 "
        "(the client's \"resource version too old\" case)")
def _old_version() -> bytes:
    data = _two_pictures(table_at_end=True)
    return _patch(data, 8, "<I", len(data) + 1)


@_fault(".enc", REFUSED, "an entry count of 1000 with a table that holds 2 entries")
def _count_past_end() -> bytes:
    return _patch(_two_pictures(), 4, "<I", 1000)


@_fault(".enc", REFUSED, "an entry count of 63161284, whose table size 68 x count wraps past "
        "2^32 to 16 bytes")
def _count_wraps() -> bytes:
    return _patch(_two_pictures(), 4, "<I", 63161284)


@_fault(".enc", REFUSED, "an index offset past the end; the total size matches the file")
def _index_offset_past_end() -> bytes:
    data = _two_pictures()
    return _patch(data, 16, "<I", len(data) + 100)


@_fault(".enc", REFUSED, "the second entry's data offset points past the end of the file")
def _data_offset_past_end() -> bytes:
    data = _two_pictures()
    return _patch(data, ENTRY1 + 4, "<I", len(data))


@_fault(".enc", REFUSED, "the second entry's data length runs past the end of the file")
def _data_length_past_end() -> bytes:
    data = _two_pictures()
    return _patch(data, ENTRY1, "<I", len(_png()) + 1)


@_fault(".enc", REFUSED, "data base + data offset wraps past 2^32 to a place inside the file")
def _data_offset_wraps() -> bytes:
    data = _two_pictures()
    base = struct.unpack_from("<I", data, 12)[0]
    return _patch(data, ENTRY1 + 4, "<I", (0x100000000 - base + 24) & 0xFFFFFFFF)


@_fault(".enc", REFUSED, "offset + length of the second entry wraps past 2^32")
def _data_length_wraps() -> bytes:
    return _patch(_two_pictures(), ENTRY1, "<I", 0xFFFFFFF0)


@_fault(".enc", REFUSED, "a valid pack cut inside its last entry's data; the header still "
        "announces the whole size and the index offset is 20, so the header is accepted")
def _truncated_data() -> bytes:
    return _two_pictures()[:-30]


@_fault(".enc", BOUNDED, "the first entry's name fills all 60 bytes with no terminating zero")
def _name_unterminated() -> bytes:
    data = bytearray(_two_pictures())
    data[packs.HEADER_SIZE + 8:packs.HEADER_SIZE + 68] = b"N" * 60
    return bytes(data)


@_fault(".enc", BOUNDED, "the second entry holds 10 bytes, too few for a PNG header (the "
        "width and height are read at bytes 16 and 20)")
def _png_too_short() -> bytes:
    return packs.index_pack([("a.png", _png()), ("b.png", _png()[:10])]).data


@_fault(".enc", ACCEPTED, "the second entry's PNG header is intact but its image data is "
        "not a zlib stream: registered with its size, the texture cannot be made")
def _png_not_decodable() -> bytes:
    png = bytearray(_png())
    idat = png.index(b"IDAT") + 4
    png[idat:idat + 8] = b"\xde\xad\xbe\xef" * 2
    return packs.index_pack([("a.png", _png()), ("b.png", bytes(png))]).data


@_fault(".enc", ACCEPTED, "a pack of 0 entries: accepted, registers nothing")
def _zero_entries() -> bytes:
    return packs.index_pack([]).data


@_fault(".enc", ACCEPTED, "the total-size field is wrong but the index offset is 20")
def _size_field_wrong() -> bytes:
    data = _two_pictures()
    return _patch(data, 8, "<I", len(data) + 999)


@_fault(".enc", ACCEPTED, "the entry table after the data (index offset not 20), the total "
        "size exact, a data base of 0 (absolute offsets) and a gap between entries")
def _table_at_end() -> bytes:
    return _two_pictures(table_at_end=True, data_base=0, gap=3)


@_fault(".enc", ACCEPTED, "an entry name of 59 bytes: the name and its zero fill the field")
def _name_59_bytes() -> bytes:
    return packs.index_pack([("n" * 55 + ".png", _png())]).data


@_fault(".aud", ACCEPTED, "a sound pack whose second entry is not MPEG audio: the pack loads, "
        "that sound gets no buffer")
def _sound_not_mpeg() -> bytes:
    return packs.index_pack([("ok.mp3", mp3.silent_mp3(0.1)),
                             ("bad.mp3", b"not an mpeg stream" * 4)]).data


@_fault(".aud", REFUSED, "a sound pack cut inside its last entry")
def _sound_truncated() -> bytes:
    return packs.index_pack([("ok.mp3", mp3.silent_mp3(0.1)),
                             ("cut.mp3", mp3.silent_mp3(0.1))]).data[:-50]


# ---- record packs ---------------------------------------------------------------------

def _k_body(name=b"pic", count=None, table=None, z=None, jpeg=None, j=None, alpha=None,
            name_length=None) -> bytes:
    """A 'k' body whose fields may lie about their lengths."""
    w, h = PICTURE_SIZE
    regions = [packs.Region("left", 0, 0, w // 2, h), packs.Region("right", w // 2, 0, w // 2, h)]
    table = zlib.compress(packs.region_table(regions)) if table is None else table
    jpeg = _jpeg() if jpeg is None else jpeg
    alpha = zlib.compress(_picture().alpha_plane()) if alpha is None else alpha
    count = len(regions) if count is None else count
    return (struct.pack("<H", len(name) if name_length is None else name_length) + name
            + struct.pack("<HHI", count, len(table) if z is None else z,
                          len(jpeg) if j is None else j)
            + table + jpeg + alpha)


def _k(body: bytes, length=None, tag_bits=0) -> bytes:
    return packs.record_header("k", len(body) if length is None else length, tag_bits) + body


def _mfd(stream: bytes, **options) -> bytes:
    return packs.record_pack(stream, **options)


def _plane(size: int) -> bytes:
    return zlib.compress(bytes([0x80]) * size)


@_fault(".mfd", REFUSED, "a file of 6 bytes: no unpacked length, no stream")
def _mfd_short_file() -> bytes:
    return _mfd(_k(_k_body()))[:6]


@_fault(".mfd", REFUSED, "the bytes after the 8-byte header are not a zlib stream")
def _mfd_not_zlib() -> bytes:
    return struct.pack("<II", 0, 100) + b"this is not a zlib stream at all" * 2


@_fault(".mfd", REFUSED, "the zlib stream is cut in half")
def _mfd_stream_truncated() -> bytes:
    data = _mfd(_k(_k_body()))
    return data[:8 + (len(data) - 8) // 2]


@_fault(".mfd", REFUSED, "the unpacked length announces fewer bytes than the stream inflates to")
def _mfd_length_too_small() -> bytes:
    stream = _k(_k_body())
    return _mfd(stream, unpacked_length=len(stream) - 10)


@_fault(".mfd", ACCEPTED, "the unpacked length announces 100 bytes more than the stream holds; "
        "the stream's real length counts")
def _mfd_length_too_large() -> bytes:
    stream = _k(_k_body())
    return _mfd(stream, unpacked_length=len(stream) + 100)


@_fault(".mfd", BOUNDED, "the unpacked length announces 0xFFFFFFF0 bytes for a small stream: "
        "no allocation of that size")
def _mfd_length_huge() -> bytes:
    return _mfd(_k(_k_body()), unpacked_length=0xFFFFFFF0)


@_fault(".mfd", REFUSED, "a 'k' record whose body length runs past the end of the stream")
def _record_past_end() -> bytes:
    body = _k_body()
    return _mfd(_k(body, length=len(body) + 50))


@_fault(".mfd", REFUSED, "the stream ends 5 bytes into a 6-byte record header (more than 4 "
        "bytes remain, so a header is read)")
def _header_cut() -> bytes:
    return _mfd(_k(_k_body()) + packs.record_header("e", 0)[:5])


@_fault(".mfd", REFUSED, "a record of the letter 'z', outside the format's 'd' to 'q'")
def _unknown_letter() -> bytes:
    return _mfd(struct.pack("<HI", ord("z") << packs.TAG_LETTER_SHIFT, 0) + _k(_k_body()))


@_fault(".mfd", REFUSED, "a 'k' record whose name length runs past its body")
def _k_name_past_body() -> bytes:
    return _mfd(_k(_k_body(name_length=5000)))


@_fault(".mfd", REFUSED, "a 'k' record whose region table length runs past its body")
def _k_table_past_body() -> bytes:
    return _mfd(_k(_k_body(z=0xFFFF)))


@_fault(".mfd", REFUSED, "a 'k' record whose JPEG length runs past its body")
def _k_jpeg_past_body() -> bytes:
    return _mfd(_k(_k_body(j=0x7FFFFFF0)))


@_fault(".mfd", REFUSED, "a region table that inflates to more than 64 x count bytes")
def _k_table_larger() -> bytes:
    long_names = [packs.Region("r" * 100, 0, 0, 1, 1), packs.Region("s" * 100, 0, 0, 1, 1)]
    return _mfd(_k(_k_body(table=zlib.compress(packs.region_table(long_names)))))


@_fault(".mfd", REFUSED, "a region count of 2 with a region table that is not a zlib stream")
def _k_table_not_zlib() -> bytes:
    return _mfd(_k(_k_body(table=b"garbage, not zlib")))


@_fault(".mfd", REFUSED, "a region count of 3 with a table that holds only 2 regions")
def _k_table_short() -> bytes:
    return _mfd(_k(_k_body(count=3)))


@_fault(".mfd", REFUSED, "a region whose name length runs past the inflated table")
def _k_region_name_past_table() -> bytes:
    table = struct.pack("<H", 60) + b"abc" + bytes(32)
    return _mfd(_k(_k_body(count=1, table=zlib.compress(table))))


@_fault(".mfd", BOUNDED, "an alpha plane that inflates to more than width x height bytes")
def _k_alpha_larger() -> bytes:
    w, h = PICTURE_SIZE
    return _mfd(_k(_k_body(alpha=_plane(w * h * 4))))


@_fault(".mfd", BOUNDED, "an alpha plane that inflates to fewer than width x height bytes")
def _k_alpha_smaller() -> bytes:
    w, h = PICTURE_SIZE
    return _mfd(_k(_k_body(alpha=_plane(w * h // 2))))


@_fault(".mfd", BOUNDED, "an alpha plane that is not a zlib stream")
def _k_alpha_not_zlib() -> bytes:
    return _mfd(_k(_k_body(alpha=b"not zlib")))


@_fault(".mfd", ACCEPTED, "a 'k' record whose JPEG does not decode: the regions register, "
        "the picture gets no texture")
def _k_jpeg_not_decodable() -> bytes:
    return _mfd(_k(_k_body(jpeg=b"\xff\xd8\xff\xfe garbage, not a JPEG \xff\xd9")))


@_fault(".mfd", REFUSED, "an 'i' record whose first block length runs past its body")
def _i_block_past_body() -> bytes:
    body = packs.utf8_name("blocks") + struct.pack("<I", 1000) + b"xyz"
    return _mfd(packs.record_header("i", len(body)) + body)


@_fault(".mfd", ACCEPTED, "an unpacked stream of 4 bytes: no records, still a success")
def _stream_4_bytes() -> bytes:
    return _mfd(packs.bare_record("d") * 2)


@_fault(".mfd", ACCEPTED, "a 'k' record with no regions: only its default node")
def _k_no_regions() -> bytes:
    return _mfd(_k(_k_body(count=0, table=zlib.compress(b""))))


@_fault(".mfd", ACCEPTED, "records whose tags set the bits the reader ignores (0..5, 14, 15)")
def _tag_extra_bits() -> bytes:
    return _mfd(packs.bare_record("q", tag_bits=0xC03F) + _k(_k_body(), tag_bits=0x8015))


@_fault(".mfd", ACCEPTED, "an 'e' record whose announced body is a whole 'k' record: the "
        "reader moves past the 'e' header only, so it reads that 'k' record as the next one")
def _uninterpreted_length() -> bytes:
    inner = _k(_k_body())
    return _mfd(packs.record_header("e", len(inner)) + inner)
