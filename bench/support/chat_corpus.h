// The chat filter's benchmark corpus: 10,000 GBK words, each ending with '%', and 1,000 chat
// lines of up to 135 bytes (hanzi, letters, spaces and some of the words), made the same way on
// every run; and the plain wildcard matcher the filters are compared with.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qvbench {

constexpr int kWords = 10000;
constexpr int kLines = 1000;
constexpr size_t kLineBytes = 135;

class Random {
 public:
  explicit Random(uint32_t start) : state_(start) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }

 private:
  uint32_t state_;
};

// A GBK character of the common hanzi rows (lead 0xB0..0xD7, trail 0xA1..0xFD). The trail byte
// 0xFE is left out: the tries read the bytes 0xFE and 0xFF of a key as the wildcards '?' and '%'.
inline void AppendHanzi(Random& random, std::string* text) {
  text->push_back(static_cast<char>(0xB0 + random.Below(40)));
  text->push_back(static_cast<char>(0xA1 + random.Below(93)));
}

struct Corpus {
  std::vector<std::string> words;  // as stored: the word and a trailing '%'
  std::vector<std::string> lines;

  Corpus() {
    Random random(20240611);
    std::set<std::string> seen;
    while (words.size() < kWords) {
      std::string word;
      int chars = 2 + static_cast<int>(random.Below(5));  // 4 to 12 bytes before the '%'
      for (int i = 0; i < chars; ++i) AppendHanzi(random, &word);
      if (seen.insert(word).second) words.push_back(word + "%");
    }
    for (int i = 0; i < kLines; ++i) {
      std::string line;
      while (line.size() + 12 < kLineBytes) {
        uint32_t pick = random.Below(10);
        if (pick < 5) {
          AppendHanzi(random, &line);
        } else if (pick < 9) {
          line.push_back(static_cast<char>('a' + random.Below(26)));
        } else if (random.Below(4) == 0) {
          const std::string& word = words[random.Below(kWords)];
          line.append(word, 0, word.size() - 1);
        } else {
          line.push_back(' ');
        }
      }
      lines.push_back(line);
    }
  }
};

inline const Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

// Plain wildcard matching of a whole text: '%' any run, '?' one byte.
inline bool PlainMatch(const char* pattern, const char* text) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*text) {
    if (*pattern == '%') {
      star = pattern++;
      resume = text;
    } else if (*pattern == '?' || *pattern == *text) {
      ++pattern;
      ++text;
    } else if (star) {
      pattern = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '%') ++pattern;
  return *pattern == '\0';
}

}  // namespace qvbench
