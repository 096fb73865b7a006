import ctypes
import ctypes.util
import unittest

from qvtestbed.content import mp3

BITRATES_L3 = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]


def frame_header(data):
    """The fields of an MPEG audio frame header, read bit by bit."""
    word = int.from_bytes(data[:4], "big")
    return {"sync": word >> 21, "version": word >> 19 & 3, "layer": word >> 17 & 3,
            "no_crc": word >> 16 & 1, "bitrate": BITRATES_L3[word >> 12 & 15] * 1000,
            "rate": [44100, 48000, 32000][word >> 10 & 3], "padding": word >> 9 & 1,
            "mode": word >> 6 & 3}


def decode_with_mpg123(data):
    """Samples decoded by libmpg123, or None when the library is not there."""
    name = ctypes.util.find_library("mpg123")
    if not name:
        return None
    lib = ctypes.CDLL(name)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_init()
    handle = ctypes.c_void_p(lib.mpg123_new(None, None))
    lib.mpg123_open_feed(handle)
    out = ctypes.create_string_buffer(1 << 20)
    done = ctypes.c_size_t()
    total, source = bytearray(), data
    for _ in range(1000):
        lib.mpg123_decode(handle, source, ctypes.c_size_t(len(source)), out,
                          ctypes.c_size_t(len(out)), ctypes.byref(done))
        source = b""
        total += out.raw[:done.value]
        if done.value == 0 and total:
            break
    lib.mpg123_delete(handle)
    return bytes(total)


class SilentMp3Test(unittest.TestCase):
    def test_frames_are_mpeg1_layer3_of_the_announced_length(self):
        data = mp3.silent_mp3(0.3)
        self.assertEqual(mp3.frame_count(data), 12)      # 0.3 s of 44100 Hz in 1152-sample frames
        header = frame_header(data)
        self.assertEqual(header, {"sync": 0x7FF, "version": 3, "layer": 1, "no_crc": 1,
                                  "bitrate": 32000, "rate": 44100, "padding": 0, "mode": 3})
        self.assertEqual(144 * header["bitrate"] // header["rate"], len(data) // 12)
        self.assertEqual(mp3.silent_mp3(0), mp3.silent_frame())

    def test_decodes_to_silence(self):
        data = mp3.silent_mp3(0.1)
        samples = decode_with_mpg123(data)
        if samples is None:
            self.skipTest("libmpg123 not installed")
        self.assertEqual(len(samples), mp3.frame_count(data) * 1152 * 2)   # 16-bit mono
        self.assertFalse(any(samples))


class ToneMp3Test(unittest.TestCase):
    def test_tone_decodes_to_a_sine_of_its_frequency(self):
        data = mp3.sound(seconds=0.5, tone=440)
        self.assertEqual(frame_header(data)["sync"], 0x7FF)
        self.assertEqual(frame_header(data)["rate"], 44100)
        samples = decode_with_mpg123(data)
        if samples is None:
            self.skipTest("libmpg123 not installed")
        values = [int.from_bytes(samples[i:i + 2], "little", signed=True)
                  for i in range(0, len(samples) - 1, 2)]
        # The middle of the sound, away from the encoder's fade in and padding.
        middle = values[len(values) // 4: len(values) // 4 + 44100 // 5]
        crossings = sum(1 for a, b in zip(middle, middle[1:]) if a < 0 <= b)
        self.assertAlmostEqual(crossings, 88, delta=2)          # 440 Hz over 0.2 s
        self.assertGreater(max(middle), 0.4 * 32767)           # amplitude 0.5, lossy
        self.assertLess(max(middle), 0.6 * 32767)

    def test_tone_zero_is_silent_frames(self):
        self.assertEqual(mp3.sound(seconds=0.1, tone=0), mp3.silent_mp3(0.1))

    def test_wave_of_a_stereo_tone_has_its_format(self):
        import io
        import wave
        with wave.open(io.BytesIO(mp3.tone_wav(1000, 0.01, rate=8000, channels=2))) as w:
            self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate(),
                              w.getnframes()), (2, 2, 8000, 80))


if __name__ == "__main__":
    unittest.main()
