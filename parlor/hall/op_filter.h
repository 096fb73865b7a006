// The chat word filter: every listed word in a chat line becomes two asterisks before the chat
// view shows it. The words come from "data\\subtle.enc" of the program folder (a 16-bit
// little-endian count, then 32-byte zero-padded fields) and live in a one-level text tree of
// Arbor, whose block pool the filter starts and shuts down.
//
// Stored words may hold Arbor's wildcards '%' (any run) and '?' (one byte); a word meant to match
// as a prefix ends with '%'. At each position of a line the filter asks the tree for a word whose
// pattern matches the whole rest of the line; the part of the line the word covers (its shortest
// match without the trailing '%', widened to whole GBK characters) is masked, and the walk goes
// on after it. The walk always advances, and the result never exceeds 259 bytes: a line that
// would grow past that is cut at a character boundary. Arbor refuses queries over 255 bytes; a
// refused query counts as no match.
#pragma once

#include <cstddef>

#include "arbor/arbor.h"

class COPFilter {
 public:
  static const size_t kResultSize = 260;
  static const size_t kWordSize = 32;

  // programFolder: the folder of the program (with or without its trailing backslash).
  explicit COPFilter(const char* programFolder);
  // Drops the tree and shuts Arbor's pool down when this filter started it.
  virtual ~COPFilter();
  COPFilter(const COPFilter&) = delete;
  COPFilter& operator=(const COPFilter&) = delete;

  // Builds the tree from the word list. False when a tree exists already, when Arbor fails or
  // when the list holds a count of 0 (the empty tree stays); true without a word list file (the
  // filter then masks nothing).
  bool LoadFilter();
  // The filtered line, in the filter's own result field (valid until the next call). Lines of
  // 260 bytes or more are filtered up to their first 259 bytes.
  const char* FilterText(const char* text);
  // Whether a listed word's pattern matches the text from this position to its end; the word,
  // without a trailing '%', goes to word (kWordSize bytes).
  bool MatchAt(const char* position, char* word);

 private:
  // Bytes of the line covered by the matched word at the start of text (length bytes), whole
  // characters; 0 when it covers none.
  static size_t CoveredLength(const char* word, const char* text, size_t length);

  HTreeInfo* m_pTree;
  char m_szResult[kResultSize];
  char m_szProgramFolder[kResultSize];
  bool m_bPoolStarted;
};
