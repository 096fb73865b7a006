/*
 * Checks XML text against limits before TinyXML parses it. Text larger than kMaxXmlFileSize is
 * refused, whether it comes from a file or a caller. A lexical scan then counts element nesting
 * and stops once the depth passes the limit. The scan skips comments, CDATA, declarations and
 * quoted attribute values, so a '<' or '>' inside them does not count. Only text that passes both
 * checks reaches the parser. LoadXmlFile reads the file in 4 KB chunks and gives up once the cap
 * would be passed.
 */
#include "engine/resources/xml_file.h"

#include <cstdio>
#include <cstring>

#include <tinyxml.h>

#include "platform/win32/kernel/files/paths.h"

namespace NEngine {

namespace {

bool StartsWith(const std::string& text, size_t at, const char* prefix) {
  // The caller's position is always inside the text, and a prefix that runs past the end compares
  // unequal.
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The position after the end marker, or npos.
size_t SkipPast(const std::string& text, size_t from, const char* marker) {
  const size_t at = text.find(marker, from);
  // npos is passed on unchanged, so the caller's loop stops on an unterminated construct.
  return at == std::string::npos ? at : at + std::strlen(marker);
}

// The position after the tag's closing '>', reporting whether it closed itself ("/>").
size_t SkipTag(const std::string& text, size_t from, bool* selfClosed) {
  // The quote character that opened the current attribute value, so that in <a b="x>y"> only the
  // last '>' ends the tag.
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      *selfClosed = i > from && text[i - 1] == '/';
      return i + 1;
    }
  }
  // The tag never closes.
  return std::string::npos;
}

}  // namespace

int XmlNestingDepth(const std::string& text, int limit) {
  int depth = 0;
  int deepest = 0;
  size_t i = 0;
  // Worked example: "<a><b/></a>" raises the depth to 1 at a and to 2 at b (deepest 2), back to 1
  // after "/>", and to 0 at "</a>", returning 2.
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (StartsWith(text, i, "<!--")) {
      i = SkipPast(text, i + 4, "-->");
    } else if (StartsWith(text, i, "<![CDATA[")) {
      i = SkipPast(text, i + 9, "]]>");
    } else if (StartsWith(text, i, "<?") || StartsWith(text, i, "<!")) {
      i = SkipPast(text, i + 2, ">");
    } else if (StartsWith(text, i, "</")) {
      // A stray closing tag never takes the depth below zero.
      if (depth > 0) --depth;
      i = SkipPast(text, i + 2, ">");
    } else {
      bool selfClosed = false;
      // Counted before its end is found: an element cut short still nests as deep.
      if (++depth > deepest) deepest = depth;
      // The scan stops as soon as the limit is passed; the rest of the text is never read.
      if (deepest > limit) return -1;
      i = SkipTag(text, i + 1, &selfClosed);
      if (selfClosed) --depth;
    }
    // An unterminated comment, CDATA section or tag ends the scan, and the depth reached so far
    // stands.
    if (i == std::string::npos) break;
  }
  return deepest;
}

bool ParseXmlText(const std::string& text, TiXmlDocument& document) {
  // The size is tested first, so the scan never walks oversized text, and the depth test comes
  // before Parse, so the parser's recursion stays within kMaxXmlDepth.
  if (text.size() > kMaxXmlFileSize || XmlNestingDepth(text) < 0) return false;
  // Clears any earlier content so that a failed parse does not leave an old tree looking valid.
  document.Clear();
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
  return !document.Error();
}

bool LoadXmlFile(const char* windowsPath, TiXmlDocument& document) {
  FILE* file = windowsPath ? qv_fopen(windowsPath, "rb") : nullptr;
  if (!file) return false;
  std::string text;
  char chunk[4096];
  size_t got = 0;
  bool tooLarge = false;
  // The cap is checked before each append, so the text never exceeds it: a file of exactly
  // kMaxXmlFileSize bytes is read, and one byte more is refused.
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (text.size() + got > kMaxXmlFileSize) {
      tooLarge = true;
      break;
    }
    text.append(chunk, got);
  }
  // The file is closed on every path before parsing.
  std::fclose(file);
  return !tooLarge && ParseXmlText(text, document);
}

const char* FirstAttributeValue(const TiXmlElement* element) {
  const TiXmlAttribute* attribute = element ? element->FirstAttribute() : nullptr;
  return attribute ? attribute->Value() : nullptr;
}

}  // namespace NEngine
