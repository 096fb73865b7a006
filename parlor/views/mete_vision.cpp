#include "parlor/views/mete_vision.h"

#include "parlor/app/common/event_names.h"

CMeteVision::~CMeteVision() {
  RemoveAllChild();
  for (CKindItem* item : m_vecShown) delete item;
  for (CKindItem* item : m_vecRecycle) delete item;
}

bool CMeteVision::InitMeteVision() {
  _SetVisiable(false);
  _SetEnableMouse(true);
  m_imgBack._SetPos(SPoint(0, 0));
  AddChild(&m_imgBack);
  m_fPitch = 30;
  return true;
}

bool CMeteVision::MoveVision(float pitch, float x, float y, float width, float height) {
  _SetPos(SPoint(x, y));
  _SetSize(SSize(width, height));
  m_imgBack._SetSize(SSize(width, height));
  m_fPitch = pitch;
  if (!m_vecShown.empty()) LayKinds();
  return true;
}

CKindItem* CMeteVision::NewKindItem() {
  CKindItem* item = nullptr;
  if (!m_vecRecycle.empty()) {
    item = m_vecRecycle.back();
    m_vecRecycle.pop_back();
  } else {
    item = new CKindItem;
    item->AddChild(&item->m_imgPicture);
    item->_SetEnableMouse(true);
    item->HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CMeteVision::OnKindClick, this));
  }
  item->m_cbFlags = 1;
  item->_SetSize(SSize(m_fCellWidth, m_fCellHeight));
  m_vecShown.push_back(item);
  AddChild(item);
  LayKinds();
  return item;
}

void CMeteVision::RecycleKinds() {
  for (CKindItem* item : m_vecShown) {
    RemoveChild(item);
    m_vecRecycle.push_back(item);
  }
  m_vecShown.clear();
  m_pSelected = nullptr;
}

bool CMeteVision::SetKindState(uint16_t kindId, int32_t value) {
  if (!m_bListMode) return true;
  for (CKindItem* item : m_vecShown) {
    if (item->m_wKindID != kindId) continue;
    item->m_nValue = value;
    item->m_cbFlags &= static_cast<uint8_t>(~1u);
    if (_GetVisiable()) m_pSelected = item;
    break;
  }
  return true;
}

NEngine::TResult CMeteVision::OnKindClick(const NEngine::CEventArgs& args) {
  // The clicked item is the event's object; anything but a mouse event is not a click.
  if (args.GetTypeName() != BaseString("NEngine::SMouseEvent")) return NEngine::TR_UNHANDLED;
  const auto& mouse = static_cast<const NEngine::CObjectEvent<NEngine::CDxElement>&>(args);
  for (CKindItem* item : m_vecShown) {
    if (item == mouse.m_pObject) {
      m_pSelected = item;
      return FireEvent(lobby_events::ITEM_SELECT, VisionEvent(VisionEvent::KIND_MATCH, item->m_wKindID));
    }
  }
  return NEngine::TR_UNHANDLED;
}

void CMeteVision::LayKinds() {
  float x = 0;
  for (CKindItem* item : m_vecShown) {
    item->_SetPos(SPoint(x, 0));
    x += m_fCellWidth + m_fPitch;
  }
}
