// Memory-backed file mappings over POSIX shared memory.
//
// A named section is the shared-memory object "/qv-<uid>-<runtime folder digest>-<name>": its
// first 64 KiB hold a header {size, protection, the (process, start time, token) of every open
// handle}, the data follows. Every change to a section's users happens under an flock of a lock
// file in the runtime folder's mappings/, so creating, opening and the last close never race,
// and a process that dies holding the lock releases it.
#include "platform/win32/kernel/files/file_mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/ipc/ipc_runtime.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

namespace qvwin::detail {

namespace {

// ReadHeader checks this magic and the version. An object without them counts as unfinished, and
// OpenLiveLocked removes it.
constexpr uint32_t kSectionMagic = 0x4D535651;  // "QVSM"
constexpr uint32_t kSectionVersion = 1;
// The data starts on the allocation granularity, which is a multiple of every page size.
constexpr uint64_t kDataOffset = 0x10000;
// MapViewOfFile offsets must be a multiple of this, or the call fails with ERROR_MAPPED_ALIGNMENT.
constexpr uint64_t kGranularity = 0x10000;
// Larger requests fail with ERROR_NOT_ENOUGH_MEMORY, and ReadHeader rejects a header that claims
// more.
constexpr uint64_t kLargestSection = 0x7FFF0000ull;
// Caps the open handles on one section across all processes. AddUser refuses the 65th, and the
// create or open then fails with ERROR_NOT_ENOUGH_MEMORY. The header stays far below kDataOffset:
// 24 bytes plus 64 users of 16 bytes each.
constexpr uint32_t kMaxUsers = 64;

// The start time tells a live process from a later one that reuses its id. The token tells apart
// several handles that one process has on the same name.
struct SectionUser {
  uint32_t processId;
  uint32_t token;
  uint64_t startTime;
};

// Stored as raw bytes at offset 0 of the shared object by pwrite and pread, so its layout must
// match in every process that opens the name.
struct SectionHeader {
  uint32_t magic;
  uint32_t version;
  uint64_t size;
  uint32_t protect;
  uint32_t userCount;
  SectionUser users[kMaxUsers];
};

// Unique within this process only, which is why a user entry pairs it with the process id. Unnamed
// sections use 0 and never take one.
std::atomic<uint32_t> g_nextToken{1};

// Any failure here makes OpenLiveLocked treat the object as stale and unlink it. The final check
// ensures the object really holds size data bytes after the header, so a view never maps past its
// end.
bool ReadHeader(int fd, SectionHeader* header) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || static_cast<uint64_t>(info.st_size) < kDataOffset) return false;
  if (pread(fd, header, sizeof *header, 0) != static_cast<ssize_t>(sizeof *header)) return false;
  if (header->magic != kSectionMagic || header->version != kSectionVersion) return false;
  if (header->userCount > kMaxUsers || header->size == 0 || header->size > kLargestSection) return false;
  return static_cast<uint64_t>(info.st_size) >= kDataOffset + header->size;
}

// Takes no lock itself: every caller already holds the name's lock.
bool WriteHeader(int fd, const SectionHeader& header) {
  return pwrite(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
}

// Drops the users whose processes have ended.
void SweepDeadUsers(SectionHeader* header) {
  // Compacts the array in place and keeps the order. For example, users [A dead, B, C dead] become
  // [B] with userCount 1.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < header->userCount; ++i) {
    const SectionUser& user = header->users[i];
    if (ProcessAlive(user.processId, user.startTime)) header->users[kept++] = user;
  }
  header->userCount = kept;
}

// Leaves the header unchanged when it is full.
bool AddUser(SectionHeader* header, uint32_t token) {
  if (header->userCount >= kMaxUsers) return false;
  header->users[header->userCount++] = {GetCurrentProcessId(), token, CurrentProcessStartTime()};
  return true;
}

class Section;

// The named sections this process holds, so that a process that ends without closing them
// still lets them go, as Windows does.
struct HeldSections {
  std::mutex mutex;
  std::vector<Section*> sections;
  // Makes sure LeaveAllAtExit is registered only once per process.
  bool exitHandlerSet = false;
};

HeldSections& Held() {
  static HeldSections* held = new HeldSections;  // never destroyed: used from exit handlers
  return *held;
}

void LeaveAllAtExit();

// One open handle's hold on a section. Views keep it alive after CloseHandle.
class Section {
 public:
  // Only named sections are recorded, since an unnamed one (empty shmName) has no entry in any
  // header to give up.
  Section(int fd, uint64_t size, bool writable, std::string shmName, std::string lockPath, uint32_t token)
      : fd_(fd), size_(size), writable_(writable), shmName_(std::move(shmName)), lockPath_(std::move(lockPath)),
        token_(token) {
    if (shmName_.empty()) return;
    auto& held = Held();
    std::lock_guard<std::mutex> guard(held.mutex);
    held.sections.push_back(this);
    if (!held.exitHandlerSet) {
      held.exitHandlerSet = true;
      std::atexit(&LeaveAllAtExit);
    }
  }
  // Runs when the last shared_ptr goes, that is, the handle and every view. Leave is called only
  // if the section is still listed. LeaveAllAtExit empties the list first, so a section never
  // leaves twice.
  ~Section() {
    if (!shmName_.empty()) {
      bool stillHeld = false;
      {
        auto& held = Held();
        std::lock_guard<std::mutex> guard(held.mutex);
        auto it = std::find(held.sections.begin(), held.sections.end(), this);
        stillHeld = it != held.sections.end();
        if (stillHeld) held.sections.erase(it);
      }
      if (stillHeld) Leave();
    }
    close(fd_);
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  int fd() const { return fd_; }
  uint64_t size() const { return size_; }
  bool writable() const { return writable_; }

  // Gives up this hold on the name (the last hold removes the section); the memory stays
  // mapped for views still open.
  void Leave() {
    // If the lock or the header cannot be had, the entry stays in the header. SweepDeadUsers drops
    // it once this process has ended.
    RuntimeNameLock lock(lockPath_);
    if (!lock.held()) return;
    SectionHeader header;
    if (!ReadHeader(fd_, &header)) return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < header.userCount; ++i) {
      const SectionUser& user = header.users[i];
      // Matches both process and token, so this process's other handles on the same name keep
      // their entries.
      if (user.processId == GetCurrentProcessId() && user.token == token_) continue;
      header.users[kept++] = user;
    }
    header.userCount = kept;
    SweepDeadUsers(&header);
    if (header.userCount == 0) {
      shm_unlink(shmName_.c_str());
    } else {
      WriteHeader(fd_, header);
    }
  }

  const int fd_;
  const uint64_t size_;
  const bool writable_;
  const std::string shmName_;
  const std::string lockPath_;
  const uint32_t token_;
};

// Takes the list under the mutex and calls Leave outside it, so no name lock is taken while the
// mutex is held.
void LeaveAllAtExit() {
  std::vector<Section*> sections;
  {
    auto& held = Held();
    std::lock_guard<std::mutex> guard(held.mutex);
    sections.swap(held.sections);
  }
  for (Section* section : sections) section->Leave();
}

// Keeps the section alive while the handle is open. Views hold their own reference, so CloseHandle
// alone does not unmap anything.
class MappingObject : public KernelObject {
 public:
  explicit MappingObject(std::shared_ptr<Section> section) : section(std::move(section)) {}
  std::shared_ptr<Section> section;
};

// length is what munmap needs and what VirtualQuery reports. writable is true for shared-write and
// copy views alike.
struct View {
  std::shared_ptr<Section> section;
  size_t length;
  bool writable;
};

struct ViewTable {
  std::mutex mutex;
  // Keyed by base address, so VirtualQuery can find the view that holds an address with
  // upper_bound.
  std::map<uintptr_t, View> views;
};

ViewTable& Views() {
  static ViewTable* table = new ViewTable;  // never destroyed: views may outlive static teardown
  return *table;
}

// False with the last error set when the name cannot be used.
bool ResolveName(LPCSTR name, RuntimeObjectName* resolved) { return ResolveRuntimeName(name, "mappings", "", resolved); }

// Under the name's lock: the live section of that name, or -1 (a stale one is removed).
int OpenLiveLocked(const RuntimeObjectName& name, SectionHeader* header) {
  // No O_CREAT, so this only finds an object that already exists.
  const int fd = shm_open(name.shmName.c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (ReadHeader(fd, header)) {
    SweepDeadUsers(header);
    // The header returned is already swept of dead users. Callers add themselves and write it
    // back.
    if (header->userCount > 0) return fd;
  }
  // Every user died without closing (or the object was never finished): it is gone.
  close(fd);
  shm_unlink(name.shmName.c_str());
  return -1;
}

HANDLE AddSection(std::shared_ptr<Section> section) {
  return AddHandle(std::make_shared<MappingObject>(std::move(section)));
}

// The header area is left unused, but the data still starts at kDataOffset, so MapViewOfFile
// computes offsets the same way for named and unnamed sections.
HANDLE CreateUnnamed(uint64_t size, bool writable) {
  const int fd = memfd_create("qv-section", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(kDataOffset + size)) != 0) {
    if (fd >= 0) close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HANDLE handle = AddSection(std::make_shared<Section>(fd, size, writable, std::string(), std::string(), 0));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

}  // namespace

}  // namespace qvwin::detail

using namespace qvwin::detail;

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
  // Only mappings backed by memory are supported: any real file handle is refused.
  if (file != INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The low byte is the page protection, and the only other flag allowed is SEC_COMMIT. For
  // example, PAGE_READWRITE | SEC_COMMIT passes, but PAGE_EXECUTE_READ fails.
  const DWORD access = protect & 0xFFu;
  if ((access != PAGE_READONLY && access != PAGE_READWRITE) || (protect & ~(0xFFu | SEC_COMMIT)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // For example, high 1 and low 0 give 4 GiB, which is above kLargestSection and fails with
  // ERROR_NOT_ENOUGH_MEMORY.
  const uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (size > kLargestSection) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const bool writable = access == PAGE_READWRITE;
  if (!name) return CreateUnnamed(size, writable);

  RuntimeObjectName resolved;
  if (!ResolveName(name, &resolved)) return nullptr;
  RuntimeNameLock lock(resolved.lockPath);
  if (!lock.held()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const uint32_t token = g_nextToken.fetch_add(1);
  SectionHeader header;
  int fd = OpenLiveLocked(resolved, &header);
  // An existing live section keeps its own size and protection. The size and protection asked for
  // here are ignored, and the last error is ERROR_ALREADY_EXISTS.
  if (fd >= 0) {
    if (!AddUser(&header, token) || !WriteHeader(fd, header)) {
      close(fd);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    HANDLE handle = AddSection(std::make_shared<Section>(fd, header.size, header.protect == PAGE_READWRITE,
                                                         resolved.shmName, resolved.lockPath, token));
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  // O_EXCL works here because OpenLiveLocked has already unlinked any stale object of this name
  // while the lock is held.
  fd = shm_open(resolved.shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::memset(&header, 0, sizeof header);
  header.magic = kSectionMagic;
  header.version = kSectionVersion;
  header.size = size;
  header.protect = access;
  // Cannot fail: the header is fresh and empty.
  AddUser(&header, token);
  // The header is written only after the object has grown to full size, so any later opener passes
  // ReadHeader's length check. On failure the name is unlinked, so no half-built object remains.
  if (ftruncate(fd, static_cast<off_t>(kDataOffset + size)) != 0 || !WriteHeader(fd, header)) {
    close(fd);
    shm_unlink(resolved.shmName.c_str());
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HANDLE handle =
      AddSection(std::make_shared<Section>(fd, size, writable, resolved.shmName, resolved.lockPath, token));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL, LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RuntimeObjectName resolved;
  if (!ResolveName(name, &resolved)) return nullptr;
  RuntimeNameLock lock(resolved.lockPath);
  if (!lock.held()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  SectionHeader header;
  const int fd = OpenLiveLocked(resolved, &header);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Write access is granted only if the creator asked for PAGE_READWRITE.
  const bool writable = header.protect == PAGE_READWRITE;
  if ((desiredAccess & FILE_MAP_WRITE) && !writable) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const uint32_t token = g_nextToken.fetch_add(1);
  if (!AddUser(&header, token) || !WriteHeader(fd, header)) {
    close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return AddSection(std::make_shared<Section>(fd, header.size, writable, resolved.shmName, resolved.lockPath, token));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap) {
  auto object = LookupHandleAs<MappingObject>(mapping);
  if (!object) return nullptr;
  const std::shared_ptr<Section>& section = object->section;
  // FILE_MAP_ALL_ACCESS contains the FILE_MAP_COPY bit, so it is compared whole and counts as a
  // shared writable view, not copy-on-write.
  const bool copy = (desiredAccess & FILE_MAP_COPY) && desiredAccess != FILE_MAP_ALL_ACCESS;
  const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
  if (!copy && !write && !(desiredAccess & FILE_MAP_READ)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A copy view keeps its writes private, so it is allowed even on a read-only section.
  if (write && !copy && !section->writable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const uint64_t offset = (static_cast<uint64_t>(fileOffsetHigh) << 32) | fileOffsetLow;
  if (offset % kGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  // Take a section of size 0x30000 at offset 0x10000. Asking for 0 bytes maps the remaining
  // 0x20000, while asking for 0x30000 bytes fails.
  if (offset >= section->size() || numberOfBytesToMap > section->size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const size_t length = numberOfBytesToMap ? numberOfBytesToMap : static_cast<size_t>(section->size() - offset);
  const int protection = PROT_READ | (write || copy ? PROT_WRITE : 0);
  // MAP_PRIVATE makes the view copy-on-write. kDataOffset skips past the header.
  void* view = mmap(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED, section->fd(),
                    static_cast<off_t>(kDataOffset + offset));
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto& table = Views();
  std::lock_guard<std::mutex> guard(table.mutex);
  // The shared_ptr stored here keeps the section's descriptor and its entry in the name's header
  // alive after the mapping handle is closed.
  table.views[reinterpret_cast<uintptr_t>(view)] = View{section, length, write || copy};
  return view;
}

// Only the exact base address from MapViewOfFile is found. An address inside a view fails.
BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  View view;
  {
    auto& table = Views();
    std::lock_guard<std::mutex> guard(table.mutex);
    auto found = table.views.find(reinterpret_cast<uintptr_t>(baseAddress));
    if (found == table.views.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(found->second);
    table.views.erase(found);
  }
  // The table lock is released before the section reference drops, so a ~Section that ends up
  // calling Leave never runs under that lock.
  munmap(const_cast<void*>(baseAddress), view.length);
  return TRUE;  // the section goes, if this was its last use, as `view` does
}

SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION buffer, SIZE_T length) {
  if (!buffer || length < sizeof *buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  auto& table = Views();
  std::lock_guard<std::mutex> guard(table.mutex);
  // upper_bound finds the first view that starts after the address. The view before it is the only
  // one that could contain it.
  auto after = table.views.upper_bound(at);
  if (after == table.views.begin()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto& [base, view] = *std::prev(after);
  // Rounds the length up to whole pages. With 4096-byte pages, a length of 5000 gives 8192.
  const uintptr_t end = base + (view.length + page - 1) / page * page;
  if (at >= end) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The reported region runs from the address's page to the end of the view. For example, base
  // 0x10000, length 5000 and address 0x11010 give a start of 0x11000 and a size of 0x1000.
  const uintptr_t start = at / page * page;
  const DWORD protect = view.writable ? PAGE_READWRITE : PAGE_READONLY;
  *buffer = MEMORY_BASIC_INFORMATION{reinterpret_cast<PVOID>(start), reinterpret_cast<PVOID>(base), protect, 0,
                                     end - start, MEM_COMMIT, protect, MEM_MAPPED};
  return sizeof *buffer;
}
