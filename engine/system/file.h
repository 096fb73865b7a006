// A file handle with one owner at a time.
#pragma once

#include <cstdint>

#include "platform/win32/kernel/types.h"

namespace NEngine {

class CGameLog;

class CFile {
 public:
  CFile() : m_hFile(nullptr) {}
  // Copying hands the handle over: the source is left closed.
  CFile(const CFile& other);
  // Closes this handle (unless assigned to itself), then takes the source's over.
  CFile& operator=(const CFile& other);
  virtual ~CFile();

  // Opens or creates path with the system's values (CreateFileA). Any handle still open here is
  // closed first. False when the system refuses.
  bool Open(const char* path, DWORD creationDisposition, DWORD desiredAccess, DWORD shareMode,
            DWORD flagsAndAttributes, LPSECURITY_ATTRIBUTES securityAttributes = nullptr);
  // True only when exactly size bytes were read (or written).
  bool Read(void* buffer, DWORD size);
  bool Write(const void* buffer, DWORD size);
  // Moves to offset bytes from the start; a negative offset fails.
  bool Seek(LONG offset);
  // The current position, 0 when it cannot be obtained.
  int64_t GetPos();
  // The low 32 bits of the size, 0 when it cannot be obtained.
  DWORD GetLength();
  // Failures are ignored.
  void Flush();
  // Always true.
  bool CloseFile();
  // Whether a handle is open.
  bool GetVisible() const { return m_hFile != nullptr; }

 private:
  friend class CGameLog;  // appends: it moves to the end of the file, past what Seek can reach

  // Mutable so that copies, which take the handle from their source, keep the usual signature.
  mutable HANDLE m_hFile;
};

}  // namespace NEngine
