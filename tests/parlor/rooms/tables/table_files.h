// A data\table.hdd for the table grid's tests, written by the test itself: for n chairs the
// first cell at (10, 5), cells of 190 x 175, the number at (60, 150), chair c at
// (20 + 20c, 10)-(38 + 20c, 36) and its ready mark at (20 + 20c, 40).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace qvtest {

inline void PutInt32(std::vector<unsigned char>& data, size_t at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

inline std::vector<unsigned char> TableFileBytes(size_t keep = SIZE_MAX) {
  std::vector<unsigned char> data(4 + 8 * 416, 0);
  data[0] = 7;
  data[2] = 9;
  for (int n = 1; n <= 8; ++n) {
    const size_t base = 4 + (n - 1) * 416;
    PutInt32(data, base, 10);
    PutInt32(data, base + 4, 5);
    PutInt32(data, base + 8, 190);
    PutInt32(data, base + 12, 175);
    PutInt32(data, base + 16, 60);
    PutInt32(data, base + 20, 150);
    for (int c = 0; c < n; ++c) {
      PutInt32(data, base + 160 + 16 * c, 20 + 20 * c);
      PutInt32(data, base + 164 + 16 * c, 10);
      PutInt32(data, base + 168 + 16 * c, 38 + 20 * c);
      PutInt32(data, base + 172 + 16 * c, 36);
      PutInt32(data, base + 288 + 16 * c, 20 + 20 * c);
      PutInt32(data, base + 292 + 16 * c, 40);
    }
  }
  if (keep < data.size()) data.resize(keep);
  return data;
}

// A fresh program folder with data/table.hdd (cut to `keep` bytes); its path ends in '/'.
inline std::string TableProgramFolder(const std::string& name, size_t keep = SIZE_MAX) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "data");
  const std::vector<unsigned char> data = TableFileBytes(keep);
  FILE* file = std::fopen((folder / "data" / "table.hdd").c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), file);
  std::fclose(file);
  return folder.string() + "/";
}

}  // namespace qvtest
