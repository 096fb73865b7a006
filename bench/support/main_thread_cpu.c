// Preloaded into a program (LD_PRELOAD), says on its standard error, as the program ends, the CPU
// time of its main thread and of the whole process: what the user waits on against what all its
// threads spent. bench/lobby_alone.sh builds it with the system's C compiler.
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>
__attribute__((destructor)) static void report(void) {
  if (gettid() != getpid()) return;
  struct rusage t, p;
  getrusage(RUSAGE_THREAD, &t);
  getrusage(RUSAGE_SELF, &p);
  fprintf(stderr, "main thread cpu %.3f s (user %.3f, sys %.3f) of the process's %.3f s\n",
          t.ru_utime.tv_sec + t.ru_utime.tv_usec / 1e6 + t.ru_stime.tv_sec + t.ru_stime.tv_usec / 1e6,
          t.ru_utime.tv_sec + t.ru_utime.tv_usec / 1e6, t.ru_stime.tv_sec + t.ru_stime.tv_usec / 1e6,
          p.ru_utime.tv_sec + p.ru_utime.tv_usec / 1e6 + p.ru_stime.tv_sec + p.ru_stime.tv_usec / 1e6);
}
