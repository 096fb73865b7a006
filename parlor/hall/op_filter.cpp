#include "parlor/hall/op_filter.h"

#include <cstdint>
#include <cstring>

#include "parlor/app/common/bounded_text.h"
#include "parlor/app/common/program_file.h"

namespace {

const size_t kMaxLine = COPFilter::kResultSize - 1;

// The length of the character at text[p]: two bytes for a GBK lead byte (0xA1 and above) that
// has its second byte before end, else one.
size_t CharLength(const char* text, size_t p, size_t end) {
  return static_cast<unsigned char>(text[p]) >= 0xA1 && p + 1 < end ? 2 : 1;
}

// The smallest count of bytes of text (length bytes) that the pattern ('%' any run, '?' one
// byte) matches as a whole, or SIZE_MAX when no prefix of the text matches.
size_t ShortestMatch(const char* pattern, const char* text, size_t length) {
  const size_t m = std::strlen(pattern);
  bool reach[COPFilter::kWordSize + 1] = {};
  bool next[COPFilter::kWordSize + 1];
  auto close = [&](bool* states) {
    for (size_t j = 0; j < m; ++j) {
      if (states[j] && pattern[j] == '%') states[j + 1] = true;
    }
  };
  reach[0] = true;
  close(reach);
  if (reach[m]) return 0;
  for (size_t i = 0; i < length; ++i) {
    std::memset(next, 0, sizeof(next));
    bool any = false;
    for (size_t j = 0; j < m; ++j) {
      if (!reach[j]) continue;
      if (pattern[j] == '%') {
        next[j] = any = true;
      } else if (pattern[j] == '?' || pattern[j] == text[i]) {
        next[j + 1] = any = true;
      }
    }
    if (!any) break;
    close(next);
    std::memcpy(reach, next, sizeof(reach));
    if (reach[m]) return i + 1;
  }
  return SIZE_MAX;
}

struct WordCapture {
  char* word;
  bool found;
};

BYTE KeepWord(HTreeQuery* query) {
  WordCapture* capture = static_cast<WordCapture*>(query->pUserData);
  char key[HT_MAX_KEY_LEN + 1] = {};
  HTreeGetCurrentKey(query, 0, key);
  parlor::CopyBounded(capture->word, COPFilter::kWordSize, key);
  const size_t length = std::strlen(capture->word);
  // Only a trailing '%' goes: a word listed without one keeps its last character.
  if (length > 0 && capture->word[length - 1] == '%') capture->word[length - 1] = '\0';
  capture->found = true;
  return 0;
}

}  // namespace

COPFilter::COPFilter(const char* programFolder) : m_pTree(nullptr), m_bPoolStarted(false) {
  std::memset(m_szResult, 0, sizeof(m_szResult));
  parlor::CopyBounded(m_szProgramFolder, programFolder);
}

COPFilter::~COPFilter() {
  // The tree's blocks go back before the pool that holds them is shut down.
  if (m_pTree) HTreeDrop(m_pTree, nullptr, nullptr);
  m_pTree = nullptr;
  if (m_bPoolStarted) HTSysDestroy();
}

bool COPFilter::LoadFilter() {
  if (m_pTree) return false;
  const HTSysConfig config = {100000, 600000, 100000, 60000};
  if (HTSysInit(&config) != 0) return false;
  m_bPoolStarted = true;
  HTreeDesc description = {};
  description.nLevels = 1;
  description.nKeyType[0] = HT_KEY_TEXT;
  m_pTree = HTreeCreate(&description);
  if (!m_pTree) return false;
  char path[kResultSize];
  if (!parlor::ProgramPath(m_szProgramFolder, "data\\subtle.enc", path, sizeof(path))) return true;
  void* file = parlor::OpenExistingFile(path);
  if (!file) return true;
  unsigned char countBytes[2] = {};
  const uint16_t count = parlor::ReadExactly(file, countBytes, sizeof(countBytes))
                             ? static_cast<uint16_t>(countBytes[0] | countBytes[1] << 8)
                             : 0;
  if (count == 0) {
    parlor::CloseFile(file);
    return false;
  }
  char word[kWordSize];
  // A list shorter than its count ends at its last whole field.
  for (uint16_t i = 0; i < count && parlor::ReadExactly(file, word, sizeof(word)); ++i) {
    word[kWordSize - 1] = '\0';
    if (!word[0]) continue;
    const char* key[] = {word};
    HTreeAddKey(m_pTree, key, static_cast<HTValue>(i) + 1);
  }
  parlor::CloseFile(file);
  return true;
}

bool COPFilter::MatchAt(const char* position, char* word) {
  if (!m_pTree || !position || !word) return false;
  word[0] = '\0';
  WordCapture capture = {word, false};
  HTreeQuery query;
  std::memset(&query, 0, sizeof(query));
  query.pTree = m_pTree;
  query.bLimit = 1;
  query.nMaxResult = 1;
  query.pszKey[0] = position;
  query.nMode[0] = HT_SELECT_MATCH;
  query.bAscending[0] = 0;
  query.pfnCallback = KeepWord;
  query.pUserData = &capture;
  query.nCurLevel = 0;
  // 0: stopped at a result; 1: ran out without one; HT_QUERY_REFUSED: nothing searched.
  return HTreeSelect(&query) == 0 && capture.found;
}

size_t COPFilter::CoveredLength(const char* word, const char* text, size_t length) {
  const size_t matched = ShortestMatch(word, text, length);
  if (matched == SIZE_MAX || matched == 0) return 0;
  size_t covered = 0;
  while (covered < matched) covered += CharLength(text, covered, length);
  return covered;
}

const char* COPFilter::FilterText(const char* text) {
  HTSysCheck();
  m_szResult[0] = '\0';
  if (!text) return m_szResult;
  // The line within the limit, cut at a character boundary.
  const size_t given = strnlen(text, kMaxLine + 1);
  size_t end = 0;
  while (end < given) {
    const size_t step = CharLength(text, end, given);
    if (end + step > kMaxLine) break;
    end += step;
  }
  char line[kResultSize];
  std::memcpy(line, text, end);
  line[end] = '\0';

  size_t out = 0;
  size_t p = 0;
  while (p < end) {
    char word[kWordSize];
    const size_t covered = MatchAt(line + p, word) ? CoveredLength(word, line + p, end - p) : 0;
    const char* piece = covered ? "**" : line + p;
    const size_t pieceLength = covered ? 2 : CharLength(line, p, end);
    if (out + pieceLength > kMaxLine) break;  // what does not fit whole is cut
    std::memcpy(m_szResult + out, piece, pieceLength);
    out += pieceLength;
    p += covered ? covered : pieceLength;
  }
  m_szResult[out] = '\0';
  return m_szResult;
}
