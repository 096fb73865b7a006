/*
 * Holds the one installed message-box handler in a mutex-guarded slot that is never destroyed.
 * Readers get a copy of the shared_ptr, so a handler that is running stays alive even if a test
 * replaces or clears it meanwhile.
 */
#include "platform/test/msgbox_hook.h"

#include <mutex>

namespace {

struct HandlerSlot {
  std::mutex mutex;
  std::shared_ptr<const qvwin::test::MessageBoxHandler> handler;
};

// Never destroyed: message boxes can come from static destructors of other modules.
HandlerSlot& Slot() {
  static HandlerSlot* slot = new HandlerSlot;
  return *slot;
}

}  // namespace

namespace qvwin::test {

void SetMessageBoxHandler(MessageBoxHandler handler) {
  // An empty std::function is stored as null, so no uncallable handler is ever reported. The
  // shared copy is built before the lock is taken.
  auto shared = handler ? std::make_shared<const MessageBoxHandler>(std::move(handler)) : nullptr;
  std::lock_guard<std::mutex> lock(Slot().mutex);
  Slot().handler = std::move(shared);
}

void ClearMessageBoxHandler() {
  std::lock_guard<std::mutex> lock(Slot().mutex);
  Slot().handler.reset();
}

}  // namespace qvwin::test

namespace qvwin::detail {

std::shared_ptr<const qvwin::test::MessageBoxHandler> CurrentMessageBoxHandler() {
  std::lock_guard<std::mutex> lock(Slot().mutex);
  return Slot().handler;
}

}  // namespace qvwin::detail
