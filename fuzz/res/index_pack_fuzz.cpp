// An index pack's bytes: every entry the reader accepts lies wholly inside them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/resources/pack_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Larger inputs are skipped, which keeps the size within the DWORD the parser takes.
  if (size > 0xFFFFFFu) return 0;
  std::vector<BYTE> bytes(data, data + size);
  std::vector<NEngine::SPackEntry> entries;
  bool old = false;
  if (NEngine::ParseIndexPack(bytes.data(), static_cast<DWORD>(size), entries, &old)) {
    for (const NEngine::SPackEntry& entry : entries) {
      // The sum is taken in 64 bits so it cannot wrap: offset 0xFFFFFFF0 with length 0x20 gives
      // 0x100000010, above any size.
      if (static_cast<uint64_t>(entry.m_dwOffset) + entry.m_dwLength > size) std::abort();
      if (std::memchr(entry.m_szName, 0, sizeof(entry.m_szName)) == nullptr) std::abort();
      float width = 0, height = 0;
      // This call is reached only after the check above, so the header reader sees bytes inside
      // the copy.
      NEngine::PngHeaderSize(bytes.data() + entry.m_dwOffset, entry.m_dwLength, &width, &height);
    }
  }
  return 0;
}
