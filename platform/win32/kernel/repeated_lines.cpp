/*
 * Tracks for each key whether a log line is still fresh. First counts repeats in counts_ and
 * queues new keys with their deadlines in fresh_lines_; it starts one detached CloseInTurn thread
 * when none is running and registers the instance once for the atexit flush. CloseInTurn and
 * CloseAll remove keys through Close and call each writer outside mutex_.
 */
#include "platform/win32/kernel/repeated_lines.h"

#include <cstdlib>
#include <thread>
#include <vector>

namespace qvwin::detail {

namespace {

// Every instance lives as long as the process; its counts are written at the normal end.
std::mutex g_instancesMutex;
std::vector<RepeatedLines*>* g_instances = nullptr;

void CloseAllAtExit() {
  std::lock_guard<std::mutex> lock(g_instancesMutex);
  for (RepeatedLines* lines : *g_instances) lines->CloseAll();
}

}  // namespace

bool RepeatedLines::First(const std::string& key, WriteRepeats repeats) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A repeat only bumps the count: First(k) followed by two more First(k) leaves the count at 2,
  // and the writer later receives 2.
  auto [at, fresh] = counts_.try_emplace(key, 0);
  if (!fresh) {
    ++at->second;
    return false;
  }
  fresh_lines_.push_back({std::chrono::steady_clock::now() + fresh_, key, std::move(repeats)});
  if (!closing_) {
    closing_ = true;
    std::thread([this] { CloseInTurn(); }).detach();
  }
  if (!atExit_) {
    atExit_ = true;
    std::lock_guard<std::mutex> instances(g_instancesMutex);
    if (g_instances == nullptr) {
      g_instances = new std::vector<RepeatedLines*>;
      std::atexit(CloseAllAtExit);
    }
    g_instances->push_back(this);
  }
  return true;
}

uint64_t RepeatedLines::Close(const std::string& key) {
  auto at = counts_.find(key);
  if (at == counts_.end()) return 0;
  const uint64_t repeats = at->second;
  counts_.erase(at);
  return repeats;
}

void RepeatedLines::CloseInTurn() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!fresh_lines_.empty()) {
    const auto over = fresh_lines_.front().over;
    // The lock is released while sleeping so that First can keep counting repeats in the meantime.
    if (std::chrono::steady_clock::now() < over) {
      lock.unlock();
      std::this_thread::sleep_until(over);
      lock.lock();
      continue;
    }
    Fresh line = std::move(fresh_lines_.front());
    fresh_lines_.pop_front();
    const uint64_t repeats = Close(line.key);
    lock.unlock();
    // The writer runs without mutex_, so it may log, or even call First, without blocking other
    // callers.
    if (repeats) line.repeats(repeats);
    lock.lock();
  }
  // This is cleared while mutex_ is still held, so a First that queues a line after this point
  // sees false and starts a new thread.
  closing_ = false;
}

void RepeatedLines::CloseAll() {
  std::vector<std::pair<WriteRepeats, uint64_t>> counts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Fresh& line : fresh_lines_) {
      // Keys that had no repeats return 0 here and get no line at all.
      if (const uint64_t repeats = Close(line.key)) counts.emplace_back(std::move(line.repeats), repeats);
    }
    fresh_lines_.clear();
  }
  for (auto& [write, repeats] : counts) write(repeats);
}

}  // namespace qvwin::detail
