// The pattern test of pattern selection: does a pattern with '%' (any run, the empty one
// included) and '?' (exactly one byte) accept a key text, whose own wildcards are written out as
// '%' and '?'? A key's '%' or '?' also meets the same character of the pattern literally.
//
// The test keeps the trie's established answers, including its edges: a '?' that fails to
// take one character may take none when a '%' follows it, and a key whose last character has
// matched is accepted only when the pattern ends there or with a single '%'. Refused states are
// remembered for the length of one test, so patterns with many '%' stay polynomial.
#pragma once

namespace arbor::detail {

// Both texts hold at most 255 bytes.
bool PatternAccepts(const char* pattern, const char* key);

}  // namespace arbor::detail
