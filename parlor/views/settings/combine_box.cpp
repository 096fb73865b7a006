/*
 * Runs the hot-key list. Each row is a label text and a key text, created on the heap by AddRow,
 * added as children and owned by the two arrays until the destructor deletes them. A left click on
 * the click area turns the pointer's height into a row, selects it, moves the highlight and tells
 * the sink the row's key. SetRowText keeps each key name on at most one row by giving "无" to any
 * other row that held it.
 */
#include "parlor/views/settings/combine_box.h"

#include <cstdio>
#include <cstring>

#include "engine/events/input_events.h"
#include "expand/picture_loading.h"
#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

namespace {

constexpr DWORD kRowColour = 0xFF000000;

}  // namespace

// The selection starts at kNoRow, meaning no row is selected, and each row is 18 units high.
CCombineBox::CCombineBox() : m_cbRowCount(0), m_cbSelected(kNoRow), m_fRowHeight(18), m_pSink(nullptr) {}

CCombineBox::~CCombineBox() {
  for (int i = 0; i < m_Labels.GetSize(); ++i) delete m_Labels.GetAt(i);
  for (int i = 0; i < m_Keys.GetSize(); ++i) delete m_Keys.GetAt(i);
  m_Labels.RemoveAll();
  m_Keys.RemoveAll();
}

void CCombineBox::InitCombineBox(float x, float y, float width, float height) {
  AddChild(&m_imgClickArea);
  AddChild(&m_imgHighlight);
  LoadPictureInto(m_imgHighlight, "QV\\Common\\avtive.png");
  m_imgHighlight._SetVisiable(false);
  m_imgClickArea._SetSize(SSize(width, height));
  m_imgClickArea._SetEnableMouse(true);
  m_imgClickArea.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CCombineBox::OnListClick, this));
  _SetEnableMouse(true);
  _SetPos(SPoint(x, y));
  _SetSize(SSize(width, height));
}

uint8_t CCombineBox::AddRow() {
  // AddRow refuses when the arrays disagree in size, or when 255 rows exist, because index 255 is
  // kNoRow.
  if (m_Labels.GetSize() != m_Keys.GetSize() || m_Labels.GetSize() >= kNoRow) return kNoRow;
  const float half = _GetWidth() / 2;
  // A new row goes under the existing ones: with two rows already, the third starts at y = 2 * 18
  // = 36. The label fills the left half of the width and the key fills the right half.
  const float top = static_cast<float>(m_cbRowCount) * m_fRowHeight;
  auto* label = new NEngine::CDxText;
  auto* key = new NEngine::CDxText;
  for (NEngine::CDxText* text : {label, key}) {
    lobby_view::UseSongFont(*text, 12, kRowColour);
    text->SetAlignVertical(NEngine::ALIGN_VCENTER);
    text->_SetSize(SSize(half, m_fRowHeight));
    AddChild(text);
  }
  label->_SetPos(SPoint(0, top));
  key->_SetPos(SPoint(half, top));
  m_Labels.Add(label);
  m_Keys.Add(key);
  // The count advances only when both arrays have grown together, so the first row returns 1.
  if (m_Labels.GetSize() == m_Keys.GetSize()) ++m_cbRowCount;
  return m_cbRowCount == m_Labels.GetSize() ? m_cbRowCount : kNoRow;
}

void CCombineBox::ShowCombineBox(uint8_t type) {
  // Hiding also drops the selection, so the next show highlights nothing until a row is picked or
  // set.
  if (type == 2) {
    m_cbSelected = kNoRow;
    m_imgHighlight._SetVisiable(false);
    m_imgClickArea._SetEnableMouse(false);
    _SetVisiable(false);
    _SetEnableMouse(false);
    return;
  }
  if (type != 1) return;
  m_imgHighlight._SetVisiable(false);
  m_imgClickArea._SetEnableMouse(true);
  _SetVisiable(true);
  _SetEnableMouse(true);
  // This test also excludes kNoRow. Showing the list pushes the selected row's key into the sink's
  // key field.
  if (m_cbSelected < m_cbRowCount) {
    m_imgHighlight._SetPos(SPoint(0, m_fRowHeight * static_cast<float>(m_cbSelected)));
    m_imgHighlight._SetVisiable(true);
    if (m_pSink) m_pSink->SetKeyText(m_Keys.GetAt(m_cbSelected)->GetText().c_str());
  }
}

bool CCombineBox::SetRowText(uint8_t row, uint8_t column, const char* text) {
  // When no row is selected the row stays kNoRow and fails the count check below.
  if (row == kNoRow) row = m_cbSelected;
  if (row >= m_cbRowCount || !text) return false;
  if (column == 1) {
    // Any other row that already holds this key gives it up and shows "无" instead.
    for (uint8_t other = 0; other < m_cbRowCount; ++other) {
      if (other != row && std::strcmp(m_Keys.GetAt(other)->GetText().c_str(), text) == 0) {
        m_Keys.GetAt(other)->SetText(kNoKey);
      }
    }
    m_Keys.GetAt(row)->SetText(text);
  } else if (column == 0) {
    m_Labels.GetAt(row)->SetText(text);
  }
  return true;
}

bool CCombineBox::GetRow(uint8_t row, char (&label)[12], char (&key)[6]) const {
  // Both buffers are zeroed first, so even a missing row leaves empty strings behind. snprintf
  // then cuts a longer label to 11 bytes and a longer key to 5.
  std::memset(label, 0, sizeof label);
  std::memset(key, 0, sizeof key);
  if (row >= m_cbRowCount) return false;
  std::snprintf(label, sizeof label, "%s", m_Labels.GetAt(row)->GetText().c_str());
  std::snprintf(key, sizeof key, "%s", m_Keys.GetAt(row)->GetText().c_str());
  return true;
}

bool CCombineBox::GetKeyText(uint8_t row, char (&out)[28]) const {
  // Unlike GetRow, a missing row leaves out untouched.
  if (row >= m_cbRowCount) return false;
  std::snprintf(out, sizeof out, "%s", m_Keys.GetAt(row)->GetText().c_str());
  return true;
}

NEngine::TResult CCombineBox::OnListClick(const NEngine::CEventArgs& args) {
  // The type name is checked so that the static_cast below only ever sees a mouse event.
  if (args.GetTypeName() != BaseString("NEngine::SMouseEvent")) return NEngine::TR_UNHANDLED;
  const auto& mouse = static_cast<const NEngine::SMouseEvent&>(args);
  // The pointer's y is turned into the list's own coordinates by subtracting the list's absolute
  // top.
  SelectRowAt(mouse.m_fY - _GetAbsRect().top);
  return NEngine::TR_HANDLED;
}

void CCombineBox::SelectRowAt(float y) {
  if (m_fRowHeight <= 0 || y < 0) return;
  // At y = 40 with 18-unit rows, place is 2.2 and row 2 is picked. Heights at or past the last row
  // are ignored, as is a click on the row already selected.
  const float place = y / m_fRowHeight;
  if (place >= static_cast<float>(m_cbRowCount)) return;
  const auto row = static_cast<uint8_t>(place);
  if (row == m_cbSelected) return;
  m_cbSelected = row;
  // Shows the list again so that the highlight moves to the new row.
  ShowCombineBox(1);
  if (m_pSink) m_pSink->SetKeyText(m_Keys.GetAt(row)->GetText().c_str());
}
