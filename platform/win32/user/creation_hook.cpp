// The per-thread creation hook.
#include "platform/win32/user/creation_hook.h"

namespace qvwin {

namespace {
thread_local CreationHook current = nullptr;
}  // namespace

void SetCreationHook(CreationHook hook) { current = hook; }

namespace detail {
void RunCreationHook(HWND window) {
  if (current) current(window);
}
}  // namespace detail

}  // namespace qvwin
