/*
 * Holds the parsed games list and answers questions from it. LoadFile and LoadText parse into a
 * fresh document and hand it to Adopt only on success; Adopt takes the root and the download base.
 * ModuleList finds Info and its count, ListedDigest walks the entries for a name, and
 * MatchesListedDigest compares that entry's text with ReadFileDigest's digest of the file.
 */
#include "gadgets/games_xml.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "engine/net/http_download.h"
#include "engine/net/md5_64.h"
#include "engine/resources/xml_file.h"
#include "platform/win32/kernel/files/paths.h"

namespace {

// Copies text into out when it fits whole (terminated); false, leaving out as it was, otherwise.
bool CopyWhole(char* out, size_t size, const char* text) {
  const size_t length = std::strlen(text);
  // A 32-digit digest fits a 33-byte buffer with its terminator; 33 characters would not.
  if (length >= size) return false;
  std::memcpy(out, text, length + 1);
  return true;
}

// The entry count of Info: a decimal number of 0 or more; -1 when there is none.
long EntryCount(const TiXmlElement* info) {
  const char* text = NEngine::FirstAttributeValue(info);
  if (!text) return -1;
  char* end = nullptr;
  errno = 0;
  const long count = std::strtol(text, &end, 10);
  // "12" gives 12, and any text after the digits is ignored; "-3", no digits, or a value past
  // long's range give -1.
  if (end == text || errno == ERANGE || count < 0) return -1;
  return count;
}

}  // namespace

const char CGamesXml::kLocalPath[] = "Games\\Games.xml";

// The base starts as an all-zero array, so GetDownloadBase gives "" until a path is adopted.
CGamesXml::CGamesXml() : m_pRoot(nullptr), m_szDownloadBase() {}

CGamesXml::~CGamesXml() = default;

bool CGamesXml::StartDownload(NEngine::CHttpDownload& download, const char* url) {
  qv_mkdir("Games");  // already there on later starts
  return download.BeginDownload(url, kLocalPath);
}

bool CGamesXml::OnDownloadFinish(const NEngine::CHttpDownload& download) {
  if (download.GetCurDLSize() <= 0) return false;
  return LoadFile(download.GetLocalPath().c_str());
}

bool CGamesXml::LoadFile(const char* windowsPath) {
  // Parsing into a new document leaves the current list and root untouched when parsing fails.
  auto document = std::make_unique<TiXmlDocument>();
  if (!NEngine::LoadXmlFile(windowsPath, *document)) return false;
  Adopt(std::move(document));
  return true;
}

bool CGamesXml::LoadText(const std::string& text) {
  auto document = std::make_unique<TiXmlDocument>();
  if (!NEngine::ParseXmlText(text, *document)) return false;
  Adopt(std::move(document));
  return true;
}

void CGamesXml::Adopt(std::unique_ptr<TiXmlDocument> document) {
  m_pDocument = std::move(document);
  // The root points into the document just replaced, so it is taken again at once.
  m_pRoot = m_pDocument->RootElement();
  const TiXmlElement* server = m_pRoot ? m_pRoot->FirstChildElement("Server") : nullptr;
  const TiXmlElement* path = server ? server->FirstChildElement("PATH") : nullptr;
  const char* base = path ? path->GetText() : nullptr;
  // A base that does not fit would name another server's folder: keep the old one.
  if (base && std::strlen(base) < sizeof m_szDownloadBase) CopyWhole(m_szDownloadBase, sizeof m_szDownloadBase, base);
}

const TiXmlElement* CGamesXml::ModuleList(long* count) const {
  if (!m_pRoot) return nullptr;
  const TiXmlElement* release = m_pRoot->FirstChildElement("RELEASE");
  const TiXmlElement* info = release ? release->FirstChildElement("Info") : nullptr;
  *count = EntryCount(info);
  return *count < 0 ? nullptr : info;
}

const char* CGamesXml::ListedDigest(const char* name) const {
  long count = 0;
  const TiXmlElement* info = name ? ModuleList(&count) : nullptr;
  if (!info) return nullptr;
  long index = 0;
  // Stops at whichever comes first: the last child, the count, or kMaxEntries. Count 3 with 5
  // children looks at 3; count 10 with 2 children looks at 2. The first entry whose name matches
  // exactly wins.
  for (const TiXmlElement* entry = info->FirstChildElement(); entry && index < count && index < kMaxEntries;
       entry = entry->NextSiblingElement(), ++index) {
    const char* entryName = NEngine::FirstAttributeValue(entry);
    if (!entryName || std::strcmp(entryName, name) != 0) continue;
    const TiXmlElement* md5 = entry->FirstChildElement("MD5");
    const char* expected = md5 ? md5->GetText() : nullptr;
    return expected ? expected : "";
  }
  return nullptr;
}

bool CGamesXml::IsModuleCurrent(const char* name, const char* modulePath) const {
  // A module the list does not carry is not the operator's: it is never taken as current.
  return MatchesListedDigest(name, modulePath);
}

bool CGamesXml::MatchesListedDigest(const char* name, const char* path) const {
  const char* expected = ListedDigest(name);
  char digest[kDigestTextSize];
  // An entry with an empty digest never matches, and an unlisted name skips reading the file.
  return expected && expected[0] && ReadFileDigest(path, digest, sizeof digest) && std::strcmp(digest, expected) == 0;
}

bool CGamesXml::ReadFileDigest(const char* modulePath, char* out, size_t size) {
  if (!out || size < kDigestTextSize) return false;
  // Cleared first so that a failed read leaves an empty text.
  out[0] = '\0';
  FILE* file = modulePath ? qv_fopen(modulePath, "rb") : nullptr;
  if (!file) return false;
  MD5_64 digest;
  char chunk[8192];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) digest.update(chunk, static_cast<int64_t>(got));
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  return CopyWhole(out, size, digest.toString().c_str());
}
