// The lobby's chat word filter (COPFilter over Arbor, loaded from a generated data\subtle.enc
// with 10,000 words) filtering chat lines of up to 135 bytes, against the same walk and masking
// done by a linear scan of the same words through a plain wildcard matcher. Both report the
// time per line; the scan runs on a sample of the same lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/chat_corpus.h"
#include "parlor/hall/op_filter.h"

namespace {

using qvbench::TheCorpus;

// A program folder holding the corpus as data\subtle.enc; removed at exit.
class WordFolder {
 public:
  WordFolder() : path_(std::filesystem::temp_directory_path() / ("qv-parlor-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_ / "data");
    const std::vector<std::string>& words = TheCorpus().words;
    std::string data;
    data += static_cast<char>(words.size() & 0xFF);
    data += static_cast<char>(words.size() >> 8);
    for (const std::string& word : words) {
      std::string field = word;
      field.resize(COPFilter::kWordSize, '\0');
      data += field;
    }
    std::ofstream(path_ / "data" / "subtle.enc", std::ios::binary) << data;
  }
  ~WordFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::unique_ptr<COPFilter> LoadedFilter() {
  static WordFolder folder;
  auto filter = std::make_unique<COPFilter>(folder.path().c_str());
  return filter->LoadFilter() ? std::move(filter) : nullptr;
}

// The filter's walk with a linear scan: at each position the first word whose pattern matches the
// rest of the line is masked; else one character (two for a GBK lead byte) is kept.
std::string ScanFilter(const std::string& line) {
  std::string out;
  size_t p = 0;
  while (p < line.size()) {
    size_t found = 0;
    for (const std::string& word : TheCorpus().words) {
      if (qvbench::PlainMatch(word.c_str(), line.c_str() + p)) {
        found = word.size() - 1;  // the corpus's words are plain text and a trailing '%'
        break;
      }
    }
    if (found > 0) {
      out += "**";
      p += found;
    } else {
      const size_t step = static_cast<unsigned char>(line[p]) >= 0xA1 && p + 1 < line.size() ? 2 : 1;
      out.append(line, p, step);
      p += step;
    }
  }
  return out;
}

void PerLine(benchmark::State& state, int64_t lines) {
  state.counters["time_per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChatFilterOPFilter(benchmark::State& state) {
  std::unique_ptr<COPFilter> filter = LoadedFilter();
  if (!filter) {
    state.SkipWithError("the word list did not load");
    return;
  }
  const std::vector<std::string>& lines = TheCorpus().lines;
  int64_t count = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) benchmark::DoNotOptimize(filter->FilterText(line.c_str()));
    count += static_cast<int64_t>(lines.size());
  }
  PerLine(state, count);
}
BENCHMARK(BM_ChatFilterOPFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChatFilterLinearScan(benchmark::State& state) {
  const std::vector<std::string>& lines = TheCorpus().lines;
  constexpr size_t kSample = 20;  // the scan is slow; a sample of the same lines
  {
    // Both must give the same lines, or the comparison means nothing.
    std::unique_ptr<COPFilter> filter = LoadedFilter();
    for (size_t i = 0; filter && i < kSample; ++i) {
      if (ScanFilter(lines[i]) != filter->FilterText(lines[i].c_str())) {
        state.SkipWithError("the filter and the scan disagree");
        return;
      }
    }
  }
  int64_t count = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < kSample; ++i) benchmark::DoNotOptimize(ScanFilter(lines[i]));
    count += static_cast<int64_t>(kSample);
  }
  PerLine(state, count);
}
BENCHMARK(BM_ChatFilterLinearScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
