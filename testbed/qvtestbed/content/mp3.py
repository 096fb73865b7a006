"""Silent MPEG-1 Layer III sounds built frame by frame, for sound packs.

Each frame is a 4-byte header (MPEG-1, Layer III, no CRC, 32 kbit/s, 44100 Hz, mono) and
side information and main data that are all zero: no main data and no Huffman-coded values,
so every granule decodes to 576 zero samples. A frame is 144 * 32000 / 44100 = 104 bytes
long (no padding) and lasts 1152 samples, about 26 ms.
"""

from __future__ import annotations

FRAME_HEADER = bytes([0xFF, 0xFB, 0x10, 0xC4])   # sync, MPEG-1 L3 no CRC; 32k, 44.1k; mono, original
FRAME_LENGTH = 104
SAMPLES_PER_FRAME = 1152
SAMPLE_RATE = 44100


def silent_frame() -> bytes:
    return FRAME_HEADER + bytes(FRAME_LENGTH - len(FRAME_HEADER))


def silent_mp3(seconds: float = 0.25) -> bytes:
    """At least one frame; as many as cover `seconds`."""
    frames = max(1, -(-int(seconds * SAMPLE_RATE) // SAMPLES_PER_FRAME))
    return silent_frame() * frames


def frame_count(data: bytes) -> int:
    """Frames of the layout above, one after another; raises when the bytes are not that."""
    if not data or len(data) % FRAME_LENGTH:
        raise ValueError("not a sequence of silent frames")
    for start in range(0, len(data), FRAME_LENGTH):
        if data[start:start + 4] != FRAME_HEADER:
            raise ValueError(f"no frame header at {start}")
    return len(data) // FRAME_LENGTH
