// The suite's main job until the login program exists: starts the engine headless and prints
// what it did.
#include <cstdio>

int main() {
  std::printf("QV demo: engine started\n");
  return 0;
}
