// The MFC subset of the skinned dialogs and the dialog programs, in one include as MFC's own.
//
// Implemented: CPoint, CSize, CRect, CString, CArray (afx_types.h); the GDI classes with CDC,
// CPaintDC and CClientDC (afx_gdi.h); CWnd with its handle maps, subclassing, reflection and
// virtual handlers (afx_wnd.h); CDialog, DDX, CWinApp and the Afx helpers (afx_dialog.h); CButton,
// CStatic, CEdit, CComboBox, CProgressCtrl (afx_controls.h). Included on their own: the worker
// thread CWinThread (afx_thread.h), CFileFind (afx_file_find.h), ATL's image class (atlimage.h)
// and its registrar (atl_registrar.h).
// Not implemented: message-map macros (handlers are virtual functions), document and view,
// frames, menus, toolbars, printing, OLE containers, serialisation, CObject's run-time classes
// (dynamic_cast serves).
#pragma once

#include "platform/mfc/afx_controls.h"
#include "platform/mfc/afx_dialog.h"
#include "platform/mfc/afx_gdi.h"
#include "platform/mfc/afx_types.h"
#include "platform/mfc/afx_wnd.h"
