/*
 * Gives the standard streams fixed pseudo-handles. WriteConsoleA turns a handle back into a
 * descriptor with StreamOf and calls write until every byte is out, or a write returns zero or
 * fails.
 */
#include "platform/win32/kernel/console.h"

#include <unistd.h>

#include <cstdint>

#include "platform/win32/kernel/handles.h"

namespace {

// Odd values: the handle table hands out multiples of 4 only. One per standard stream.
HANDLE StreamHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FFFFFF1u + fd)); }

int StreamOf(HANDLE handle) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (handle == StreamHandle(fd)) return fd;
  }
  return -1;
}

}  // namespace

HANDLE GetStdHandle(DWORD which) {
  switch (which) {
    case STD_INPUT_HANDLE: return StreamHandle(0);
    case STD_OUTPUT_HANDLE: return StreamHandle(1);
    case STD_ERROR_HANDLE: return StreamHandle(2);
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return INVALID_HANDLE_VALUE;
}

BOOL WriteConsoleA(HANDLE console, const void* buffer, DWORD count, LPDWORD written, LPVOID) {
  if (written) *written = 0;
  int fd = StreamOf(console);
  // Rejects descriptor 0 (input) and -1 (unknown handle).
  if (fd < 1) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD done = 0;
  while (done < count) {
    ssize_t n = write(fd, static_cast<const char*>(buffer) + done, count - done);
    if (n <= 0) break;
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  // A partial write still succeeds: with count 10 and 4 bytes written, the result is TRUE and
  // *written is 4.
  return done == count || done > 0;
}
