// Writes small zip archives with minizip's writer for the unpacking tests: deflated entries with
// chosen names, host systems, attributes, dates and extra fields.
#pragma once

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// 2026-12-11 14:30:58 as a DOS date and time.
constexpr uint32_t kDefaultDosDate = (46u << 25) | (12u << 21) | (11u << 16) | (14u << 11) | (30u << 5) | 29u;

struct ZipItem {
  ZipItem(std::string name, std::string data, uint32_t externalAttributes = 0, int host = 0,
          uint32_t dosDate = kDefaultDosDate, std::string localExtra = "")
      : name(std::move(name)),
        data(std::move(data)),
        externalAttributes(externalAttributes),
        host(host),
        dosDate(dosDate),
        localExtra(std::move(localExtra)) {}

  std::string name;
  std::string data;
  uint32_t externalAttributes;
  int host;  // the system that made the entry: 0 DOS, 3 Unix, 10 NTFS...
  uint32_t dosDate;
  std::string localExtra;
};

inline bool WriteZip(const std::string& hostPath, const std::vector<ZipItem>& items) {
  zipFile zip = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ZipItem& item : items) {
    zip_fileinfo info = {};
    info.dosDate = item.dosDate;
    info.external_fa = item.externalAttributes;
    ok = ok &&
         zipOpenNewFileInZip4_64(zip, item.name.c_str(), &info, item.localExtra.data(),
                                 static_cast<uInt>(item.localExtra.size()), nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                 -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                 static_cast<uLong>((item.host << 8) | 20), 0, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, item.data.data(), static_cast<unsigned>(item.data.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// An extended-timestamp extra block ("UT") with the flag byte and the times given.
inline std::string ExtendedTimestamp(uint8_t flags, const std::vector<uint32_t>& times) {
  std::string block = "UT";
  uint16_t size = static_cast<uint16_t>(1 + 4 * times.size());
  block += static_cast<char>(size & 0xFF);
  block += static_cast<char>(size >> 8);
  block += static_cast<char>(flags);
  for (uint32_t time : times) {
    for (int shift = 0; shift < 32; shift += 8) block += static_cast<char>((time >> shift) & 0xFF);
  }
  return block;
}

}  // namespace qvtest
