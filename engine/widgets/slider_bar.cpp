/*
 * Turns a two-cell thumb picture and a track picture into a horizontal slider whose value is the
 * thumb's place as a percentage of its travel. InitSliderBar measures both pictures, places them
 * and hooks the press on the track and the release and moves on the UI root. A press starts the
 * drag and moves the thumb, each move during a drag moves it again and tells the sink, and the
 * release stores the value and tells the sink once more. m_nDragging is the only state shared
 * between the three mouse handlers.
 */
#include "engine/widgets/slider_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"

namespace NEngine {

CSliderBar::CSliderBar()
    : m_fThumbY(0),
      m_fTravel(0),
      m_fThumbWidth(0),
      m_fThumbHeight(0),
      m_nDragging(0),
      m_byValue(0),
      m_pSink(nullptr) {}

CSliderBar::~CSliderBar() { UnhookRoot(); }

CSliderBar::CSliderBar(const CSliderBar& other)
    : CDxContainer(other),
      m_fThumbY(other.m_fThumbY),
      m_fTravel(other.m_fTravel),
      m_fThumbWidth(other.m_fThumbWidth),
      m_fThumbHeight(other.m_fThumbHeight),
      m_imgThumb(other.m_imgThumb),
      m_imgTrack(other.m_imgTrack),
      m_nDragging(other.m_nDragging),
      m_byValue(other.m_byValue),
      m_pSink(other.m_pSink) {}

CSliderBar& CSliderBar::operator=(const CSliderBar& other) {
  if (this == &other) return *this;
  CDxContainer::operator=(other);
  m_fThumbY = other.m_fThumbY;
  m_fTravel = other.m_fTravel;
  m_fThumbWidth = other.m_fThumbWidth;
  m_fThumbHeight = other.m_fThumbHeight;
  m_imgThumb = other.m_imgThumb;
  m_imgTrack = other.m_imgTrack;
  m_nDragging = other.m_nDragging;
  m_byValue = other.m_byValue;
  m_pSink = other.m_pSink;
  return *this;
}

void CSliderBar::UnhookRoot() {
  if (CUIRoot* root = CUIRoot::SingletonPtr()) {
    root->UnHookEvent(EVT_LUP, this);
    root->UnHookEvent(EVT_MOVE, this);
  }
}

void CSliderBar::InitSliderBar(const char* track, const char* thumb) {
  if (track == nullptr || thumb == nullptr) return;
  // The child checks keep a second initialisation from adding either picture twice.
  if (GetChildIndex(&m_imgTrack) == kNoChild) AddChild(&m_imgTrack);
  if (GetChildIndex(&m_imgThumb) == kNoChild) AddChild(&m_imgThumb);
  m_imgThumb.LoadResource(thumb);
  m_imgTrack.LoadResource(track);

  const SSize thumbSize = m_imgThumb.GetRealSize();
  const SSize trackSize = m_imgTrack.GetRealSize();
  // The strip holds two cells side by side, so one cell is half its width: a 40-pixel strip gives
  // 20-pixel cells.
  m_fThumbWidth = thumbSize.width / 2;
  m_fThumbHeight = thumbSize.height;
  // The thumb's left edge runs from 0 to the track width less one cell: a 200-pixel track with
  // 20-pixel cells gives a travel of 180.
  m_fTravel = trackSize.width - thumbSize.width / 2;
  // Centres the thumb vertically: a 30-pixel track and a 20-pixel thumb put it at y 5.
  m_fThumbY = (trackSize.height - thumbSize.height) / 2;

  m_imgTrack._SetPos(SPoint(0, 0));
  m_imgThumb._SetPos(SPoint(0, m_fThumbY));
  ShowThumbCell(false);

  if (CUIRoot* root = CUIRoot::SingletonPtr()) {
    // A second initialisation must not leave the slider hooked twice.
    UnhookRoot();
    root->HookEvent(EVT_LUP, TCallBack(&CSliderBar::OnMouseLUp, this));
    root->HookEvent(EVT_MOVE, TCallBack(&CSliderBar::OnMouseMove, this));
  }
  m_imgTrack.HookEvent(EVT_LDOWN, TCallBack(&CSliderBar::OnMouseDown, this));

  _SetSize(trackSize);
  _SetEnableMouse(true);
  m_imgTrack._SetEnableMouse(true);
}

void CSliderBar::ShowThumbCell(bool pressed) {
  const float left = pressed ? m_fThumbWidth : 0;
  // Clips the strip to one cell, the left cell when released and the right one when pressed.
  m_imgThumb.SetCliperRect(SRect(left, 0, left + m_fThumbWidth, m_fThumbHeight));
}

void CSliderBar::FollowPointer(const CEventArgs& args) {
  const SMouseEvent* mouse = dynamic_cast<const SMouseEvent*>(&args);
  if (!mouse) return;
  // Centres the cell under the pointer in slider coordinates: slider left 100, pointer at 150 and
  // a 20-pixel cell give x 40, which is then held within 0 to the travel.
  float x = mouse->m_fX - m_fThumbWidth / 2 - _GetAbsRect().left;
  x = std::max(std::min(x, m_fTravel), 0.0f);
  m_imgThumb._SetPos(SPoint(x, m_fThumbY));
}

unsigned char CSliderBar::ComputeValue() const {
  // Without travel (no track yet, or a thumb as wide as the track) the thumb cannot move.
  if (!(m_fTravel > 0)) return 0;
  // A thumb at x 90 on a travel of 180 gives 50.
  const float percent = std::trunc(m_imgThumb._GetX() * 100 / m_fTravel);
  return static_cast<unsigned char>(static_cast<int32_t>(percent) & 0xFF);
}

TResult CSliderBar::OnMouseDown(const CEventArgs& args) {
  m_nDragging = 1;
  ShowThumbCell(true);
  // The press moves the thumb but neither stores the value nor tells the sink.
  FollowPointer(args);
  return TR_HANDLED;
}

TResult CSliderBar::OnMouseMove(const CEventArgs& args) {
  // The root hub delivers every pointer move, so moves outside a drag are ignored here.
  if (!m_nDragging) return TR_HANDLED;
  FollowPointer(args);
  if (m_pSink) m_pSink->OnSliderChange(this);
  return TR_HANDLED;
}

TResult CSliderBar::OnMouseLUp(const CEventArgs&) {
  if (!m_nDragging) return TR_HANDLED;
  ShowThumbCell(false);
  m_nDragging = 0;
  // The value is stored before the sink is told, so the sink reads the released place.
  m_byValue = ComputeValue();
  if (m_pSink) m_pSink->OnSliderChange(this);
  return TR_HANDLED;
}

unsigned char CSliderBar::GetValue() {
  // A slider whose track gives the thumb no travel keeps the value it was given: it could only
  // read 0 from the thumb's place, and a stored value would be lost.
  if (m_fTravel > 0) m_byValue = ComputeValue();
  return m_byValue;
}

void CSliderBar::SetValue(unsigned char value) {
  m_byValue = value;
  // A value of 50 on a travel of 180 puts the thumb at x 90.
  m_imgThumb._SetPos(SPoint(m_fTravel * value / 100, m_fThumbY));
  ShowThumbCell(false);
}

void CSliderBar::SetSliderSink(ISliderSink* sink) {
  if (sink) m_pSink = sink;
}

}  // namespace NEngine
