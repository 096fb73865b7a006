// Stock objects and DeleteObject.
#include "platform/gdi/objects.h"

#include "platform/gdi/gdi_state.h"
#include "platform/gdi/region_table.h"
#include "platform/win32/kernel/handles.h"

namespace {

// Small constant values, so they also fit the 32-bit class longs that hold brushes.
constexpr uintptr_t kStockBase = 0x00F10000;
constexpr int kStockCount = DC_PEN + 1;

}  // namespace

namespace qvwin::detail {

bool IsStockObject(HGDIOBJ object) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(object);
  return value >= kStockBase && value < kStockBase + kStockCount && value != kStockBase + 9;
}

}  // namespace qvwin::detail

HGDIOBJ GetStockObject(int index) {
  // 9 names no stock object on Windows either.
  if (index < 0 || index >= kStockCount || index == 9) return nullptr;
  return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<uintptr_t>(index));
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  if (qvwin::detail::IsStockObject(object)) return TRUE;
  if (qvwin::detail::DeleteRegion(static_cast<HRGN>(object))) return TRUE;
  if (qvwin::gdi::RemoveObject(object)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
