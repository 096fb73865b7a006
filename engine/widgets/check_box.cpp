/*
 * Keeps a two-state tick picture in step with a stored state by clipping half of one strip, and
 * turns presses on a separate invisible image into its own "EVT_LCLICK". InitCheck adds the
 * children, loads the strip and hooks the press area. Each state change goes through
 * UpdateCheckBox, which also unticks a bound partner. A box bound to a partner stays ticked when
 * pressed, so only ticking the other box of the pair unticks it.
 */
#include "engine/widgets/check_box.h"

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"

namespace NEngine {

namespace {
// Label offset from the box's left edge, in pixels.
constexpr float kLabelX = 18;
constexpr DWORD kLabelColour = 0xFF000000;
}  // namespace

CCheckBox::CCheckBox() : m_byEnable(1), m_byCheck(0), m_pBindBox(nullptr) {}

CCheckBox::~CCheckBox() {
  // Bound pairs are built by binding both boxes; the survivor must not keep a dangling partner.
  if (m_pBindBox && m_pBindBox->m_pBindBox == this) m_pBindBox->m_pBindBox = nullptr;
}

// The partner pointer is copied as is; the partner still points at the source, not at the copy.
CCheckBox::CCheckBox(const CCheckBox& other)
    : CDxContainer(other),
      m_byEnable(other.m_byEnable),
      m_byCheck(other.m_byCheck),
      m_imgCheck(other.m_imgCheck),
      m_imgEvent(other.m_imgEvent),
      m_pBindBox(other.m_pBindBox),
      m_txtLabel(other.m_txtLabel) {}

CCheckBox& CCheckBox::operator=(const CCheckBox& other) {
  if (this == &other) return *this;
  CDxContainer::operator=(other);
  m_byEnable = other.m_byEnable;
  m_byCheck = other.m_byCheck;
  m_imgCheck = other.m_imgCheck;
  m_imgEvent = other.m_imgEvent;
  m_pBindBox = other.m_pBindBox;
  m_txtLabel = other.m_txtLabel;
  return *this;
}

void CCheckBox::AddOnce(CDxElement* element) {
  if (GetChildIndex(element) == kNoChild) AddChild(element);
}

// The press area is sized to half the strip's real width, which is one cell, and only its presses
// reach OnLClickEvent.
void CCheckBox::InitCheck(const char* picture, const char* label, SSize labelSize) {
  if (picture == nullptr) return;
  AddOnce(&m_imgCheck);
  AddOnce(&m_imgEvent);
  if (label != nullptr && label[0] != '\0') {
    AddOnce(&m_txtLabel);
    m_txtLabel._SetPos(SPoint(kLabelX, 0));
    m_txtLabel._SetSize(labelSize);
    m_txtLabel.SetAlignVertical(ALIGN_VCENTER);
    m_txtLabel.SetAlignHorizontal(ALIGN_LEFT);
    m_txtLabel.SetColor(kLabelColour);
    m_txtLabel.SetText(label);
  }
  m_imgCheck.LoadResource(picture);
  const SSize real = m_imgCheck.GetRealSize();
  m_imgEvent._SetSize(SSize(real.width / 2, real.height));
  m_imgEvent.HookEvent(EVT_LCLICK, TCallBack(&CCheckBox::OnLClickEvent, this));
  UpdateCheckBox();
  m_imgEvent._SetEnableMouse(true);
  _SetEnableMouse(true);
}

void CCheckBox::ViseEventW(float extra) {
  const SSize real = m_imgCheck.GetRealSize();
  m_imgEvent._SetSize(SSize(real.width / 2 + extra, real.height));
}

void CCheckBox::SetCheck(unsigned char check) {
  m_byCheck = check;
  UpdateCheckBox();
}

void CCheckBox::SetEnable(bool enable) { m_byEnable = enable ? 1 : 0; }

void CCheckBox::SetVisible(bool visible) { _SetVisiable(visible); }

// Binds only this side; for a pair, each box must be bound to the other.
void CCheckBox::BindBox(CCheckBox* partner) { m_pBindBox = partner; }

// Strip 32 wide: unticked shows x 0 to 16, ticked shows x 16 to 32. The partner is set to 0 before
// its update, so its own update does not come back here.
void CCheckBox::UpdateCheckBox() {
  const SSize real = m_imgCheck.GetRealSize();
  if (m_byCheck == 0) {
    m_imgCheck.SetCliperRect(SRect(0, 0, real.width / 2, real.height));
  } else if (m_byCheck == 1) {
    if (m_pBindBox) {
      m_pBindBox->m_byCheck = 0;
      m_pBindBox->UpdateCheckBox();
    }
    m_imgCheck.SetCliperRect(SRect(real.width / 2, 0, real.width, real.height));
  }
}

// A ticked box with a partner ignores the press. Otherwise it toggles, and the fired event is a
// copy of the press, or a default mouse event when the args are not one, with the box as its
// object.
TResult CCheckBox::OnLClickEvent(const CEventArgs& args) {
  if (!m_byEnable) return TR_HANDLED;
  if (m_byCheck == 1 && m_pBindBox) return TR_HANDLED;
  m_byCheck = m_byCheck == 0 ? 1 : 0;
  UpdateCheckBox();
  const SMouseEvent* press = dynamic_cast<const SMouseEvent*>(&args);
  SMouseEvent copy = press ? *press : SMouseEvent();
  copy.m_pObject = this;
  FireEvent(EVT_LCLICK, copy);
  return TR_HANDLED;
}

}  // namespace NEngine
