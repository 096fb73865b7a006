// A leaf element that draws one text with a cached Direct3D font, aligned and broken into lines
// by the font's DrawText rules, and measures it on the font's device context.
//
// Widgets, the lobby and the shared libraries derive from CDxText and override its operations by
// slot, so the order of the virtual operations below is part of the interface. The font belongs
// to the render manager's cache and lives as long as the render system; a text only points at it.
#pragma once

#include "engine/base/base_string.h"
#include "engine/elements/element.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

enum EAlignmentVertical : int32_t {
  ALIGN_TOP = 0,
  ALIGN_VCENTER = 1,
  ALIGN_BOTTOM = 2,
};

// Shared with the multi-line text.
enum EAlignmentHorizontal : int32_t {
  ALIGN_LEFT = 0,
  ALIGN_CENTER = 1,
  ALIGN_RIGHT = 2,
};

// The DT_ format with its horizontal alignment bits set for `align`; shared by the text elements.
DWORD WithHorizontalAlign(DWORD format, EAlignmentHorizontal align);

class CDxText : public CDxElement {
 public:
  // 100 x 100, colour 0xC8C8C8C8, word breaking on, no text and no font.
  CDxText();
  ~CDxText() override;
  // The copy points at the same cached font and keeps a copy of its own of the wide text.
  CDxText(const CDxText& other);
  CDxText& operator=(const CDxText& other);

  // False when invisible, without text or without a font.
  bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect& clip) override;

  // Only the DT_WORDBREAK bit of flags is taken.
  virtual void SetAutoBreak(DWORD flags);
  virtual void SetAlignVertical(EAlignmentVertical align);
  virtual void SetAlignHorizontal(EAlignmentHorizontal align);
  // The height the text takes in the element's width, as drawing would lay it out; 0 without a
  // font.
  virtual float GetTextHeight();
  // Deletes the text; false for an object the memory probe rejects or a throwing destructor.
  virtual bool Release();
  // The font's device context for measuring; null without a font.
  virtual HDC GetTextHDC() const;
  // The cached font of that description; false (and no font) when it cannot be created.
  virtual bool SetFont(const _D3DXFONT_DESCA& desc);
  // A description of these values, mip levels -2, DEFAULT_CHARSET and the face (at most 31
  // bytes are kept).
  virtual bool SetFont(int height, unsigned int width, unsigned int weight, int italic, unsigned char outputPrecision,
                       unsigned char quality, const char* face);
  // The current font's description (the default font's when none is set) with another height
  // and face; false when there is neither font.
  virtual bool SetFont(int height, const BaseString& face);
  // The number of UTF-16 units of the text.
  virtual int GetNP();
  virtual void SetTextFmt(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Takes the render manager's default font first when no font is set.
  virtual void SetText(const BaseString& text);
  virtual const BaseString& GetText() const;
  // The width of the whole text on one line, in pixels; 0 when it cannot be measured.
  virtual float GetWidth();

  // x = the width of the first `position` UTF-16 units; 0, or 1 when that cannot be measured
  // (x stays 0). trailing is not used.
  LONG CPtoX(int position, int trailing, int* x);
  // The caret position nearest to x: the character under x, or the one after it when x is in its
  // right half; beyond the end, the text's length with trailing 1. Always 0.
  LONG XtoCP(int x, int* position, int* trailing);

  DWORD GetFormat() const { return m_dwFormat; }
  ID3DXFont* GetFont() const { return m_pFont; }
  const BaseStringW& GetTextW() const { return m_strTextW; }

 protected:
  bool m_bFlag;

 private:
  // The width of the first `count` units of the wide text; false when it cannot be measured.
  bool MeasureWide(int count, int* width);

  DWORD m_dwFormat;
  BaseString m_strText;
  BaseStringW m_strTextW;
  ID3DXFont* m_pFont;
};

}  // namespace NEngine
