#include "platform/win32/kernel/process_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

// The C library's own heap, whatever allocator a sanitizer puts in front of malloc: the trim
// works on this heap, so the test fills and frees it directly.
extern "C" void* __libc_malloc(size_t size);
extern "C" void __libc_free(void* block);

namespace {

long ResidentBytes() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident * sysconf(_SC_PAGESIZE);
}

const long kMiB = 1 << 20;

const long kKeptMiB = static_cast<long>(qvwin::kKeptFreeHeapBytes >> 20);

// Fills the heap with blocks below the size glibc maps on their own (so they stay in the heap
// when freed), with a block after them that keeps the heap's top in use, frees all but that one
// and returns the resident size once they are free; *pin is the block kept.
long FillAndFreeHeap(long bytes, void** pin) {
  const size_t block = 64 * 1024;
  std::vector<void*> blocks;
  for (long made = 0; made < bytes; made += static_cast<long>(block)) {
    void* memory = __libc_malloc(block);
    if (memory == nullptr) break;
    std::memset(memory, 1, block);
    blocks.push_back(memory);
  }
  *pin = __libc_malloc(64);
  for (void* memory : blocks) __libc_free(memory);
  return ResidentBytes();
}

struct LoadRound {
  long freedMiB;
  bool handedBack;
};

struct TrimCase {
  const char* what;
  std::vector<LoadRound> rounds;  // each: fill and free the heap, then trim
};

class ProcessMemoryTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(ProcessMemoryTrim, HandsTheFreeHeapBackOnlyWhenALotWasFreed) {
  const TrimCase& trim = GetParam();
  std::vector<void*> pins;
  for (size_t round = 0; round < trim.rounds.size(); ++round) {
    const LoadRound& load = trim.rounds[round];
    const long bytes = load.freedMiB * kMiB;
    void* pin = nullptr;
    const long before = ResidentBytes();
    const long afterFree = FillAndFreeHeap(bytes, &pin);
    pins.push_back(pin);
    // The freed pages are still the process's until something hands them back.
    ASSERT_GT(afterFree - before, bytes * 3 / 4) << trim.what << ", round " << round;
    EXPECT_TRUE(SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1)));
    const long drop = afterFree - ResidentBytes();
    if (load.handedBack) {
      EXPECT_GT(drop, bytes * 3 / 4) << trim.what << ", round " << round;
    } else {
      EXPECT_LT(drop, bytes / 4) << trim.what << ", round " << round;
    }
  }
  for (void* pin : pins) __libc_free(pin);
}

INSTANTIATE_TEST_SUITE_P(
    FreedHeap, ProcessMemoryTrim,
    ::testing::Values(TrimCase{"a large freed heap", {{kKeptMiB + 32, true}}},
                      TrimCase{"a load's worth after a trim", {{kKeptMiB + 32, true}, {kKeptMiB / 4, false}}},
                      TrimCase{"a large freed heap after a trim", {{kKeptMiB + 32, true}, {kKeptMiB + 32, true}}}));

bool HugePagesOnRequest() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(setting, modes);
  return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

// Bytes of the heap's mappings whose flags ask for huge pages.
long HeapMarkedForHugePages() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inHeap = false;
  long size = 0, marked = 0;
  while (std::getline(smaps, line)) {
    unsigned long start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {  // a mapping's first line
      inHeap = line.find("[heap]") != std::string::npos;
      size = static_cast<long>(end - start);
    } else if (inHeap && line.compare(0, 8, "VmFlags:") == 0 && line.find(" hg") != std::string::npos) {
      marked += size;
    }
  }
  return marked;
}

TEST(ProcessMemory, TheHeapsFirstBytesAreFilledWithHugePages) {
  if (!HugePagesOnRequest()) GTEST_SKIP() << "huge pages are off on this machine";
  // Up to one huge page is lost at each end to alignment.
  EXPECT_GE(HeapMarkedForHugePages(), static_cast<long>(qvwin::kHugePageHeapBytes) - 4 * kMiB);
}

TEST(ProcessMemory, OnlyTheCurrentProcessCanBeTrimmed) {
  EXPECT_FALSE(SetProcessWorkingSetSize(reinterpret_cast<HANDLE>(0x1234), static_cast<SIZE_T>(-1),
                                        static_cast<SIZE_T>(-1)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
