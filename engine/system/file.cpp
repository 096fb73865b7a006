/*
 * Wraps one Win32 file handle. Every operation returns a failure value instead of touching a null
 * handle. Copying moves the handle, so only one CFile ever closes it.
 */
#include "engine/system/file.h"

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

namespace NEngine {

// The source's member is mutable, which lets a const reference give up its handle.
CFile::CFile(const CFile& other) : m_hFile(other.m_hFile) { other.m_hFile = nullptr; }

CFile& CFile::operator=(const CFile& other) {
  if (this != &other) {
    // The self-assignment guard matters here: without it the handle would be closed and then taken
    // from itself as null.
    CloseFile();
    m_hFile = other.m_hFile;
    other.m_hFile = nullptr;
  }
  return *this;
}

CFile::~CFile() { CloseFile(); }

bool CFile::Open(const char* path, DWORD creationDisposition, DWORD desiredAccess, DWORD shareMode,
                 DWORD flagsAndAttributes, LPSECURITY_ATTRIBUTES securityAttributes) {
  CloseFile();
  if (!path) return false;
  HANDLE handle =
      CreateFileA(path, desiredAccess, shareMode, securityAttributes, creationDisposition, flagsAndAttributes, nullptr);
  // Both invalid-handle and null results count as failure, so m_hFile is non-null only for an open
  // file.
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  m_hFile = handle;
  return true;
}

bool CFile::Read(void* buffer, DWORD size) {
  if (!m_hFile) return false;
  DWORD done = 0;
  // A read that stops short at the end of the file succeeds for ReadFile but returns false here.
  return ReadFile(m_hFile, buffer, size, &done, nullptr) && done == size;
}

bool CFile::Write(const void* buffer, DWORD size) {
  if (!m_hFile) return false;
  DWORD done = 0;
  return WriteFile(m_hFile, buffer, size, &done, nullptr) && done == size;
}

bool CFile::Seek(LONG offset) {
  if (!m_hFile) return false;
  LARGE_INTEGER distance;
  // The 32-bit offset is widened, so a negative value asks for a position before the start and the
  // system refuses it.
  distance.QuadPart = offset;
  return SetFilePointerEx(m_hFile, distance, nullptr, FILE_BEGIN) != FALSE;
}

int64_t CFile::GetPos() {
  if (!m_hFile) return 0;
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER position;
  position.QuadPart = 0;
  // A zero move from the current position reports where the pointer is without changing it.
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) return 0;
  return position.QuadPart;
}

DWORD CFile::GetLength() {
  if (!m_hFile) return 0;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) return 0;
  // A 5 GB file (0x140000000 bytes) reports 0x40000000.
  return static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
}

void CFile::Flush() {
  if (m_hFile) FlushFileBuffers(m_hFile);
}

// Calling this on a closed file does nothing.
bool CFile::CloseFile() {
  if (m_hFile) {
    CloseHandle(m_hFile);
    m_hFile = nullptr;
  }
  return true;
}

}  // namespace NEngine
