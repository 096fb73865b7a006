#include "login/core/sound_parse.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "login/core/zip_reader.h"
#include "platform/win32/kernel/files/files.h"

CSoundParse::~CSoundParse() {
  StopThread(INFINITE);
  for (tagResurce* resource : m_resources) delete resource;
}

void CSoundParse::SetSink(IParseSink* sink) {
  m_pSink = sink;
  m_bPending = 0;
}

bool CSoundParse::StartParse(const char* format, ...) {
  if (format == nullptr) return false;
  // A previous run may still be returning from its end report; the path is its until then.
  StopThread(INFINITE);
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(m_szArchive, sizeof m_szArchive, format, arguments);
  va_end(arguments);
  if (length < 0 || static_cast<size_t>(length) >= sizeof m_szArchive) {
    m_szArchive[0] = '\0';  // a cut path would name another file
    return false;
  }
  return StartThread();
}

bool CSoundParse::OnThreadRun() {
  if (m_pSink == nullptr || m_szArchive[0] == '\0') return false;
  char current[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(sizeof current, current);
  if (length == 0 || length >= sizeof current) return false;
  std::string target = std::string(current) + "\\data";

  HZIPREADER zip = ZipOpenArchive(m_szArchive);
  if (zip == nullptr) return false;
  ZipSetBaseDir(zip, target.c_str());
  ZipEntryRecord entry;
  ZipGetEntry(zip, -1, &entry);
  DWORD total = static_cast<DWORD>(entry.index);
  for (int index = 0; index < static_cast<int>(total); ++index) {
    // A refused or damaged entry is passed over; the others still come out.
    if (ZipGetEntry(zip, index, &entry) == ZR_OK) ZipExtractEntry(zip, index, entry.name);
    m_pSink->OnParseProgress(static_cast<DWORD>(index + 1), total);
  }
  ZipClose(zip);
  return false;
}

void CSoundParse::OnThreadConclude() {
  if (m_pSink != nullptr) m_pSink->OnParseFinish();
}
