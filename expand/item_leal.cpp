/*
 * Implements the item cell. InitItemLeal must run first: it adds the picture and count digits and
 * hooks the picture's mouse events. LoadItemLeal then sets the item and picture, and SetTips sets
 * the tip texts and amount. The mouse handlers clip one 48-pixel frame of the strip and show or
 * hide the item tip through the sink. Clicks fire "DBLCLKItem".
 */
#include "expand/item_leal.h"

#include <cstdio>

#include "engine/events/event_names.h"
#include "expand/bounded_text.h"
#include "expand/expand_events.h"
#include "expand/picture_loading.h"

namespace {

const char kCountDigits[] = "QV\\parcel\\道具的数字.png";
enum { FRAME_REST = 0, FRAME_HOVER = 1, FRAME_THIRD = 2 };

}  // namespace

CItemLeal::CItemLeal()
    : m_bFlag(true),
      m_pGlobalSink(nullptr),
      m_szName{},
      m_bShowCount(false),
      m_nWidth(kFrameSize),
      m_nHeight(kFrameSize),
      m_cbColour(0),
      m_wItemID(kEmpty),
      m_nAmount(0),
      m_wKind(kEmpty),
      m_nFrame(FRAME_REST) {
  // Starts the cell empty, with its picture and count hidden.
  RestItemLeal();
  _SetWidth(kFrameSize);
  _SetHeight(kFrameSize);
}

CItemLeal::~CItemLeal() { RemoveAllChild(); }

bool CItemLeal::InitItemLeal(bool flag, IGlobalSink* sink) {
  if (!sink) return false;
  m_bFlag = flag;
  m_pGlobalSink = sink;
  AddChild(&m_imgItem);
  AddChild(&m_numCount);
  _SetEnableMouse(true);
  m_imgItem._SetEnableMouse(true);
  m_numCount._SetVisiable(false);
  PreloadPicture(kCountDigits);
  m_numCount.initImage(kCountDigits, 1, 10, 5, false, false, 1);
  // Events are hooked on the picture, not on the container, so only the picture's area reacts;
  // each callback holds this.
  m_imgItem.HookEvent(NEngine::EVT_MOVE, NEngine::TCallBack(&CItemLeal::OnMouseMotion, this));
  m_imgItem.HookEvent(NEngine::EVT_LDBLCLK, NEngine::TCallBack(&CItemLeal::OnMouseLUnder, this));
  m_imgItem.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CItemLeal::OnMouseLCLICK, this));
  m_imgItem.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CItemLeal::OnMouseDepart, this));
  m_imgItem.HookEvent(NEngine::EVT_LUP, NEngine::TCallBack(&CItemLeal::OnMouseUp, this));
  return true;
}

bool CItemLeal::LoadItemLeal(uint16_t imageIndex, uint16_t itemId, uint16_t kind) {
  if (kind == kEmpty || itemId == kEmpty) return false;
  m_wKind = kind;
  m_wItemID = itemId;
  char picture[64];
  // imageIndex 7 gives "QV\parcel\7.png"; 64 bytes hold any 16-bit index.
  std::snprintf(picture, sizeof picture, "QV\\parcel\\%d.png", imageIndex);
  PreloadPicture(picture);
  m_imgItem.LoadResource(picture);
  // Also sizes the picture to m_nWidth by m_nHeight.
  ShowFrame(FRAME_REST);
  return true;
}

void CItemLeal::SetTips(const char* name, const char* describe, int32_t amount, const char* extra, uint8_t colour) {
  CopyGbkBounded(m_szName, name);
  char gold[32];
  // For kind 1, amount 500 gives the title "500金币". Kinds 2 and 3 take the description and extra
  // text. Any other kind leaves the previous tip texts.
  switch (m_wKind) {
    case 1:
      std::snprintf(gold, sizeof gold, "%d金币", amount);
      m_strTipTitle = gold;
      m_strTipText = "";
      break;
    case 2:
    case 3:
      m_strTipTitle = describe ? describe : "";
      m_strTipText = extra ? extra : "";
      if (m_wKind == 2) {
        m_numCount.ShowNumber(amount);
        m_numCount._SetVisiable(true);
      }
      break;
    case 4:
      std::snprintf(gold, sizeof gold, "双击领取%d金币", amount);
      m_strTipTitle = gold;
      m_strTipText = "";
      break;
    default:
      break;
  }
  // SetShowCount shows the amount for any kind, not only kind 2.
  if (m_bShowCount) {
    m_numCount.ShowNumber(amount);
    m_numCount._SetVisiable(true);
  }
  m_cbColour = colour;
  m_nAmount = amount;
}

bool CItemLeal::RestItemLeal() {
  m_wKind = kEmpty;
  m_wItemID = kEmpty;
  m_imgItem._SetVisiable(false);
  // The amount and colour are kept until the next SetTips.
  m_szName[0] = '\0';
  m_strTipTitle = "";
  m_strTipText = "";
  m_numCount._SetVisiable(false);
  return true;
}

bool CItemLeal::VisePosition(float x, float y) {
  m_imgItem._SetPos(SPoint(x, y));
  // Places the count 10 to the right of the picture and 15 above the bottom of the container's
  // height.
  m_numCount._SetPos(SPoint(x + 10, y + _GetHeight() - 15));
  return true;
}

void CItemLeal::SetImgWidthAndHeight(int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  // Whichever of this and VisePosition runs later decides where the count sits.
  m_numCount._SetPos(SPoint(0, static_cast<float>(height - 13)));
  m_numCount._SetSize(SSize(static_cast<float>(width), 10));
}

bool CItemLeal::ShowItemLeal(bool show) {
  m_imgItem._SetVisiable(show);
  return true;
}

void CItemLeal::ChangeItmeView(emItemView view) {
  // View values differ from frame numbers: ITEM_VIEW_THIRD (1) shows frame 2 and ITEM_VIEW_REST
  // (2) shows frame 0.
  ShowFrame(view == ITEM_VIEW_HOVER ? FRAME_HOVER : view == ITEM_VIEW_THIRD ? FRAME_THIRD : FRAME_REST);
}

void CItemLeal::ShowFrame(int frame) {
  m_nFrame = frame;
  // Frame 1 clips x from 48 to 96; the picture is then set to m_nWidth by m_nHeight.
  const float left = static_cast<float>(kFrameSize * frame);
  m_imgItem.SetCliperRect(SRect(left, 0, left + kFrameSize, kFrameSize));
  m_imgItem._SetWidth(static_cast<float>(m_nWidth));
  m_imgItem._SetHeight(static_cast<float>(m_nHeight));
}

NEngine::TResult CItemLeal::OnMouseMotion(const NEngine::CEventArgs&) {
  ShowFrame(FRAME_HOVER);
  // Each move reshows the tip, passing the colour from SetTips as its mode.
  if (m_pGlobalSink) m_pGlobalSink->ShowItemTip(m_szName, m_strTipTitle.c_str(), m_strTipText.c_str(), m_cbColour);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CItemLeal::OnMouseDepart(const NEngine::CEventArgs&) {
  ShowFrame(FRAME_REST);
  if (m_pGlobalSink) m_pGlobalSink->HideItemTip();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CItemLeal::OnMouseUp(const NEngine::CEventArgs&) {
  ShowFrame(FRAME_HOVER);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CItemLeal::OnMouseLUnder(const NEngine::CEventArgs&) {
  FireItem(1);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CItemLeal::OnMouseLCLICK(const NEngine::CEventArgs&) {
  FireItem(0);
  return NEngine::TR_HANDLED;
}

void CItemLeal::FireItem(uint8_t click) {
  // The amount is cut to 16 bits for the event, so 70000 arrives as 4464.
  DBLCLKItemEvent event(m_wItemID, static_cast<uint16_t>(m_nAmount), click);
  FireEvent(DBLCLKItemEvent::DBLCLKItem, event);
}
