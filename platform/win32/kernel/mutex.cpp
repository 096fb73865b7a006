// Mutexes over robust, recursive POSIX mutexes; named ones in shared memory.
//
// A named mutex's memory is the shared-memory object of its name (ipc_runtime.h). Every process
// with a handle to the name holds a shared flock of the name's "held" file in the runtime
// folder's mutexes/; the kernel drops it when the process ends, however it ends. So a name
// whose held file nobody has locked is free, and its memory, if any is left, is made anew.
// Creating, opening and the last close of a name happen under the name's lock file.
#include "platform/win32/kernel/mutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/ipc/ipc_runtime.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/threads.h"

namespace qvwin::detail {
namespace {

constexpr uint32_t kMutexMagic = 0x584D5651;  // "QVMX"

struct MutexBlock {
  uint32_t magic;
  pthread_mutex_t mutex;
};

bool InitMutex(pthread_mutex_t* mutex, bool shared) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  if (shared) pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  const bool ok = pthread_mutex_init(mutex, &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return ok;
}

// One mutex as this process sees it, shared by all of the process's handles to it.
class MutexCore {
 public:
  // An unnamed mutex.
  MutexCore() : block_(new MutexBlock{}), owned_(true) {}
  // A named one: its mapped memory and the held file's descriptor.
  MutexCore(MutexBlock* block, RuntimeObjectName name, std::string heldPath, int heldFd)
      : block_(block), name_(std::move(name)), heldPath_(std::move(heldPath)), heldFd_(heldFd) {}
  ~MutexCore() {
    if (owned_) {
      pthread_mutex_destroy(&block_->mutex);
      delete block_;
      return;
    }
    munmap(block_, sizeof *block_);
    RuntimeNameLock lock(name_.lockPath);
    close(heldFd_);  // this process lets go of the name
    // The last holder removes the name.
    const int probe = open(heldPath_.c_str(), O_RDWR | O_CLOEXEC);
    if (probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) == 0) {
      shm_unlink(name_.shmName.c_str());
      unlink(heldPath_.c_str());
    }
    if (probe >= 0) close(probe);
  }
  MutexCore(const MutexCore&) = delete;
  MutexCore& operator=(const MutexCore&) = delete;

  pthread_mutex_t* mutex() { return &block_->mutex; }

 private:
  MutexBlock* block_;
  bool owned_ = false;
  RuntimeObjectName name_;
  std::string heldPath_;
  int heldFd_ = -1;
};

class MutexObject : public KernelObject {
 public:
  explicit MutexObject(std::shared_ptr<MutexCore> core) : core_(std::move(core)) {}

  DWORD Wait(DWORD milliseconds) override {
    SuspendPoint();
    int result = 0;
    if (milliseconds == INFINITE) {
      result = pthread_mutex_lock(core_->mutex());
    } else if (milliseconds == 0) {
      result = pthread_mutex_trylock(core_->mutex());
    } else {
      timespec deadline{};
      clock_gettime(CLOCK_MONOTONIC, &deadline);
      deadline.tv_sec += milliseconds / 1000;
      deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
      if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
      }
      result = pthread_mutex_clocklock(core_->mutex(), CLOCK_MONOTONIC, &deadline);
    }
    SuspendPoint();
    switch (result) {
      case 0:
        return WAIT_OBJECT_0;
      case EOWNERDEAD:
        // Its owner ended without releasing it: it is ours now, in whatever state it was left.
        pthread_mutex_consistent(core_->mutex());
        return WAIT_ABANDONED;
      case EBUSY:
      case ETIMEDOUT:
        return WAIT_TIMEOUT;
      default:
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
  }

  bool Release() { return pthread_mutex_unlock(core_->mutex()) == 0; }

 private:
  std::shared_ptr<MutexCore> core_;
};

// The named mutexes this process has open, by shared-memory name.
struct OpenNames {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<MutexCore>> cores;
};

OpenNames& Names() {
  static OpenNames* names = new OpenNames;  // never destroyed: handles outlive static teardown
  return *names;
}

MutexBlock* MapBlock(int fd) {
  void* memory = mmap(nullptr, sizeof(MutexBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<MutexBlock*>(memory);
}

// Under the name's lock, with nobody holding the name: fresh memory for it.
MutexBlock* MakeBlock(const RuntimeObjectName& name) {
  shm_unlink(name.shmName.c_str());  // a dead holder's leftover
  const int fd = shm_open(name.shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  MutexBlock* block = ftruncate(fd, sizeof(MutexBlock)) == 0 ? MapBlock(fd) : nullptr;
  close(fd);
  if (block && InitMutex(&block->mutex, true)) {
    block->magic = kMutexMagic;
    return block;
  }
  if (block) munmap(block, sizeof *block);
  shm_unlink(name.shmName.c_str());
  return nullptr;
}

// Under the name's lock, with the name held by others: its memory.
MutexBlock* FindBlock(const RuntimeObjectName& name) {
  const int fd = shm_open(name.shmName.c_str(), O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat info {};
  MutexBlock* block = fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) >= sizeof(MutexBlock)
                          ? MapBlock(fd)
                          : nullptr;
  close(fd);
  if (block && block->magic != kMutexMagic) {
    munmap(block, sizeof *block);
    return nullptr;
  }
  return block;
}

enum class Found { kCreated, kExisting, kAbsent, kFailed };

// The process's core for a name: its own when it has one, else the name's memory, made when
// `create` allows and nobody holds the name. Under the lock of Names().
std::shared_ptr<MutexCore> CoreForName(const RuntimeObjectName& name, bool create, Found* found) {
  auto& names = Names();
  auto known = names.cores.find(name.shmName);
  if (known != names.cores.end()) {
    if (auto core = known->second.lock()) {
      *found = Found::kExisting;
      return core;
    }
    names.cores.erase(known);
  }
  RuntimeNameLock lock(name.lockPath);
  const std::string heldPath = name.lockPath + "%held";
  const int heldFd = lock.held() ? open(heldPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) : -1;
  if (heldFd < 0) {
    *found = Found::kFailed;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const bool free = flock(heldFd, LOCK_EX | LOCK_NB) == 0;
  if (free && !create) {
    unlink(heldPath.c_str());
    close(heldFd);
    *found = Found::kAbsent;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  MutexBlock* block = free ? MakeBlock(name) : FindBlock(name);
  // A shared lock from now on: the name stays while this process holds it.
  if (!block || flock(heldFd, LOCK_SH) != 0) {
    if (block) munmap(block, sizeof *block);
    close(heldFd);
    *found = Found::kFailed;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto core = std::make_shared<MutexCore>(block, name, heldPath, heldFd);
  names.cores[name.shmName] = core;
  *found = free ? Found::kCreated : Found::kExisting;
  return core;
}

bool ResolveMutexName(LPCSTR name, RuntimeObjectName* resolved) {
  return ResolveRuntimeName(name, "mutexes", "%M", resolved);
}

}  // namespace
}  // namespace qvwin::detail

using namespace qvwin::detail;

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  std::shared_ptr<MutexCore> core;
  Found found = Found::kCreated;
  if (name == nullptr) {
    core = std::make_shared<MutexCore>();
    if (!InitMutex(core->mutex(), false)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  } else {
    RuntimeObjectName resolved;
    if (!ResolveMutexName(name, &resolved)) return nullptr;
    std::lock_guard<std::mutex> guard(Names().lock);
    core = CoreForName(resolved, true, &found);
    if (!core) return nullptr;
  }
  auto object = std::make_shared<MutexObject>(std::move(core));
  // Only the creator of a mutex can own it from the start.
  if (initialOwner && found == Found::kCreated) object->Wait(INFINITE);
  HANDLE handle = AddHandle(object);
  SetLastError(found == Found::kExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RuntimeObjectName resolved;
  if (!ResolveMutexName(name, &resolved)) return nullptr;
  std::shared_ptr<MutexCore> core;
  {
    std::lock_guard<std::mutex> guard(Names().lock);
    Found found = Found::kAbsent;
    core = CoreForName(resolved, false, &found);
    if (!core) return nullptr;
  }
  return AddHandle(std::make_shared<MutexObject>(std::move(core)));
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto object = LookupHandleAs<MutexObject>(mutex);
  if (!object) return FALSE;
  if (!object->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
