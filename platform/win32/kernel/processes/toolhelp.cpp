/*
 * Builds process snapshots from /proc for the Tool Help calls. CreateToolhelp32Snapshot lists the
 * processes once (ListProcesses reads each numeric folder's stat file and exe link) and registers
 * the resulting Snapshot as a kernel handle. Process32First fills entry 0 and Process32Next fills
 * the one after the last filled, tracked by the snapshot's cursor under its mutex; past the end
 * the cursor stays at the end, so further calls keep failing with ERROR_NO_MORE_FILES.
 */
#include "platform/win32/kernel/processes/toolhelp.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/handles.h"

namespace {

// One listed process, fixed when the snapshot is made.
struct ProcessRecord {
  DWORD id = 0;
  DWORD parentId = 0;
  DWORD threads = 0;
  std::string exeFile;  // GBK
};

class Snapshot : public qvwin::detail::KernelObject {
 public:
  explicit Snapshot(std::vector<ProcessRecord> processes) : processes_(std::move(processes)) {}

  // Fills the entry at `index` and moves the cursor past it.
  BOOL Fill(size_t index, LPPROCESSENTRY32 entry) {
    std::lock_guard<std::mutex> guard(lock_);
    if (index >= processes_.size()) {
      next_ = processes_.size();
      SetLastError(ERROR_NO_MORE_FILES);
      return FALSE;
    }
    const ProcessRecord& process = processes_[index];
    // dwSize is kept across the memset because callers set it and CheckEntry requires it; every
    // field not set here stays 0.
    DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof(*entry));
    entry->dwSize = size;
    entry->th32ProcessID = process.id;
    entry->cntThreads = process.threads;
    entry->th32ParentProcessID = process.parentId;
    entry->pcPriClassBase = 8;
    // At most MAX_PATH - 1 bytes are copied, so the zeroed last byte always ends szExeFile.
    size_t length = process.exeFile.size() < MAX_PATH - 1 ? process.exeFile.size() : MAX_PATH - 1;
    std::memcpy(entry->szExeFile, process.exeFile.data(), length);
    next_ = index + 1;
    return TRUE;
  }

  size_t Next() {
    std::lock_guard<std::mutex> guard(lock_);
    return next_;
  }

 private:
  std::mutex lock_;
  std::vector<ProcessRecord> processes_;
  size_t next_ = 0;
};

// Reads /proc/<id>/stat in one read: "id (name) state parent ... threads ...". The name may hold
// spaces and parentheses, so the fields count from the last ')'.
bool ReadStat(const std::string& folder, ProcessRecord& record, std::string* name) {
  int fd = open((folder + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[1024];
  ssize_t length = read(fd, text, sizeof(text) - 1);
  close(fd);
  if (length <= 0) return false;
  text[length] = '\0';
  const char* nameStart = std::strchr(text, '(');
  const char* nameEnd = std::strrchr(text, ')');
  if (nameStart == nullptr || nameEnd == nullptr || nameEnd < nameStart) return false;
  name->assign(nameStart + 1, nameEnd);
  // After the name: state (3), parent (4), ... threads (20).
  const char* field = nameEnd + 1;
  // Indexed by field number minus one: values[3] is field 4 (parent), values[19] is field 20
  // (threads).
  unsigned long values[20] = {};
  for (int number = 3; number <= 20; ++number) {
    while (*field == ' ') ++field;
    // Fewer than 20 fields means the line cannot be used.
    if (*field == '\0') return false;
    char* end = nullptr;
    values[number - 1] = std::strtoul(field, &end, 10);
    // The state is a letter strtoul cannot parse; skipping one character moves past it.
    if (end == field) ++end;  // the state letter
    field = end;
  }
  record.parentId = static_cast<DWORD>(values[3]);
  record.threads = static_cast<DWORD>(values[19]);
  return true;
}

std::string ExeFileName(const std::string& folder, const std::string& processName) {
  char target[4096];
  ssize_t length = readlink((folder + "/exe").c_str(), target, sizeof(target) - 1);
  std::string name;
  if (length > 0) {
    name.assign(target, static_cast<size_t>(length));
    const std::string deleted = " (deleted)";  // the program file was replaced while it runs
    // The suffix is dropped only from a longer link: "/usr/bin/app (deleted)" gives
    // "/usr/bin/app".
    if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0) {
      name.resize(name.size() - deleted.size());
    }
    size_t slash = name.rfind('/');
    // Only the last component is kept: "/usr/bin/app" becomes "app".
    if (slash != std::string::npos) name.erase(0, slash + 1);
  }
  // Other users' processes and kernel threads: the process name is all there is.
  if (name.empty()) name = processName;
  return qvwin::detail::Utf8ToGbkLossy(name);
}

std::vector<ProcessRecord> ListProcesses() {
  std::vector<ProcessRecord> processes;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return processes;
  while (dirent* item = readdir(proc)) {
    char* end = nullptr;
    unsigned long id = std::strtoul(item->d_name, &end, 10);
    // Skips ".", "..", "self" and any name with non-digits; id 0 is never listed.
    if (end == item->d_name || *end != '\0' || id == 0) continue;
    ProcessRecord record;
    record.id = static_cast<DWORD>(id);
    std::string folder = std::string("/proc/") + item->d_name;
    std::string processName;
    if (!ReadStat(folder, record, &processName)) continue;  // ended meanwhile
    record.exeFile = ExeFileName(folder, processName);
    // A process whose folder is gone after its stat was read is dropped instead of listed.
    if (access(folder.c_str(), F_OK) != 0) continue;
    processes.push_back(std::move(record));
  }
  closedir(proc);
  return processes;
}

bool CheckEntry(LPPROCESSENTRY32 entry) {
  // A dwSize below the struct's 304 bytes fails, so callers must set it before the first call.
  if (entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  std::vector<ProcessRecord> processes;
  // Without the process flag the list stays empty, yet a snapshot handle is still returned.
  if (flags & TH32CS_SNAPPROCESS) processes = ListProcesses();
  return qvwin::detail::AddHandle(std::make_shared<Snapshot>(std::move(processes)));
}

BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) {
  auto object = qvwin::detail::LookupHandleAs<Snapshot>(snapshot);
  // Fails for a handle that does not refer to a snapshot.
  if (!object) return FALSE;
  if (!CheckEntry(entry)) return FALSE;
  return object->Fill(0, entry);
}

BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) {
  auto object = qvwin::detail::LookupHandleAs<Snapshot>(snapshot);
  if (!object) return FALSE;
  if (!CheckEntry(entry)) return FALSE;
  return object->Fill(object->Next(), entry);
}
