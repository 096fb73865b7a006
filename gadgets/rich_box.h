// The user list box: a framed list of rows, one per user of a room, under a column header, with a
// selection mark, stepped vertical scrolling through an engine scroll bar, and "RichEvent" for a
// right-click or double-click on a row. The lobby's room code fills it through IUserInfoSink.
//
// Rows and their cells are recycled: a row whose user leaves waits in the free rows for the next
// user, and rows are deleted only with the box.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/scroll_sink.h"
#include "engine/visuals/image.h"
#include "gadgets/uinte_head.h"
#include "gadgets/unite_item.h"
#include "gadgets/user_status.h"

namespace NEngine {
class CTipControl;
}

// The arguments of "RichEvent": the key (user id) of the row.
class RichREvent : public NEngine::CEventArgs {
 public:
  RichREvent() : m_dwKey(0) { m_strTypeName = "RichREvent"; }
  explicit RichREvent(uint32_t key) : m_dwKey(key) { m_strTypeName = "RichREvent"; }

  static const BaseString RichEvent;

  uint32_t m_dwKey;
};

class CRichBox : public NEngine::CDxContainer, public IUserInfoSink, public NEngine::IScrollExtend {
 public:
  // What a point of the box lies on (QueryItemSeiral).
  enum : BYTE { kOnHeader = 1, kOnRow = 2 };

  CRichBox();
  // Deletes every row; the scroll bar stops being the root's scroll target.
  ~CRichBox() override;
  // A copy would delete the same rows.
  CRichBox(const CRichBox&) = delete;
  CRichBox& operator=(const CRichBox&) = delete;

  // IUserInfoSink.
  bool IsValid() override;
  // Deletes the box when IsValid holds; true.
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;
  int RemoveFull() override;
  int InsertItem(IUserStatus* user) override;
  int DeleteItem(IUserStatus* user) override;
  int ModifyItem(uint32_t key, int32_t value) override;

  // IScrollExtend: with bit 1 of kind, the rows move up by steps rows.
  bool OnScrollEnlarge(int steps, unsigned char kind) override;

  // Builds the box at (rect.left, rect.top), rect.right x rect.bottom; the tooltip is not used.
  bool Initialize(const SRect& rect, float rowHeight, NEngine::CTipControl* tip);
  // Inserts the block's first wCount columns, in order; false for a null block.
  bool Initialize(const tagColumnBlock* columns);
  // Puts the background at (-x, -y).
  bool SetExcursion(float x, float y);
  // Bit 0: six rows in view, bit 1: four; the rows back to the top and the scroll bar told.
  bool UpdateVision(BYTE mode);
  // Keeps the bar and hands it the box's IScrollExtend; false for null.
  bool SetScrollVer(NEngine::IScrollSink* scroll);

  int GetRowCount() const { return m_UsedRows.GetSize(); }
  int GetFreeRowCount() const { return m_FreeRows.GetSize(); }
  CUniteItem* GetRow(int index) const { return m_UsedRows.GetAt(index); }
  WORD GetVisibleRows() const { return m_wVisibleRows; }
  CUinteHead& GetHeader() { return m_Header; }
  NEngine::CDxContainer& GetRows() { return m_Rows; }
  NEngine::CDxImage& GetFocus() { return m_Focus; }
  NEngine::CDxImage& GetBackground() { return m_Background; }
  NEngine::CDxImage& GetFrame() { return m_Frame; }

  // The text column `column` shows for a user, in one buffer of the library (valid until the
  // next call); null for a column without one.
  static const char* GetTextByUserData(WORD column, const tagUserData* data);

 protected:
  // Refills the cells of row `index` from the user; false without that row or with a header
  // of 255 columns or more.
  bool ModifyItem(IUserStatus* user, int index);
  // The index of the first row keyed `key`, or -1.
  int LookupItem(LONG key) const;
  // The first free row or a new one, appended to the shown rows; null when none can be had.
  CUniteItem* GetFreeItem();
  // Rows to their places below the header; false without a scroll bar.
  bool UpdateRichItem();
  // The row (every row for null) goes back to the free rows.
  void RemoveFreeItem(CUniteItem* row);
  // kOnHeader with index -1, or kOnRow with the index of the row shown under the point.
  BYTE QueryItemSeiral(const SPoint& point, int& index) const;
  NEngine::TResult OnMouseClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseRUndo(const NEngine::CEventArgs& args);

 private:
  float HeaderBottom() const { return m_Header._GetHeight() + 1; }
  // The row under the mouse event's point, or null.
  CUniteItem* RowUnder(const NEngine::CEventArgs& args) const;

  float m_fRowHeight;
  NEngine::CDxImage m_Background;
  NEngine::CDxImage m_Focus;
  NEngine::CDxImage m_Frame;
  NEngine::CDxContainer m_Rows;
  CUinteHead m_Header;
  NEngine::IScrollSink* m_pScrollBar;
  WORD m_wVisibleRows;
  CSafePtrArray<CUniteItem> m_FreeRows;
  CSafePtrArray<CUniteItem> m_UsedRows;
};
