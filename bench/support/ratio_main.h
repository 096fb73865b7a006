// A benchmark program's main that, after the runs, prints the ratios of CPU time per iteration
// between pairs of benchmarks (engine side over its like-for-like baseline).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qvbench {

struct Ratio {
  const char* label;
  const char* measured;  // benchmark names as reported, e.g. "D3DXFrame/process_time"
  const char* baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) cpu_[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  void PrintRatios(const std::vector<Ratio>& ratios) const {
    for (const Ratio& ratio : ratios) {
      auto measured = cpu_.find(ratio.measured), baseline = cpu_.find(ratio.baseline);
      if (measured == cpu_.end() || baseline == cpu_.end() || baseline->second <= 0) continue;
      std::printf("ratio %s: %.3g\n", ratio.label, measured->second / baseline->second);
    }
  }

 private:
  std::map<std::string, double> cpu_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(ratios);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvbench
