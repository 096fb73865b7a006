// The layout of the match-start animation, read from the XML document Gadgets.dll carries as its
// resource of type "XML" and id 121. The root's "instance" and "text" children each give one item
// per screen size (their "max" and "min" children); the items go into two tables kept for the
// life of the library, keyed by the element's id. A later reading replaces the items of the ids it
// meets and keeps the others.
//
// Reading stops at the first child of the root that is not an element (a comment, say): what was
// read before stays. A pair, rectangle or list with too few values takes zeros for the missing ones
// (an odd value at the end of a list is dropped). A look-up of an id the tables lack adds and
// returns an item of defaults (named "Wrong", at the origin), so a damaged or missing layout
// still builds its animation, at the origin.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "engine/base/base_string.h"
#include "engine/base/geometry.h"
#include "gadgets/begin/layout_item.h"
#include "platform/win32/kernel/types.h"

class TiXmlDocument;
class TiXmlElement;

class CLayoutReader {
 public:
  // The id and type of the layout in the library's resources.
  static constexpr int kResourceId = 121;
  static constexpr const char* kResourceType = "XML";

  // The one document, made on first use.
  static TiXmlDocument* GetDocument();
  // Frees the document; the items stay in the tables.
  static void ReleaseDocument();

  // Parses NUL-terminated text into the document and fills both tables. False for text that does
  // not parse, a document without a root, or a root child that is not an element (the elements
  // before it are kept); GetLayoutError then says which.
  static bool LoadFromMemory(const char* text, TiXmlDocument* document);
  static bool LoadFromFile(const char* path, TiXmlDocument* document);
  // Finds the layout among the module's resources and reads it into the tables. False, with the
  // tables unchanged and the reason in GetLayoutError (also written to the debug output), when
  // the resource is missing or empty or does not read.
  static bool LoadModuleLayout(HINSTANCE module);
  // Why the last reading failed; empty after one that succeeded.
  static const BaseString& GetLayoutError();

  // 1 picks the "max" table (the normal screen), anything else the "min" table.
  static void SetScreenMode(BYTE mode);
  static BYTE GetScreenMode();
  // The item of the id in the current table (added there with the defaults when absent).
  static tagLayoutItem FindItem(const BaseString& id);

  // Comma-separated real numbers, read from the start of each piece (0 where none is).
  static SPoint ParsePoint(const char* text);
  static SSize ParseSize(const char* text);
  static SRect ParseRect(const char* text);
  static std::vector<SPoint> ParsePointList(const char* text);

 private:
  // Walks the root's children into the tables.
  static bool ReadDocument(const TiXmlDocument& document);
  // Reads one "instance" or "text" element; false when a child of it is not an element.
  static bool ReadElement(const TiXmlElement& element, bool isText);
  static void ReadSize(const TiXmlElement& size, bool isText, tagLayoutItem& item);
};
