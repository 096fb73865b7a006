// Text faces opened, drawn and closed on several threads at once share their SDL_ttf faces, as
// the loader threads and the window's thread do; ThreadSanitizer checks the FontFaceThreads tests
// in CI.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/renderer.h"

namespace {

using qvwin::backend::FontFace;
using qvwin::backend::FontRequest;
using qvwin::backend::GlyphBitmap;
using qvwin::backend::OpenTtfFontCount;

TEST(FontFaceThreads, FacesOpenedOnOneThreadCloseOnAnother) {
  const int before = OpenTtfFontCount();
  constexpr int kThreads = 4;
  constexpr int kFontsEach = 6;
  std::vector<std::vector<std::unique_ptr<FontFace>>> opened(kThreads);
  std::vector<std::thread> openers;
  for (int t = 0; t < kThreads; ++t) {
    openers.emplace_back([t, &opened] {
      for (int i = 0; i < kFontsEach; ++i) {
        FontRequest request;
        request.face = i % 2 ? u8"宋体" : "Arial";
        request.height = 12 + i % 3;  // every request is made by every thread
        std::unique_ptr<FontFace> face = FontFace::Open(request);
        ASSERT_NE(face, nullptr);
        GlyphBitmap glyph;
        EXPECT_TRUE(face->Render(U'字', &glyph));
        EXPECT_GT(glyph.width, 0);
        opened[t].push_back(std::move(face));
      }
    });
  }
  for (std::thread& thread : openers) thread.join();
  // Arial at 12, 13 and 14 with their Chinese fallbacks, which 宋体 at those heights shares.
  EXPECT_EQ(OpenTtfFontCount() - before, 6);

  // Each thread draws with and then closes the fonts another thread opened.
  std::vector<std::thread> closers;
  for (int t = 0; t < kThreads; ++t) {
    closers.emplace_back([fonts = std::move(opened[(t + 1) % kThreads])]() mutable {
      for (std::unique_ptr<FontFace>& face : fonts) {
        EXPECT_GT(face->Advance(U'A'), 0);
        face.reset();
      }
    });
  }
  for (std::thread& thread : closers) thread.join();
  EXPECT_EQ(OpenTtfFontCount(), before);
}

}  // namespace
