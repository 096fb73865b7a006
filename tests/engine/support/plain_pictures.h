// Pictures of one colour at the sizes a test names, loaded into an engine under their program
// paths ("circus\\egg\\lottry.png"): a control's cells are told by their clip rectangles, so its
// layout and wiring can be checked without the program folder's pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/dx_engine.h"
#include "platform/backend/renderer.h"

namespace qvtest {

using PlainPictures = std::vector<std::pair<std::string, SIZE>>;

// Writes the pictures under a temporary folder of this test's own (named by `tag` and the
// process), loads each from there as the engine would from the program folder, and removes the
// folder again.
inline void LoadPlainPictures(NEngine::CDxEngine& engine, const std::string& tag, const PlainPictures& pictures,
                              uint32_t colour) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("qv-" + tag + "-" + std::to_string(getpid()));
  for (const auto& [name, size] : pictures) {
    qvwin::backend::Image image;
    image.width = size.cx;
    image.height = size.cy;
    image.pixels.assign(static_cast<size_t>(size.cx) * size.cy, colour);
    std::string path = name;
    for (char& c : path) c = c == '\\' ? '/' : c;
    fs::create_directories((folder / path).parent_path());
    ASSERT_TRUE(qvwin::backend::SavePng(image, (folder / path).string())) << name;
  }
  // The engine reads program paths relative to the working folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  for (const auto& picture : pictures) {
    EXPECT_TRUE(engine.LoadResource(picture.first.c_str(), NEngine::RES_PNG_FILE, false)) << picture.first;
  }
  fs::current_path(before);
  fs::remove_all(folder);
}

}  // namespace qvtest
