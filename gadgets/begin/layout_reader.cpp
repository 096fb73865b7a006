/*
 * Reads the animation's layout XML into two tables of items, one per screen size, and answers
 * look-ups from the table the screen mode picks. LoadModuleLayout copies the resource into a
 * terminated string, LoadFromMemory or LoadFromFile parse it into the shared document, and
 * ReadDocument hands each "instance" or "text" child of the root to ReadElement. ReadElement fills
 * a max item and a min item through ReadSize and stores both under the element's id. The Parse
 * helpers split comma-separated numbers and pad missing ones with zeros. Every failure goes
 * through Fail, which records the reason.
 */
#include "gadgets/begin/layout_reader.h"

#include <tinyxml.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/base/string_utility.h"
#include "engine/resources/xml_file.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/processes/resource.h"

namespace {

// The two tables and the screen mode live as long as the library.
std::map<BaseString, tagLayoutItem> g_maxItems;
std::map<BaseString, tagLayoutItem> g_minItems;
BYTE g_screenMode = 0;
TiXmlDocument* g_document = nullptr;
BaseString g_layoutError;

// Mode 1 picks the max table and any other value the min table, so before SetScreenMode is called,
// look-ups use the min table.
std::map<BaseString, tagLayoutItem>& CurrentTable() { return g_screenMode == 1 ? g_maxItems : g_minItems; }

// A missing attribute reads as empty text, which Reals turns into no values and so into zeros in
// the Parse helpers.
const char* AttributeOrEmpty(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

// The real numbers of a comma-separated text: one per piece, empty pieces giving 0; none for an
// empty text.
std::vector<float> Reals(const char* text) {
  std::vector<float> values;
  if (text == nullptr || *text == '\0') return values;
  const char* start = text;
  for (;;) {
    const char* comma = std::strchr(start, ',');
    // A trailing comma adds one more piece, so "12,7," gives three values.
    const std::string piece = comma ? std::string(start, comma) : std::string(start);
    values.push_back(NEngine::NStringUtility::ToReal(BaseString(piece.c_str())));
    if (!comma) break;
    start = comma + 1;
  }
  return values;
}

// An index past the end reads as 0, so a point given as "5" becomes (5, 0).
float ValueAt(const std::vector<float>& values, size_t index) { return index < values.size() ? values[index] : 0.0f; }

void Fail(const BaseString& reason) {
  g_layoutError = reason;
  // Besides recording the reason, echoes it to the debugger output with a "Gadgets: " prefix.
  OutputDebugStringA(("Gadgets: " + std::string(reason.c_str()) + "\n").c_str());
}

// Where TinyXML stopped, for the error text.
std::string Place(const TiXmlBase& node) {
  return " (line " + std::to_string(node.Row()) + ", column " + std::to_string(node.Column()) + ")";
}

}  // namespace

TiXmlDocument* CLayoutReader::GetDocument() {
  // Made on the first call; after ReleaseDocument, the next call makes a fresh document.
  if (!g_document) g_document = new TiXmlDocument();
  return g_document;
}

void CLayoutReader::ReleaseDocument() {
  delete g_document;
  g_document = nullptr;
}

bool CLayoutReader::LoadFromMemory(const char* text, TiXmlDocument* document) {
  if (!document) return false;
  // A null text counts as text that does not parse.
  if (!text || !NEngine::ParseXmlText(text, *document)) {
    std::string reason = "the layout does not read as XML";
    if (document->Error()) {
      // Appends TinyXML's own description and position only when the document has recorded an
      // error.
      reason += std::string(": ") + document->ErrorDesc() + " (line " + std::to_string(document->ErrorRow()) +
                ", column " + std::to_string(document->ErrorCol()) + ")";
    }
    Fail(reason.c_str());
    return false;
  }
  return ReadDocument(*document);
}

bool CLayoutReader::LoadFromFile(const char* path, TiXmlDocument* document) {
  if (!document || !path) return false;
  if (!NEngine::LoadXmlFile(path, *document)) {
    Fail((std::string("the layout file ") + path + " does not read as XML").c_str());
    return false;
  }
  return ReadDocument(*document);
}

bool CLayoutReader::ReadDocument(const TiXmlDocument& document) {
  const TiXmlElement* root = document.RootElement();
  if (!root) {
    Fail("the layout has no root element");
    return false;
  }
  for (const TiXmlNode* child = root->FirstChild(); child; child = child->NextSibling()) {
    const TiXmlElement* element = child->ToElement();
    if (!element) {
      Fail(("the layout stops at a node that is not an element" + Place(*child)).c_str());
      return false;
    }
    const char* name = element->Value();
    // Root children with other element names are passed over.
    if (std::strcmp(name, "instance") == 0) {
      // The result is not checked, so an element that has a non-element child is left out of the
      // tables while reading goes on.
      ReadElement(*element, false);
    } else if (std::strcmp(name, "text") == 0) {
      ReadElement(*element, true);
    }
  }
  // Cleared only here, so the reason for a failed reading stays until a later reading succeeds.
  g_layoutError = "";
  return true;
}

bool CLayoutReader::LoadModuleLayout(HINSTANCE module) {
  // MAKEINTRESOURCEA turns the numeric id into the name form that FindResourceA takes.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kResourceId), kResourceType);
  if (!found) {
    Fail("the layout resource (XML 121) is missing");
    return false;
  }
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const char* bytes = static_cast<const char*>(LockResource(loaded));
  if (!bytes || size == 0) {
    Fail("the layout resource (XML 121) is empty");
    return false;
  }
  // The resource is not terminated: read a terminated copy.
  const std::string text(bytes, size);
  // strlen stops at the first zero byte, so a shorter length means a zero byte inside the text,
  // which would cut parsing short.
  if (std::strlen(text.c_str()) != text.size()) {
    Fail("the layout resource (XML 121) holds a zero byte");
    return false;
  }
  return LoadFromMemory(text.c_str(), GetDocument());
}

const BaseString& CLayoutReader::GetLayoutError() { return g_layoutError; }

void CLayoutReader::SetScreenMode(BYTE mode) { g_screenMode = mode; }
BYTE CLayoutReader::GetScreenMode() { return g_screenMode; }

// Returns a copy, so changing the result leaves the table as it is.
tagLayoutItem CLayoutReader::FindItem(const BaseString& id) { return CurrentTable()[id]; }

SPoint CLayoutReader::ParsePoint(const char* text) {
  const std::vector<float> values = Reals(text);
  return SPoint(ValueAt(values, 0), ValueAt(values, 1));
}

SSize CLayoutReader::ParseSize(const char* text) {
  const std::vector<float> values = Reals(text);
  return SSize(ValueAt(values, 0), ValueAt(values, 1));
}

SRect CLayoutReader::ParseRect(const char* text) {
  const std::vector<float> values = Reals(text);
  return SRect(ValueAt(values, 0), ValueAt(values, 1), ValueAt(values, 2), ValueAt(values, 3));
}

std::vector<SPoint> CLayoutReader::ParsePointList(const char* text) {
  const std::vector<float> values = Reals(text);
  std::vector<SPoint> points;
  // Pairs values in order: "1,2,3,4,5" gives (1,2) and (3,4).
  for (size_t i = 0; i + 1 < values.size(); i += 2) points.emplace_back(values[i], values[i + 1]);
  return points;
}

bool CLayoutReader::ReadElement(const TiXmlElement& element, bool isText) {
  // Each item starts from the defaults, so a missing "max" or "min" child leaves that size with
  // everything except the name, content and alpha.
  tagLayoutItem max, min;
  max.name = min.name = AttributeOrEmpty(element, "name");
  if (isText) {
    max.content = min.content = AttributeOrEmpty(element, "content");
  } else {
    // Only the low byte of the integer is kept: 300 becomes 44.
    max.alpha = min.alpha =
        static_cast<unsigned char>(NEngine::NStringUtility::ToInt(BaseString(AttributeOrEmpty(element, "alpha"))));
  }
  for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
    const TiXmlElement* size = child->ToElement();
    if (!size) return false;
    // Children with other names are ignored, and a repeated "max" or "min" overwrites the earlier
    // one.
    if (std::strcmp(size->Value(), "max") == 0) {
      ReadSize(*size, isText, max);
    } else if (std::strcmp(size->Value(), "min") == 0) {
      ReadSize(*size, isText, min);
    }
  }
  const BaseString id(AttributeOrEmpty(element, "id"));
  // Both tables are written together, so every id read is present in both, and a repeated id
  // replaces both earlier items.
  g_maxItems[id] = max;
  g_minItems[id] = min;
  return true;
}

void CLayoutReader::ReadSize(const TiXmlElement& size, bool isText, tagLayoutItem& item) {
  using NEngine::NStringUtility::ToInt;
  using NEngine::NStringUtility::ToReal;
  auto text = [&size](const char* name) { return BaseString(AttributeOrEmpty(size, name)); };
  if (!isText) {
    // Only instances have a picture and a cut rectangle; texts keep the default source.
    item.source = text("src");
    item.cutRect = ParseRect(AttributeOrEmpty(size, "cutRect"));
  }
  item.position = ParsePoint(AttributeOrEmpty(size, "pos"));
  item.size = ParseSize(AttributeOrEmpty(size, "size"));
  item.rows = ToReal(text("row"));
  item.columns = ToReal(text("col"));
  item.rowStep = ParsePoint(AttributeOrEmpty(size, "rowPos"));
  item.columnStep = ParsePoint(AttributeOrEmpty(size, "colPos"));
  item.rotation = ToReal(text("rotaion"));
  item.rotationCentre = ParsePoint(AttributeOrEmpty(size, "rotationPos"));
  item.positions = ParsePointList(AttributeOrEmpty(size, "poss"));
  if (isText) {
    // Keeps the low 24 bits and forces full alpha: 0x123456 becomes 0xFF123456.
    item.textColour = (static_cast<DWORD>(ToInt(text("color"))) & 0x00FFFFFFu) | 0xFF000000u;
    item.fontFace = text("font");
    item.fontSize = ToInt(text("fontSize"));
  }
}
