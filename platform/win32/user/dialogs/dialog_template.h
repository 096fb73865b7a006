// Dialog templates: the suite's own text form of a dialog resource (RT_DIALOG), read into the
// fields of an extended dialog template.
//
// The text is UTF-8, one statement a line; '#' starts a comment line:
//   DIALOG <id>                       optional, documents the resource id
//   RECT <x> <y> <cx> <cy>            dialog units
//   STYLE <styles>                    names (WS_*, DS_*) or numbers joined by '|'
//   EXSTYLE <styles>
//   HELPID <n>
//   CAPTION "<text>"
//   CLASS "<name>" | CLASS #<n>
//   MENU "<name>" | MENU #<n>
//   FONT <points> "<face>" [<weight> [<italic> [<charset>]]]
//   CONTROL <id> <class> <x> <y> <cx> <cy> "<title>"|#<n> [<styles>] [EXSTYLE <styles>] [HELPID <n>]
// A control's class is Button, Edit, Static, ListBox, ScrollBar or ComboBox (the predefined
// ordinals 0x80 to 0x85) or a quoted class name; its styles always include WS_CHILD and
// WS_VISIBLE unless "NOT WS_VISIBLE" is given. Strings take \" \\ and \n escapes.
// Limits: 255 controls, strings of 255 characters, coordinates -32768..32767, 64 KiB of text;
// anything outside them, an unknown word or a malformed line is an error naming the line.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/kernel/types.h"

#define DS_SETFONT 0x40u
#define DS_MODALFRAME 0x80u
#define DS_CENTER 0x0800u

struct DialogItemTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  WORD classOrdinal = 0;  // 0x80 Button ... 0x85 ComboBox, or 0 with a class name
  std::u16string className;
  WORD titleOrdinal = 0;  // a resource number given as the title, or 0 with the text
  std::u16string title;
  WORD extraCount = 0;
};

struct DialogTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  WORD menuOrdinal = 0;
  std::u16string menu;
  WORD classOrdinal = 0;
  std::u16string className;
  std::u16string title;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 1;  // DEFAULT_CHARSET
  std::u16string face;
  std::vector<DialogItemTemplate> items;
};

namespace qvwin {

// Reads a template text; false with `error` ("line 3: ...") when it is not one.
bool ParseDialogTemplate(const char* text, size_t size, DialogTemplate* out, std::string* error);
// The RT_DIALOG resource `name` of `module` (null: the program); false when it is missing or
// malformed.
bool LoadDialogTemplate(HMODULE module, LPCSTR name, DialogTemplate* out);
// The predefined class name of an ordinal ("Button" for 0x80), empty for others.
std::u16string PredefinedClassName(WORD ordinal);

}  // namespace qvwin
