// Lines of an edit box.
#include "platform/controls/edit_layout.h"

#include "platform/controls/control_common.h"

namespace qvwin::controls {

namespace {

// The end of the hard line starting at `start` (where its break begins, or the text's end).
size_t HardLineEnd(const std::u16string& text, size_t start) {
  // A lone "\r" or "\n" ends a line as well as "\r\n", so the search stops at either character.
  const size_t at = text.find_first_of(u"\r\n", start);
  return at == std::u16string::npos ? text.size() : at;
}

// Steps past the break at `at`, counting "\r\n" as one break, so "\n\r" is two breaks. With
// "a\r\nb" and at = 1 it returns 3.
size_t SkipBreak(const std::u16string& text, size_t at) {
  if (at < text.size() && text[at] == u'\r') ++at;
  if (at < text.size() && text[at] == u'\n') ++at;
  return at;
}

// Splits [start, end) into lines no wider than `room`.
void Wrap(HDC dc, const std::u16string& text, size_t start, size_t end, int room, std::vector<EditLine>* out) {
  while (true) {
    // Ends when the rest fits. Each pass takes at least one character, so a room narrower than one
    // character still ends, with one character per line.
    if (TextWidth(dc, text.substr(start, end - start)) <= room) {
      out->push_back({start, end});
      return;
    }
    // The longest prefix that fits, at least one character.
    size_t fit = start + 1;
    while (fit < end && TextWidth(dc, text.substr(start, fit + 1 - start)) <= room) ++fit;
    // Cuts after the last blank in the fitting prefix, which keeps the blank on the upper line;
    // with no blank it cuts at `fit`. For "ab cd" where "ab c" fits, the lines are "ab " and "cd".
    size_t cut = fit;
    for (size_t i = fit; i > start; --i) {
      if (text[i - 1] == u' ') {
        cut = i;
        break;
      }
    }
    out->push_back({start, cut});
    start = cut;
  }
}

}  // namespace

std::vector<EditLine> LayOutEditLines(HDC dc, const std::u16string& text, bool multiLine, bool wrap, int room) {
  std::vector<EditLine> lines;
  if (!multiLine) {
    lines.push_back({0, text.size()});
    return lines;
  }
  size_t start = 0;
  while (true) {
    const size_t end = HardLineEnd(text, start);
    // Empty hard lines are still pushed, so a text ending in a break gets a final empty line:
    // "a\n" gives [0,1) and [2,2). A room of zero or less turns wrapping off.
    if (wrap && room > 0 && end > start) Wrap(dc, text, start, end, room, &lines);
    else lines.push_back({start, end});
    if (end == text.size()) break;
    start = SkipBreak(text, end);
  }
  return lines;
}

size_t EditLineOf(const std::vector<EditLine>& lines, size_t index) {
  size_t line = 0;
  // Takes the last line that starts at or before `index`. Where a wrap ends one line at k and the
  // next starts at k, k goes to the later line; an empty list gives 0.
  for (size_t i = 0; i < lines.size() && lines[i].start <= index; ++i) line = i;
  return line;
}

size_t EditStepLeft(const std::u16string& text, size_t index) {
  if (index == 0) return 0;
  // Moving left from just after "\r\n" skips both characters, so the caret never stops between
  // them.
  if (index >= 2 && index <= text.size() && text[index - 2] == u'\r' && text[index - 1] == u'\n') return index - 2;
  return index - 1;
}

size_t EditStepRight(const std::u16string& text, size_t index) {
  if (index >= text.size()) return text.size();
  if (text[index] == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n') return index + 2;
  return index + 1;
}

}  // namespace qvwin::controls
