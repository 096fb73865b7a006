"""MPEG audio for sound packs and sound files: tones encoded with Debian's `lame`, and silent
MPEG-1 Layer III frames built by hand (for malformed packs and a tone of 0 Hz).

A tone is a sine wave written as 16-bit PCM with the `wave` module, then encoded by `lame`
(constant bit rate, an info frame with the encoder delay first, so decoders can cut the padding).

Each silent frame is a 4-byte header (MPEG-1, Layer III, no CRC, 32 kbit/s, 44100 Hz, mono) and
side information and main data that are all zero: no main data and no Huffman-coded values,
so every granule decodes to 576 zero samples. A frame is 144 * 32000 / 44100 = 104 bytes
long (no padding) and lasts 1152 samples, about 26 ms.
"""

from __future__ import annotations

import math
import os
import shutil
import struct
import subprocess
import tempfile
import wave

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


def tone_wav(frequency: float, seconds: float, rate: int = SAMPLE_RATE, channels: int = 1,
             amplitude: float = 0.5) -> bytes:
    """A sine wave as a 16-bit PCM WAV file, the same samples on every channel."""
    if channels not in (1, 2) or rate <= 0 or not 0 <= amplitude <= 1:
        raise ValueError("tone: 1 or 2 channels, a positive rate, amplitude from 0 to 1")
    count = max(1, int(seconds * rate))
    peak = int(amplitude * 32767)
    frames = bytearray()
    for i in range(count):
        sample = struct.pack("<h", round(peak * math.sin(2 * math.pi * frequency * i / rate)))
        frames += sample * channels
    with tempfile.SpooledTemporaryFile() as f:
        with wave.open(f, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(bytes(frames))
        f.seek(0)
        return f.read()


def tone_mp3(frequency: float = 440.0, seconds: float = 0.25, rate: int = SAMPLE_RATE,
             channels: int = 1, amplitude: float = 0.5, bitrate: int = 128) -> bytes:
    """A sine tone encoded as MP3 by `lame`."""
    lame = shutil.which("lame")
    if lame is None:
        raise RuntimeError("the lame encoder is not installed (Debian package lame)")
    with tempfile.TemporaryDirectory(prefix="qvtestbed-tone-") as folder:
        source = os.path.join(folder, "tone.wav")
        target = os.path.join(folder, "tone.mp3")
        with open(source, "wb") as f:
            f.write(tone_wav(frequency, seconds, rate, channels, amplitude))
        mode = "m" if channels == 1 else "s"
        subprocess.run([lame, "--quiet", "--noreplaygain", "-b", str(bitrate), "-m", mode,
                        "--resample", str(rate / 1000), source, target],
                       check=True, stdin=subprocess.DEVNULL, timeout=60)
        with open(target, "rb") as f:
            return f.read()


def sound(seconds: float = 0.25, tone: float = 440.0, rate: int = SAMPLE_RATE,
          channels: int = 1, amplitude: float = 0.5) -> bytes:
    """The "sound" member of a content description: a tone, or silent frames for tone 0."""
    if not tone:
        return silent_mp3(seconds)
    return tone_mp3(tone, seconds, rate, channels, amplitude)
