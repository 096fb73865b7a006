// The lobby's chat word filter on Arbor: 10,000 GBK words, each ending with '%', in one text
// level; at every position of a chat line (at most 135 bytes) a match query with limit 1 asks
// for a stored word that matches the rest of the line. Beside it, the same walk with a linear
// scan of the same patterns through a plain wildcard matcher, over the same sample of lines (the
// scan is slow), with the ratio of their times printed at the end; and the cost of building the
// tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "arbor/arbor.h"
#include "bench/support/ratio_main.h"
#include "arbor/buffer_pool.h"
#include "bench/support/chat_corpus.h"

namespace {

using qvbench::PlainMatch;
using qvbench::TheCorpus;
constexpr int kWords = qvbench::kWords;
constexpr size_t kSample = 50;  // lines both the tree and the scan answer per round

BYTE KeepWord(HTreeQuery* query) {
  char* out = static_cast<char*>(query->pUserData);
  HTreeGetCurrentKey(query, 0, out);
  out[std::strlen(out) - 1] = '\0';
  return 1;
}

class Filter {
 public:
  Filter() {
    HTSysConfig config = {100000, 600000, 100000, 60000};
    HTSysInit(&config);
    int64_t before = arbor::detail::ThePool().Counters().nHeapBytes;
    HTreeDesc desc = {1, {HT_KEY_TEXT}};
    tree_ = HTreeCreate(&desc);
    HTValue value = 1;
    for (const std::string& word : TheCorpus().words) {
      const char* key[] = {word.c_str()};
      HTreeAddKey(tree_, key, value++);
    }
    heapBytes_ = arbor::detail::ThePool().Counters().nHeapBytes - before;
  }
  ~Filter() {
    HTreeDrop(tree_, nullptr, nullptr);
    HTSysDestroy();
  }
  // The length of the word matched at the text, or 0.
  size_t MatchAt(const char* text) {
    char word[256] = {};
    HTreeQuery query;
    std::memset(&query, 0, sizeof query);
    query.pTree = tree_;
    query.bLimit = 1;
    query.nMaxResult = 1;
    query.pszKey[0] = text;
    query.nMode[0] = HT_SELECT_MATCH;
    query.pfnCallback = KeepWord;
    query.pUserData = word;
    return HTreeSelect(&query) == 0 ? std::strlen(word) : 0;
  }
  int64_t heapBytes() const { return heapBytes_; }

 private:
  HTreeInfo* tree_ = nullptr;
  int64_t heapBytes_ = 0;
};

size_t ScanAt(const char* text) {
  for (const std::string& word : TheCorpus().words) {
    if (PlainMatch(word.c_str(), text)) return word.size() - 1;
  }
  return 0;
}

// Walks a line as the chat filter does: past a found word, else one character.
template <typename MatchAt>
int64_t WalkLine(const std::string& line, MatchAt matchAt, int64_t* found) {
  int64_t queries = 0;
  size_t p = 0;
  while (p < line.size()) {
    ++queries;
    size_t length = matchAt(line.c_str() + p);
    if (length > 0) {
      ++*found;
      p += length;
    } else {
      p += static_cast<unsigned char>(line[p]) >= 0xA1 ? 2 : 1;
    }
  }
  return queries;
}

double g_trieQueriesPerSecond = 0;

void BM_ChatFilterTrie(benchmark::State& state) {
  Filter filter;
  const std::vector<std::string>& lines = TheCorpus().lines;
  int64_t queries = 0;
  int64_t lineCount = 0;
  int64_t found = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (size_t i = 0; i < kSample; ++i)
      queries += WalkLine(lines[i], [&](const char* text) { return filter.MatchAt(text); }, &found);
    lineCount += static_cast<int64_t>(kSample);
  }
  state.counters["queries_per_s"] = benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kIsRate);
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(lineCount), benchmark::Counter::kIsRate);
  state.counters["words_found_per_line"] = static_cast<double>(found) / static_cast<double>(lineCount);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  g_trieQueriesPerSecond = static_cast<double>(queries) / elapsed.count();
  state.counters["pool_heap_bytes"] = static_cast<double>(filter.heapBytes());
}
BENCHMARK(BM_ChatFilterTrie)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChatFilterLinearScan(benchmark::State& state) {
  const std::vector<std::string>& lines = TheCorpus().lines;
  int64_t queries = 0;
  int64_t lineCount = 0;
  int64_t found = 0;
  {
    // Both must find a word at the same positions, or the comparison means nothing.
    Filter filter;
    for (size_t i = 0; i < kSample; ++i) {
      for (size_t p = 0; p < lines[i].size(); ++p) {
        const char* text = lines[i].c_str() + p;
        if ((filter.MatchAt(text) > 0) != (ScanAt(text) > 0)) {
          state.SkipWithError("the tree and the scan disagree");
          return;
        }
      }
    }
  }
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (size_t i = 0; i < kSample; ++i) queries += WalkLine(lines[i], ScanAt, &found);
    lineCount += static_cast<int64_t>(kSample);
  }
  state.counters["queries_per_s"] = benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kIsRate);
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(lineCount), benchmark::Counter::kIsRate);
  state.counters["words_found_per_line"] = static_cast<double>(found) / static_cast<double>(lineCount);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  double scanQueriesPerSecond = static_cast<double>(queries) / elapsed.count();
  if (g_trieQueriesPerSecond > 0) state.counters["trie_speedup"] = g_trieQueriesPerSecond / scanQueriesPerSecond;
}
BENCHMARK(BM_ChatFilterLinearScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildWordTree(benchmark::State& state) {
  HTSysConfig config = {100000, 600000, 100000, 60000};
  HTSysInit(&config);
  int64_t heapBytes = 0;
  for (auto _ : state) {
    int64_t before = arbor::detail::ThePool().Counters().nHeapBytes;
    HTreeDesc desc = {1, {HT_KEY_TEXT}};
    HTreeInfo* tree = HTreeCreate(&desc);
    HTValue value = 1;
    for (const std::string& word : TheCorpus().words) {
      const char* key[] = {word.c_str()};
      HTreeAddKey(tree, key, value++);
    }
    state.PauseTiming();
    // Later rounds reuse the first round's idle blocks: the first one shows what the heap gave.
    if (heapBytes == 0) heapBytes = arbor::detail::ThePool().Counters().nHeapBytes - before;
    HTreeDrop(tree, nullptr, nullptr);
    state.ResumeTiming();
  }
  HTSysDestroy();
  state.counters["words_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWords, benchmark::Counter::kIsRate);
  state.counters["pool_heap_bytes"] = static_cast<double>(heapBytes);
}
BENCHMARK(BM_BuildWordTree)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(argc, argv,
                                {{"tree / linear scan, same lines", "BM_ChatFilterTrie/real_time",
                                  "BM_ChatFilterLinearScan/real_time"}});
}
