/*
 * Shares the desktop pointer through one small text file, pointer, in the runtime folder.
 * PublishPointer writes x, y and a monotonic nanosecond stamp on one line, and PublishedPointer
 * parses the same three fields back. Without a runtime folder, publishing does nothing and reading
 * fails.
 */
#include "platform/win32/ipc/ipc_pointer.h"

#include <time.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/win32/ipc/ipc_runtime.h"

namespace qvwin::detail {
namespace {

constexpr size_t kRecordLimit = 64;

std::string RecordPath() {
  const std::string& folder = RuntimeDir();
  return folder.empty() ? std::string() : folder + "/pointer";
}

}  // namespace

uint64_t PointerClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Seconds scaled to nanoseconds plus the rest: 2 s and 5 ns give 2000000005.
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void PublishPointer(POINT screen) {
  const std::string path = RecordPath();
  if (path.empty()) return;
  char record[kRecordLimit];
  // For example "10 20 2000000005\n".
  const int length = std::snprintf(record, sizeof record, "%ld %ld %" PRIu64 "\n", static_cast<long>(screen.x),
                                   static_cast<long>(screen.y), PointerClock());
  if (length > 0) WriteFileAtomically(path, record, static_cast<size_t>(length));
}

bool PublishedPointer(POINT* screen, uint64_t* stamp) {
  const std::string path = RecordPath();
  std::string record;
  if (path.empty() || !ReadSmallFile(path, kRecordLimit, &record)) return false;
  long x = 0, y = 0;
  uint64_t when = 0;
  if (std::sscanf(record.c_str(), "%ld %ld %" SCNu64, &x, &y, &when) != 3) return false;
  *screen = {static_cast<LONG>(x), static_cast<LONG>(y)};
  *stamp = when;
  return true;
}

}  // namespace qvwin::detail
