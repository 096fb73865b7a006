// Builds small zip archives (stored entries) for the unpacking tests, so that a test can name
// its entries exactly, hostile names included.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/test/picture_files.h"

namespace qvtest {

using qvwin::test::Crc32;

// Collects entries through Add and lays them out afresh on each Bytes call. Entries keep the order
// they were added in, and duplicate names are written as given.
class ZipWriter {
 public:
  // utf8 sets the flag that marks the name as UTF-8; badCrc stores a wrong checksum.
  void Add(const std::string& name, const std::string& data, bool utf8 = false, bool badCrc = false) {
    entries_.push_back({name, data, utf8, badCrc});
  }

  std::string Bytes() const {
    std::string out;
    std::string central;
    for (const Entry& entry : entries_) {
      // The offset where this entry's local header starts; the central record below points back to
      // it.
      uint32_t offset = static_cast<uint32_t>(out.size());
      // XOR with 1 flips the checksum's lowest bit, so badCrc always stores a value that differs
      // from the true one.
      uint32_t crc = Crc32(entry.data) ^ (entry.badCrc ? 1u : 0u);
      // Bit 11 of the general purpose flags; it is written into both headers so that they agree.
      uint16_t flags = entry.utf8 ? 0x800 : 0;
      Put32(&out, 0x04034B50);
      Put16(&out, 20);
      Put16(&out, flags);
      Put16(&out, 0);  // stored
      Put16(&out, 0);
      Put16(&out, 0x21);
      Put32(&out, crc);
      // Stored entries are uncompressed, so the compressed and uncompressed sizes are both the
      // data's length.
      Put32(&out, static_cast<uint32_t>(entry.data.size()));
      Put32(&out, static_cast<uint32_t>(entry.data.size()));
      Put16(&out, static_cast<uint16_t>(entry.name.size()));
      // A zero extra-field length, so the name is followed directly by the data.
      Put16(&out, 0);
      out += entry.name;
      out += entry.data;

      // The central record is built in its own string and appended only after all the local
      // entries.
      Put32(&central, 0x02014B50);
      Put16(&central, 20);
      Put16(&central, 20);
      Put16(&central, flags);
      Put16(&central, 0);
      Put16(&central, 0);
      Put16(&central, 0x21);
      Put32(&central, crc);
      Put32(&central, static_cast<uint32_t>(entry.data.size()));
      Put32(&central, static_cast<uint32_t>(entry.data.size()));
      Put16(&central, static_cast<uint16_t>(entry.name.size()));
      Put16(&central, 0);
      Put16(&central, 0);
      Put16(&central, 0);
      Put16(&central, 0);
      Put32(&central, 0);
      Put32(&central, offset);
      central += entry.name;
    }
    // The end record finds the central directory by its offset and size and gives the entry count
    // twice, for this disk and in total; the 16-bit casts hold counts up to 65535.
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(&out, 0x06054B50);
    Put16(&out, 0);
    Put16(&out, 0);
    Put16(&out, static_cast<uint16_t>(entries_.size()));
    Put16(&out, static_cast<uint16_t>(entries_.size()));
    Put32(&out, static_cast<uint32_t>(central.size()));
    Put32(&out, centralOffset);
    Put16(&out, 0);
    return out;
  }

 private:
  struct Entry {
    std::string name;
    std::string data;
    bool utf8;
    bool badCrc;
  };
  // Writes low byte first, the little-endian order that zip fields use; Put32 builds on it with
  // the low half first.
  static void Put16(std::string* out, uint16_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8));
  }
  static void Put32(std::string* out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
  }

  std::vector<Entry> entries_;
};

}  // namespace qvtest
