// The process's minor page faults so far. Pages first touched cost a virtual machine far more
// than the copies into them, so benchmarks that load show the faults per round beside the rate.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

#include <benchmark/benchmark.h>

namespace qvbench {

inline long MinorFaults() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// faultsBefore: MinorFaults() before the first round.
inline void FaultsPerRound(benchmark::State& state, long faultsBefore) {
  state.counters["faults_per_round"] = benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore) /
                                                          static_cast<double>(std::max<int64_t>(1, state.iterations())));
}

}  // namespace qvbench
