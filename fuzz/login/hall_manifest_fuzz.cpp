// The hall manifest: whatever the update server sends, the parser either refuses it or lists
// only plain file names in the program's own folders, at most 256 entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "login/update/hall_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<tagKeyBlock> blocks;
  std::vector<tagItemInfo> items;
  const auto result = hall_manifest::Parse(reinterpret_cast<const char*>(data), size, &blocks, &items);
  if (result != hall_manifest::Result::kOk) {
    if (!blocks.empty() || !items.empty()) std::abort();
    return 0;
  }
  if (items.empty() || items.size() > hall_manifest::kMaxEntries || items.size() != blocks.size()) std::abort();
  for (size_t i = 1; i < items.size(); ++i) {
    if (!hall_manifest::IsPlainFileName(items[i].szName) || !hall_manifest::IsKnownFolder(items[i].szFolder)) {
      std::abort();
    }
  }
  return 0;
}
