// A lobby scene on the software renderer with the test bed's generated content: the program
// folder's pictures registered under the names the views ask for, a root to hang views on, and
// a check that a frame shows a picture's rectangle at a place.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/elements/root_container.h"
#include "parlor/support/engine_scene.h"
#include "platform/backend/renderer.h"
#include "support/content_generator.h"
#include "support/sample_pictures.h"

namespace qvtest {

// How a picture's pixels are expected in the frame.
struct Look {
  bool overWhite = false;      // false: only its opaque pixels count; true: every pixel that is not
                               // clear, blended over the white the scene is drawn on
  uint32_t tint = 0xFFFFFFFF;  // the colour the element multiplies it by
};

class ContentScene : public ::testing::Test {
 protected:
  // name: a word for the content folder; width x height: the frame.
  ContentScene(const char* name, int width, int height) : name_(name), width_(width), height_(height) {}

  void SetUp() override {
    // Before SDL starts: pixels must not depend on the machine's graphics driver.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    content_ = std::filesystem::temp_directory_path() / ("qv-" + name_ + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(content_);
    listing_ = GenerateContent(content_.string());
    ASSERT_FALSE(listing_.isNull());
    ASSERT_TRUE(scene_.Open(width_, height_));
    ASSERT_GT(scene_.AddProgramPictures(listing_, content_.string()), 0);
  }
  void TearDown() override {
    root_.RemoveAllChild();
    scene_.Close();
    std::filesystem::remove_all(content_);
  }
  // Draws the root over white and saves the frame as name among the sample pictures.
  void Draw(const std::string& name) {
    ASSERT_TRUE(scene_.Draw(root_));
    ASSERT_TRUE(scene_.Save((std::filesystem::path(SamplePictureFolder()) / name).string()));
  }
  // The generated picture file of a program path ("QV\\kind_2\\101.png").
  qvwin::backend::Image Picture(const std::string& path) {
    qvwin::backend::Image image;
    std::string file = path;
    for (char& c : file) c = c == '\\' ? '/' : c;
    EXPECT_TRUE(qvwin::backend::DecodeImageFile((content_ / file).string(), &image, nullptr)) << path;
    return image;
  }

  // Whether the frame shows the picture's rectangle (sx, sy, w, h) at (x, y): of its pixels that
  // count, sampled every 4 pixels, nine in ten within 8 of the expected colour.
  bool Shows(const qvwin::backend::Image& picture, int sx, int sy, int w, int h, int x, int y, Look look = {}) {
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0 || sx + w > picture.width || sy + h > picture.height) return false;
    int counted = 0, shown = 0;
    for (int dy = 0; dy < h; dy += 4) {
      for (int dx = 0; dx < w; dx += 4) {
        const uint32_t source = picture.pixels[static_cast<size_t>(sy + dy) * picture.width + sx + dx];
        const int alpha = static_cast<int>(source >> 24);
        if (look.overWhite ? alpha == 0 : alpha != 0xFF) continue;
        ++counted;
        const uint32_t got = scene_.Pixel(x + dx, y + dy);
        bool close = true;
        for (int shift = 0; shift < 24; shift += 8) {
          const int tinted = static_cast<int>((source >> shift) & 0xFF) * static_cast<int>((look.tint >> shift) & 0xFF) / 255;
          const int wanted = (tinted * alpha + 255 * (255 - alpha)) / 255;
          const int b = static_cast<int>((got >> shift) & 0xFF);
          close = close && wanted - b <= 8 && b - wanted <= 8;
        }
        shown += close;
      }
    }
    return counted > 0 && shown * 10 >= counted * 9;
  }

  std::string name_;
  int width_, height_;
  std::filesystem::path content_;
  Json::Value listing_;
  EngineScene scene_;
  NEngine::CDxRootContainer root_;
};

}  // namespace qvtest
