// For tests that build the lobby's own frame in a child process (it changes the current directory
// to the program folder and builds the process's one engine, hall and global object): the
// generated program folder, and Login's window the lobby's channel to Login is made against.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/platform/d3d9/d3d9_fixture.h"
#include "tests/support/content_generator.h"

namespace qvtest {

// A fresh folder of the temporary folder named after name and this process, with the test bed's
// pictures, sounds and packs; empty when the generator failed.
inline std::filesystem::path GeneratedProgramFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (GenerateContent(folder.string()).isNull()) return std::filesystem::path();
  return folder;
}

// Login's window, captioned "login"; null when it cannot be made.
inline HWND MakeLoginStandIn() {
  // The test window class is registered by its first window.
  if (MakeWindow() == nullptr) return nullptr;
  return CreateWindowExA(0, "D3D9TestWindow", "login", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace qvtest
