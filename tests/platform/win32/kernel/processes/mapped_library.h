// Whether the running process has a library mapped, by the start of its file name
// ("libcurl.so.4" matches /usr/lib/x86_64-linux-gnu/libcurl.so.4.8.0).
#pragma once

#include <fstream>
#include <string>

namespace qvtest {

inline bool LibraryMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.compare(slash + 1, name.size(), name) == 0) return true;
  }
  return false;
}

}  // namespace qvtest
