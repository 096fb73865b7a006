// Reading the text form of dialog templates.
#include "platform/win32/user/dialogs/dialog_template.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/processes/resource.h"
#include "platform/win32/user/window.h"

namespace qvwin {

namespace {

// kMaxText is checked against the raw byte size before any line is read; kMaxString counts UTF-16
// units after conversion.
constexpr size_t kMaxText = 64 * 1024;
constexpr size_t kMaxItems = 255;
constexpr size_t kMaxString = 255;

struct Named {
  const char* name;
  DWORD value;
};

// Style names a template may use; control styles of one class share values with another's,
// as in Windows, so the name only matters for reading.
const Named kStyles[] = {
    {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME}, {"WS_EX_TOPMOST", WS_EX_TOPMOST},
    {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT}, {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
    {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE}, {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
    {"WS_EX_APPWINDOW", WS_EX_APPWINDOW}, {"WS_EX_LAYERED", WS_EX_LAYERED},
    {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT}, {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
    {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_CENTER", DS_CENTER},
    {"DS_FIXEDSYS", 0x0008}, {"DS_3DLOOK", 0x0004}, {"DS_SHELLFONT", DS_SETFONT | 0x0008},
    {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
    {"BS_RADIOBUTTON", 0x4}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_GROUPBOX", 0x7}, {"BS_OWNERDRAW", 0xB},
    {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_VCENTER", 0xC00},
    {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
    {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
    {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
    {"ES_NOHIDESEL", 0x100}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
    {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BITMAP", 0xE},
    {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200},
    {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
    {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
    {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_HASSTRINGS", 0x40},
    {"LBS_NOINTEGRALHEIGHT", 0x100},
};

// The index here is the ordinal less 0x80, in the same order as the names in PredefinedClassName,
// so "Edit" reads as 0x81 and maps back to u"Edit".
const char* const kClasses[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};

// Walks one line with the cursor at_; every read skips blanks first. Fail records only the first
// message, prefixed "line N: ", and always returns false, so reads chain with && and a trailing ||
// Fail.
class Reader {
 public:
  Reader(const std::string& line, int number) : line_(line), number_(number) {}

  bool AtEnd() {
    SkipBlanks();
    return at_ >= line_.size();
  }

  // A word stops at a blank, '|' or '"', so "BS_NOTIFY|BS_FLAT" reads as two words with the bar
  // left for Styles; an empty word fails.
  bool Word(std::string* out) {
    SkipBlanks();
    const size_t start = at_;
    while (at_ < line_.size() && !std::isspace(static_cast<unsigned char>(line_[at_])) && line_[at_] != '|' &&
           line_[at_] != '"')
      ++at_;
    *out = line_.substr(start, at_ - start);
    return !out->empty() || Fail("a word is missing");
  }

  bool NextIsQuote() {
    SkipBlanks();
    return at_ < line_.size() && line_[at_] == '"';
  }

  bool Number(long low, long high, long* out) {
    std::string word;
    if (!Word(&word)) return false;
    return ParseNumber(word, low, high, out);
  }

  // strtoll with base 0 takes decimal, 0x hex and leading-zero octal, and the whole word must be
  // consumed: "0x20" gives 32, "12px" fails because end stops at 'p', and an out-of-range value
  // fails through errno or the bounds.
  bool ParseNumber(const std::string& word, long low, long high, long* out) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
      return Fail("'" + word + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    *out = static_cast<long>(value);
    return true;
  }

  bool Quoted(std::u16string* out) {
    SkipBlanks();
    if (at_ >= line_.size() || line_[at_] != '"') return Fail("a quoted text is missing");
    std::string utf8;
    for (++at_;; ++at_) {
      if (at_ >= line_.size()) return Fail("the text has no closing quote");
      char c = line_[at_];
      if (c == '"') break;
      if (c == '\\') {
        if (++at_ >= line_.size()) return Fail("the text ends in an escape");
        c = line_[at_] == 'n' ? '\n' : line_[at_];
        if (line_[at_] != 'n' && line_[at_] != '"' && line_[at_] != '\\') return Fail("unknown escape");
      }
      utf8.push_back(c);
    }
    ++at_;
    out->clear();
    if (!utf8.empty()) {
      // The first call only measures the UTF-16 length; the second writes into the resized string.
      const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
      if (units <= 0) return Fail("the text is not UTF-8");
      out->resize(static_cast<size_t>(units));
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), out->data(), units);
    }
    return out->size() <= kMaxString || Fail("the text is longer than 255 characters");
  }

  // A quoted text or #<number>.
  bool TextOrOrdinal(std::u16string* text, WORD* ordinal) {
    SkipBlanks();
    if (at_ < line_.size() && line_[at_] == '#') {
      ++at_;
      long value = 0;
      if (!Number(1, 0xFFFF, &value)) return false;
      *ordinal = static_cast<WORD>(value);
      text->clear();
      return true;
    }
    *ordinal = 0;
    return Quoted(text);
  }

  // Names and numbers joined by '|', up to the end or a keyword; "NOT X" clears X.
  bool Styles(DWORD* set, DWORD* cleared) {
    for (;;) {
      SkipBlanks();
      if (at_ >= line_.size() || NextIsKeyword()) return true;
      if (line_[at_] == '|') {
        ++at_;
        continue;
      }
      std::string word;
      if (!Word(&word)) return false;
      bool negate = false;
      if (word == "NOT") {
        negate = true;
        if (!Word(&word)) return false;
      }
      DWORD value = 0;
      if (!StyleValue(word, &value)) return false;
      (negate ? *cleared : *set) |= value;
    }
  }

  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = "line " + std::to_string(number_) + ": " + what;
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  void SkipBlanks() {
    while (at_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[at_]))) ++at_;
  }

  // The keyword must be followed by a blank or the line end, so a longer word that merely begins
  // with EXSTYLE is read as a style.
  bool NextIsKeyword() const {
    for (const char* key : {"EXSTYLE", "HELPID"}) {
      const size_t n = std::strlen(key);
      if (line_.compare(at_, n, key) == 0 && (at_ + n == line_.size() || std::isspace(static_cast<unsigned char>(line_[at_ + n]))))
        return true;
    }
    return false;
  }

  // A known name wins; otherwise only a word starting with a digit is tried as a number, so "-1"
  // is reported as an unknown style.
  bool StyleValue(const std::string& word, DWORD* value) {
    for (const Named& named : kStyles) {
      if (word == named.name) {
        *value = named.value;
        return true;
      }
    }
    long number = 0;
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
      if (ParseNumber(word, 0, 0xFFFFFFFFL, &number)) {
        *value = static_cast<DWORD>(number);
        return true;
      }
      return false;
    }
    return Fail("unknown style '" + word + "'");
  }

  // A reference to the caller's line, so a Reader must not outlive the string it was built on.
  const std::string& line_;
  int number_;
  size_t at_ = 0;
  std::string error_;
};

// Takes EXSTYLE and HELPID in any order until the line ends; a repeated EXSTYLE adds to the
// earlier bits and a repeated HELPID replaces the value. Bits after NOT go into the local cleared
// and are not applied to exStyle.
bool ReadExtras(Reader& reader, DWORD* exStyle, DWORD* helpId) {
  std::string key;
  while (!reader.AtEnd()) {
    if (!reader.Word(&key)) return false;
    long value = 0;
    DWORD cleared = 0;
    if (key == "EXSTYLE") {
      if (!reader.Styles(exStyle, &cleared)) return false;
    } else if (key == "HELPID") {
      if (!reader.Number(0, 0xFFFFFFFFL, &value)) return false;
      *helpId = static_cast<DWORD>(value);
    } else {
      return reader.Fail("unexpected '" + key + "'");
    }
  }
  return true;
}

// Reads, in order, the id, the class, x, y, cx, cy, the title and then styles and extras. An id of
// -1 is stored as 0xFFFFFFFF.
bool ReadControl(Reader& reader, DialogItemTemplate* item) {
  long id = 0, x = 0, y = 0, cx = 0, cy = 0;
  if (!reader.Number(-1, 0xFFFF, &id)) return false;
  item->id = id < 0 ? 0xFFFFFFFFu : static_cast<DWORD>(id);
  std::string word;
  if (reader.AtEnd()) return reader.Fail("the class is missing");
  // With a quoted class, word stays empty, so the loop below matches nothing and classOrdinal
  // stays 0 beside the name.
  if (reader.NextIsQuote()) {
    if (!reader.Quoted(&item->className)) return false;
    if (item->className.empty()) return reader.Fail("the class name is empty");
  } else if (!reader.Word(&word)) {
    return false;
  }
  bool known = !item->className.empty();
  for (WORD i = 0; i < 6; ++i) {
    if (word == kClasses[i]) {
      item->classOrdinal = static_cast<WORD>(0x80 + i);
      known = true;
    }
  }
  if (!known) return reader.Fail("unknown class '" + word + "'");
  if (!reader.Number(-32768, 32767, &x) || !reader.Number(-32768, 32767, &y) || !reader.Number(0, 32767, &cx) ||
      !reader.Number(0, 32767, &cy))
    return false;
  item->x = static_cast<SHORT>(x);
  item->y = static_cast<SHORT>(y);
  item->cx = static_cast<SHORT>(cx);
  item->cy = static_cast<SHORT>(cy);
  if (!reader.TextOrOrdinal(&item->title, &item->titleOrdinal)) return false;
  // WS_CHILD and WS_VISIBLE are set before the listed styles, and cleared bits are removed after
  // all of them, so "NOT WS_VISIBLE" anywhere in the list drops the visible bit.
  DWORD set = WS_CHILD | WS_VISIBLE, cleared = 0;
  if (!reader.Styles(&set, &cleared)) return false;
  item->style = set & ~cleared;
  return ReadExtras(reader, &item->exStyle, &item->helpId);
}

// Each statement writes into the shared template: most replace a field, STYLE and EXSTYLE add
// bits, CONTROL appends an item. A blank line returns true without touching out.
bool ReadLine(const std::string& line, int number, DialogTemplate* out, std::string* error) {
  Reader reader(line, number);
  if (reader.AtEnd()) return true;
  std::string key;
  bool ok = reader.Word(&key);
  long a = 0, b = 0, c = 0, d = 0;
  DWORD cleared = 0;
  if (!ok) {
  } else if (key == "DIALOG") {
    ok = reader.Number(0, 0xFFFF, &a);
  } else if (key == "RECT") {
    ok = reader.Number(-32768, 32767, &a) && reader.Number(-32768, 32767, &b) && reader.Number(0, 32767, &c) &&
         reader.Number(0, 32767, &d);
    if (ok) {
      out->x = static_cast<SHORT>(a);
      out->y = static_cast<SHORT>(b);
      out->cx = static_cast<SHORT>(c);
      out->cy = static_cast<SHORT>(d);
    }
  } else if (key == "STYLE") {
    // NOT here clears bits from earlier STYLE or FONT lines too, since it is applied to the whole
    // accumulated style.
    ok = reader.Styles(&out->style, &cleared);
    out->style &= ~cleared;
  } else if (key == "EXSTYLE") {
    ok = reader.Styles(&out->exStyle, &cleared);
  } else if (key == "HELPID") {
    ok = reader.Number(0, 0xFFFFFFFFL, &a);
    out->helpId = static_cast<DWORD>(a);
  } else if (key == "CAPTION") {
    ok = reader.Quoted(&out->title);
  } else if (key == "CLASS") {
    ok = reader.TextOrOrdinal(&out->className, &out->classOrdinal);
  } else if (key == "MENU") {
    ok = reader.TextOrOrdinal(&out->menu, &out->menuOrdinal);
  } else if (key == "FONT") {
    // The weight, italic flag and charset are optional but positional: each is read only while
    // text remains, so a charset cannot be given without a weight and italic before it.
    ok = reader.Number(1, 0xFFFF, &a) && reader.Quoted(&out->face);
    out->pointSize = static_cast<WORD>(a);
    if (ok && !reader.AtEnd()) {
      ok = reader.Number(0, 1000, &b);
      out->weight = static_cast<WORD>(b);
    }
    if (ok && !reader.AtEnd()) {
      ok = reader.Number(0, 1, &c);
      out->italic = static_cast<BYTE>(c);
    }
    if (ok && !reader.AtEnd()) {
      ok = reader.Number(0, 255, &d);
      out->charset = static_cast<BYTE>(d);
    }
    // FONT always marks the template with DS_SETFONT.
    out->style |= DS_SETFONT;
  } else if (key == "CONTROL") {
    // Checked before reading, so the 256th CONTROL line is the one that fails.
    if (out->items.size() >= kMaxItems) {
      ok = reader.Fail("more than 255 controls");
    } else {
      DialogItemTemplate item;
      ok = ReadControl(reader, &item);
      if (ok) out->items.push_back(std::move(item));
      // Returns here because ReadControl already reads to the end of the line; the comma
      // expression copies the message and then yields false.
      return ok || (*error = reader.Error(), false);
    }
  } else {
    ok = reader.Fail("unknown statement '" + key + "'");
  }
  // Any statement but CONTROL must consume its whole line.
  if (ok && !reader.AtEnd()) ok = reader.Fail("unexpected text after the statement");
  if (!ok) *error = reader.Error();
  return ok;
}

}  // namespace

// Lines are read into a local template and moved to out only when all succeed, so out is untouched
// on failure. A null text with size 0 parses as an empty template, and a null error sends messages
// to a local string.
bool ParseDialogTemplate(const char* text, size_t size, DialogTemplate* out, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();
  if (!out || (!text && size)) {
    *error = "no template";
    return false;
  }
  if (size > kMaxText) {
    *error = "the template is longer than 64 KiB";
    return false;
  }
  DialogTemplate parsed;
  int number = 0;
  size_t at = 0;
  // Lines split on '\n' only; a trailing '\r' is a blank to the Reader. The last line needs no
  // newline, since at may step past size and end the loop.
  while (at < size) {
    size_t end = at;
    while (end < size && text[end] != '\n') ++end;
    std::string line(text + at, end - at);
    ++number;
    at = end + 1;
    // A zero byte is refused here because the Reader works on std::string and strtoll would stop
    // at it.
    if (line.find('\0') != std::string::npos) {
      *error = "line " + std::to_string(number) + ": a zero byte";
      return false;
    }
    size_t first = line.find_first_not_of(" \t\r");
    // Only a '#' as the first non-blank character marks a comment; elsewhere it starts an ordinal.
    if (first == std::string::npos || line[first] == '#') continue;
    if (!ReadLine(line, number, &parsed, error)) return false;
  }
  *out = std::move(parsed);
  return true;
}

bool LoadDialogTemplate(HMODULE module, LPCSTR name, DialogTemplate* out) {
  HRSRC resource = FindResourceA(module, name, RT_DIALOG);
  if (!resource) return false;
  HGLOBAL data = LoadResource(module, resource);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return false;
  // The resource's size bounds the text, so it needs no zero at its end.
  return ParseDialogTemplate(static_cast<const char*>(bytes), SizeofResource(module, resource), out, nullptr);
}

std::u16string PredefinedClassName(WORD ordinal) {
  static const char16_t* const kNames[] = {u"Button", u"Edit", u"Static", u"ListBox", u"ScrollBar", u"ComboBox"};
  // Any ordinal outside 0x80 to 0x85, including 0, gives an empty name.
  if (ordinal < 0x80 || ordinal > 0x85) return {};
  return kNames[ordinal - 0x80];
}

}  // namespace qvwin
