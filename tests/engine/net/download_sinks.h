// Hosts and sinks for the download workers' tests: they answer QueryInterface as the lobby's
// objects do, record every call with its thread, and let a test wait for a call without sleeping.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/face_down_sink.h"
#include "engine/net/update_sink.h"
#include "platform/win32/kernel/threads.h"

namespace qvtest {

// Waits for recorded calls under a lock; every record signals.
class CallLog {
 public:
  // The predicate runs while mutex_ is held, so it may read the vectors the sinks fill under the
  // same lock; the predicate form of wait re-checks after every wake-up, including spurious ones.
  template <typename Predicate>
  void WaitUntil(Predicate done) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done(); });
  }
  // Sinks lock this same mutex when they append a record, which is what makes the WaitUntil
  // predicates see complete vectors.
  std::mutex& mutex() { return mutex_; }
  // Called by the sinks after their lock is released, so a waiter that wakes can take the mutex at
  // once.
  void Notify() { changed_.notify_all(); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

// thread is the id of the thread that made the call, so a test can check which thread delivered
// each callback.
struct ProgressCall {
  DWORD total;
  DWORD done;
  unsigned char status;
  DWORD thread;
};

struct StartCall {
  std::string item;
  unsigned char kind;
  DWORD thread;
};

class RecordingUpdateSink : public IUpdateSink {
 public:
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  // Every request's version is logged before matching, including requests answered with nullptr;
  // both accepted ids return the same IUpdateSink pointer.
  void* QueryInterface(const GUID& id, DWORD version) override {
    {
      std::lock_guard<std::mutex> lock(log.mutex());
      versions.push_back(version);
    }
    if (InterfaceMatches(id, version, IID_IUpdateSink) || InterfaceMatches(id, version, IID_IUnknownEx)) {
      return static_cast<IUpdateSink*>(this);
    }
    return nullptr;
  }

  // The record is appended and waiters are woken before the hook runs, and the hook runs with no
  // lock held, so it may call Count or WaitForStatus without deadlocking on the non-recursive
  // mutex.
  bool OnUpdateProgress(DWORD total, DWORD done, unsigned char status) override {
    {
      std::lock_guard<std::mutex> lock(log.mutex());
      progress.push_back({total, done, status, GetCurrentThreadId()});
    }
    log.Notify();
    if (onProgress) onProgress(total, done, status);
    return true;
  }
  bool OnUpdateStart(const char* item, unsigned char kind) override {
    {
      std::lock_guard<std::mutex> lock(log.mutex());
      starts.push_back({item, kind, GetCurrentThreadId()});
    }
    log.Notify();
    if (onStart) onStart(item);
    return true;
  }

  // Calls with a given status (1 progress, 2 failure, 3 queue done, 6 cancelled).
  int Count(unsigned char status) {
    // Count takes the lock itself, so it must not be called from inside a WaitUntil predicate.
    std::lock_guard<std::mutex> lock(log.mutex());
    int count = 0;
    for (const ProgressCall& call : progress) count += call.status == status;
    return count;
  }
  // The predicate counts without locking because WaitUntil already holds log's mutex; it returns
  // once at least count calls with that status have been recorded.
  void WaitForStatus(unsigned char status, int count = 1) {
    log.WaitUntil([&] {
      int seen = 0;
      for (const ProgressCall& call : progress) seen += call.status == status;
      return seen >= count;
    });
  }

  // log's mutex guards progress, starts and versions; while a worker may still be calling, a test
  // should read them under it.
  CallLog log;
  std::vector<ProgressCall> progress;
  std::vector<StartCall> starts;
  std::vector<DWORD> versions;
  // Run on the calling thread after the call is recorded.
  std::function<void(DWORD, DWORD, unsigned char)> onProgress;
  // The hook receives only the item, not its kind.
  std::function<void(const char*)> onStart;
};

// Failure records carry ok false and both keys 0.
struct FaceCall {
  bool ok;
  unsigned short key1;
  unsigned short key2;
  std::string path;
  DWORD thread;
};

class RecordingFaceSink : public IFaceDownSink {
 public:
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID& id, DWORD version) override {
    {
      std::lock_guard<std::mutex> lock(log.mutex());
      versions.push_back(version);
    }
    // Matching follows RecordingUpdateSink, with IID_IFaceDownSink in place of the update id.
    if (InterfaceMatches(id, version, IID_IFaceDownSink) || InterfaceMatches(id, version, IID_IUnknownEx)) {
      return static_cast<IFaceDownSink*>(this);
    }
    return nullptr;
  }
  bool OnFaceDownload(unsigned short key1, unsigned short key2, const char* localPath) override {
    Record({true, key1, key2, localPath, GetCurrentThreadId()});
    return true;
  }
  bool OnFaceDownloadFail(const char* localPath) override {
    Record({false, 0, 0, localPath, GetCurrentThreadId()});
    return true;
  }
  // Both success and failure records count towards count.
  void WaitForCalls(size_t count) {
    log.WaitUntil([&] { return calls.size() >= count; });
  }

  CallLog log;
  std::vector<FaceCall> calls;
  std::vector<DWORD> versions;

 private:
  // The record is moved in under the lock, and waiters are notified only after the lock is
  // released.
  void Record(FaceCall call) {
    {
      std::lock_guard<std::mutex> lock(log.mutex());
      calls.push_back(std::move(call));
    }
    log.Notify();
  }
};

// A host that answers no interface at all.
class SilentHost : public IUnknownEx {
 public:
  // Every QueryInterface returns nullptr, so code that asks this host for a sink gets none, and
  // nothing is recorded.
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID&, DWORD) override { return nullptr; }
};

}  // namespace qvtest
