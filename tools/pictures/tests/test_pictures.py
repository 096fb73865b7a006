import struct
import unittest
import zlib

from qvpictures import font
from qvpictures.picture import CellPicture, Picture, cell_colour, draw_cells
from qvpictures.png import encode_png, png_size


def parse_png(data):
    """(width, height, rows of RGBA bytes, chunk kinds) by the PNG rules, CRCs checked."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "signature"
    at, kinds, idat, header = 8, [], b"", None
    while at < len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        crc = struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
        assert zlib.crc32(kind + body) == crc, f"CRC of {kind}"
        kinds.append(kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    assert at == len(data), "bytes after the last chunk"
    width, height, depth, colour, method, filt, interlace = header
    assert (depth, colour, method, filt, interlace) == (8, 6, 0, 0, 0)
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    assert len(raw) == stride * height
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0, "filter type"
        rows.append(line[1:])
    return width, height, rows, kinds


def pixel(rows, x, y):
    return tuple(rows[y][x * 4:x * 4 + 4])


class PngWriterTest(unittest.TestCase):
    def test_pixels_survive_encoding(self):
        rgba = bytes(range(256)) * 3      # 4 x 48... any bytes: 768 = 8 x 24 pixels
        data = encode_png(8, 24, rgba)
        width, height, rows, kinds = parse_png(data)
        self.assertEqual((width, height), (8, 24))
        self.assertEqual(b"".join(rows), rgba)
        self.assertEqual(kinds, [b"IHDR", b"IDAT", b"IEND"])
        self.assertEqual(png_size(data), (8, 24))
        # The client reads the size as big-endian values at bytes 16 and 20.
        self.assertEqual(data[16:24], bytes.fromhex("00000008 00000018"))

    def test_split_image_data_makes_several_chunks(self):
        picture = Picture(40, 30, (10, 20, 30, 255))
        picture.fill(5, 5, 10, 10, (200, 0, 0, 128))
        data = picture.png(idat_size=16)
        _, _, rows, kinds = parse_png(data)
        self.assertGreater(kinds.count(b"IDAT"), 1)
        self.assertEqual(pixel(rows, 0, 0), (10, 20, 30, 255))
        self.assertEqual(pixel(rows, 7, 7), (200, 0, 0, 128))

    def test_bad_sizes_are_refused(self):
        for width, height, rgba in ((0, 1, b""), (2, 2, b"\0" * 15)):
            with self.subTest(width=width):
                with self.assertRaises(ValueError):
                    encode_png(width, height, rgba)


class CellPictureTest(unittest.TestCase):
    def test_cells_have_their_own_colours_borders_and_labels(self):
        plan = CellPicture(120, 90, rows=3, columns=2, label="strip", hue=0.25,
                           labels=["a", "b", "c", "d", "e", "f"])
        _, _, rows, _ = parse_png(draw_cells(plan).png())
        centres = []
        for index in range(6):
            left, top, w, h = plan.cell_rect(index)
            self.assertEqual((w, h), (60, 30))
            centres.append(pixel(rows, left + 3, top + h // 2))
            self.assertEqual(centres[-1], cell_colour(0.25, index))
            corner = pixel(rows, left, top)
            self.assertNotEqual(corner, centres[-1], "border")
            self.assertEqual(corner[3], 255)
            label = {pixel(rows, x, y) for x in range(left, left + w) for y in range(top, top + h)}
            self.assertIn((16, 16, 16, 255), label, f"label of cell {index}")
        self.assertEqual(len(set(centres)), 6)

    def test_margin_is_clear_and_alpha_is_applied(self):
        plan = CellPicture(40, 20, columns=2, alpha=100, margin=3, hue=0.5)
        _, _, rows, _ = parse_png(draw_cells(plan).png())
        for x, y in ((0, 0), (2, 10), (20, 2), (39, 19)):
            self.assertEqual(pixel(rows, x, y)[3], 0, (x, y))
        self.assertEqual(pixel(rows, 5, 10)[3], 100)

    def test_gradient_fades_from_left_to_right(self):
        plan = CellPicture(50, 20, alpha="gradient", hue=0.1)
        picture = draw_cells(plan)
        alphas = [picture.pixel(x, 2)[3] for x in range(2, 48)]   # above the label
        self.assertEqual(alphas, sorted(alphas, reverse=True))
        self.assertGreater(alphas[0], 240)
        self.assertLess(alphas[-1], 60)

    def test_uneven_sizes_leave_grey_pixels_outside_the_cells(self):
        picture = draw_cells(CellPicture(23, 10, columns=2))
        self.assertEqual(picture.pixel(22, 5), (128, 128, 128, 128))

    def test_tiny_cells_still_draw(self):
        picture = draw_cells(CellPicture(10, 4, columns=10, labels=list("0123456789")))
        self.assertEqual((picture.width, picture.height), (10, 4))

    def test_text_draws_glyph_pixels(self):
        picture = Picture(12, 9)
        picture.text(1, 1, "T", (255, 255, 255, 255))
        top_row = [picture.pixel(x, 1)[3] for x in range(1, 6)]
        self.assertEqual(top_row, [255] * 5)            # the bar of the T
        self.assertEqual(picture.pixel(3, 7)[3], 255)   # its stem
        self.assertEqual(picture.pixel(1, 7)[3], 0)
        self.assertEqual(font.text_width("ab"), 11)

    def test_bad_descriptions_are_refused(self):
        for value in ({"width": 0, "height": 5}, {"width": 5, "height": 5, "rows": 6},
                      {"width": 5, "height": 5, "alpha": "half"},
                      {"width": 5, "height": 5, "colour": 1}):
            with self.subTest(value=value):
                with self.assertRaises((ValueError, TypeError)):
                    CellPicture.from_json(value)


if __name__ == "__main__":
    unittest.main()
