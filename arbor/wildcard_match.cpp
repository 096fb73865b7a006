/*
 * Answers a pattern test by a recursive walk over pairs of key and pattern positions. Run takes
 * equal characters, lets '?' take one byte or, before a '%', none, and tries each split for a '%'.
 * It re-enters through Test, which caches every refused pair for the one call.
 */
#include "arbor/wildcard_match.h"

#include <cstdint>
#include <cstring>

#include "arbor/arbor.h"

namespace arbor::detail {

namespace {

class PatternTest {
 public:
  PatternTest(const char* pattern, const char* key)
      : p_(pattern), k_(key), pn_(static_cast<int>(std::strlen(pattern))), kn_(static_cast<int>(std::strlen(key))) {
    // Only the (kn_ + 1) × (pn_ + 1) bits this pair of texts uses are cleared.
    std::memset(refused_, 0, static_cast<size_t>(((kn_ + 1) * (pn_ + 1) + 7) / 8));
  }

  // Key from i, pattern from j.
  bool Test(int i, int j) {
    // Only refusals are kept: an accepted pair returns true straight up to PatternAccepts.
    int bit = i * (pn_ + 1) + j;
    if (refused_[bit >> 3] & (1u << (bit & 7))) return false;
    bool accepted = Run(i, j);
    if (!accepted) refused_[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
    return accepted;
  }

 private:
  char K(int i) const { return i < kn_ ? k_[i] : '\0'; }
  char P(int j) const { return j < pn_ ? p_[j] : '\0'; }

  bool Run(int i, int j) {
    // Equal characters are taken one by one; the key's last one decides alone.
    while (K(i) == P(j)) {
      int n = kn_ - i;
      if (n > 1) {
        ++i;
        ++j;
        continue;
      }
      if (n == 1) {
        int rest = pn_ - (j + 1);
        if (rest == 0) return true;
        if (P(j + 1) == '%' && rest == 1) return true;
        if (P(j + 1) == '%') break;  // on to the wildcards, nothing taken
        return false;
      }
      break;
    }
    int n = kn_ - i;
    if (P(j) == '?') {
      if (n > 1) {
        if (Test(i + 1, j + 1)) return true;
        ++j;  // the '?' takes nothing and leaves the rest to a '%'
      } else if (n == 1) {
        int rest = pn_ - (j + 1);
        return rest == 0 || (rest == 1 && P(j + 1) == '%');
      }
    }
    if (P(j) != '%') return false;
    if (j == pn_ - 1) return true;
    if (n == 0) return false;
    // The '%' takes from - i bytes and always leaves one key byte for the rest: "%c" against "abc"
    // refuses from 0 and 1 and accepts from 2.
    for (int from = i; from < kn_; ++from) {
      if (Test(from, j + 1)) return true;
    }
    return false;
  }

  const char* p_;
  const char* k_;
  int pn_;
  int kn_;
  uint8_t refused_[((HT_MAX_KEY_LEN + 1) * (HT_MAX_KEY_LEN + 1) + 7) / 8];
};

}  // namespace

bool PatternAccepts(const char* pattern, const char* key) {
  PatternTest test(pattern, key);
  return test.Test(0, 0);
}

}  // namespace arbor::detail
