// The dialog manager: dialogs from templates, modal loops and the dialog keys.
//
// Implemented: CreateDialogParamA and DialogBoxParamA from RT_DIALOG templates (text form,
// dialog_template.h), and qvwin::CreateDialogFromTemplate for a template in memory. Dialog units
// are fixed at 6 x 12 base units (the "宋体 9" of Chinese Windows), so a unit is 1.5 pixels
// both ways. The dialog is made hidden, its controls are made in template order with their
// styles and ids, the template font goes to each by WM_SETFONT, WM_INITDIALOG goes to the dialog
// procedure (TRUE: the focus goes to the first WS_TABSTOP control), and WS_VISIBLE shows it.
// Top-level dialogs with DS_CENTER or at (0, 0) are centred in the work area. The dialog class
// "#32770" keeps DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER; its default handling fills the
// background with the face colour, answers WM_CTLCOLOR* with the face (edits: window) brush,
// turns WM_CLOSE into IDCANCEL, answers DM_GETDEFID and WM_GETFONT. EndDialog; a modal loop
// that dispatches posted messages, input, paint and timers until EndDialog, with its owner
// disabled meanwhile (a WM_QUIT ends it and is posted again). IsDialogMessageA/W: Tab and
// Shift+Tab move among WS_TABSTOP controls (edits get all their text selected), Enter clicks the
// focused push button or the default one (IDOK when none), Esc sends IDCANCEL, the arrow keys,
// Enter and Esc of a dropped combo list go to it; everything else is translated and dispatched.
// GetDialogBaseUnits, MapDialogRect, SendDlgItemMessageA, SetDlgItemTextA, GetDlgItemTextA,
// CheckDlgButton, IsDlgButtonChecked.
// Not implemented: DLGTEMPLATE in binary form, dialog menus, arrow keys moving among a group of
// radio buttons, mnemonics.
#pragma once

#include "platform/controls/controls.h"
#include "platform/win32/user/dialogs/dialog_template.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/messages.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DM_GETDEFID 0x0400u
#define DM_SETDEFID 0x0401u
#define DC_HASDEFID 0x534Bu
#define BST_INDETERMINATE 0x2u

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

namespace qvwin {

// A dialog from a template in memory; null when a control cannot be made.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND parent,
                              DLGPROC procedure, LPARAM param);
// Runs the modal loop of a dialog made with CreateDialogFromTemplate until EndDialog, then
// destroys it; its EndDialog result (-1 when the dialog went otherwise).
INT_PTR RunModalDialog(HWND dialog, HWND owner);
// A template's rectangle in pixels.
RECT DialogUnitsToPixels(SHORT x, SHORT y, SHORT cx, SHORT cy);

}  // namespace qvwin
