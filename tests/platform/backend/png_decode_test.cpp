/*
 * Checks the direct PNG decoder against the toolkit path, texel for texel, on files that libpng
 * writes for each colour type, bit depth, interlacing, transparency kind and a few ancillary
 * chunks. It also checks tRNS key colours, file against memory decoding, use of the decode arena's
 * block, and the refusal of spoiled files. WritePng turns a PngCase into file bytes with RawRows,
 * Palette and FirstTexel, and FirstDifference reports the first texel that differs. The bad-file
 * cases start from one valid 64x48 RGBA file and spoil it through WithSize or IdatStart.
 */
#include "platform/backend/png_decode.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/png_decode_arena.h"
#include "platform/backend/renderer.h"

namespace {

using qvwin::backend::DecodeImage;
using qvwin::backend::DecodeImageFile;
using qvwin::backend::DecodeImageThroughToolkit;
using qvwin::backend::DecodePng;
using qvwin::backend::Image;
using qvwin::backend::ImageKind;
using qvwin::backend::PngDecodeMemory;
using Bytes = std::vector<uint8_t>;

// Selects the one ancillary chunk WritePng adds, if any.
enum class Extra { kNone, kGamma, kSrgb, kTexts, kColourProfile };

// One PNG to write: its header, and what the palette, tRNS and extra chunks hold.
struct PngCase {
  // Used as the test name suffix, so it must be unique within its list.
  const char* name;
  int width, height, depth, colorType;
  bool interlaced = false;
  std::vector<uint8_t> paletteAlpha = {};  // a palette picture's tRNS entries
  bool keyColour = false;             // a grey or RGB picture's tRNS colour (the first pixel's)
  Extra extra = Extra::kNone;
  std::vector<uint8_t> alphabet = {};  // the bytes the texels are made of; empty: any byte
};

// Samples per texel; palette and grey pictures have one.
int Channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// Bits per row rounded up to whole bytes, with no filter byte, since libpng adds that itself:
// palette1 at width 37 takes (37 + 7) / 8 = 5 bytes, and rgba16 takes 37 * 4 * 16 / 8 = 296.
size_t RowBytes(const PngCase& c) { return (static_cast<size_t>(c.width) * Channels(c.colorType) * c.depth + 7) / 8; }

// Texel bytes from a fixed sequence; a palette picture's indices all name an entry, as its
// palette has 2^depth of them.
Bytes RawRows(const PngCase& c) {
  Bytes raw(RowBytes(c) * c.height);
  // The seed depends only on width and depth, so each run writes the same texels, and a case and
  // its copy without a key get identical rows.
  uint32_t state = 0x12345u + static_cast<uint32_t>(c.width * 31 + c.depth);
  for (uint8_t& byte : raw) {
    state = state * 1664525u + 1013904223u;
    // The top byte of the linear congruential state is taken rather than the low bits.
    const uint8_t value = static_cast<uint8_t>(state >> 24);
    byte = c.alphabet.empty() ? value : c.alphabet[value % c.alphabet.size()];
  }
  return raw;
}

// Entry 5 has entry 0's colour: a key by colour would make it transparent with entry 0.
std::vector<png_color> Palette(int entries) {
  // Channel values wrap in png_byte: entry 2 is {74, 189, 93}, since 2 * 173 + 3 = 349 wraps to
  // 93.
  std::vector<png_color> palette(entries);
  for (int i = 0; i < entries; ++i)
    palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(i * 91 + 7), static_cast<png_byte>(i * 173 + 3)};
  if (entries > 5) palette[5] = palette[0];
  return palette;
}

// libpng's write callback; the io pointer is the output vector handed to png_set_write_fn in
// WritePng.
void AppendBytes(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}
// Nothing is buffered, so there is nothing to flush.
void NoFlush(png_structp) {}

// The key colour of a grey or RGB picture: its first texel, as the file stores it.
png_color_16 FirstTexel(const PngCase& c, const Bytes& raw) {
  png_color_16 key{};
  auto sample = [&](int channel) -> png_uint_16 {
    // 16-bit samples are stored big-endian in two bytes per channel, and 8-bit samples in one.
    if (c.depth == 16) return static_cast<png_uint_16>(raw[channel * 2] << 8 | raw[channel * 2 + 1]);
    if (c.depth == 8) return raw[channel];
    // Depths below 8 occur only for grey here, so the first texel is the top depth bits of byte 0:
    // grey2 with byte 0xB4 gives 0xB4 >> 6 = 2.
    return static_cast<png_uint_16>(raw[0] >> (8 - c.depth));
  };
  if (c.colorType == PNG_COLOR_TYPE_GRAY) {
    key.gray = sample(0);
  } else {
    key.red = sample(0);
    key.green = sample(1);
    key.blue = sample(2);
  }
  return key;
}

// Chunks are set in a fixed order: IHDR, then PLTE, then tRNS, then the extra chunk.
// png_write_info writes them all before any row is written.
Bytes WritePng(const PngCase& c) {
  Bytes out;
  const Bytes raw = RawRows(c);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, c.width, c.height, c.depth, c.colorType,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
    palette = Palette(1 << c.depth);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  std::vector<uint8_t> alpha = c.paletteAlpha;
  // A tRNS list shorter than the palette leaves the remaining entries opaque, as PNG defines it:
  // {0} makes only entry 0 transparent.
  if (!alpha.empty()) png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  png_color_16 key = FirstTexel(c, raw);
  // The key is computed for every case but is passed to libpng only when keyColour is set; no case
  // sets both a palette list and a key colour.
  if (c.keyColour) png_set_tRNS(png, info, nullptr, 0, &key);
  // One uncompressed tEXt chunk and one zTXt chunk, so the decoder has to read past both kinds.
  png_text texts[2] = {};
  texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[0].key = const_cast<char*>("Title");
  texts[0].text = const_cast<char*>("a picture");
  texts[1].compression = PNG_TEXT_COMPRESSION_zTXt;
  texts[1].key = const_cast<char*>("Comment");
  texts[1].text = const_cast<char*>("a longer comment, compressed in the file");
  switch (c.extra) {
    // png_fixed_point counts 100000 per unit, so this stores a gamma of about 0.33333.
    case Extra::kGamma: png_set_gAMA_fixed(png, info, 100000 / 3); break;
    case Extra::kSrgb: png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL); break;
    case Extra::kTexts: png_set_text(png, info, texts, 2); break;
    case Extra::kColourProfile: {
      // An RGB monitor's profile header without tags: libpng's reader drops it with a warning.
      png_byte profile[132] = {0, 0, 0, 132, 0, 0, 0, 0, 2, 0x10};
      std::memcpy(profile + 12, "mntrRGB XYZ ", 12);
      std::memcpy(profile + 36, "acsp", 4);
      const png_byte d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
      std::memcpy(profile + 68, d50, sizeof(d50));
      png_set_iCCP(png, info, "monitor", 0, profile, sizeof(profile));
      break;
    }
    case Extra::kNone: break;
  }
  png_write_info(png, info);
  // Returns 7 for Adam7 and 1 otherwise. Each pass is given every full row, and libpng picks out
  // the texels that belong to that pass.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < c.height; ++y) png_write_row(png, raw.data() + RowBytes(c) * y);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An empty result means equal, so EXPECT_EQ against "" prints the first mismatch when a test
// fails.
std::string FirstDifference(const Image& expected, const Image& actual) {
  if (expected.width != actual.width || expected.height != actual.height)
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  // Only the common prefix is compared, so a count mismatch is reported after any texel that
  // differs.
  for (size_t i = 0; i < expected.pixels.size() && i < actual.pixels.size(); ++i) {
    if (expected.pixels[i] != actual.pixels[i]) {
      char text[96];
      std::snprintf(text, sizeof(text), "texel %zu: %08x, expected %08x", i, actual.pixels[i], expected.pixels[i]);
      return text;
    }
  }
  if (expected.pixels.size() != actual.pixels.size()) return "texel count differs";
  return "";
}

// With only two byte values, texels often repeat the first texel's samples. An 8-bit RGB texel
// matches with odds of 1 in 8, so about 106 of 851 texels take the key.
const std::vector<uint8_t> kTwoBytes = {0x10, 0x80};

// Fields in order: name, width, height, depth, colour type, interlaced, palette alpha, key colour,
// extra chunk, alphabet. The 37x23 size leaves part-byte rows at low depths and partial Adam7
// blocks.
const PngCase kCases[] = {
    {"rgba8", 37, 23, 8, PNG_COLOR_TYPE_RGB_ALPHA},
    {"rgba16", 37, 23, 16, PNG_COLOR_TYPE_RGB_ALPHA},
    {"rgb8", 37, 23, 8, PNG_COLOR_TYPE_RGB},
    {"rgb16", 37, 23, 16, PNG_COLOR_TYPE_RGB},
    {"rgb8_key_colour", 37, 23, 8, PNG_COLOR_TYPE_RGB, false, {}, true, Extra::kNone, kTwoBytes},
    {"palette8", 37, 23, 8, PNG_COLOR_TYPE_PALETTE},
    {"palette4", 37, 23, 4, PNG_COLOR_TYPE_PALETTE},
    {"palette2", 37, 23, 2, PNG_COLOR_TYPE_PALETTE},
    {"palette1", 37, 23, 1, PNG_COLOR_TYPE_PALETTE},
    {"palette_first_entry_transparent", 37, 23, 4, PNG_COLOR_TYPE_PALETTE, false, {0}},
    {"palette_one_transparent_among_opaque", 37, 23, 4, PNG_COLOR_TYPE_PALETTE, false, {255, 255, 0, 255}},
    {"palette_two_transparent", 37, 23, 4, PNG_COLOR_TYPE_PALETTE, false, {0, 255, 0}},
    {"palette_translucent", 37, 23, 8, PNG_COLOR_TYPE_PALETTE, false, {0, 128, 255, 7}},
    {"palette_trns_all_opaque", 37, 23, 4, PNG_COLOR_TYPE_PALETTE, false, {255, 255}},
    {"grey1", 37, 23, 1, PNG_COLOR_TYPE_GRAY},
    {"grey2", 37, 23, 2, PNG_COLOR_TYPE_GRAY},
    {"grey4", 37, 23, 4, PNG_COLOR_TYPE_GRAY},
    {"grey8", 37, 23, 8, PNG_COLOR_TYPE_GRAY},
    {"grey16", 37, 23, 16, PNG_COLOR_TYPE_GRAY},
    {"grey_alpha8", 37, 23, 8, PNG_COLOR_TYPE_GRAY_ALPHA},
    {"grey_alpha16", 37, 23, 16, PNG_COLOR_TYPE_GRAY_ALPHA},
    {"interlaced_rgba8", 37, 23, 8, PNG_COLOR_TYPE_RGB_ALPHA, true},
    {"interlaced_rgb16", 37, 23, 16, PNG_COLOR_TYPE_RGB, true},
    {"interlaced_palette_key", 37, 23, 2, PNG_COLOR_TYPE_PALETTE, true, {0}},
    {"interlaced_grey1", 37, 23, 1, PNG_COLOR_TYPE_GRAY, true},
    {"interlaced_one_texel", 1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, true},
    {"interlaced_3x2", 3, 2, 8, PNG_COLOR_TYPE_RGB, true},
    {"gamma_chunk", 37, 23, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, {}, false, Extra::kGamma},
    {"srgb_chunk", 37, 23, 8, PNG_COLOR_TYPE_RGB, false, {}, false, Extra::kSrgb},
    {"text_chunks", 37, 23, 8, PNG_COLOR_TYPE_PALETTE, false, {}, false, Extra::kTexts},
    {"colour_profile_chunk", 37, 23, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, {}, false, Extra::kColourProfile},
    {"wide", 1500, 3, 8, PNG_COLOR_TYPE_RGB_ALPHA},
};

class PngDecodeVariant : public ::testing::TestWithParam<PngCase> {};

// The toolkit decode is the reference, and DecodeImage must match it too while reporting the kind.
TEST_P(PngDecodeVariant, GivesTheTexelsOfTheToolkitPath) {
  const Bytes png = WritePng(GetParam());
  Image toolkit;
  ASSERT_TRUE(DecodeImageThroughToolkit(png.data(), png.size(), &toolkit));
  Image direct;
  ASSERT_TRUE(DecodePng(png.data(), png.size(), &direct));
  EXPECT_EQ(FirstDifference(toolkit, direct), "");
  // DecodeImage takes this path and still names the kind.
  Image through;
  ImageKind kind = ImageKind::kUnknown;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), &through, &kind));
  EXPECT_EQ(kind, ImageKind::kPng);
  EXPECT_EQ(FirstDifference(toolkit, through), "");
}

INSTANTIATE_TEST_SUITE_P(PngDecode, PngDecodeVariant, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

// Whether texel `index` of a non-interlaced grey or RGB picture has the same samples as its
// first texel, compared as stored (all 16 bits of a 16-bit sample).
bool SamplesMatchFirstTexel(const PngCase& c, const Bytes& raw, size_t index) {
  // The texel's column and row; samples are packed most significant bit first.
  const size_t x = index % c.width, y = index / c.width;
  const int bits = Channels(c.colorType) * c.depth;
  for (int bit = 0; bit < bits; ++bit) {
    const size_t at = x * bits + bit;
    // Bit `bit` of the first texel, which starts at byte 0 of row 0.
    const bool first = raw[bit / 8] >> (7 - bit % 8) & 1;
    // For grey2 at width 40 (RowBytes 10), texel 45 is x 5, y 1; its bit 0 lies at bit 10 of row
    // 1, which is byte 11, shift 5.
    const bool here = raw[y * RowBytes(c) + at / 8] >> (7 - at % 8) & 1;
    if (first != here) return false;
  }
  return true;
}

// SDL_image read a grey picture's tRNS colour as an RGB565 surface (garbled texels) and a 16-bit
// RGB colour by its low bytes (the named colour opaque, another transparent): the colour the file
// names is transparent, every other texel opaque.
TEST(PngDecode, TrnsColourOfGreyAndSixteenBitPicturesIsTheNamedColour) {
  const PngCase cases[] = {
      {"grey8_key", 40, 10, 8, PNG_COLOR_TYPE_GRAY, false, {}, true, Extra::kNone, kTwoBytes},
      {"grey2_key", 40, 10, 2, PNG_COLOR_TYPE_GRAY, false, {}, true},
      {"rgb16_key", 40, 10, 16, PNG_COLOR_TYPE_RGB, false, {}, true, Extra::kNone, kTwoBytes},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    Image keyed, plain;
    const Bytes keyedPng = WritePng(c);
    ASSERT_TRUE(DecodePng(keyedPng.data(), keyedPng.size(), &keyed));
    // The unkeyed copy gets the same raw rows, since RawRows ignores keyColour, so texels line up
    // one to one.
    PngCase withoutKey = c;
    withoutKey.keyColour = false;
    const Bytes plainPng = WritePng(withoutKey);
    ASSERT_TRUE(DecodePng(plainPng.data(), plainPng.size(), &plain));
    ASSERT_EQ(keyed.pixels.size(), plain.pixels.size());
    const Bytes raw = RawRows(c);
    size_t transparent = 0;
    for (size_t i = 0; i < plain.pixels.size(); ++i) {
      const bool isKey = SamplesMatchFirstTexel(c, raw, i);
      transparent += isKey;
      // A keyed texel keeps its colour with only the top byte, the alpha, cleared; every other
      // texel must equal the plain decode.
      EXPECT_EQ(keyed.pixels[i], isKey ? plain.pixels[i] & 0x00FFFFFFu : plain.pixels[i]) << i;
    }
    // More than the first texel but not all of them must be keyed, so both branches of the
    // comparison are exercised.
    EXPECT_GT(transparent, 1u);
    EXPECT_LT(transparent, plain.pixels.size());
  }
}

// Writes the rgba8 case to the test temp directory and removes the file before checking, so a
// failed check leaves no file behind.
TEST(PngDecode, FileDecodesAsTheSameBytesInMemory) {
  const Bytes png = WritePng(kCases[0]);
  const std::string path = ::testing::TempDir() + "png_decode_test.png";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(png.data(), 1, png.size(), file);
  std::fclose(file);
  Image fromFile, fromMemory;
  ImageKind kind = ImageKind::kUnknown;
  ASSERT_TRUE(DecodeImageFile(path, &fromFile, &kind));
  std::remove(path.c_str());
  EXPECT_EQ(kind, ImageKind::kPng);
  ASSERT_TRUE(DecodeImageThroughToolkit(png.data(), png.size(), &fromMemory));
  EXPECT_EQ(FirstDifference(fromMemory, fromFile), "");
}

// A picture of the usual sizes takes every block libpng and zlib ask for from its own block.
TEST(PngDecode, UsualPicturesMakeNoHeapRequestBeyondTheirBlock) {
  const PngCase cases[] = {
      {"icon", 96, 64, 8, PNG_COLOR_TYPE_RGB_ALPHA},
      {"screen", 1024, 768, 8, PNG_COLOR_TYPE_RGB_ALPHA},
      {"wide_background", 1920, 400, 8, PNG_COLOR_TYPE_RGB},
      {"interlaced_palette", 800, 600, 8, PNG_COLOR_TYPE_PALETTE, true, {0, 128}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = WritePng(c);
    Image image;
    // Filled in by DecodePng with the heap requests made outside the arena block and the block
    // bytes used.
    PngDecodeMemory memory;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), &image, &memory));
    EXPECT_EQ(memory.heapRequests, 0u);
    EXPECT_GT(memory.blockBytesUsed, 0u);
    EXPECT_LE(memory.blockBytesUsed, qvwin::backend::PngDecodeArena::kBlockBytes);
  }
}

// Most significant byte first, the byte order PNG uses for every integer.
void PutBigEndian(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A valid PNG whose header is rewritten to width x height, its CRC made good again.
Bytes WithSize(Bytes png, uint32_t width, uint32_t height) {
  // After the 8-byte signature come IHDR's length (8–11) and type (12–15); width is at 16 and
  // height at 20. The CRC at 29 covers the type and 13 data bytes, which is 17 bytes from offset
  // 12.
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  PutBigEndian(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

// Where the first IDAT chunk's data start, and its length.
size_t IdatStart(const Bytes& png, size_t* length) {
  // The search starts past the 8-byte signature and returns 0 when no IDAT is found.
  size_t at = 8;
  while (at + 8 <= png.size()) {
    const size_t chunkLength = static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
      *length = chunkLength;
      return at + 8;
    }
    // A chunk takes 12 bytes besides its data: length, type and CRC.
    at += chunkLength + 12;
  }
  return 0;
}

// spoil gets a copy of a valid file and returns the spoiled bytes.
struct BadCase {
  const char* name;
  Bytes (*spoil)(Bytes png);
  bool texelsAllocated;  // the header was fine: the texels were made before the fault showed
};

// The size cases fix the CRC again, so only the stated width and height can cause their refusal.
const BadCase kBadCases[] = {
    {"header_crc_wrong", [](Bytes png) { png[29] ^= 0xFF; return png; }, false},
    {"idat_byte_flipped", [](Bytes png) { size_t n = 0; png[IdatStart(png, &n) + n / 2] ^= 0x55; return png; }, true},
    {"cut_inside_idat", [](Bytes png) { size_t n = 0; png.resize(IdatStart(png, &n) + n / 2); return png; }, true},
    {"cut_after_signature", [](Bytes png) { png.resize(8); return png; }, false},
    {"signature_start_only", [](Bytes png) { png.resize(4); return png; }, false},
    {"header_100000_square", [](Bytes png) { return WithSize(png, 100000, 100000); }, false},
    {"header_wider_than_any_texture", [](Bytes png) { return WithSize(png, 20000, 1); }, false},
    {"header_16000_square", [](Bytes png) { return WithSize(png, 16000, 16000); }, false},
    {"header_zero_width", [](Bytes png) { return WithSize(png, 0, 5); }, false},
};

class PngDecodeBadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(PngDecodeBadFile, IsRefusedWithoutTexelsForAnAbsurdHeader) {
  // Every case starts from the same valid 64x48 RGBA file.
  const Bytes png = GetParam().spoil(WritePng({"base", 64, 48, 8, PNG_COLOR_TYPE_RGB_ALPHA}));
  Image image;
  // The nonzero width shows that a refusal resets an output that already held something.
  image.width = 3;
  PngDecodeMemory memory;
  EXPECT_FALSE(DecodePng(png.data(), png.size(), &image, &memory));
  EXPECT_EQ(image.width, 0);
  EXPECT_TRUE(image.pixels.empty());
  if (!GetParam().texelsAllocated) {
    // Where the header was refused, no texel storage may have been reserved at all.
    EXPECT_EQ(image.pixels.capacity(), 0u);
  }
  Image toolkit;
  ImageKind kind = ImageKind::kUnknown;
  // The toolkit path through DecodeImage must refuse the same bytes.
  EXPECT_FALSE(DecodeImage(png.data(), png.size(), &toolkit, &kind));
}

INSTANTIATE_TEST_SUITE_P(PngDecode, PngDecodeBadFile, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Rows too wide for the block take heap blocks; libpng's error leaves by longjmp and still gives
// every one back (the sanitizer build's leak check sees any that stays).
TEST(PngDecode, ErrorAfterHeapRequestsLeavesNothingAllocated) {
  // A 16-bit RGBA row here takes 12000 * 8 = 96000 bytes, and cutting the file in the middle of
  // IDAT makes libpng raise its error after those rows have been requested.
  Bytes png = WritePng({"very_wide", 12000, 4, 16, PNG_COLOR_TYPE_RGB_ALPHA});
  size_t length = 0;
  png.resize(IdatStart(png, &length) + length / 2);
  Image image;
  PngDecodeMemory memory;
  EXPECT_FALSE(DecodePng(png.data(), png.size(), &image, &memory));
  // Proves the heap path was taken before the error; the leak check covers their return.
  EXPECT_GT(memory.heapRequests, 0u);
}

}  // namespace
