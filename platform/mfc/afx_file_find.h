// MFC's CFileFind over FindFirstFileA and FindNextFileA.
//
// Implemented: FindFile (the pattern, "*.*" when none), FindNextFile (TRUE while another entry
// follows the one it makes current, as MFC's), GetFileName, GetFilePath (the pattern's folder
// and the name), IsDots, IsDirectory, IsReparsePoint (a symbolic link), MatchesMask, Close.
// Not implemented: GetRoot, file times and sizes, GetFileURL.
#pragma once

#include "platform/mfc/afx_types.h"
#include "platform/win32/kernel/files/files.h"

class CFileFind {
 public:
  CFileFind() = default;
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;
  virtual ~CFileFind() { Close(); }

  BOOL FindFile(LPCSTR name = nullptr, DWORD unused = 0);
  BOOL FindNextFile();
  CString GetFileName() const;
  CString GetFilePath() const;
  BOOL IsDots() const;
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsReparsePoint() const { return MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT); }
  BOOL MatchesMask(DWORD mask) const;
  void Close();

 private:
  HANDLE m_hFind = INVALID_HANDLE_VALUE;
  CString m_strRoot;  // the pattern's folder, ending with a backslash (or empty)
  WIN32_FIND_DATAA m_found{};
  WIN32_FIND_DATAA m_next{};
  bool m_hasNext = false;
  bool m_hasCurrent = false;
};
