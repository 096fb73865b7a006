// XML files from outside (the lobby's downloads, the item descriptions), parsed with TinyXML
// within bounds: a size cap, and a nesting limit checked before the parser, whose recursion
// would otherwise follow the file's depth down the stack.
#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace NEngine {

const size_t kMaxXmlFileSize = 1u << 20;
const int kMaxXmlDepth = 64;

// The deepest element nesting of the text, or -1 when it passes the limit. Comments, CDATA,
// declarations and quoted attribute values are passed over.
int XmlNestingDepth(const std::string& text, int limit = kMaxXmlDepth);

// Parses the text into document; false (document unspecified) when it is too large or too deep
// or does not parse.
bool ParseXmlText(const std::string& text, TiXmlDocument& document);

// Reads a file named by a Windows path and parses it as ParseXmlText does.
bool LoadXmlFile(const char* windowsPath, TiXmlDocument& document);

// The value of the element's first attribute (TinyXML keeps them in file order); null when the
// element or the attribute is missing.
const char* FirstAttributeValue(const TiXmlElement* element);

}  // namespace NEngine
