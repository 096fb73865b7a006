// Log lines that repeat in a storm (a handler failing on every message of a flood): the first of
// a kind is written, the same one asked for again while it is fresh is counted instead, and the
// count goes out in one line once that time is over (a thread sleeps until then, and ends when no
// line is fresh), or at the process's normal end. The headless message boxes and the debug output
// write through one each.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace qvwin::detail {

class RepeatedLines {
 public:
  // Writes the count of a line's repeats; called only when there were some.
  using WriteRepeats = std::function<void(uint64_t repeats)>;

  explicit RepeatedLines(std::chrono::milliseconds fresh) : fresh_(fresh) {}
  RepeatedLines(const RepeatedLines&) = delete;
  RepeatedLines& operator=(const RepeatedLines&) = delete;

  // True when the line of this key is not fresh: the caller writes it now, and `repeats` writes
  // the count of the same key asked for until its time is over. False: the line was counted.
  bool First(const std::string& key, WriteRepeats repeats);
  // Writes every count now, as at the process's end.
  void CloseAll();

 private:
  struct Fresh {
    std::chrono::steady_clock::time_point over;
    std::string key;
    WriteRepeats repeats;
  };
  // Every line stays fresh for the same time, so they are over in the order they came.
  void CloseInTurn();
  // The repeats of a key counted so far, and it no longer fresh.
  uint64_t Close(const std::string& key);

  const std::chrono::milliseconds fresh_;
  std::mutex mutex_;
  std::map<std::string, uint64_t> counts_;
  std::deque<Fresh> fresh_lines_;
  bool closing_ = false;
  bool atExit_ = false;
};

}  // namespace qvwin::detail
