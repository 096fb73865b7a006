// Archive entries: whatever an archive holds, the zip-reader layer writes only below its base
// folder. An input that starts with "PK" is taken as an archive; any other input is a list of
// entry names, one a line, made into an archive first, so names reach the checks from the first
// run.
#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "login/core/zip_reader.h"
#include "platform/win32/kernel/files/paths.h"

namespace {

namespace fs = std::filesystem;

void WriteNamedEntries(const std::string& text, const std::string& path) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return;
  size_t start = 0;
  int entries = 0;
  while (start <= text.size() && entries < 64) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name.find('\0') != std::string::npos) continue;
    zip_fileinfo info = {};
    info.external_fa = (entries % 3 == 0) ? 0x10 : 0x20;  // some entries claim to be folders
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1) == ZIP_OK) {
      zipWriteInFileInZip(zip, name.data(), static_cast<unsigned>(name.size()));
      zipCloseFileInZip(zip);
    }
    ++entries;
  }
  zipClose(zip, nullptr);
}

// Every entry written below `top` lies inside `data`, which sits two folders deeper, so that an
// escape by one or two ".." steps lands where the walk sees it.
void CheckOnlyDataWasWritten(const fs::path& top, const fs::path& data) {
  const std::string dataText = data.string();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    const fs::path& path = entry.path();
    if (path.filename() == "a.zip" && path.parent_path() == top) continue;
    if (dataText.compare(0, path.string().size() + 1, path.string() + "/") == 0) continue;  // above data
    if (path == data) continue;
    auto relative = path.lexically_relative(data);
    if (relative.empty() || *relative.begin() == "..") std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size > 1 << 20) return 0;
  static const fs::path top = fs::temp_directory_path() / ("qv-archive-fuzz-" + std::to_string(getpid()));
  static const fs::path data = top / "one" / "two" / "data";
  fs::remove_all(top);
  fs::create_directories(data);
  std::string input(reinterpret_cast<const char*>(bytes), size);
  std::string archive = (top / "a.zip").string();
  if (input.compare(0, 2, "PK") == 0) {
    std::ofstream(archive, std::ios::binary) << input;
  } else {
    WriteNamedEntries(input, archive);
  }

  std::string windowsArchive = "Z:" + archive;
  std::string windowsData = "Z:" + data.string();
  HZIPREADER zip = ZipOpenArchive(windowsArchive.c_str());
  if (zip != nullptr) {
    ZipSetBaseDir(zip, windowsData.c_str());
    ZipEntryRecord record;
    ZipGetEntry(zip, -1, &record);
    int count = record.index < 256 ? record.index : 256;
    for (int i = 0; i < count; ++i) {
      if (ZipGetEntry(zip, i, &record) != ZR_OK) continue;
      if (record.name[sizeof record.name - 1] != '\0') std::abort();
      ZipExtractEntry(zip, i, record.name);
    }
    ZipClose(zip);
  }
  CheckOnlyDataWasWritten(top, data);
  return 0;
}
