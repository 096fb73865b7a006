// A multi-line wide text: broken into lines at line breaks and, when asked, at the element's
// width, measured on the font's device context, drawn line by line with a cached Direct3D font.
//
// Each line keeps the widths of all its prefixes, so the edits built on this class map between
// character positions and pixels with two binary searches and no measuring. Every change of
// content, width or font lays the whole text out again. Widgets, the lobby and the shared
// libraries derive from CTextEx and override its operations by slot, so the order of the virtual
// operations below is part of the interface.
//
// Character positions count UTF-16 units. A "\r\n" pair and a surrogate pair are each stepped
// over, erased and wrapped as one; no caret position is ever mapped inside either.
#pragma once

#include <vector>

#include "engine/base/base_string.h"
#include "engine/elements/element.h"
#include "engine/visuals/text.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CTextEx : public CDxElement {
 public:
  // One laid-out line.
  struct SLineInfo {
    // Index in the content of the line's first character.
    int m_nStart = 0;
    // length + 1 boundaries: m_vecExtent[k] is the width of the first k characters.
    std::vector<int> m_vecExtent{0};
    // The line's characters, without line breaks.
    BaseStringW m_strText;

    int Length() const { return static_cast<int>(m_strText.length()); }
  };

  // What the last layout pass built.
  struct SLayout {
    // Belongs to the font.
    HDC m_hDC = nullptr;
    BaseStringW m_strText;
    // 0 for no wrapping.
    float m_fWrapWidth = 0;
    int m_nLineHeight = 0;
    std::vector<SLineInfo> m_vecLines;
  };

  // A plain element with no content and no font.
  CTextEx();
  ~CTextEx() override;
  CTextEx(const CTextEx& other);
  CTextEx& operator=(const CTextEx& other);

  // False while invisible or without a font.
  bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect& clip) override;
  void _SetWidth(float width) override;
  void _SetSize(const SSize& size) override;
  bool OnEnterFocus(const SMouseEvent& e) override;
  bool OnLeaveFocus(const SMouseEvent& e) override;

  // The width of the widest line, not the element's width.
  virtual float GetWidth();
  // (line height + line space) x line count.
  virtual float GetTextHeight();
  // Sets DT_CENTER or DT_RIGHT alone, or clears both for left; other values change nothing.
  virtual void SetAlignHorizontal(EAlignmentHorizontal align);
  // The cached font of that description, then a layout pass; false when none was obtained (the
  // layout then falls back on the default font).
  virtual bool SetFontBase(const D3DXFONT_DESCA& desc);

  // Null gives an empty content.
  void SetContentW(const WCHAR* text);
  const BaseStringW& GetContentW() const { return m_strContent; }
  int GetTextWSize() const { return static_cast<int>(m_strContent.length()); }
  // count units from start (clamped to the content), or everything from start for -1.
  BaseStringW GetSubStrW(int start, int count) const;
  // The position is clamped to the content.
  void InsertTextW(int position, const WCHAR* text);
  void InsertTextW(int position, int count, WCHAR character);
  // count -1 erases to the end. count 1 on half of a "\r\n" or surrogate pair erases the pair.
  void EraseTextW(int position, int count);
  // The hint shown while empty and unfocused; no layout.
  void SetDefaultText(const char* text);
  // No layout: takes effect on the next pass.
  void SetLineSpace(int space);

  int GetLineHeight() const { return m_Layout.m_nLineHeight + m_nLineSpace; }
  int GetLineTextHeight() const { return m_Layout.m_nLineHeight; }
  // The row's width; 0 for a row that does not exist.
  int GetLineTextWidth(int row) const;
  int GetLineCount() const { return static_cast<int>(m_Layout.m_vecLines.size()); }
  bool IsAutoWarp() const { return m_bAutoWarp; }

  // Pixel position, relative to the element, of a character position; always true.
  bool CPtoPos(int position, SPoint& out) const;
  // The character position nearest to a point and that position's pixel position; always true.
  bool PostoCP(const SPoint& point, int& position, SPoint& snapped) const;
  int GetNextCp(int position) const;
  int GetPreCp(int position) const;
  int GetNextLineCp(int position) const;
  int GetPreLineCp(int position) const;

  DWORD GetFormat() const { return m_dwFormat; }
  ID3DXFont* GetFont() const { return m_pFont; }
  bool GetPassword() const { return m_bPassword; }
  bool GetFocus() const { return m_bFocus; }
  const SLayout& GetLayout() const { return m_Layout; }

 protected:
  // Lays the whole content out again.
  void Analyse();

  DWORD m_dwFormat;
  BaseStringW m_strContent;
  bool m_bPassword;
  ID3DXFont* m_pFont;
  int m_nLineSpace;
  int m_nTextWidth;
  bool m_bAutoWarp;
  bool m_bMultiLine;
  bool m_bFocus;
  BaseString m_strDefault;
  SLayout m_Layout;

 private:
  // A line of segment [from, to) of the layout text, stripped of its line breaks.
  SLineInfo MakeLine(int from, int to) const;
  void AddWrapped(const SLineInfo& segment);
};

}  // namespace NEngine
