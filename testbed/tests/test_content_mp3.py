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


if __name__ == "__main__":
    unittest.main()
