// The hall's chat word filter (COPFilter over Arbor) on chat lines of exactly 135 bytes with the
// 10,000 words of the benchmark corpus loaded from a "data\\subtle.enc" written for the run,
// against a linear wildcard scan of the same words walking the same lines the same way (at each
// position the first word whose pattern matches the rest of the line; past it, else one
// character). One iteration filters one line (the lines taken in turn), so the time shown is the
// time per line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/chat_corpus.h"
#include "parlor/hall/op_filter.h"

namespace {

namespace fs = std::filesystem;
using qvbench::TheCorpus;
constexpr size_t kSample = 50;  // lines both sides filter in turn

// The corpus's first lines, each filled up to 135 bytes with letters.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    for (size_t i = 0; i < kSample; ++i) {
      std::string line = TheCorpus().lines[i];
      while (line.size() < qvbench::kLineBytes) line.push_back(static_cast<char>('a' + line.size() % 26));
      out.push_back(line);
    }
    return out;
  }();
  return lines;
}

// The filter loaded from the corpus's words, in a program folder of its own.
class LoadedFilter {
 public:
  LoadedFilter() {
    folder_ = fs::temp_directory_path() / ("qv-chat-filter-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "data");
    std::string list(2, '\0');
    list[0] = static_cast<char>(qvbench::kWords & 0xFF);
    list[1] = static_cast<char>(qvbench::kWords >> 8);
    for (const std::string& word : TheCorpus().words) {
      std::string field(COPFilter::kWordSize, '\0');
      field.replace(0, word.size(), word);
      list += field;
    }
    std::ofstream(folder_ / "data" / "subtle.enc", std::ios::binary) << list;
    // The folder as the program sees it: the host's root is drive Z:.
    std::string windowsFolder = "Z:" + folder_.string();
    for (char& c : windowsFolder) {
      if (c == '/') c = '\\';
    }
    filter_ = std::make_unique<COPFilter>(windowsFolder.c_str());
    if (!filter_->LoadFilter()) filter_.reset();
  }
  ~LoadedFilter() {
    filter_.reset();
    fs::remove_all(folder_);
  }
  COPFilter* get() const { return filter_.get(); }

 private:
  fs::path folder_;
  std::unique_ptr<COPFilter> filter_;
};

// The linear scan: the length of the first word matching the rest of the line, or 0.
size_t ScanAt(const char* text) {
  for (const std::string& word : TheCorpus().words) {
    if (qvbench::PlainMatch(word.c_str(), text)) return word.size() - 1;
  }
  return 0;
}

// Filters a line with the scan as the filter walks it: "**" for a found word, else the character.
std::string ScanFilter(const std::string& line, int64_t* found) {
  std::string out;
  size_t p = 0;
  while (p < line.size()) {
    const size_t length = ScanAt(line.c_str() + p);
    if (length > 0) {
      ++*found;
      out += "**";
      p += length;
    } else {
      const size_t step = static_cast<unsigned char>(line[p]) >= 0xA1 && p + 1 < line.size() ? 2 : 1;
      out.append(line, p, step);
      p += step;
    }
  }
  return out;
}

void ChatFilterLine(benchmark::State& state) {
  LoadedFilter loaded;
  COPFilter* filter = loaded.get();
  if (!filter) {
    state.SkipWithError("the word list did not load");
    return;
  }
  // Both sides must give the same lines, or the comparison means nothing.
  for (const std::string& line : Lines()) {
    int64_t ignored = 0;
    if (ScanFilter(line, &ignored) != filter->FilterText(line.c_str())) {
      state.SkipWithError("the filter and the scan disagree");
      return;
    }
  }
  size_t masked = 0, next = 0;
  for (auto _ : state) {
    masked += std::strlen(filter->FilterText(Lines()[next].c_str()));
    next = (next + 1) % kSample;
  }
  benchmark::DoNotOptimize(masked);
}
BENCHMARK(ChatFilterLine)->Unit(benchmark::kMicrosecond);

void ChatScanLine(benchmark::State& state) {
  int64_t found = 0;
  size_t out = 0, next = 0;
  for (auto _ : state) {
    out += ScanFilter(Lines()[next], &found).size();
    next = (next + 1) % kSample;
  }
  benchmark::DoNotOptimize(out);
  state.counters["words_per_line"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(ChatScanLine)->Unit(benchmark::kMicrosecond);

}  // namespace
