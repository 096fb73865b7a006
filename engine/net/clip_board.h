// Plain-text clipboard access for the edit boxes. Texts are in the ANSI code page.
#pragma once

class CClipBoard {
 public:
  // The size of the buffer FromClipboard fills: at most 127 bytes of text and a terminator.
  static constexpr int kBufferSize = 128;

  CClipBoard() : m_bLocked(false) {}
  ~CClipBoard() {}

  // While locked, neither copying nor pasting works.
  bool UnsealClipOPT(bool locked);
  bool CopyClipboard(const char* text);
  bool FromClipboard(char* buffer);

 private:
  bool m_bLocked;
};
