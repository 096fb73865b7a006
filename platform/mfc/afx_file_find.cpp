// CFileFind.
#include "platform/mfc/afx_file_find.h"

#include <cstring>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/files/paths.h"

BOOL CFileFind::FindFile(LPCSTR name, DWORD) {
  Close();
  // A null or empty name searches the current folder with "*.*".
  const std::string pattern = name && *name ? name : "*.*";
  // The folder part ends at the last separator that is not a GBK trail byte.
  size_t cut = 0;
  // For example, "logs\\*.txt" ends with cut at 5, so m_strRoot is "logs\\"; a pattern with no
  // separator leaves it empty.
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (qvwin::detail::IsLeadByte(static_cast<unsigned char>(pattern[i]))) {
      ++i;
    } else if (pattern[i] == '\\' || pattern[i] == '/') {
      cut = i + 1;
    }
  }
  m_strRoot = pattern.substr(0, cut).c_str();
  m_hFind = FindFirstFileA(pattern.c_str(), &m_next);
  m_hasNext = m_hFind != INVALID_HANDLE_VALUE;
  return m_hasNext;
}

// The search runs one entry ahead: m_next holds the entry the next call makes current, so this
// returns FALSE with the last entry current. A loop of the form while (more) { more =
// FindNextFile(); ... } therefore handles every entry, the last one included.
BOOL CFileFind::FindNextFile() {
  if (!m_hasNext) return FALSE;
  m_found = m_next;
  m_hasCurrent = true;
  m_hasNext = FindNextFileA(m_hFind, &m_next) != FALSE;
  return m_hasNext;
}

CString CFileFind::GetFileName() const { return m_hasCurrent ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const {
  if (!m_hasCurrent) return CString();
  return CString((std::string(m_strRoot.GetString()) + m_found.cFileName).c_str());
}

BOOL CFileFind::IsDots() const {
  return m_hasCurrent && (strcmp(m_found.cFileName, ".") == 0 || strcmp(m_found.cFileName, "..") == 0);
}

BOOL CFileFind::MatchesMask(DWORD mask) const { return m_hasCurrent && (m_found.dwFileAttributes & mask) != 0; }

// Leaves the object ready for another FindFile; the destructor and FindFile both rely on this.
void CFileFind::Close() {
  if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
  m_hasNext = m_hasCurrent = false;
}
