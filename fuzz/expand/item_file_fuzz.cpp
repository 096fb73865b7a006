// Feeds the item descriptions reader any bytes as data\desc.enc: nothing may read out of bounds
// or recurse without bound, a refused file leaves the table as it was, and no more items than
// the cap are kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "expand/item_descriptions.h"

namespace {

std::string g_path;

// The file the reader reads, made once and removed at exit.
const char* ItemFile() {
  if (g_path.empty()) {
    char name[] = "/tmp/item_file_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    g_path = name;
    std::atexit([] { std::remove(g_path.c_str()); });
  }
  return g_path.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(ItemFile(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  ItemTable table;
  tagStoreDesc* kept = NewStoreDesc();
  table[-7] = kept;
  const bool loaded = LoadItemDescriptions(ItemFile(), table);
  if (!loaded && (table.size() != 1 || table[-7] != kept)) std::abort();
  if (table.size() > static_cast<size_t>(kMaxItemDescriptions) + 1) std::abort();
  volatile size_t read = 0;
  for (const auto& entry : table) read = read + entry.second->Name.length() + entry.second->Useinfo.length();
  FreeItemTable(table);
  return 0;
}
