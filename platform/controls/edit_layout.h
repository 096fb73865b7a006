// How an edit box lays its text out in lines: one line for a single-line edit; for ES_MULTILINE
// the text's own line breaks ("\r\n", or a lone "\n" or "\r") and, without ES_AUTOHSCROLL,
// wrapping at the box's width (after a blank, or between any two characters where a word
// alone is too wide, as Chinese text breaks). Internal to the platform layer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

namespace qvwin::controls {

// One line: the characters [start, end) are shown; a line break after `end` is not.
struct EditLine {
  size_t start = 0;
  size_t end = 0;
};

// `room` is the width in pixels text may take before it wraps (when `wrap`).
std::vector<EditLine> LayOutEditLines(HDC dc, const std::u16string& text, bool multiLine, bool wrap, int room);
// The line that shows the caret at `index` (at a wrap, the line the index starts).
size_t EditLineOf(const std::vector<EditLine>& lines, size_t index);
// The next caret place left or right of `index`, stepping over a "\r\n" pair as one.
size_t EditStepLeft(const std::u16string& text, size_t index);
size_t EditStepRight(const std::u16string& text, size_t index);

}  // namespace qvwin::controls
