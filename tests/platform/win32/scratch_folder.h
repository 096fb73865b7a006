// A folder of its own for each test, removed afterwards; tests run in parallel.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qvtest {

class ScratchFolder {
 public:
  ScratchFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("qv-") + test->test_suite_name() + "-" + test->name() + "-" +
                       std::to_string(getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    host_ = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(host_);
    std::filesystem::create_directories(host_);
    host_ = std::filesystem::canonical(host_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(host_, ignored);
  }

  // Host path (UTF-8) of a name below the folder.
  std::string Host(const std::string& relative = "") const {
    return relative.empty() ? host_.string() : host_.string() + "/" + relative;
  }
  // Windows form ("Z:\\tmp\\...") of a name below the folder; the folder's own name is ASCII.
  std::string Windows(const std::string& relative = "") const {
    std::string windows = "Z:" + host_.string();
    for (char& c : windows) {
      if (c == '/') c = '\\';
    }
    return relative.empty() ? windows : windows + "\\" + relative;
  }

  void Write(const std::string& relative, const std::string& contents) const {
    std::filesystem::path path = Host(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  std::string Read(const std::string& relative) const { return ReadHost(Host(relative)); }
  static std::string ReadHost(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

 private:
  std::filesystem::path host_;
};

// Restores the current directory when the test ends.
class CurrentDirectoryGuard {
 public:
  CurrentDirectoryGuard() : saved_(std::filesystem::current_path()) {}
  ~CurrentDirectoryGuard() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }

 private:
  std::filesystem::path saved_;
};

}  // namespace qvtest
