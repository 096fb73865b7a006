// A scroll view holding a growing column of lines, as a chat log: a text is wrapped at the
// view's width into lines of one font and colour and appended, any element can be appended as a
// line of its own, and only the lines that meet the visible band are attached to the client
// container. The first visible line is found by bisection, so drawing, hit testing and scrolling
// cost what is visible, not what is held.
#pragma once

#include "engine/base/safe_ptr_array.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "platform/d3d9/d3dx9.h"

namespace NEngine {

// One wrapped line of text made by the rich edit.
class CRichItem : public CDxText {
 public:
  CRichItem();
  ~CRichItem() override;
};

class CRichEdit : public CScrollCtrlEx {
 public:
  CRichEdit();
  // Deletes every line.
  ~CRichEdit() override;
  // A copy would hold the same lines as its source and delete them a second time.
  CRichEdit(const CRichEdit&) = delete;
  CRichEdit& operator=(const CRichEdit&) = delete;

  // rect is x, y, width, height; background may be null or empty for none. Always true.
  bool CreateRich(const SRect& rect, const char* background, float xInset, float lineGap);
  // The font and colour of later text. False, changing nothing, for a null or empty face name or
  // one longer than the description's 31 bytes.
  bool ModifyFont(int height, unsigned int width, unsigned int weight, int italic, unsigned char outputPrecision,
                  unsigned char quality, const char* face, DWORD colour);
  // Wraps text at the view's width and appends its lines; false for a null or empty text. The
  // view is not refreshed: call UpdateView.
  bool InsertText(const char* text);
  bool InsertText(const char* text, DWORD colour);
  bool InsertText(const char* text, int height, unsigned int weight, const char* face, DWORD colour);
  // Appends line below the last one and owns it from now on (a line is handed over once). False
  // only for null.
  bool InsertItem(CDxElement* line);
  // Deletes every line; the client's size and the bars stay.
  void RevertRich();
  // Deletes the first `count` lines (every line when there are fewer) and moves the others up by
  // as much, so the column starts at the top again; a bounded log drops its oldest lines so. The
  // view is not refreshed: call UpdateView.
  void RemoveFirstLines(int count);
  // Attaches the lines met by the band from top down the view's height.
  void UpdateView(float top);
  // The bottom of the last line; 0 without lines.
  int GetTotalHeight() const;
  const D3DXFONT_DESCA& GetFontDesc() const { return m_FontDesc; }

  int GetLineCount() const { return m_Lines.GetSize(); }
  CDxElement* GetLineAt(int index) const { return m_Lines.GetAt(index); }
  CDxImage& GetBackground() { return m_Background; }
  DWORD GetTextColor() const { return m_dwTextColor; }

 protected:
  // Re-attaches the lines for the vertical bar's position instead of moving the client.
  TResult OnScrollChangedV(const CEventArgs& args) override;

 private:
  CDxImage m_Background;
  float m_fExcursionX;
  float m_fLineGap;
  DWORD m_dwTextColor;
  D3DXFONT_DESCA m_FontDesc;
  CSafePtrArray<CDxElement> m_Lines;
};

}  // namespace NEngine
