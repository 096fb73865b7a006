// Cursors and icons, the pointer shape shown, and the class longs that hold them.
#include "platform/win32/user/input/cursor.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/backend/display.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/resource.h"
#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_state.h"

namespace {

// Handle values are small numbers, so SetClassLongA's 32-bit value holds them whole.
constexpr uintptr_t kHandleBase = 0x00C10000;
// AddLocked refuses a new slot once this many exist, so a handle's offset from kHandleBase stays
// below 0xFFFF.
constexpr size_t kMaxObjects = 0xFFFF;
// SystemObject accepts an icon id from this value through 32518; cursor ids are checked by
// SystemShape instead.
constexpr uint16_t kFirstSystemId = 32512;
// LoadCursorFromFileW gives up with ERROR_INVALID_DATA once more than 4 MiB has been read.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

// Lookup treats a kFree slot as no object, and AddLocked reuses it.
enum class ObjectKind { kFree, kCursor, kIcon };

struct CursorObject {
  ObjectKind kind = ObjectKind::kFree;
  bool system = false;  // shared, never destroyed
  qvwin::backend::SystemCursor shape = qvwin::backend::SystemCursor::kArrow;
  // Apply uses this to choose between an image cursor made from picture and hot spot, and the
  // system cursor shape.
  bool hasPicture = false;
  qvwin::backend::Image picture;
  int hotX = 0, hotY = 0;
  // Destroy frees it only when called on the display thread.
  void* toolkitCursor = nullptr;  // made on the display thread when first shown
};

// Every field is guarded by mutex. current is what SetCursor chose. shown is what was last handed
// to the backend. shownValid stays false until the first ShowPointer, so the first Apply always
// shows something.
struct CursorTable {
  std::mutex mutex;
  std::vector<CursorObject> objects;
  // Each system id gets one handle that later loads reuse. For example, cursor id 32512 gives key
  // (1 << 16) | 0x7F00 = 0x17F00.
  std::vector<std::pair<uint32_t, HANDLE>> systemHandles;  // (kind << 16 | id) -> handle
  HCURSOR current = nullptr;
  bool currentSet = false;  // before any SetCursor the arrow shows
  HCURSOR shown = nullptr;
  bool shownValid = false;
};

CursorTable& Table() {
  // The table is never deleted, so it stays usable during static destruction as well.
  static CursorTable* table = new CursorTable;  // cursors are loaded by static objects too
  return *table;
}

// Lookup reverses this mapping. For example, slot 3 becomes 0x00C10003.
HANDLE HandleOf(size_t index) { return reinterpret_cast<HANDLE>(kHandleBase + index); }

// Under the mutex: the object behind a handle, or null.
CursorObject* Lookup(CursorTable& table, HANDLE handle) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  // A null handle, any value below the base or past the end of the vector, and a freed slot all
  // give null.
  if (value < kHandleBase || value - kHandleBase >= table.objects.size()) return nullptr;
  CursorObject& object = table.objects[value - kHandleBase];
  return object.kind == ObjectKind::kFree ? nullptr : &object;
}

HANDLE AddLocked(CursorTable& table, CursorObject object) {
  // The first free slot is reused, so a destroyed handle's value can be handed out again for a new
  // object.
  for (size_t i = 0; i < table.objects.size(); ++i) {
    if (table.objects[i].kind == ObjectKind::kFree) {
      table.objects[i] = std::move(object);
      return HandleOf(i);
    }
  }
  // A full table gives null, and the caller's object is dropped.
  if (table.objects.size() >= kMaxObjects) return nullptr;
  table.objects.push_back(std::move(object));
  return HandleOf(table.objects.size() - 1);
}

bool SystemShape(uint16_t id, qvwin::backend::SystemCursor* shape) {
  using qvwin::backend::SystemCursor;
  // Ids not listed here are not system cursors, so LoadCursor with a null instance fails for them;
  // 32516 shares the arrow.
  switch (id) {
    case 32512: *shape = SystemCursor::kArrow; return true;
    case 32513: *shape = SystemCursor::kIBeam; return true;
    case 32514: *shape = SystemCursor::kWait; return true;
    case 32515: *shape = SystemCursor::kCrosshair; return true;
    case 32516: *shape = SystemCursor::kArrow; return true;  // up arrow
    case 32642: *shape = SystemCursor::kSizeNWSE; return true;
    case 32643: *shape = SystemCursor::kSizeNESW; return true;
    case 32644: *shape = SystemCursor::kSizeWE; return true;
    case 32645: *shape = SystemCursor::kSizeNS; return true;
    case 32646: *shape = SystemCursor::kSizeAll; return true;
    case 32648: *shape = SystemCursor::kNo; return true;
    case 32649: *shape = SystemCursor::kHand; return true;
    case 32650: *shape = SystemCursor::kWaitArrow; return true;
    default: return false;
  }
}

// The shared handle of a system cursor or icon id; null for an id that names none.
HANDLE SystemObject(ObjectKind kind, uint16_t id) {
  qvwin::backend::SystemCursor shape = qvwin::backend::SystemCursor::kArrow;
  // An icon keeps the default arrow shape and gets no picture, so IconPicture reports nothing for
  // it.
  if (kind == ObjectKind::kCursor ? !SystemShape(id, &shape) : (id < kFirstSystemId || id > 32518)) return nullptr;
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const uint32_t key = (static_cast<uint32_t>(kind) << 16) | id;
  // A linear search of the cache. A full table caches nothing, so a later call tries again.
  for (const auto& [k, handle] : table.systemHandles) {
    if (k == key) return handle;
  }
  CursorObject object;
  object.kind = kind;
  object.system = true;
  object.shape = shape;
  HANDLE handle = AddLocked(table, std::move(object));
  if (handle) table.systemHandles.emplace_back(key, handle);
  return handle;
}

HANDLE FromFileBytes(ObjectKind kind, const void* data, size_t size) {
  CursorObject object;
  object.kind = kind;
  // The bytes are decoded before the lock is taken; failure leaves the table untouched.
  if (!qvwin::backend::DecodeCursorPicture(data, size, &object.picture, &object.hotX, &object.hotY)) return nullptr;
  object.hasPicture = true;
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return AddLocked(table, std::move(object));
}

// A module's cursor or icon resource (a whole .cur / .ico file), or null.
HANDLE FromResource(ObjectKind kind, HINSTANCE instance, LPCSTR name) {
  // The caller's last error survives FindResourceA, so a successful fallback in Load leaves it as
  // it was.
  const DWORD saved = GetLastError();
  HRSRC found = FindResourceA(instance, name, kind == ObjectKind::kCursor ? RT_CURSOR : RT_ICON);
  SetLastError(saved);
  if (!found) return nullptr;
  const void* data = LockResource(LoadResource(instance, found));
  const DWORD size = SizeofResource(instance, found);
  // A resource that cannot be locked, or that is empty, gives null.
  return data && size ? FromFileBytes(kind, data, size) : nullptr;
}

template <typename Char>
HANDLE Load(ObjectKind kind, HINSTANCE instance, const Char* name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Name values below 0x10000 are integer ids, not pointers; only their low 16 bits are used.
  const bool isId = reinterpret_cast<uintptr_t>(name) < 0x10000;
  const uint16_t id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
  // With no instance, only system ids are found; a string name never is.
  if (!instance) {
    if (HANDLE system = isId ? SystemObject(kind, id) : nullptr) return system;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (isId) {
    if (HANDLE made = FromResource(kind, instance, reinterpret_cast<LPCSTR>(name))) return made;
    // The suite's own cursor and icon ids, until modules carry their resources.
    if (kind == ObjectKind::kCursor && id >= 102 && id <= 109) return SystemObject(kind, 32512);
    if (kind == ObjectKind::kIcon && id == 101) return SystemObject(kind, 32512);
  }
  // With an instance, a name given as a string is not searched for at all.
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

// Shows the current cursor when this is the display thread and it changed.
void Apply() {
  // On any other thread nothing is shown, but SetCursor has still recorded current, so a later
  // call on the display thread shows it.
  if (!qvwin::detail::OnDisplayThread()) return;
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // wanted is null both before any SetCursor (the arrow shows) and after SetCursor(nullptr). In
  // the second case Lookup fails and ShowPointer gets null.
  HCURSOR wanted = table.currentSet ? table.current : nullptr;
  if (table.shownValid && table.shown == wanted) return;
  void* toolkit = nullptr;
  if (!table.currentSet) {
    // The static arrow is made once, on first use, and shared from then on.
    static void* arrow = qvwin::backend::MakeSystemCursor(qvwin::backend::SystemCursor::kArrow);
    toolkit = arrow;
  } else if (CursorObject* object = Lookup(table, wanted)) {
    if (!object->toolkitCursor) {
      object->toolkitCursor = object->hasPicture
                                  ? qvwin::backend::MakeImageCursor(object->picture, object->hotX, object->hotY)
                                  : qvwin::backend::MakeSystemCursor(object->shape);
    }
    toolkit = object->toolkitCursor;
    // When the backend could not make the cursor, shown is not updated, so the next Apply tries
    // again.
    if (!toolkit) return;
  }
  qvwin::backend::ShowPointer(toolkit);
  table.shown = wanted;
  table.shownValid = true;
}

BOOL Destroy(HANDLE handle) {
  void* toolkit = nullptr;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    CursorObject* object = Lookup(table, handle);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Shared system objects and the cursor on show stay, as on Windows.
    if (object->system) return TRUE;
    // The refusal returns FALSE without setting a last error.
    if (table.current == handle || table.shown == handle) return FALSE;
    toolkit = object->toolkitCursor;
    *object = CursorObject{};
  }
  // The backend cursor is freed after the table lock is released.
  if (toolkit && qvwin::detail::OnDisplayThread()) qvwin::backend::FreeCursor(toolkit);
  return TRUE;
}

// Class longs: under the window table's mutex.
bool ClassLong(HWND window, int index, bool set, LONG_PTR value, ULONG_PTR* previous) {
  using namespace qvwin::detail;
  auto& state = GetWindowState();
  std::lock_guard<std::mutex> lock(state.mutex);
  WindowRecord* record = FindWindowLocked(state, window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  WindowClassRecord& c = *record->windowClass;
  // previous is written before any store, so a set returns the old value. Other indexes fail with
  // ERROR_INVALID_INDEX.
  switch (index) {
    case GCL_HCURSOR:
      *previous = reinterpret_cast<ULONG_PTR>(c.cursor);
      if (set) c.cursor = reinterpret_cast<HCURSOR>(value);
      return true;
    case GCL_HICON:
      *previous = reinterpret_cast<ULONG_PTR>(c.icon);
      if (set) c.icon = reinterpret_cast<HICON>(value);
      return true;
    case GCL_HICONSM:
      *previous = reinterpret_cast<ULONG_PTR>(c.smallIcon);
      if (set) c.smallIcon = reinterpret_cast<HICON>(value);
      return true;
    case GCL_HBRBACKGROUND:
      *previous = reinterpret_cast<ULONG_PTR>(c.background);
      if (set) c.background = reinterpret_cast<HBRUSH>(value);
      return true;
    case GCL_STYLE:
      *previous = c.style;
      if (set) c.style = static_cast<UINT>(value);
      return true;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
}

ULONG_PTR SetClassValue(HWND window, int index, LONG_PTR value) {
  ULONG_PTR previous = 0;
  // Clearing the error first lets a caller tell a previous value of 0 from a failure.
  SetLastError(ERROR_SUCCESS);
  if (!ClassLong(window, index, true, value, &previous)) return 0;
  // The class's icon shows unless the window has one of its own.
  if (index == GCL_HICON) qvwin::detail::ApplyDesktopIcon(window);
  return previous;
}

ULONG_PTR GetClassValue(HWND window, int index) {
  ULONG_PTR value = 0;
  // On failure ClassLong has set the error; unlike a set, a successful read does not clear it.
  return ClassLong(window, index, false, 0, &value) ? value : 0;
}

}  // namespace

namespace qvwin::detail {

void ApplyCurrentCursor() { Apply(); }

// image must point at a backend::Image. A system object has no picture, so it gives false.
bool IconPicture(HICON icon, void* image) {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  CursorObject* object = Lookup(table, icon);
  if (!object || !object->hasPicture) return false;
  *static_cast<backend::Image*>(image) = object->picture;
  return true;
}

LRESULT DefaultSetCursor(HWND window, LPARAM lParam) {
  // The hit code is read as signed, so negative codes stay negative and never equal HTCLIENT.
  const SHORT hit = static_cast<SHORT>(LOWORD(lParam));
  if (hit == HTCLIENT) {
    const HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassValue(window, GCL_HCURSOR));
    // When the class has no cursor, FALSE is returned and the pointer is left unchanged.
    if (!cursor) return FALSE;
    SetCursor(cursor);
    return TRUE;
  }
  // Every hit outside the client area shows the arrow.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return TRUE;
}

// This only reports whether the class has a background brush; nothing is painted here.
LRESULT DefaultEraseBackground(HWND window) { return GetClassValue(window, GCL_HBRBACKGROUND) ? 1 : 0; }

}  // namespace qvwin::detail

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HCURSOR>(Load(ObjectKind::kCursor, instance, name));
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // A string name is converted to ANSI; an integer id is not a pointer and goes straight through.
  if (name && reinterpret_cast<uintptr_t>(name) >= 0x10000) {
    const std::string narrow = qvwin::detail::Utf16ToAnsi(name);
    return LoadCursorA(instance, narrow.c_str());
  }
  return static_cast<HCURSOR>(Load(ObjectKind::kCursor, instance, name));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) { return static_cast<HICON>(Load(ObjectKind::kIcon, instance, name)); }

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  if (name && reinterpret_cast<uintptr_t>(name) >= 0x10000) {
    const std::string narrow = qvwin::detail::Utf16ToAnsi(name);
    return LoadIconA(instance, narrow.c_str());
  }
  return static_cast<HICON>(Load(ObjectKind::kIcon, instance, name));
}

HCURSOR LoadCursorFromFileW(LPCWSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An empty mapped path is treated as a missing file.
  const std::string host = qvwin::HostPath(qvwin::detail::Utf16ToAnsi(fileName).c_str());
  std::ifstream file(host, std::ios::binary);
  if (host.empty() || !file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::vector<char> bytes;
  char chunk[4096];
  // The file is read in 4096-byte chunks, and gcount keeps the last partial read. For example,
  // 10000 bytes arrive as 4096, 4096 and 1808.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > kMaxFileBytes) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
  }
  HCURSOR made = static_cast<HCURSOR>(FromFileBytes(ObjectKind::kCursor, bytes.data(), bytes.size()));
  if (!made) SetLastError(ERROR_INVALID_DATA);
  return made;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = nullptr;
  {
    auto& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // An unknown non-null handle changes nothing and returns the current cursor, not a previous
    // one; null is accepted.
    if (cursor && !Lookup(table, cursor)) return table.current;
    // Before the first SetCursor this is null, even though the arrow is showing.
    previous = table.currentSet ? table.current : nullptr;
    table.current = cursor;
    table.currentSet = true;
  }
  Apply();
  return previous;
}

HCURSOR GetCursor() {
  auto& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Returns null before any SetCursor.
  return table.current;
}

BOOL DestroyCursor(HCURSOR cursor) { return Destroy(cursor); }
BOOL DestroyIcon(HICON icon) { return Destroy(icon); }

ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) { return SetClassValue(window, index, value); }
ULONG_PTR SetClassLongPtrW(HWND window, int index, LONG_PTR value) { return SetClassValue(window, index, value); }
ULONG_PTR GetClassLongPtrA(HWND window, int index) { return GetClassValue(window, index); }
ULONG_PTR GetClassLongPtrW(HWND window, int index) { return GetClassValue(window, index); }
DWORD SetClassLongA(HWND window, int index, LONG value) {
  // Going through ULONG zero-extends a negative 32-bit value instead of sign-extending it. For
  // example, -1 becomes 0xFFFFFFFF in LONG_PTR.
  return static_cast<DWORD>(SetClassValue(window, index, static_cast<LONG_PTR>(static_cast<ULONG>(value))));
}
DWORD SetClassLongW(HWND window, int index, LONG value) { return SetClassLongA(window, index, value); }
DWORD GetClassLongA(HWND window, int index) { return static_cast<DWORD>(GetClassValue(window, index)); }
DWORD GetClassLongW(HWND window, int index) { return GetClassLongA(window, index); }
