/*
 * Builds the shop's buy-confirmation box from five member widgets and shows or hides it as the
 * root's modal element. InitTradeDlg runs once before any showing: it adds the children, loads the
 * pictures, lays them out and leaves the box hidden. Cancel is hooked here to ShowTradeDlg(false),
 * which also ends modal mode.
 */
#include "expand/trade_dlg.h"

#include "engine/elements/root_container.h"
#include "engine/events/event_names.h"
#include "expand/picture_loading.h"

namespace {

const DWORD kBlack = 0xFF000000u;
// The message breaks its lines at words.
const DWORD kWordBreak = 16;

// Preloading first lets the button find the picture by name; it is read as a strip of four cells
// side by side.
void InitButton(NEngine::CButton& button, const char* picture, const SPoint& at) {
  PreloadPicture(picture);
  button.Init(picture, 4, NEngine::BTN_RES_HORIZONTAL);
  button._SetPos(at);
}

void InitText(NEngine::CDxText& text, const SPoint& at, const SSize& size) {
  text._SetPos(at);
  text._SetSize(size);
  text.SetColor(kBlack);
  text.SetAlignVertical(NEngine::ALIGN_VCENTER);
  text.SetAlignHorizontal(NEngine::ALIGN_CENTER);
}

}  // namespace

CTradeDlg::CTradeDlg() = default;

CTradeDlg::~CTradeDlg() {
  // A box destroyed while shown must not stay the root's modal element.
  NEngine::CDxRootContainer::SetModeFormat(this, false);
  // The member widgets are destroyed after this body, so they are detached from the container
  // first.
  RemoveAllChild();
}

void CTradeDlg::InitTradeDlg() {
  NEngine::CDxElement* children[] = {&m_imgBack, &m_btnCancel, &m_btnConfirm, &m_txtMessage, &m_txtTitle};
  for (NEngine::CDxElement* child : children) AddChild(child);
  LoadPictureInto(m_imgBack, "QV\\module\\buybox.png");
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  InitButton(m_btnCancel, "QV\\module\\cancel.png", SPoint(95, 78));
  InitButton(m_btnConfirm, "QV\\module\\confirm.png", SPoint(22, 78));
  InitText(m_txtMessage, SPoint(16, 17), SSize(137, 57));
  m_txtMessage.SetAutoBreak(kWordBreak);
  InitText(m_txtTitle, SPoint(0, 10), SSize(170, 14));
  m_btnCancel.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CTradeDlg::OnCancel, this));
  _SetSize(SSize(170, 124));
  _SetPos(SPoint(165, 130));
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void CTradeDlg::ShowTradeDlg(bool show, const char* title, const char* message) {
  if (show) {
    // A null title or message shows as empty text; hiding keeps the previous texts.
    m_txtTitle.SetText(title ? title : "");
    m_txtMessage.SetText(message ? message : "");
  }
  _SetVisiable(show);
  NEngine::CDxRootContainer::SetModeFormat(this, show);
}

NEngine::TResult CTradeDlg::OnCancel(const NEngine::CEventArgs&) {
  ShowTradeDlg(false);
  return NEngine::TR_HANDLED;
}
