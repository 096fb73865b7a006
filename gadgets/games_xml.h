// The games list Games.xml, which the lobby and the match hall both read: the lobby downloads it
// from the update server at start-up and checks its game modules against it; the match hall
// checks a game module against it right before loading it. It gives the base URL
// of the game-module downloads (root / "Server" / "PATH") and the expected digest of each module
// file (root / "RELEASE" / "Info": the count in Info's first attribute, then one child per
// module, named by its first attribute, with its MD5_64 text in a child "MD5").
//
// Only the children that are really there are walked, never more than the count says nor more
// than kMaxEntries; a list that has not arrived, or lacks its Info or count, matches no module.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace NEngine {
class CHttpDownload;
}

class CGamesXml {
 public:
  static const size_t kTextSize = 260;
  static const int kMaxEntries = 4096;
  // Where the list is stored, relative to the current folder.
  static const char kLocalPath[];
  // Digest texts are 32 hex digits; out buffers of ReadFileDigest need one more byte.
  static const size_t kDigestTextSize = 33;

  CGamesXml();
  ~CGamesXml();
  CGamesXml(const CGamesXml&) = delete;
  CGamesXml& operator=(const CGamesXml&) = delete;

  // Starts fetching the list into kLocalPath (making its folder). The download runs on.
  static bool StartDownload(NEngine::CHttpDownload& download, const char* url);
  // The download's finish: a download that stored nothing (failed, or not status 200 with its
  // full length) changes nothing; else the list is loaded from the download's local path.
  bool OnDownloadFinish(const NEngine::CHttpDownload& download);
  // Replaces the list with the file's when it parses (the old list stays otherwise), and the
  // download base with its Server/PATH text when that is present and fits.
  bool LoadFile(const char* windowsPath);
  // The same for the list's text.
  bool LoadText(const std::string& text);

  // The root element of the loaded list; null before one was loaded.
  const TiXmlElement* GetRoot() const { return m_pRoot; }
  // The game download base; empty until a list with a path was loaded.
  const char* GetDownloadBase() const { return m_szDownloadBase; }

  // Whether the module file at modulePath matches the digest listed for name (exact bytes). A
  // name the list does not carry, a listed module whose file is missing or differs, or a list
  // that is missing or malformed, is not current: only the operator's modules are loaded.
  bool IsModuleCurrent(const char* name, const char* modulePath) const;
  // Whether the list has an entry for name.
  bool HasModule(const char* name) const { return ListedDigest(name) != nullptr; }
  // Whether the list carries a digest for name and the file at path matches it: a downloaded
  // module file is installed only when the list vouches for it.
  bool MatchesListedDigest(const char* name, const char* path) const;
  // The MD5_64 text of the file at modulePath (a Windows path) into out; false when the file
  // cannot be read or out is smaller than kDigestTextSize.
  static bool ReadFileDigest(const char* modulePath, char* out, size_t size);

 private:
  void Adopt(std::unique_ptr<TiXmlDocument> document);
  // The list's Info element when it has one with a usable count (written to count), else null.
  const TiXmlElement* ModuleList(long* count) const;
  // The digest text listed for name ("" for an entry without one); null when it is not listed.
  const char* ListedDigest(const char* name) const;

  std::unique_ptr<TiXmlDocument> m_pDocument;
  const TiXmlElement* m_pRoot;
  char m_szDownloadBase[kTextSize];
};
