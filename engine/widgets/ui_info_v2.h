// A user-interface description: a JSON text listing classes (one per screen or composite
// control) and, for each, its named members (pictures, picture strips, buttons, numbers, texts,
// plain elements) with two value sets each, "max" for screen mode 1 and "min" for every other
// mode. The caller asks for a class by name, takes a member's record and hands it with an element
// to InitElementBase, which places the element and loads its picture, strip, cells or text.
//
// A description only grows: each parse adds classes and members, and a later description
// replaces the records of the names it repeats. A description the parser refuses adds nothing:
// text that is not JSON, deeper than the JSON reader's nesting bound, longer than kMaxTextLength
// or past the reader's counts, and a value of the wrong kind, which also shows the JSON type
// check's box. Members of type "CNineCutImage" carry a middle rectangle, "mid" [left, top,
// right, bottom], in each value set.
#pragma once

#include "engine/widgets/ui_class_info.h"
#include "engine/widgets/ui_info_records.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CDxElement;
class CDxImage;
class CDxText;
class CButton;
class CNumberImage;
class CIndexImage;
class CNineCutImage;
class CCartoonEx;

class CUIInfoV2 {
 public:
  static const int kMaxTextLength = 4 << 20;
  // Cells of a strip, per side, and of a button.
  static const int kMaxCells = 256;
  // Font heights, either sign, a text member may ask for.
  static const int kMaxFontSize = 256;

  // Screen mode 1, no classes.
  CUIInfoV2();
  ~CUIInfoV2();
  // The copy shares the records.
  CUIInfoV2(const CUIInfoV2& other);
  CUIInfoV2& operator=(const CUIInfoV2& other);

  // Parses the file's text from its first '{' on. True once that text was handed to the parser,
  // whatever it made of it; false, parsing nothing, when the file cannot be opened or read, is
  // longer than kMaxTextLength or holds no '{'.
  bool LoadSrcJson(const char* path);
  // Parses the whole of the resource (its id's low 16 bits) of the module. False, parsing
  // nothing, when it is missing, empty or cannot be loaded; else true.
  bool LoadSrcJson(HINSTANCE module, unsigned int id, const char* type);
  // Adds the description's classes to both tables; false, adding nothing, when it is refused.
  bool ParseSrcJson(const char* text, int length);

  void SetResolution(ScreenMode mode);
  ScreenMode GetResolution() const { return m_nScreenMode; }
  // The class in the table of the present mode; not valid when the table does not hold it.
  const CUIClassInfo GetClassInfoA(const char* className) const;

  // Each moves the element to the record's first point ((0, 0) without one), then dresses it.
  // A record of another kind than the element needs is refused with the element untouched, as
  // are cell counts outside 1..kMaxCells, number slots outside 0..CNumberImage::kMaxSlots and font
  // heights beyond kMaxFontSize. Size, rotation and alpha are left to the caller.
  // An image record: the picture; the result of loading it.
  bool InitElementBase(CDxImage& element, const SInfoV2Base& record) const;
  // A text record: placed 5 pixels lower, coloured, the font and the content; whether the font
  // was set.
  bool InitElementBase(CDxText& element, const SInfoV2Base& record) const;
  // A button record: a strip of that many cells side by side; false when the picture is missing.
  bool InitElementBase(CButton& element, const SInfoV2Base& record) const;
  // A strip record: right-aligned digit slots, as many as the grid's rows x columns; false when
  // the picture is missing.
  bool InitElementBase(CNumberImage& element, const SInfoV2Base& record) const;
  // A strip record: the strip cut into its rows and columns; the result of loading it.
  bool InitElementBase(CIndexImage& element, const SInfoV2Base& record) const;
  // A nine-part record: the picture around its middle rectangle; false when the picture is
  // missing or the rectangle does not lie within it.
  bool InitElementBase(CNineCutImage& element, const SInfoV2Base& record) const;
  // Any record: the position alone; true.
  bool InitElementBase(CDxElement& element, const SInfoV2Base& record) const;

  // Animations are not described: true, and nothing is done.
  bool InitCartoonFrame(CCartoonEx& animation, const char* name) const;

 private:
  // The table of the screen mode in force.
  const UIClassTable& Current() const { return m_nScreenMode == 1 ? m_MaxTable : m_MinTable; }

  ScreenMode m_nScreenMode;
  UIClassTable m_MaxTable;
  UIClassTable m_MinTable;
};

}  // namespace NEngine
