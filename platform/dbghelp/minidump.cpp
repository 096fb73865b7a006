// The crash dump: a text file a developer reads to find the fault (see dbghelp.h).
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "platform/dbghelp/dbghelp.h"
#include "platform/dbghelp/signal_safe_writer.h"
#include "platform/dbghelp/thread_capture.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

namespace qvwin::detail {
namespace {

// /proc/self/maps is read into this buffer: static, as the dump must not allocate.
char g_maps[256 * 1024];

// Labels the CONTEXT's HostSignal for the dump; 0 is what OnTerminate stores for an uncaught C++
// exception, and any signal outside the five fatal ones reads "other".
const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (floating-point fault)";
    case SIGABRT: return "SIGABRT (abort)";
    case 0: return "none (a C++ exception nothing caught)";
  }
  return "other";
}

// Loops because read may return the file in pieces; one byte is kept for the terminating NUL, so a
// maps file longer than 256 KiB - 1 is cut. A failed open returns 0, leaving the module list and
// maps empty.
size_t ReadMaps() {
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  size_t used = 0;
  while (used < sizeof g_maps - 1) {
    ssize_t n = read(fd, g_maps + used, sizeof g_maps - 1 - used);
    if (n <= 0) break;
    used += static_cast<size_t>(n);
  }
  close(fd);
  g_maps[used] = '\0';
  return used;
}

// Reads lowercase hex digits and leaves `at` on the first other character: "7f3a-..." gives 0x7f3a
// with `at` on '-', which the caller steps over.
uint64_t ParseHex(const char*& at) {
  uint64_t value = 0;
  for (;; ++at) {
    char c = *at;
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return value;
    value = value * 16 + static_cast<uint64_t>(digit);
  }
}

// The GNU build id of the ELF object mapped at [start, end) from its file's first byte; the
// notes are read only where they lie inside that mapping.
void WriteBuildId(SignalSafeWriter& out, uint64_t start, uint64_t end) {
  // The header must lie inside the mapping before its fields are read, and the magic check skips
  // mapped files that are not ELF.
  if (end - start < sizeof(ElfW(Ehdr))) return;
  const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(start);
  if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) return;
  // e_phoff and e_phnum come from the file, so the whole program header table is checked to lie
  // inside the mapping before it is read.
  uint64_t tableEnd = header->e_phoff + static_cast<uint64_t>(header->e_phnum) * sizeof(ElfW(Phdr));
  if (tableEnd > end - start) return;
  const auto* programs = reinterpret_cast<const ElfW(Phdr)*>(start + header->e_phoff);
  uint64_t firstLoad = UINT64_MAX;
  for (int i = 0; i < header->e_phnum; ++i) {
    if (programs[i].p_type == PT_LOAD && programs[i].p_vaddr < firstLoad) firstLoad = programs[i].p_vaddr;
  }
  if (firstLoad == UINT64_MAX) return;
  // The bias is the mapping start minus the lowest PT_LOAD address rounded down to 4096: an object
  // with firstLoad 0 mapped at 0x7f0000000000 has its note at p_vaddr 0x2a8 read at
  // 0x7f00000002a8.
  const uint64_t bias = start - (firstLoad & ~static_cast<uint64_t>(0xFFF));
  for (int i = 0; i < header->e_phnum; ++i) {
    if (programs[i].p_type != PT_NOTE) continue;
    uint64_t note = bias + programs[i].p_vaddr, noteEnd = note + programs[i].p_filesz;
    // Notes outside this first mapping are skipped rather than read.
    if (note < start || noteEnd > end) continue;
    while (note + sizeof(ElfW(Nhdr)) <= noteEnd) {
      const auto* entry = reinterpret_cast<const ElfW(Nhdr)*>(note);
      uint64_t name = note + sizeof(ElfW(Nhdr));
      // The 12-byte header is followed by name and descriptor, each padded to 4 bytes: name
      // "GNU\0" (4) and a 20-byte id put the next note 36 bytes on.
      uint64_t desc = name + ((entry->n_namesz + 3) & ~3u);
      uint64_t next = desc + ((entry->n_descsz + 3) & ~3u);
      // A note that runs past the segment ends the walk of that segment.
      if (next > noteEnd) break;
      if (entry->n_type == NT_GNU_BUILD_ID && entry->n_namesz == 4 &&
          std::memcmp(reinterpret_cast<const char*>(name), "GNU", 4) == 0) {
        out.Text(" build-id ");
        for (uint32_t b = 0; b < entry->n_descsz; ++b) {
          unsigned char byte = reinterpret_cast<const unsigned char*>(desc)[b];
          // Each id byte is printed as two lowercase hex digits, high nibble first.
          out.Char("0123456789abcdef"[byte >> 4]).Char("0123456789abcdef"[byte & 0xF]);
        }
        return;
      }
      note = next;
    }
  }
}

// One line per ELF file mapped from its start: range, path and build id.
void WriteModules(SignalSafeWriter& out, size_t length) {
  out.Text("modules:\n");
  for (const char* line = g_maps; line < g_maps + length;) {
    const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', g_maps + length - line));
    if (!lineEnd) lineEnd = g_maps + length;
    const char* at = line;
    uint64_t start = ParseHex(at);
    // Steps over the '-' between the addresses and then the space before the permissions.
    ++at;
    uint64_t end = ParseHex(at);
    ++at;
    bool readable = *at == 'r';
    // Skips the four permission letters and the following space to reach the file offset.
    at += 5;
    uint64_t offset = ParseHex(at);
    const char* path = static_cast<const char*>(std::memchr(at, '/', lineEnd - at));
    // Only readable mappings at file offset 0 with a path are listed, since only those can hold
    // the ELF header WriteBuildId reads; anonymous and bracketed mappings have no '/'.
    if (readable && offset == 0 && path) {
      out.Text("  ").Hex(start, 12).Char('-').Hex(end, 12).Char(' ').Bytes(path, lineEnd - path);
      WriteBuildId(out, start, end);
      out.Char('\n');
    }
    // On a last line without a newline, lineEnd is the buffer end, so this steps past it and ends
    // the loop.
    line = lineEnd + 1;
  }
}

}  // namespace
}  // namespace qvwin::detail

// Writes the header, the exception, the calling thread, every other thread, the module list and
// the raw maps, in that order; the process handle and dump type are ignored.
BOOL MiniDumpWriteDump(HANDLE, DWORD processId, HANDLE file, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION exception,
                       const void* userStreams, const void* callback) {
  using namespace qvwin::detail;
  if (userStreams || callback) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // Only the calling process can be dumped, as threads are reached with tgkill and modules through
  // /proc/self.
  if (processId != static_cast<DWORD>(getpid())) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // A handle with no host descriptor fails before anything is written.
  int fd = HostFileDescriptor(file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SignalSafeWriter out(fd);
  out.Text("QV crash dump 1\nprocess ").Decimal(getpid()).Char('\n');
  // Without exception information or a record, the dump still lists threads and modules; machine
  // stays null, so this thread's registers are left out.
  const EXCEPTION_POINTERS* pointers = exception ? exception->ExceptionPointers : nullptr;
  void* machine = nullptr;
  if (pointers && pointers->ExceptionRecord) {
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    const CONTEXT* context = pointers->ContextRecord;
    int signal = context ? context->HostSignal : 0;
    machine = context ? context->HostContext : nullptr;
    out.Text("signal ").Decimal(signal).Char(' ').Text(SignalName(signal));
    out.Text(" code ").Decimal(context ? context->HostCode : 0).Char('\n');
    out.Text("exception ").Hex(record.ExceptionCode, 8).Text(" at ").Hex(reinterpret_cast<uintptr_t>(record.ExceptionAddress));
    if (record.NumberParameters >= 2) out.Text(" faulting address ").Hex(record.ExceptionInformation[1]);
    out.Char('\n');
  } else {
    out.Text("signal none (dump on request)\n");
  }
  const long self = syscall(SYS_gettid);
  // A ThreadId of 0 means the writing thread crashed; a named other thread makes this one the
  // dump's writer, and the crashed thread is then captured with the others.
  const long crashed = exception && exception->ThreadId ? exception->ThreadId : self;
  // The registers come from the fault's signal context, while the backtrace is taken now, inside
  // the handler.
  WriteThisThread(out, self, machine, crashed == self ? "(crashed)" : "(writing the dump)");
  WriteOtherThreads(out);
  size_t length = ReadMaps();
  WriteModules(out, length);
  // The module list and this raw copy both come from the same g_maps text; "end" marks that the
  // dump was written through.
  out.Text("maps:\n").Bytes(g_maps, length).Text("end\n");
  // The destructor flushes again, but Flush has emptied the buffer, so nothing is written twice.
  out.Flush();
  return TRUE;
}
