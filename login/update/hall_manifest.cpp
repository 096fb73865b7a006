/*
 * Turns a manifest text into the two parallel lists Login uses, refusing the whole manifest at the
 * first rule an entry breaks. Parse bounds the text, runs TinyXML over a terminated copy and hands
 * the tree to ParseDocument. ParseDocument reads the server path, pushes the server record into
 * both lists, then has ParseEntry check and copy each element under Info. ParseEntry fills the
 * fixed fields first and then checks the name, folder and digest in that order, so a text too long
 * is reported before any other fault.
 */
#include "login/update/hall_manifest.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace hall_manifest {

namespace {

// Sizes are compared first, so std::equal never walks past the end of b; each pair of characters
// is compared after std::tolower.
bool EqualsNoCase(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) &&
         std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// The element's text, or null when the element is missing; an element without text reads "".
const char* TextOf(const TiXmlElement* element) {
  if (!element) return nullptr;
  const char* text = element->GetText();
  return text ? text : "";
}

// Copies a text into its field; false when it does not fit (texts are refused, never cut).
template <size_t N>
bool Fill(char (&field)[N], const char* text) {
  const size_t length = std::strlen(text);
  // The terminator needs a byte of its own: a 32-digit digest fits the 33-byte szMD5, but a
  // 32-byte name does not fit the 32-byte szName.
  if (length >= N) return false;
  std::memcpy(field, text, length + 1);
  return true;
}

bool IsDigest(const char* text) {
  // Exactly 32 digits, in either case; isxdigit is given each byte as an unsigned char.
  if (std::strlen(text) != 32) return false;
  for (const char* c = text; *c; ++c) {
    if (!std::isxdigit(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

bool IsServerPath(const char* path) {
  const size_t length = std::strlen(path);
  const bool web = std::strncmp(path, "http://", 7) == 0 || std::strncmp(path, "https://", 8) == 0;
  // web is only true when the text starts with a scheme, so length is at least 7 before
  // path[length - 1] is read; the trailing '/' lets DownloadPlace append names to the base
  // directly.
  return web && length <= 192 && path[length - 1] == '/';
}

Result ParseEntry(const TiXmlElement* setup, tagKeyBlock* block, tagItemInfo* item) {
  const char* name = setup->Attribute("name");
  const char* digest = TextOf(setup->FirstChildElement("MD5"));
  const char* folder = TextOf(setup->FirstChildElement("PATHCURRENT"));
  // A missing element or a missing name attribute refuses the entry; an element without text reads
  // as empty and is then refused by the name, folder or digest check.
  if (!name || !digest || !folder) return Result::kBadEntry;
  if (!Fill(block->szName, name) || !Fill(block->szMD5, digest) || !Fill(block->szPathCurrent, folder)) {
    return Result::kBadEntry;
  }
  if (!IsPlainFileName(name)) return Result::kHostileName;
  if (!IsKnownFolder(folder)) return Result::kUnknownFolder;
  if (!IsDigest(digest)) return Result::kBadDigest;
  // These copies cannot fail: each item field is as large as the block field the same text already
  // fitted.
  item->nNeedUpdate = 0;
  Fill(item->szMD5, digest);
  Fill(item->szName, name);
  Fill(item->szFolder, folder);
  return Result::kOk;
}

Result ParseDocument(const TiXmlDocument& document, std::vector<tagKeyBlock>* blocks,
                     std::vector<tagItemInfo>* items) {
  TiXmlHandle root(const_cast<TiXmlDocument*>(&document));
  const char* path = TextOf(root.FirstChildElement("config").FirstChildElement("Server").FirstChildElement("PATH").ToElement());
  // A missing PATH reads as null and is refused like an unusable one.
  if (!path || !IsServerPath(path)) return Result::kNoServerPath;
  const TiXmlElement* info =
      root.FirstChildElement("config").FirstChildElement("RELEASE").FirstChildElement("Info").ToElement();
  if (!info) return Result::kNoFileList;
  tagKeyBlock server{};
  Fill(server.szServerPath, path);
  tagItemInfo serverItem{};
  Fill(serverItem.szName, "server");
  // The server record comes first in both lists, so file i of the manifest sits at index i + 1.
  blocks->push_back(server);
  items->push_back(serverItem);
  // The first SETUP element and every element after it are files.
  for (const TiXmlElement* entry = info->FirstChildElement("SETUP"); entry; entry = entry->NextSiblingElement()) {
    // The server record counts: with 255 files the lists reach 256 and any further element is
    // refused.
    if (items->size() >= kMaxEntries) return Result::kTooManyEntries;
    tagKeyBlock block{};
    tagItemInfo item{};
    const Result result = ParseEntry(entry, &block, &item);
    if (result != Result::kOk) return result;
    blocks->push_back(block);
    items->push_back(item);
  }
  return Result::kOk;
}

}  // namespace

bool IsPlainFileName(const char* name) {
  const size_t length = name ? std::strlen(name) : 0;
  // At most 31 bytes, so an accepted name always fits the 32-byte name fields.
  if (length == 0 || length > 31) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  if (name[length - 1] == '.' || name[length - 1] == ' ') return false;
  for (const char* c = name; *c; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte < 0x20 || std::strchr("\\/:*?\"<>|", byte)) return false;
  }
  // Device names are devices whatever extension follows them.
  std::string stem(name, std::strcspn(name, "."));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : kDevices) {
    if (EqualsNoCase(stem, device)) return false;
  }
  // Only a single digit counts: COM1 and lpt9 are refused, COM10 is allowed.
  if (stem.size() == 4 && (EqualsNoCase(stem.substr(0, 3), "COM") || EqualsNoCase(stem.substr(0, 3), "LPT")) &&
      stem[3] >= '0' && stem[3] <= '9') {
    return false;
  }
  return true;
}

bool IsKnownFolder(const char* folder) {
  static const char* const kFolders[] = {"0", "data", "games", "QV", "circus"};
  const std::string text = folder ? folder : "";
  for (const char* known : kFolders) {
    if (EqualsNoCase(text, known)) return true;
  }
  return false;
}

Result Parse(const char* text, size_t length, std::vector<tagKeyBlock>* blocks, std::vector<tagItemInfo>* items) {
  blocks->clear();
  items->clear();
  // The '<' count bounds the markup before the parser sees it; kMaxMarkup is 256 * 8 + 32 = 2080.
  if (!text || length == 0 || length > kMaxTextBytes || static_cast<size_t>(std::count(text, text + length, '<')) > kMaxMarkup) {
    return Result::kNotXml;
  }
  TiXmlDocument document;
  // The copy adds the terminator TinyXML needs, since text need not end in a zero.
  document.Parse(std::string(text, length).c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
  if (document.Error()) return Result::kNotXml;
  const Result result = ParseDocument(document, blocks, items);
  // Clearing on failure drops the records pushed before the bad entry.
  if (result != Result::kOk) {
    blocks->clear();
    items->clear();
  }
  return result;
}

const char* ResultText(Result result) {
  switch (result) {
    case Result::kOk: return "ok";
    case Result::kNotXml: return "not a manifest";
    case Result::kNoServerPath: return "no usable server path";
    case Result::kNoFileList: return "no file list";
    case Result::kBadEntry: return "an entry lacks a field or a text is too long";
    case Result::kHostileName: return "a name is not a plain file name";
    case Result::kUnknownFolder: return "a folder is not one of the program's";
    case Result::kBadDigest: return "a digest is not 32 hexadecimal digits";
    case Result::kTooManyEntries: return "more than 256 entries";
  }
  // Reached only for a value that no case names.
  return "";
}

}  // namespace hall_manifest
