"""PNG files for RGBA pictures: 8 bits per channel, colour type 6, no interlace.

Rows use filter type 0 (none), which every decoder reads; `idat_size` splits the compressed
data over several IDAT chunks so readers see more than the one-chunk case.
"""

from __future__ import annotations

import struct
import zlib
from typing import Optional

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind: bytes, data: bytes) -> bytes:
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def encode_png(width: int, height: int, rgba: bytes, *, idat_size: Optional[int] = None,
               level: int = 6) -> bytes:
    if width <= 0 or height <= 0:
        raise ValueError(f"picture size {width}x{height}")
    stride = width * 4
    if len(rgba) != stride * height:
        raise ValueError(f"{len(rgba)} pixel bytes for {width}x{height}")
    raw = bytearray()
    for row in range(height):
        raw.append(0)
        raw += rgba[row * stride:(row + 1) * stride]
    packed = zlib.compress(bytes(raw), level)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    parts = [SIGNATURE, chunk(b"IHDR", ihdr)]
    step = idat_size or len(packed) or 1
    for start in range(0, len(packed), step):
        parts.append(chunk(b"IDAT", packed[start:start + step]))
    parts.append(chunk(b"IEND", b""))
    return b"".join(parts)


def png_size(data: bytes) -> tuple:
    """(width, height) from the header chunk: the big-endian values at bytes 16 and 20."""
    if len(data) < 24 or not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])
