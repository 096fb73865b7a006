/*
 * Builds and drives the pet settings panel. InitSetting must run first: it adds every child, loads
 * the pictures and hooks the strip and the buttons to the handlers. ViseAvially fills the head
 * items in pet order with the available pets. OnCrossEvent scrolls between showing items 0 to 4
 * and items 1 to 5, which it only does once all six pets are available. Mouse moves and presses on
 * the strip are turned into an item by ItemAt. A press selects that item's pet and shows its
 * portrait, and apply fires SettingEvent with m_nSelected, which stays -1 while nothing is chosen.
 */
#include "expand/pets/attribute.h"

#include <cstdio>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "expand/bounded_text.h"
#include "expand/expand_events.h"
#include "expand/pets/pet_interfaces.h"
#include "expand/picture_loading.h"
#include "platform/windows.h"

namespace {

// Strip layout in panel units: head k starts at x 30 + 36k and is 28 wide, so an 8-unit gap
// follows each head.
constexpr float kStripX = 30, kStripY = 40, kStep = 36, kHead = 28;
// One portrait cell per pet, laid side by side in the portrait picture.
constexpr float kPortraitWidth = 86, kPortraitHeight = 106;

// Preloads the picture before the button is initialised from it, then places the button at its
// panel offset.
void InitButton(NEngine::CButton& button, const char* picture, const SPoint& at) {
  PreloadPicture(picture);
  button.Init(picture, 4, NEngine::BTN_RES_HORIZONTAL);
  button._SetPos(at);
}

}  // namespace

// No pet is selected and none counts as available until ViseAvially marks it.
CAttribute::CAttribute() : m_hWnd(nullptr), m_nSelected(-1), m_nAvailable{}, m_szName{} {}

CAttribute::~CAttribute() { RemoveAllChild(); }

bool CAttribute::InitSetting(HWND window) {
  NEngine::CDxElement* children[] = {&m_imgGround, &m_imgPortrait, &m_imgContent, &m_btnLeft,
                                     &m_btnRight,  &m_btnApply,    &m_btnClose,   &m_imgStrip};
  for (NEngine::CDxElement* child : children) AddChild(child);
  // Only the strip carries mouse hooks; the head items and highlight are found by x through
  // ItemAt, not by their own events.
  AddChild(&m_imgActive);
  for (CImageExtend& item : m_Items) AddChild(&item);
  LoadPictureInto(m_imgGround, "pet\\panel\\ground.png");
  m_imgGround._SetEnableDrag(true);
  m_imgGround._SetEnableMouse(true);
  LoadPictureInto(m_imgContent, "pet\\panel\\content.png");
  m_imgContent._SetPos(SPoint(6, 235));
  LoadPictureInto(m_imgPortrait, "pet\\panel\\petstatic.png");
  m_imgPortrait._SetPos(SPoint(0, 100));
  // Hidden until Select clips it to a pet.
  m_imgPortrait._SetVisiable(false);
  m_imgStrip._SetPos(SPoint(kStripX, kStripY));
  m_imgStrip._SetSize(SSize(172, 28));
  m_imgStrip._SetEnableMouse(true);
  LoadPictureInto(m_imgActive, "pet\\panel\\active.png");
  m_imgActive._SetPos(SPoint(kStripX, 37));
  m_imgActive._SetVisiable(false);
  // All six items share the header picture; ViseAvially clips each one to its own pet's head.
  for (CImageExtend& item : m_Items) {
    LoadPictureInto(item, "pet\\panel\\header.png");
    item._SetVisiable(false);
  }
  // Only items 0 to 4 get a position here; item 5 is placed by PlaceItems(1) when scrolling right.
  PlaceItems(0);
  InitButton(m_btnLeft, "pet\\panel\\left.png", SPoint(7, 45));
  InitButton(m_btnRight, "pet\\panel\\right.png", SPoint(207, 45));
  InitButton(m_btnApply, "pet\\panel\\apply.png", SPoint(6, 270));
  InitButton(m_btnClose, "pet\\panel\\close.png", SPoint(174, 270));
  // The scroll buttons stay disabled until ViseAvially finds all six pets available.
  m_btnLeft.SetEnable(false);
  m_btnRight.SetEnable(false);
  // Kept for centring in ShowSetting; with nullptr the client size stays 0 by 0.
  m_hWnd = window;
  m_imgStrip.HookEvent(NEngine::EVT_MOVE, NEngine::TCallBack(&CAttribute::OnMouseShift, this));
  m_imgStrip.HookEvent(NEngine::EVT_LDOWN, NEngine::TCallBack(&CAttribute::OnMouseClick, this));
  m_btnLeft.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CAttribute::OnCrossLeft, this));
  m_btnRight.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CAttribute::OnCrossRight, this));
  m_btnApply.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CAttribute::OnApplyAlter, this));
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CAttribute::OnCloseEvent, this));
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // The panel takes the ground picture's size, which ShowSetting centres.
  _SetSize(m_imgGround._GetSize());
  return true;
}

// first must be 0 or 1 so that first + 4 stays within the six items; with first 1, item 5 lands at
// x 30 + 36 * 4 = 174.
void CAttribute::PlaceItems(int first) {
  for (int k = 0; k < kShownItems; ++k) m_Items[first + k]._SetPos(SPoint(kStripX + kStep * k, kStripY));
}

bool CAttribute::ShowSetting(bool show, unsigned short pet) {
  // Selection happens even when hiding; an unavailable or out-of-range pet keeps the previous
  // selection.
  if (pet < kPets && m_nAvailable[pet]) Select(static_cast<int16_t>(pet));
  _SetVisiable(show);
  if (!show) return true;
  m_btnApply.SetEnable(true);
  RECT client{0, 0, 0, 0};
  if (m_hWnd) GetClientRect(m_hWnd, &client);
  const float width = static_cast<float>(client.right - client.left), height = static_cast<float>(client.bottom - client.top);
  // Centred in the client area, then moved 110 right: a 800 by 600 client and a 240 by 300 panel
  // give (390, 150).
  _SetPos(SPoint(IntegralOf((width - _GetWidth()) / 2) + 110, IntegralOf((height - _GetHeight()) / 2)));
  return true;
}

bool CAttribute::ViseAvially(unsigned short pet, const char* name, bool available) {
  if (pet >= kPets) return false;
  // The name is stored even for an unavailable pet.
  m_nAvailable[pet] = available ? 1 : 0;
  CopyGbkBounded(m_szName[pet], name);
  int k = 0;
  for (CImageExtend& item : m_Items) {
    item._SetVisiable(false);
    item.m_nPet = -1;
  }
  // Each call resets the strip to the first five items, which matches the left button being
  // disabled below.
  PlaceItems(0);
  for (int p = 0; p < kPets; ++p) {
    if (!m_nAvailable[p]) continue;
    // The k-th available pet fills item k; with six pets at most, k stays within the array.
    CImageExtend& item = m_Items[k++];
    item._SetVisiable(true);
    item.m_nPet = static_cast<int16_t>(p);
    // Clips the shared header picture to pet p's head: pet 2 gives x 56 to 84.
    item.SetCliperRect(SRect(kHead * p, 0, kHead * p + kHead, kHead));
  }
  // Five heads fit; the sixth is reached with the right button.
  const bool all = k == kPets;
  m_btnRight.SetEnable(all);
  m_btnLeft.SetEnable(false);
  // With six heads, the sixth stays hidden until the right button scrolls to it.
  if (all) m_Items[kPets - 1]._SetVisiable(false);
  return true;
}

bool CAttribute::ViseSuccess(unsigned short pet, const char* name) {
  if (pet >= kPets || !name || !*name) return false;
  // Only the name changes; availability and the layout stay as they were.
  CopyGbkBounded(m_szName[pet], name);
  return true;
}

int CAttribute::ItemAt(float x) {
  // x is an absolute mouse x, so the panel's absolute left and the strip offset are taken off.
  const float offset = x - _GetAbsRect().left - kStripX;
  if (offset < 0) return -1;
  // Offset 80 gives slot 2 with 8 left over, inside the head; offset 101 gives slot 2 with 29 left
  // over, which falls in the gap and returns -1.
  const int k = static_cast<int>(offset / kStep);
  // The gap after each head belongs to no item.
  if (offset - k * kStep > kHead || k >= kShownItems) return -1;
  // When item 0 is hidden the strip shows items 1 to 5, so slot k maps to item k + 1; an item left
  // unfilled and hidden returns -1.
  const int item = m_Items[0]._GetVisiable() ? k : k + 1;
  return m_Items[item]._GetVisiable() ? item : -1;
}

void CAttribute::Select(int16_t pet) {
  m_nSelected = pet;
  m_imgPortrait._SetVisiable(true);
  // Both callers pass a pet from 0 to 5; pet 1 clips x 86 to 172, and the portrait is centred
  // across the ground picture at y 100.
  m_imgPortrait.SetCliperRect(SRect(kPortraitWidth * pet, 0, kPortraitWidth * pet + kPortraitWidth, kPortraitHeight));
  m_imgPortrait._SetPos(SPoint((m_imgGround._GetWidth() - kPortraitWidth) / 2, 100));
}

NEngine::TResult CAttribute::OnMouseShift(const NEngine::CEventArgs& args) {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  if (!mouse) return NEngine::TR_HANDLED;
  const int item = ItemAt(mouse->m_fX);
  if (item >= 0) {
    // The highlight sits 4 units left of the item; over a gap or an empty slot it stays where it
    // was.
    m_imgActive._SetPos(SPoint(m_Items[item]._GetX() - 4, 37));
    m_imgActive._SetVisiable(true);
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CAttribute::OnMouseClick(const NEngine::CEventArgs& args) {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  if (!mouse) return NEngine::TR_HANDLED;
  const int item = ItemAt(mouse->m_fX);
  // A press on the pet already selected changes nothing, so the apply button keeps its state.
  if (item < 0 || m_Items[item].m_nPet == m_nSelected) return NEngine::TR_HANDLED;
  m_btnApply.SetEnable(true);
  Select(m_Items[item].m_nPet);
  return NEngine::TR_HANDLED;
}

void CAttribute::OnCrossEvent(bool left) {
  // The highlight is hidden because the items under it shift.
  m_imgActive._SetVisiable(false);
  // Left acts only when scrolled right (item 0 hidden); right acts only when item 5 is hidden and
  // holds a pet.
  if (left && !m_Items[0]._GetVisiable()) {
    m_btnRight.SetEnable(true);
    m_btnLeft.SetEnable(false);
    m_Items[0]._SetVisiable(true);
    m_Items[kPets - 1]._SetVisiable(false);
    PlaceItems(0);
  } else if (!left && !m_Items[kPets - 1]._GetVisiable() && m_Items[kPets - 1].m_nPet >= 0) {
    m_btnLeft.SetEnable(true);
    m_btnRight.SetEnable(false);
    m_Items[kPets - 1]._SetVisiable(true);
    m_Items[0]._SetVisiable(false);
    PlaceItems(1);
  }
}

NEngine::TResult CAttribute::OnApplyAlter(const NEngine::CEventArgs&) {
  if (m_nSelected < 0 || m_nSelected >= kPets) return NEngine::TR_HANDLED;
  // Apply stays disabled after firing until another pet is pressed or the panel is shown again.
  m_btnApply.SetEnable(false);
  SettingEvent event(static_cast<uint16_t>(m_nSelected));
  FireEvent(SettingEvent::SettingEvt, event);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CAttribute::OnCloseEvent(const NEngine::CEventArgs&) {
  m_imgActive._SetVisiable(false);
  // Clearing the selection makes apply do nothing until a pet is chosen again.
  m_nSelected = -1;
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}
