/*
 * Copies text to the system clipboard and reads text from it as CF_TEXT, with each call opening
 * and closing the clipboard itself. A flag set through UnsealClipOPT makes both transfers refuse
 * with false. Pasting fills a caller's buffer of kBufferSize bytes with at most kBufferSize - 1
 * bytes of text.
 */
#include "engine/net/clip_board.h"

#include <cstring>

#include "platform/win32/kernel/global_memory.h"
#include "platform/win32/user/clipboard.h"

bool CClipBoard::UnsealClipOPT(bool locked) {
  m_bLocked = locked;
  return true;
}

bool CClipBoard::CopyClipboard(const char* text) {
  if (text == nullptr || *text == '\0' || m_bLocked) return false;
  if (!OpenClipboard(nullptr)) return false;
  // The size counts the terminator, so "ab" takes 3 bytes and the clipboard's copy ends in a zero.
  const size_t size = std::strlen(text) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (memory == nullptr) {
    CloseClipboard();
    return false;
  }
  std::memcpy(GlobalLock(memory), text, size);
  GlobalUnlock(memory);
  EmptyClipboard();
  // The clipboard owns the memory once it takes it.
  if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
  CloseClipboard();
  return true;
}

bool CClipBoard::FromClipboard(char* buffer) {
  if (!OpenClipboard(nullptr)) return false;
  // The clipboard is already open here, so refusing must still close it.
  if (m_bLocked) {
    CloseClipboard();
    return false;
  }
  HANDLE memory = IsClipboardFormatAvailable(CF_TEXT) ? GetClipboardData(CF_TEXT) : nullptr;
  const char* text = memory != nullptr ? static_cast<const char*>(GlobalLock(memory)) : nullptr;
  if (text == nullptr || *text == '\0') {
    if (text != nullptr) GlobalUnlock(memory);
    CloseClipboard();
    return false;
  }
  // The clipboard's text need not be terminated within its block: never read past the block.
  const size_t available = GlobalSize(memory);
  size_t length = 0;
  while (length < available && length < kBufferSize - 1 && text[length] != '\0') ++length;
  // Zero-filling first keeps the text terminated: with 200 bytes available, 127 are copied and
  // byte 127 stays zero.
  std::memset(buffer, 0, kBufferSize);
  std::memcpy(buffer, text, length);
  GlobalUnlock(memory);
  CloseClipboard();
  return true;
}
