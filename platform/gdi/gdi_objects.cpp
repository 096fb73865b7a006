// The table of GDI handles and the stock objects behind GetStockObject.
#include <map>
#include <mutex>
#include <variant>

#include "platform/gdi/gdi_state.h"
#include "platform/win32/kernel/codepage.h"

namespace qvwin::gdi {

namespace {

using Entry = std::variant<std::shared_ptr<BitmapObject>, std::shared_ptr<BrushObject>, std::shared_ptr<PenObject>,
                           std::shared_ptr<FontObject>, std::shared_ptr<DeviceContext>>;

// The mutex guards both the map and the counter, since handles may be added from any thread.
struct Table {
  std::mutex mutex;
  std::map<uintptr_t, Entry> entries;
  // Values apart from regions' and stock objects', and never 0.
  uintptr_t next = 0x00E00000;
};

Table& Objects() {
  // The table is allocated once and never destroyed, so it stays usable while other static objects
  // shut down.
  static Table* table = new Table;
  return *table;
}

uintptr_t Add(Entry entry) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Pre-increment makes the first handle 0x00E00001. The counter only grows, so a removed handle's
  // value is never handed out again.
  const uintptr_t handle = ++table.next;
  table.entries.emplace(handle, std::move(entry));
  return handle;
}

// A handle of a different kind gives null. The returned copy keeps the object alive even if its
// handle is removed meanwhile.
template <typename T>
std::shared_ptr<T> Find(const void* handle) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.entries.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.entries.end()) return nullptr;
  if (auto* found = std::get_if<std::shared_ptr<T>>(&it->second)) return *found;
  return nullptr;
}

// Gives -1 for anything that is not a stock object. Otherwise the handle is compared with each
// stock handle from 0 up to DC_PEN.
int StockIndex(const void* handle) {
  if (!qvwin::detail::IsStockObject(const_cast<void*>(handle))) return -1;
  for (int i = 0; i <= DC_PEN; ++i) {
    if (GetStockObject(i) == handle) return i;
  }
  return -1;
}

}  // namespace

HGDIOBJ AddObject(std::shared_ptr<BitmapObject> bitmap) { return reinterpret_cast<HGDIOBJ>(Add(std::move(bitmap))); }
HGDIOBJ AddObject(std::shared_ptr<BrushObject> brush) { return reinterpret_cast<HGDIOBJ>(Add(std::move(brush))); }
HGDIOBJ AddObject(std::shared_ptr<PenObject> pen) { return reinterpret_cast<HGDIOBJ>(Add(std::move(pen))); }
HGDIOBJ AddObject(std::shared_ptr<FontObject> font) { return reinterpret_cast<HGDIOBJ>(Add(std::move(font))); }
HDC AddDC(std::shared_ptr<DeviceContext> dc) { return reinterpret_cast<HDC>(Add(std::move(dc))); }

std::shared_ptr<BitmapObject> FindBitmap(HGDIOBJ handle) { return Find<BitmapObject>(handle); }
std::shared_ptr<DeviceContext> FindDC(HDC dc) { return Find<DeviceContext>(dc); }

// Stock and system-colour brushes are built fresh on every call and never enter the table, so
// changes to the returned object are lost.
std::shared_ptr<BrushObject> FindBrush(HGDIOBJ handle) {
  static const COLORREF kStock[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  const int stock = StockIndex(handle);
  // The index runs from WHITE_BRUSH (0) to NULL_BRUSH (5). NULL_BRUSH is hollow and never reads
  // kStock, so kStock's five entries cover 0 to 4.
  if (stock >= WHITE_BRUSH && stock <= NULL_BRUSH) {
    auto brush = std::make_shared<BrushObject>();
    brush->hollow = stock == NULL_BRUSH;
    if (!brush->hollow) brush->colour = kStock[stock];
    return brush;
  }
  if (stock == DC_BRUSH) {
    auto brush = std::make_shared<BrushObject>();
    brush->colour = 0xFFFFFF;
    return brush;
  }
  // A system colour brush is its colour index + 1 (as class backgrounds give it).
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  // Only values 1 to 31 count, the same range GetSysColorBrush hands out.
  if (value >= 1 && value <= 31) {
    auto brush = std::make_shared<BrushObject>();
    brush->colour = GetSysColor(static_cast<int>(value - 1));
    return brush;
  }
  return Find<BrushObject>(handle);
}

// Stock pens are built fresh on every call: WHITE_PEN is white, NULL_PEN is hollow, and BLACK_PEN
// and DC_PEN are black.
std::shared_ptr<PenObject> FindPen(HGDIOBJ handle) {
  const int stock = StockIndex(handle);
  if (stock == WHITE_PEN || stock == BLACK_PEN || stock == NULL_PEN || stock == DC_PEN) {
    auto pen = std::make_shared<PenObject>();
    pen->hollow = stock == NULL_PEN;
    pen->colour = stock == WHITE_PEN ? 0xFFFFFF : 0;
    return pen;
  }
  return Find<PenObject>(handle);
}

FontObject& DefaultFont() {
  // Built once and never freed. Its cached face is shared by every DC that uses a stock font or a
  // font that cannot be found.
  static FontObject* font = [] {
    auto* made = new FontObject;
    made->log.lfHeight = 12;
    made->log.lfWeight = FW_NORMAL;
    made->log.lfCharSet = GB2312_CHARSET;
    // "宋体" in the ANSI code page.
    const char kFace[] = "\xCB\xCE\xCC\xE5";
    std::copy(kFace, kFace + sizeof kFace, made->log.lfFaceName);
    return made;
  }();
  return *font;
}

std::shared_ptr<FontObject> FindFont(HGDIOBJ handle) {
  const int stock = StockIndex(handle);
  // Every stock font maps to the single default font.
  if (stock >= OEM_FIXED_FONT && stock <= DEFAULT_GUI_FONT && stock != DEFAULT_PALETTE) {
    // The no-op deleter keeps shared_ptr from freeing the static default font.
    return std::shared_ptr<FontObject>(&DefaultFont(), [](FontObject*) {});
  }
  return Find<FontObject>(handle);
}

bool RemoveObject(HGDIOBJ handle) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.entries.find(reinterpret_cast<uintptr_t>(handle));
  // DC handles are refused here and left for RemoveDC.
  if (it == table.entries.end() || std::holds_alternative<std::shared_ptr<DeviceContext>>(it->second)) return false;
  table.entries.erase(it);
  return true;
}

bool RemoveDC(HDC dc) {
  Table& table = Objects();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.entries.find(reinterpret_cast<uintptr_t>(dc));
  // Only DC handles are removed here.
  if (it == table.entries.end() || !std::holds_alternative<std::shared_ptr<DeviceContext>>(it->second)) return false;
  table.entries.erase(it);
  return true;
}

// A DC with no font, or with a font whose handle is gone, draws with the default font. The face is
// opened once and cached on the font object, so every DC selecting that font shares it.
backend::FontFace* FaceOf(DeviceContext& dc) {
  std::shared_ptr<FontObject> font = dc.font ? FindFont(dc.font) : nullptr;
  FontObject& chosen = font ? *font : DefaultFont();
  if (!chosen.face) {
    backend::FontRequest request;
    char16_t wide[LF_FACESIZE] = {};
    // The name is converted from the ANSI code page to UTF-16 and then to UTF-8. Because -1 is
    // passed, units counts the terminator, hence units - 1. A failed conversion gives an empty
    // name.
    const int units = MultiByteToWideChar(CP_ACP, 0, chosen.log.lfFaceName, -1, wide, LF_FACESIZE);
    std::u16string face(wide, units > 0 ? static_cast<size_t>(units - 1) : 0);
    // Up to three UTF-8 bytes per UTF-16 unit, plus a terminator.
    char utf8[LF_FACESIZE * 3 + 1] = {};
    WideCharToMultiByte(CP_UTF8, 0, face.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    request.face = utf8;
    request.height = chosen.log.lfHeight;
    request.weight = chosen.log.lfWeight;
    request.italic = chosen.log.lfItalic != 0;
    // Small CJK text is drawn without smoothing, as the bitmap faces of the players' systems are.
    request.antialiased = chosen.log.lfQuality == ANTIALIASED_QUALITY;
    chosen.face = backend::FontFace::Open(request);
  }
  return chosen.face.get();
}

}  // namespace qvwin::gdi
