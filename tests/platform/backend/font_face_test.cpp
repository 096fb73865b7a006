// Text faces of the same request share one opened SDL_ttf face, which closes with its last user;
// sharing changes no glyph.
#include "platform/backend/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qvwin::backend::FontFace;
using qvwin::backend::FontRequest;
using qvwin::backend::GlyphBitmap;
using qvwin::backend::OpenTtfFontCount;

FontRequest Request(const std::string& face, int height, int weight = 0, bool italic = false,
                    bool antialiased = true) {
  FontRequest request;
  request.face = face;
  request.height = height;
  request.weight = weight;
  request.italic = italic;
  request.antialiased = antialiased;
  return request;
}

// A Latin letter from the face itself, a Chinese character from its fallback.
const char32_t kGlyphs[] = {U'A', U'g', U'啊', U'中'};

std::vector<GlyphBitmap> Draw(FontFace& face) {
  std::vector<GlyphBitmap> glyphs;
  for (char32_t c : kGlyphs) {
    GlyphBitmap bitmap;
    EXPECT_TRUE(face.Render(c, &bitmap));
    glyphs.push_back(bitmap);
  }
  return glyphs;
}

void ExpectSameGlyphs(const std::vector<GlyphBitmap>& a, const std::vector<GlyphBitmap>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].advance, b[i].advance) << i;
    EXPECT_EQ(a[i].left, b[i].left) << i;
    EXPECT_EQ(a[i].width, b[i].width) << i;
    EXPECT_EQ(a[i].height, b[i].height) << i;
    EXPECT_EQ(a[i].coverage, b[i].coverage) << i;
  }
}

TEST(FontFaceSharing, SameRequestSharesOneFaceThatClosesWithItsLastUser) {
  const int before = OpenTtfFontCount();
  const FontRequest request = Request("Arial", 16);
  std::unique_ptr<FontFace> first = FontFace::Open(request);
  ASSERT_NE(first, nullptr);
  const int opened = OpenTtfFontCount() - before;
  EXPECT_EQ(opened, 2);  // the Latin face and its Chinese fallback
  const std::vector<GlyphBitmap> alone = Draw(*first);
  for (const GlyphBitmap& glyph : alone) EXPECT_GT(glyph.width, 0);

  std::unique_ptr<FontFace> second = FontFace::Open(request);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(OpenTtfFontCount() - before, opened);
  EXPECT_EQ(second->CellHeight(), first->CellHeight());
  EXPECT_EQ(second->Description(), first->Description());
  ExpectSameGlyphs(Draw(*second), alone);
  ExpectSameGlyphs(Draw(*first), alone);

  first.reset();
  EXPECT_EQ(OpenTtfFontCount() - before, opened);  // the second still draws with it
  ExpectSameGlyphs(Draw(*second), alone);
  second.reset();
  EXPECT_EQ(OpenTtfFontCount(), before);

  std::unique_ptr<FontFace> again = FontFace::Open(request);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(OpenTtfFontCount() - before, opened);
  ExpectSameGlyphs(Draw(*again), alone);
}

struct VariantCase {
  const char* name;
  FontRequest request;
  int newFaces;  // opened beside Arial at a 16-pixel cell
};

class FontFaceVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(FontFaceVariants, OpenOnlyTheFacesNoOtherFontHas) {
  std::unique_ptr<FontFace> base = FontFace::Open(Request("Arial", 16));
  ASSERT_NE(base, nullptr);
  const std::vector<GlyphBitmap> baseGlyphs = Draw(*base);
  const int before = OpenTtfFontCount();
  std::unique_ptr<FontFace> variant = FontFace::Open(GetParam().request);
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(OpenTtfFontCount() - before, GetParam().newFaces);
  Draw(*variant);
  ExpectSameGlyphs(Draw(*base), baseGlyphs);  // drawing with another size or style changes nothing
  variant.reset();
  EXPECT_EQ(OpenTtfFontCount(), before);
}

const VariantCase kVariants[] = {
    {"Taller", Request("Arial", 17), 2},
    // The Chinese fallback is at the characters' height either way.
    {"SameEmAsTheFallback", Request("Arial", -16), 1},
    {"Bold", Request("Arial", 16, 700), 2},
    {"Italic", Request("Arial", 16, 0, true), 2},
    {"Unsmoothed", Request("Arial", 16, 0, false, false), 2},
    {"OtherFamily", Request("Liberation Serif", 16), 1},
    // A Chinese face's cell is its em: the very face the Latin one falls back on.
    {"ChineseAtTheFallbacksEm", Request(u8"宋体", 16), 0},
    {"ChineseSmaller", Request(u8"宋体", 12), 1},
};

INSTANTIATE_TEST_SUITE_P(Requests, FontFaceVariants, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

}  // namespace
