// Every test program gets a runtime folder of its own (windows directory, inboxes of posts,
// named mappings), so tests running in parallel never find each other's windows. A test that
// starts a second process hands it the folder through the environment.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

char g_ownedFolder[128];
pid_t g_owner = 0;

void RemoveOwnedFolder() {
  if (g_owner != getpid() || !g_ownedFolder[0]) return;
  std::error_code ignored;
  std::filesystem::remove_all(g_ownedFolder, ignored);
}

// Runs before the program's other static objects, which may already make windows.
__attribute__((constructor(101))) void UsePrivateRuntimeFolder() {
  if (std::getenv("QV_RUNTIME_DIR")) return;
  std::snprintf(g_ownedFolder, sizeof g_ownedFolder, "/tmp/qv-test-%d", static_cast<int>(getpid()));
  setenv("QV_RUNTIME_DIR", g_ownedFolder, 1);
  g_owner = getpid();
  // Registered first, so it runs after the platform layer has cleared its own files.
  std::atexit(&RemoveOwnedFolder);
}

}  // namespace
