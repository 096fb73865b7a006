/*
 * Loads user-interface descriptions from a file, a module resource or a text, and merges the
 * classes read into the max and min tables. Both loaders bound the text by kMaxTextLength and pass
 * it to ParseSrcJson, which reads into fresh tables and merges them only after ReadUIDescription
 * returns. GetClassInfoA picks the table from the screen mode in force when it is called, so
 * SetResolution has to come before the lookups it should affect. Each InitElementBase overload
 * downcasts the record with dynamic_cast and checks its counts before it touches the element.
 */
#include "engine/widgets/ui_info_v2.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <json/value.h>

#include "engine/elements/element.h"
#include "engine/net/json_text.h"
#include "engine/visuals/cartoon.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/number_image.h"
#include "engine/widgets/ui_info_reader.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/resource.h"

namespace NEngine {

namespace {

// The reason is cut to 250 characters, so the prefix, the reason and the line end always fit the
// 320-byte buffer.
void LogRefused(const char* why) {
  char line[320];
  std::snprintf(line, sizeof line, "CUIInfoV2: description refused: %.250s\r\n", why);
  OutputDebugStringA(line);
}

// The whole file, or false when it cannot be opened or read or is too long to be a description.
bool ReadWholeFile(const char* path, std::vector<char>& text) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileA reports failure with INVALID_HANDLE_VALUE; a null handle is refused as well.
  if (file == INVALID_HANDLE_VALUE || file == nullptr) return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  // Any size past kMaxTextLength (4 << 20 = 4194304 bytes) is refused, so a nonzero high part or
  // the INVALID_FILE_SIZE marker fails the test too.
  bool ok = high == 0 && size != INVALID_FILE_SIZE && size <= static_cast<DWORD>(CUIInfoV2::kMaxTextLength);
  if (!ok) LogRefused("the file cannot be sized or is too long");
  if (ok) {
    // One byte more than the file, so that the text ends with a zero byte.
    text.assign(static_cast<size_t>(size) + 1, '\0');
    DWORD done = 0;
    // ReadFile may deliver fewer bytes than asked, hence the loop; a read of zero bytes sets ok to
    // false, so a file that shrinks while it is read is refused.
    while (ok && done < size) {
      DWORD got = 0;
      ok = ReadFile(file, text.data() + done, size - done, &got, nullptr) && got > 0;
      done += got;
    }
    // Keeps the bytes read plus the zero byte; on success done equals size.
    text.resize(static_cast<size_t>(done) + 1);
  }
  CloseHandle(file);
  return ok;
}

SPoint PositionOf(const SInfoV2Base& record) { return record.m_Points.empty() ? SPoint(0, 0) : record.m_Points.front(); }

// A later description adds its classes' members to those read before, replacing same-named ones.
void AddClasses(UIClassTable& into, UIClassTable& read) {
  // into[name] creates an empty class when the name is new; the records are moved out of read,
  // which the caller drops afterwards.
  for (auto& [name, members] : read) {
    UIMemberTable& table = into[name];
    for (auto& [member, record] : members) table[member] = std::move(record);
  }
}

// Both 0 and 257 fail; 1 and 256 pass.
bool CellCountFits(int32_t count) { return count >= 1 && count <= CUIInfoV2::kMaxCells; }

// Whether a picture of that name is registered; its full size when it is.
bool FindPicture(const BaseString& name, SSize* size) {
  // The probe is loaded only to test the name; its resource size is the picture's full size.
  CDxImage probe;
  if (!probe.LoadResource(name)) return false;
  if (size) *size = probe.GetResourceSize();
  return true;
}

}  // namespace

CUIInfoV2::CUIInfoV2() : m_nScreenMode(1) {}

CUIInfoV2::~CUIInfoV2() = default;

CUIInfoV2::CUIInfoV2(const CUIInfoV2& other) = default;

CUIInfoV2& CUIInfoV2::operator=(const CUIInfoV2& other) = default;

bool CUIInfoV2::LoadSrcJson(const char* path) {
  if (path == nullptr) return false;
  std::vector<char> text;
  if (!ReadWholeFile(path, text)) return false;
  // text holds the file plus one zero byte, which length leaves out.
  const size_t length = text.size() - 1;
  // Everything before the first brace is skipped: a 10-byte file with '{' at index 3 parses 7
  // bytes from there.
  const void* brace = std::memchr(text.data(), '{', length);
  if (brace == nullptr) return false;
  const size_t offset = static_cast<size_t>(static_cast<const char*>(brace) - text.data());
  // The parser's result is not used: true means only that the text was handed over.
  ParseSrcJson(text.data() + offset, static_cast<int>(length - offset));
  return true;
}

bool CUIInfoV2::LoadSrcJson(HINSTANCE module, unsigned int id, const char* type) {
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (resource == nullptr) return false;
  const DWORD size = SizeofResource(module, resource);
  if (size == 0) return false;
  HGLOBAL data = ::LoadResource(module, resource);
  const void* text = data ? LockResource(data) : nullptr;
  if (text == nullptr) {
    if (data) FreeResource(data);
    return false;
  }
  // A resource that is too long is logged and not parsed, yet the call still returns true.
  if (size > static_cast<DWORD>(kMaxTextLength))
    LogRefused("the resource is too long");
  else
    ParseSrcJson(static_cast<const char*>(text), static_cast<int>(size));
  FreeResource(data);
  return true;
}

bool CUIInfoV2::ParseSrcJson(const char* text, int length) {
  // A negative length is refused; a zero length still goes to the JSON parser, which decides.
  if (text == nullptr || length < 0) return false;
  if (length > kMaxTextLength) {
    LogRefused("the text is too long");
    return false;
  }
  Json::Value root;
  // A text that is not JSON is refused here, without a log line.
  if (!ParseJsonText(text, static_cast<size_t>(length), root)) return false;
  // Read into tables of our own and add them only once the whole description was read, so that
  // a refused description leaves nothing behind and earlier class views stay valid.
  UIClassTable max;
  UIClassTable min;
  try {
    ReadUIDescription(root, max, min);
  } catch (const Json::LogicError& error) {
    ShowJsonTypeError("ParseSrcJson", error.what(), __FILE__, __LINE__);
    LogRefused(error.what());
    return false;
  } catch (const std::exception& error) {
    LogRefused(error.what());
    return false;
  }
  // Reached only when the whole description was read, so both tables gain its classes together.
  AddClasses(m_MaxTable, max);
  AddClasses(m_MinTable, min);
  return true;
}

void CUIInfoV2::SetResolution(ScreenMode mode) {
  m_nScreenMode = mode;
}

const CUIClassInfo CUIInfoV2::GetClassInfoA(const char* className) const {
  const UIClassTable& table = Current();
  auto found = table.find(BaseString(className));
  // A missing class yields a view with a null member table; the view also carries this
  // description.
  return CUIClassInfo(found == table.end() ? nullptr : &found->second, this);
}

bool CUIInfoV2::InitElementBase(CDxImage& element, const SInfoV2Base& record) const {
  // SInfoV2Index, SInfoV2Button and SInfoV2NineCut all derive from SInfoV2Image, so their records
  // are accepted too.
  const auto* image = dynamic_cast<const SInfoV2Image*>(&record);
  if (!image) return false;
  element._SetPos(PositionOf(record));
  return element.LoadResource(image->m_strSrc);
}

bool CUIInfoV2::InitElementBase(CDxText& element, const SInfoV2Base& record) const {
  const auto* text = dynamic_cast<const SInfoV2Text*>(&record);
  if (!text || text->m_nFontSize < -kMaxFontSize || text->m_nFontSize > kMaxFontSize) return false;
  const SPoint position = PositionOf(record);
  element._SetPos(position);
  element._SetX(position.x);
  // The position is set first, then y is moved 5 pixels lower while x stays.
  element._SetY(position.y + 5);
  element.SetRgb(text->m_dwColor);
  // The font result is kept aside so that the content is still set when the font fails.
  const bool font = element.SetFont(text->m_nFontSize, text->m_strFont);
  element.SetText(text->m_strContent);
  return font;
}

bool CUIInfoV2::InitElementBase(CButton& element, const SInfoV2Base& record) const {
  const auto* button = dynamic_cast<const SInfoV2Button*>(&record);
  // The picture is probed before anything else, so a missing one leaves the element where it was.
  if (!button || !CellCountFits(button->m_nCount) || !FindPicture(button->m_strSrc, nullptr)) return false;
  element._SetPos(PositionOf(record));
  element.Init(button->m_strSrc, static_cast<DWORD>(button->m_nCount), BTN_RES_HORIZONTAL);
  return true;
}

bool CUIInfoV2::InitElementBase(CNumberImage& element, const SInfoV2Base& record) const {
  const auto* strip = dynamic_cast<const SInfoV2Index*>(&record);
  if (!strip || !CellCountFits(strip->m_nRow) || !CellCountFits(strip->m_nCol)) return false;
  // The product is taken in 64 bits: 65536 rows by 65536 columns would overflow 32 bits; 2 rows by
  // 3 columns give 6 slots.
  const int64_t slots = static_cast<int64_t>(record.m_nGridRows) * record.m_nGridCols;
  if (record.m_nGridRows < 0 || record.m_nGridCols < 0 || slots > CNumberImage::kMaxSlots) return false;
  if (!FindPicture(strip->m_strSrc, nullptr)) return false;
  element._SetPos(PositionOf(record));
  return element.initImage(strip->m_strSrc, strip->m_nRow, strip->m_nCol, static_cast<int>(slots), false, false, 1);
}

bool CUIInfoV2::InitElementBase(CIndexImage& element, const SInfoV2Base& record) const {
  const auto* strip = dynamic_cast<const SInfoV2Index*>(&record);
  // No probe here: the strip's own load result is returned.
  if (!strip || !CellCountFits(strip->m_nRow) || !CellCountFits(strip->m_nCol)) return false;
  element._SetPos(PositionOf(record));
  return element.LoadResource(strip->m_strSrc, static_cast<DWORD>(strip->m_nRow), static_cast<DWORD>(strip->m_nCol));
}

bool CUIInfoV2::InitElementBase(CNineCutImage& element, const SInfoV2Base& record) const {
  const auto* nine = dynamic_cast<const SInfoV2NineCut*>(&record);
  SSize size;
  // The probe also yields the picture's full size for the rectangle test.
  if (!nine || !FindPicture(nine->m_strSrc, &size)) return false;
  const SRect& middle = nine->m_rcMiddle;
  // For a 30 x 30 picture, a middle of (10, 10, 20, 20) passes and one with right 31 fails; an
  // empty middle (left equal to right) passes.
  if (middle.left < 0 || middle.top < 0 || middle.left > middle.right || middle.top > middle.bottom ||
      middle.right > size.width || middle.bottom > size.height)
    return false;
  element._SetPos(PositionOf(record));
  return element.LoadResource(nine->m_strSrc, middle);
}

bool CUIInfoV2::InitElementBase(CDxElement& element, const SInfoV2Base& record) const {
  element._SetPos(PositionOf(record));
  return true;
}

bool CUIInfoV2::InitCartoonFrame(CCartoonEx&, const char*) const { return true; }

}  // namespace NEngine
