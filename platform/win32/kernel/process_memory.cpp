#include "platform/win32/kernel/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

// The C library's own heap functions: a sanitizer puts its allocator in front of malloc and
// mallopt, and the C library's heap is shaped all the same.
extern "C" void* __libc_malloc(size_t size);
extern "C" void __libc_free(void* block);
extern "C" int __libc_mallopt(int parameter, int value);

namespace {

// A fresh page of the heap costs a fault when first touched, and on a virtual machine each fault
// is a round trip through the host: the lobby's start touched thousands of heap pages, a window-
// sized picture alone 740. The first kHugePageHeapBytes of the heap are made up front (it stays,
// being below the trim threshold) and marked for huge pages, so the system fills them 2 MiB at a
// time as they are first touched; nothing is touched, so a small program stays small.
void ReserveHugePageHeap() {
  const uintptr_t kHuge = uintptr_t{2} << 20;
  void* before = sbrk(0);
  void* block = __libc_malloc(qvwin::kHugePageHeapBytes);
  void* after = sbrk(0);
  __libc_free(block);
  if (block == nullptr || before == reinterpret_cast<void*>(-1) || after <= before) return;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(after) & ~(kHuge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// glibc gives each thread that meets a busy heap a heap of its own, trims each as its blocks are
// freed and maps large blocks afresh each time. A block one loader thread frees is then no use
// to the next thread that decodes, and every load faults in new zero-filled pages. Windows' one
// process heap reuses whatever any thread freed; so does this one.
__attribute__((constructor)) void ShapeProcessHeap() {
  __libc_mallopt(M_ARENA_MAX, 1);
  __libc_mallopt(M_MMAP_THRESHOLD, static_cast<int>(qvwin::kHeapBlockBytes));
  __libc_mallopt(M_TRIM_THRESHOLD, static_cast<int>(qvwin::kKeptFreeHeapBytes));
  ReserveHugePageHeap();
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
