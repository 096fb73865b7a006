// CSkinDialog.
#include "login/skin/skin_dialog.h"

#include <vector>

#include "platform/mfc/afx_text.h"
#include "platform/win32/user/window_tree.h"

namespace {

// 1.5 times, truncated, as the kit places everything.
LONG Scale(LONG value) { return static_cast<LONG>(value * 1.5); }

// Right and bottom are scaled from the sums, not from the sizes. For example, x 7 and cx 50 give
// left 10 and right 85, a width of 75.
RECT ScaledRect(SHORT x, SHORT y, SHORT cx, SHORT cy) {
  return {Scale(x), Scale(y), Scale(x + cx), Scale(y + cy)};
}

}  // namespace

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL CSkinDialog::LoadSkinImage(UINT resourceId, BYTE kind, HMODULE module) {
  m_ImageSkin.SetLoadInfo(resourceId, module, kind);
  // SetLoadInfo has already loaded the picture, and this lock keeps it loaded. The result is TRUE
  // only when the lock count comes back above 0.
  return m_ImageSkin.Lock() > 0;
}

void CSkinDialog::SetSkinRegion(CRgn* region) {
  if (!region || !region->m_hObject) return;
  // CopyRgn needs an existing region, so the first call makes one from the given region's box.
  if (!m_rgnWindow.m_hObject) {
    RECT box{};
    region->GetRgnBox(&box);
    m_rgnWindow.CreateRectRgnIndirect(&box);
  }
  m_rgnWindow.CopyRgn(region);
}

void CSkinDialog::SizeToSkin() {
  CImageHandle handle(&m_ImageSkin);
  // Without a loadable picture the size stays as it is.
  if (!handle.IsResourceValid()) return;
  SetWindowPos(nullptr, 0, 0, m_ImageSkin.GetWidth(), m_ImageSkin.GetHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CSkinDialog::OnInitDialog() {
  if (!CDialog::OnInitDialog()) return FALSE;
  DialogTemplate dialogTemplate;
  // The template is read again through m_nIDHelp, which CDialog sets to the template id; if it
  // cannot be read, initialisation fails.
  if (!qvwin::LoadDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDHelp), &dialogTemplate)) return FALSE;
  // "宋体" of 12 pixels, whatever face the template names.
  m_DlgFont.DeleteObject();
  // The previous font is freed just before this one is created.
  m_DlgFont.CreateFont(12, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  SetFont(&m_DlgFont);
  // The dialog takes the template's scaled size and keeps its position.
  const RECT window = ScaledRect(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
  SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The item list is rebuilt from scratch on each initialisation.
  m_arrItemData.RemoveAll();
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    StDlgItemBuildData data;
    data.helpId = item.helpId;
    data.exStyle = item.exStyle;
    data.style = item.style;
    data.rect = ScaledRect(item.x, item.y, item.cx, item.cy);
    data.id = item.id;
    data.classOrdinal = item.classOrdinal;
    data.className = qvwin::mfc::AnsiOf(item.className);
    data.titleOrdinal = item.titleOrdinal;
    data.title = qvwin::mfc::AnsiOf(item.title);
    data.extraCount = item.extraCount;
    // The child is looked up by the low word of the template id; the handle is null when there is
    // no such child.
    data.window = ::GetDlgItem(m_hWnd, static_cast<int>(item.id & 0xFFFF));
    m_arrItemData.Add(data);
  }
  for (int i = 0; i < m_arrItemData.GetSize(); ++i) {
    const StDlgItemBuildData& data = m_arrItemData[i];
    if (!data.window) continue;
    ::SetWindowPos(data.window, nullptr, data.rect.left, data.rect.top, data.rect.right - data.rect.left,
                   data.rect.bottom - data.rect.top, SWP_NOACTIVATE | SWP_NOZORDER);
    ::SendMessageW(data.window, WM_SETFONT, reinterpret_cast<WPARAM>(m_DlgFont.m_hObject), TRUE);
  }
  return TRUE;
}

void CSkinDialog::OnPaint() {
  CPaintDC dc(this);
  // A child dialog paints its skinned parents first; a top-level dialog paints only its own
  // picture.
  if (GetStyle() & WS_CHILD) DrawSkinParentsBackground(&dc, this);
  if (!m_ImageSkin.IsSetLoadInfo()) return;
  CImageHandle handle(&m_ImageSkin);
  if (!handle.IsResourceValid()) return;
  m_ImageSkin.AlphaBlend(dc, 0, 0, m_ImageSkin.GetWidth(), m_ImageSkin.GetHeight(), 0, 0, m_ImageSkin.GetWidth(),
                         m_ImageSkin.GetHeight(), 255, AC_SRC_OVER);
}

LRESULT CSkinDialog::OnNcHitTest(CPoint point) {
  // The hit point comes in screen coordinates, and the region is tested in client coordinates.
  ScreenToClient(&point);
  // The region is the drag handle: a press there moves the window.
  if (m_rgnWindow.m_hObject && m_rgnWindow.PtInRegion(point)) return HTCAPTION;
  // Every point outside the region gets the default hit-test result.
  return Default();
}

void CSkinDialog::DrawParentBackground(CDC* dc, CWnd* child) {
  if (!dc || !child || !m_ImageSkin.IsSetLoadInfo()) return;
  CRect dialogScreen, childScreen, common;
  GetWindowRect(&dialogScreen);
  child->GetWindowRect(&childScreen);
  if (!common.IntersectRect(&dialogScreen, &childScreen)) return;
  CImageHandle handle(&m_ImageSkin);
  if (!handle.IsResourceValid()) return;
  // Only what the picture covers.
  CRect source = common;
  // This converts to coordinates relative to the dialog's window rectangle. For example, with the
  // dialog at (100, 100) and a 40 by 20 child at (130, 150), the source is (30, 50, 70, 70) and
  // the destination is (0, 0).
  source.OffsetRect(-dialogScreen.left, -dialogScreen.top);
  const CRect picture(0, 0, m_ImageSkin.GetWidth(), m_ImageSkin.GetHeight());
  CRect drawn;
  if (!drawn.IntersectRect(&source, &picture)) return;
  // The destination is converted back to the child's coordinates, so the picture lines up under
  // it.
  const int destX = drawn.left + dialogScreen.left - childScreen.left;
  const int destY = drawn.top + dialogScreen.top - childScreen.top;
  m_ImageSkin.AlphaBlend(*dc, destX, destY, drawn.Width(), drawn.Height(), drawn.left, drawn.top, drawn.Width(),
                         drawn.Height(), 255, AC_SRC_OVER);
}

void DrawSkinParentsBackground(CDC* dc, CWnd* window) {
  if (!window || !window->m_hWnd) return;
  std::vector<CSkinDialog*> skins;
  // The walk goes up through each parent and stops after the first one that is not a child window,
  // so that top-level window is included.
  for (HWND up = ::GetParent(window->m_hWnd); up;
       up = (GetWindowLongA(up, GWL_STYLE) & WS_CHILD) ? ::GetParent(up) : nullptr) {
    // Only windows with a permanent MFC object of CSkinDialog kind contribute.
    if (auto* skin = dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(up))) skins.push_back(skin);
  }
  // The list is drawn in reverse, so the innermost dialog's picture lands on top.
  for (auto it = skins.rbegin(); it != skins.rend(); ++it) (*it)->DrawParentBackground(dc, window);
}
