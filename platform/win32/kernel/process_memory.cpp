#include "platform/win32/kernel/process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

namespace {

// glibc gives each thread that meets a busy heap a heap of its own, trims each as its blocks are
// freed and maps large blocks afresh each time. A block one loader thread frees is then no use
// to the next thread that decodes, and every load faults in new zero-filled pages. Windows' one
// process heap reuses whatever any thread freed; so does this one.
__attribute__((constructor)) void ShapeProcessHeap() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(qvwin::kHeapBlockBytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(qvwin::kKeptFreeHeapBytes));
}

// The process's resident bytes; -1 when unknown.
long ResidentBytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  long pages = 0, resident = -1;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

// Resident bytes just after the last trim.
std::atomic<long> g_residentAfterTrim{0};

void TrimFreeHeap() {
  const long limit = static_cast<long>(qvwin::kKeptFreeHeapBytes);
  if (mallinfo2().fordblks <= qvwin::kKeptFreeHeapBytes) return;
  // The free heap still counts the pages an earlier trim handed back (they stay free blocks), so
  // a lot free alone says nothing: only what the process took in since then can be resident.
  const long resident = ResidentBytes();
  if (resident >= 0 && resident - g_residentAfterTrim.load() <= limit) return;
  malloc_trim(0);
  g_residentAfterTrim.store(ResidentBytes());
}

}  // namespace

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimumSize, SIZE_T maximumSize) {
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (minimumSize == static_cast<SIZE_T>(-1) && maximumSize == static_cast<SIZE_T>(-1)) TrimFreeHeap();
  return TRUE;
}
