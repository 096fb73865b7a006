/*
 * Opens other processes of the same user as handles backed by a pidfd, which pins the process so
 * that its id cannot go to another process while the handle lives. TerminateProcess sends SIGKILL
 * through that pidfd. QueryFullProcessImageNameA reads /proc/<id>/exe and then checks through the
 * pidfd that the process is still running. OpenProcess grants only terminate and limited-query
 * access, and only to processes whose real and effective user ids both equal this process's
 * effective id.
 */
#include "platform/win32/kernel/processes/process_access.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"

namespace {

class ProcessObject : public qvwin::detail::KernelObject {
 public:
  ProcessObject(int pidfd, pid_t id) : pidfd_(pidfd), id_(id) {}
  // The pidfd is closed only when the last reference to the handle's object goes away.
  ~ProcessObject() override { close(pidfd_); }
  int pidfd() const { return pidfd_; }
  pid_t id() const { return id_; }

 private:
  int pidfd_;
  pid_t id_;
};

int OpenPidfd(pid_t id) { return static_cast<int>(syscall(SYS_pidfd_open, id, 0)); }

// The real and effective user ids from the "Uid:" line of the process's status.
bool ReadUserIds(pid_t id, uid_t* real, uid_t* effective) {
  std::ifstream status("/proc/" + std::to_string(id) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line holds four numbers: real, effective, saved and filesystem ids. Each strtoul skips
    // the leading whitespace, and end marks where the first number stops.
    if (line.compare(0, 4, "Uid:") != 0) continue;
    char* end = nullptr;
    *real = static_cast<uid_t>(std::strtoul(line.c_str() + 4, &end, 10));
    *effective = static_cast<uid_t>(std::strtoul(end, nullptr, 10));
    return true;
  }
  return false;
}

}  // namespace

HANDLE OpenProcess(DWORD desiredAccess, BOOL, DWORD processId) {
  // Any bit beyond the two supported rights is refused, as is a request for no rights at all. For
  // example, PROCESS_TERMINATE combined with any other right fails with ERROR_ACCESS_DENIED.
  if (desiredAccess == 0 || (desiredAccess & ~(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION)) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const pid_t id = static_cast<pid_t>(processId);
  // A DWORD above INT_MAX turns negative as a pid_t, for example 0xFFFFFFFF becomes -1, so it is
  // rejected here along with 0.
  if (id <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const int pidfd = OpenPidfd(id);
  if (pidfd < 0) {
    // ESRCH means no process has that id, and that is reported as a bad parameter rather than as a
    // refusal.
    SetLastError(errno == ESRCH ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Read after the pidfd is open: the ids are those of the process the handle pins.
  uid_t real = 0;
  uid_t effective = 0;
  if (!ReadUserIds(id, &real, &effective) || real != geteuid() || effective != geteuid()) {
    close(pidfd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return qvwin::detail::AddHandle(std::make_shared<ProcessObject>(pidfd, id));
}

BOOL TerminateProcess(HANDLE process, UINT) {
  auto object = qvwin::detail::LookupHandleAs<ProcessObject>(process);
  if (!object) return FALSE;
  // A signal sent through the pidfd reaches the pinned process even if its id has since been
  // reused.
  if (syscall(SYS_pidfd_send_signal, object->pidfd(), SIGKILL, nullptr, 0) != 0) {
    // A process that has already ended counts as ended.
    if (errno == ESRCH) return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

BOOL QueryFullProcessImageNameA(HANDLE process, DWORD, LPSTR name, DWORD* size) {
  auto object = qvwin::detail::LookupHandleAs<ProcessObject>(process);
  if (!object) return FALSE;
  if (!name || !size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The pidfd pins the process: while it runs, its id is still its own.
  char host[4096];
  const ssize_t length = readlink(("/proc/" + std::to_string(object->id()) + "/exe").c_str(), host, sizeof host - 1);
  std::string windows;
  // Signal 0 only tests that the process is alive, which confirms the path just read belongs to it
  // and not to a later process with the same id.
  if (length <= 0 || syscall(SYS_pidfd_send_signal, object->pidfd(), 0, nullptr, 0) != 0 ||
      !qvwin::detail::WindowsPathOf(std::string(host, static_cast<size_t>(length)), &windows)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // On input *size must include the terminating zero. On success it gets the length without it;
  // for example, "Z:\\a.exe" needs 9 and leaves 8.
  if (windows.size() + 1 > *size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(name, windows.c_str(), windows.size() + 1);
  *size = static_cast<DWORD>(windows.size());
  return TRUE;
}
