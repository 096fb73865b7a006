"""A strict reader of the suite's resource packs, written for the generator's tests.

It follows the format as the client documents it and refuses (PackError) anything that
would make a reader step outside the file, the unpacked stream, a record body or a field.
"""

import struct
import zlib

LENGTH_LETTERS = "efghijklmno"
ALL_LETTERS = "defghijklmnopq"
MAX_UNPACKED = 64 * 1024 * 1024


class PackError(Exception):
    pass


def _u16(data, at, end):
    if at + 2 > end:
        raise PackError(f"u16 at {at} past {end}")
    return struct.unpack_from("<H", data, at)[0]


def _u32(data, at, end):
    if at + 4 > end:
        raise PackError(f"u32 at {at} past {end}")
    return struct.unpack_from("<I", data, at)[0]


def read_index_pack(data, pictures=True):
    """[(name bytes, file offset, bytes)] of an index pack."""
    if len(data) < 20:
        raise PackError("no header")
    _, count, total, base, index = struct.unpack_from("<5I", data, 0)
    if total != len(data) and index != 20:
        raise PackError("old version")
    if index + 68 * count > len(data):
        raise PackError("table past the end")
    entries = []
    for i in range(count):
        at = index + 68 * i
        length, offset = struct.unpack_from("<II", data, at)
        field = data[at + 8:at + 68]
        if b"\0" not in field:
            raise PackError("name without terminator")
        start = base + offset
        if start + length > len(data):
            raise PackError(f"entry {i} data past the end")
        blob = data[start:start + length]
        if pictures and length < 24:
            raise PackError(f"entry {i} too short for a PNG header")
        entries.append((field.split(b"\0", 1)[0], start, blob))
    return entries


def _inflate(data, limit, what):
    d = zlib.decompressobj()
    try:
        out = d.decompress(data, limit + 1)
    except zlib.error as exc:
        raise PackError(f"{what}: {exc}")
    if len(out) > limit:
        raise PackError(f"{what} inflates past {limit} bytes")
    if not d.eof:
        raise PackError(f"{what}: stream incomplete")
    return out


def read_record_pack(data):
    """(unpacked stream, [records]); a record is a dict with its letter and, for 'i' and 'k',
    its fields (the alpha plane still compressed)."""
    if len(data) < 8:
        raise PackError("no header")
    declared = struct.unpack_from("<I", data, 4)[0]
    if declared > MAX_UNPACKED:
        raise PackError("unpacked length too large")
    stream = _inflate(data[8:], declared, "stream")
    records = []
    pos, end = 0, len(stream)
    while end - pos > 4:
        tag = _u16(stream, pos, end)
        letter = chr((tag >> 6) & 0xFF)
        if letter not in ALL_LETTERS:
            raise PackError(f"letter {letter!r}")
        if letter not in LENGTH_LETTERS:
            records.append({"letter": letter})
            pos += 2
            continue
        length = _u32(stream, pos + 2, end)
        body = pos + 6
        if letter not in "ik":
            records.append({"letter": letter, "length": length})
            pos = body
            continue
        body_end = body + length
        if body_end > end:
            raise PackError("record past the end")
        n = _u16(stream, body, body_end)
        if body + 2 + n > body_end:
            raise PackError("name past the body")
        name = stream[body + 2:body + 2 + n]
        at = body + 2 + n
        if letter == "i":
            m = _u32(stream, at, body_end)
            if at + 4 + m > body_end:
                raise PackError("first block past the body")
            records.append({"letter": "i", "name": name, "first": stream[at + 4:at + 4 + m],
                            "second": stream[at + 4 + m:body_end]})
        else:
            c = _u16(stream, at, body_end)
            z = _u16(stream, at + 2, body_end)
            j = _u32(stream, at + 4, body_end)
            at += 8
            if at + z + j > body_end:
                raise PackError("table or JPEG past the body")
            table = _inflate(stream[at:at + z], 64 * c, "region table")
            regions, t = [], 0
            for _ in range(c):
                rn = _u16(table, t, len(table))
                if t + 2 + rn + 32 > len(table):
                    raise PackError("region past the table")
                regions.append((table[t + 2:t + 2 + rn],
                                struct.unpack_from("<8f", table, t + 2 + rn)))
                t += 2 + rn + 32
            records.append({"letter": "k", "name": name, "regions": regions,
                            "jpeg": stream[at + z:at + z + j], "alpha": stream[at + z + j:body_end],
                            "tag": tag})
        pos = body_end
    return stream, records


def inflate_alpha(compressed, width, height):
    """The alpha plane, which must hold exactly width x height bytes."""
    plane = _inflate(compressed, width * height, "alpha plane")
    if len(plane) != width * height:
        raise PackError(f"alpha plane of {len(plane)} bytes for {width}x{height}")
    return plane
