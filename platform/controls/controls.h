// The standard controls and their messages, as dialogs use them.
//
// Implemented, as real window procedures of global classes registered when the layer loads:
// - "Button": push buttons (default ones with a heavier frame), check boxes and automatic check
//   boxes, radio buttons, group boxes, owner-drawn buttons (WM_DRAWITEM to the parent with
//   ODS_SELECTED, ODS_FOCUS and ODS_DISABLED; the style is read on every paint, so it may change
//   after creation). A press captures the mouse; BN_CLICKED comes on a release inside, or on
//   Space. BM_GETCHECK, BM_SETCHECK, BM_GETSTATE, BM_SETSTATE, BM_SETSTYLE, BM_CLICK.
// - "Static": text (SS_LEFT, SS_CENTER, SS_RIGHT, word-wrapped), WM_CTLCOLORSTATIC; the mouse
//   passes through to the parent unless SS_NOTIFY.
// - "Edit": one line of text (or several with ES_MULTILINE: the text's own "\r\n" breaks, and
//   wrapping at the box's width without ES_AUTOHSCROLL; Enter makes a line break, Up and Down
//   move between lines, Home and End go to the line's ends and with Ctrl to the text's; the
//   wheel and EM_LINESCROLL scroll; EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH,
//   EM_LINEFROMCHAR, EM_GETLINE, EM_GETFIRSTVISIBLELINE; in a dialog it takes every key but
//   Tab, Escape and, without ES_WANTRETURN, Enter) with caret, selection by keys (arrows, Home, End with Shift) and
//   mouse (press and drag), Backspace and Delete, Ctrl+A, the clipboard (Ctrl+C, Ctrl+X, Ctrl+V,
//   Ctrl+Insert, Shift+Insert, Shift+Delete, WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR), horizontal
//   scrolling to the caret, ES_PASSWORD, ES_READONLY, ES_NUMBER, ES_CENTER and ES_RIGHT, the
//   input method (the composition is shown at the caret, underlined, and its window placed
//   there; the result arrives as characters), EM_SETSEL, EM_GETSEL, EM_REPLACESEL, EM_LIMITTEXT,
//   EM_GETLIMITTEXT, EM_SETPASSWORDCHAR, EM_SCROLLCARET, EM_SETREADONLY, EN_CHANGE, EN_SETFOCUS,
//   EN_KILLFOCUS, EN_MAXTEXT; background and colours from WM_CTLCOLOREDIT.
// - "ComboBox": CBS_DROPDOWN (an edit child, id 1001) and CBS_DROPDOWNLIST, owner-drawn rows
//   (CBS_OWNERDRAWFIXED: WM_MEASUREITEM once, WM_DRAWITEM per row) with or without strings
//   (without CBS_HASSTRINGS an added "string" is kept as the row's item data), CBS_SORT through
//   WM_COMPAREITEM or the texts; the drop-down list is a window of its own ("ComboLBox") right
//   under the combo box, as wide as it, that takes the mouse while open, closes on a click
//   outside and picks with a click or the arrow keys and Enter. CB_ADDSTRING, CB_INSERTSTRING,
//   CB_DELETESTRING, CB_RESETCONTENT (also from inside its own notification), CB_GETCOUNT,
//   CB_GETCURSEL, CB_SETCURSEL, CB_GETITEMDATA, CB_SETITEMDATA, CB_GETLBTEXT, CB_GETLBTEXTLEN,
//   CB_SHOWDROPDOWN, CB_GETDROPPEDSTATE, CB_GETDROPPEDWIDTH, CB_SETDROPPEDWIDTH,
//   CB_GETITEMHEIGHT, CB_SETITEMHEIGHT, CB_SETEDITSEL, CB_LIMITTEXT; CBN_SELCHANGE,
//   CBN_EDITCHANGE, CBN_DROPDOWN, CBN_CLOSEUP. WM_CTLCOLOR* of its children go on to its parent.
// - "ListBox": one selected row (by click, the arrow, page, Home and End keys; LBN_SELCHANGE and
//   LBN_DBLCLK with LBS_NOTIFY, not for LB_SETCURSEL), rows inside the WS_BORDER frame,
//   scrolled by the wheel and to the selection, LBS_SORT, owner-drawn rows (LBS_OWNERDRAWFIXED:
//   WM_MEASUREITEM once, WM_DRAWITEM per row; without LBS_HASSTRINGS a row's "string" is its
//   item data), WM_CTLCOLORLISTBOX. LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING,
//   LB_RESETCONTENT, LB_GETCOUNT, LB_GETCURSEL, LB_SETCURSEL, LB_GETSEL, LB_GETTEXT,
//   LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRING, LB_FINDSTRINGEXACT (without
//   regard to letter case), LB_SELECTSTRING, LB_GETTOPINDEX, LB_SETTOPINDEX, LB_GETITEMHEIGHT,
//   LB_SETITEMHEIGHT, LB_GETITEMRECT, LB_ITEMFROMPOINT.
// - "msctls_progress32": a bar filled in the highlight colour from the left, in proportion to its
//   position in its range. PBM_SETRANGE, PBM_SETRANGE32, PBM_GETRANGE, PBM_SETPOS, PBM_DELTAPOS,
//   PBM_GETPOS (the position is kept inside the range).
// - InitCommonControls(Ex) succeed (the classes are always there).
// Not implemented: undo, scroll bars, list boxes with several selected rows or of variable
// row height, combo lists longer than 30 rows, CBS_SIMPLE, bitmaps and
// icons on buttons and statics.
#pragma once

#include "platform/win32/kernel/types.h"
#include "platform/win32/user/window.h"

// Control messages and notifications.
#define WM_CTLCOLORMSGBOX 0x0132u
#define WM_CTLCOLOREDIT 0x0133u
#define WM_CTLCOLORLISTBOX 0x0134u
#define WM_CTLCOLORBTN 0x0135u
#define WM_CTLCOLORDLG 0x0136u
#define WM_CTLCOLORSCROLLBAR 0x0137u
#define WM_CTLCOLORSTATIC 0x0138u
#define WM_DRAWITEM 0x002Bu
#define WM_MEASUREITEM 0x002Cu
#define WM_DELETEITEM 0x002Du
#define WM_COMPAREITEM 0x0039u
#define WM_GETDLGCODE 0x0087u
#define WM_NEXTDLGCTL 0x0028u
#define WM_CUT 0x0300u
#define WM_COPY 0x0301u
#define WM_PASTE 0x0302u
#define WM_CLEAR 0x0303u
#define WM_UNDO 0x0304u
#define WM_QUERYDRAGICON 0x0037u

#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_GROUPBOX 0x7u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_OWNERDRAW 0xBu
#define BS_TYPEMASK 0xFu
#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_GETSTATE 0x00F2u
#define BM_SETSTATE 0x00F3u
#define BM_SETSTYLE 0x00F4u
#define BM_CLICK 0x00F5u
#define BST_UNCHECKED 0x0u
#define BST_CHECKED 0x1u
#define BST_PUSHED 0x4u
#define BST_FOCUS 0x8u
#define BN_CLICKED 0

#define PBM_SETRANGE 0x0401u
#define PBM_SETPOS 0x0402u
#define PBM_DELTAPOS 0x0403u
#define PBM_GETRANGE 0x0407u
#define PBM_GETPOS 0x0408u
#define PBM_SETRANGE32 0x0406u
#define PROGRESS_CLASSA "msctls_progress32"
struct PBRANGE {
  int iLow;
  int iHigh;
};

#define SS_LEFT 0x0u
#define SS_CENTER 0x1u
#define SS_RIGHT 0x2u
#define SS_NOTIFY 0x100u

#define ES_LEFT 0x0u
#define ES_CENTER 0x1u
#define ES_RIGHT 0x2u
#define ES_MULTILINE 0x4u
#define ES_PASSWORD 0x20u
#define ES_AUTOVSCROLL 0x40u
#define ES_AUTOHSCROLL 0x80u
#define ES_READONLY 0x800u
#define ES_WANTRETURN 0x1000u
#define ES_NUMBER 0x2000u
#define EM_GETSEL 0x00B0u
#define EM_SETSEL 0x00B1u
#define EM_LINESCROLL 0x00B6u
#define EM_SCROLLCARET 0x00B7u
#define EM_GETLINECOUNT 0x00BAu
#define EM_LINEINDEX 0x00BBu
#define EM_LINELENGTH 0x00C1u
#define EM_GETLINE 0x00C4u
#define EM_LINEFROMCHAR 0x00C9u
#define EM_GETFIRSTVISIBLELINE 0x00CEu
#define EM_REPLACESEL 0x00C2u
#define EM_LIMITTEXT 0x00C5u
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_SETPASSWORDCHAR 0x00CCu
#define EM_SETREADONLY 0x00CFu
#define EM_GETPASSWORDCHAR 0x00D2u
#define EM_GETLIMITTEXT 0x00D5u
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_MAXTEXT 0x0501

#define CBS_DROPDOWN 0x2u
#define CBS_DROPDOWNLIST 0x3u
#define CBS_OWNERDRAWFIXED 0x10u
#define CBS_OWNERDRAWVARIABLE 0x20u
#define CBS_AUTOHSCROLL 0x40u
#define CBS_SORT 0x100u
#define CBS_HASSTRINGS 0x200u
#define CB_GETEDITSEL 0x0140u
#define CB_LIMITTEXT 0x0141u
#define CB_SETEDITSEL 0x0142u
#define CB_ADDSTRING 0x0143u
#define CB_DELETESTRING 0x0144u
#define CB_GETCOUNT 0x0146u
#define CB_GETCURSEL 0x0147u
#define CB_GETLBTEXT 0x0148u
#define CB_GETLBTEXTLEN 0x0149u
#define CB_INSERTSTRING 0x014Au
#define CB_RESETCONTENT 0x014Bu
#define CB_SETCURSEL 0x014Eu
#define CB_SHOWDROPDOWN 0x014Fu
#define CB_GETITEMDATA 0x0150u
#define CB_SETITEMDATA 0x0151u
#define CB_SETITEMHEIGHT 0x0153u
#define CB_GETITEMHEIGHT 0x0154u
#define CB_GETDROPPEDSTATE 0x0157u
#define CB_GETDROPPEDWIDTH 0x015Fu
#define CB_SETDROPPEDWIDTH 0x0160u
#define CB_ERR (-1)
#define CBN_SELCHANGE 1
#define CBN_EDITCHANGE 5
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8

#define LBS_NOTIFY 0x0001u
#define LBS_SORT 0x0002u
#define LBS_NOREDRAW 0x0004u
#define LBS_OWNERDRAWFIXED 0x0010u
#define LBS_OWNERDRAWVARIABLE 0x0020u
#define LBS_HASSTRINGS 0x0040u
#define LBS_NOINTEGRALHEIGHT 0x0100u
#define LBS_WANTKEYBOARDINPUT 0x0400u
#define LB_ADDSTRING 0x0180u
#define LB_INSERTSTRING 0x0181u
#define LB_DELETESTRING 0x0182u
#define LB_RESETCONTENT 0x0184u
#define LB_SETCURSEL 0x0186u
#define LB_GETSEL 0x0187u
#define LB_GETCURSEL 0x0188u
#define LB_GETTEXT 0x0189u
#define LB_GETTEXTLEN 0x018Au
#define LB_GETCOUNT 0x018Bu
#define LB_SELECTSTRING 0x018Cu
#define LB_GETTOPINDEX 0x018Eu
#define LB_FINDSTRING 0x018Fu
#define LB_SETTOPINDEX 0x0197u
#define LB_GETITEMRECT 0x0198u
#define LB_GETITEMDATA 0x0199u
#define LB_SETITEMDATA 0x019Au
#define LB_SETITEMHEIGHT 0x01A0u
#define LB_GETITEMHEIGHT 0x01A1u
#define LB_FINDSTRINGEXACT 0x01A2u
#define LB_ITEMFROMPOINT 0x01A9u
#define LB_ERR (-1)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define DLGC_WANTARROWS 0x0001u
#define DLGC_WANTTAB 0x0002u
#define DLGC_WANTALLKEYS 0x0004u
#define DLGC_HASSETSEL 0x0008u
#define DLGC_DEFPUSHBUTTON 0x0010u
#define DLGC_UNDEFPUSHBUTTON 0x0020u
#define DLGC_WANTCHARS 0x0080u
#define DLGC_STATIC 0x0100u
#define DLGC_BUTTON 0x2000u

// Owner drawing.
#define ODT_BUTTON 4
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODA_DRAWENTIRE 0x1u
#define ODA_SELECT 0x2u
#define ODA_FOCUS 0x4u
#define ODS_SELECTED 0x1u
#define ODS_DISABLED 0x4u
#define ODS_CHECKED 0x8u
#define ODS_FOCUS 0x10u
#define ODS_COMBOBOXEDIT 0x1000u

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

struct COMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  ULONG_PTR itemData1;
  UINT itemID2;
  ULONG_PTR itemData2;
  DWORD dwLocaleId;
};
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;

#define ICC_WIN95_CLASSES 0xFFu
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
