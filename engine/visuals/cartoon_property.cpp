/*
 * Implements each property kind: Apply sets the value on an element, and Add, Sub and Div do the
 * arithmetic that tweens are built from. Each arithmetic override uses dynamic_cast to check the
 * other value's kind, and the base versions do nothing. So a kind without overrides, such as
 * PropertyBerth, keeps its value through that arithmetic. The two nested-animation kinds start the
 * element's run through CCartoonEx's private members. Propertys owns its values and copies by
 * cloning them.
 */
#include "engine/visuals/cartoon_property.h"

#include "engine/base/truncate.h"
#include "engine/elements/berth.h"
#include "engine/elements/element.h"
#include "engine/visuals/cartoon.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/number_image.h"

namespace NEngine {
namespace {

// Integer arithmetic that wraps at 32 bits instead of overflowing.
int32_t WrapAdd(int32_t a, int32_t b) {
  // Going through unsigned makes overflow defined, modulo 2^32: 2147483647 + 1 gives -2147483648
  // instead of undefined behaviour.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

// Left empty so kinds without arithmetic, such as placement and nested animations, pass through
// tween steps unchanged.
void PropertyBase::Add(const PropertyBase&) {}
void PropertyBase::Sub(const PropertyBase&) {}
void PropertyBase::Div(int) {}

void PropertyPos::Apply(CDxElement* element) {
  if (element) element->_SetPos(m_Value);
}
void PropertyPos::Add(const PropertyBase& other) {
  if (const PropertyPos* same = dynamic_cast<const PropertyPos*>(&other)) m_Value = m_Value + same->m_Value;
}
void PropertyPos::Sub(const PropertyBase& other) {
  if (const PropertyPos* same = dynamic_cast<const PropertyPos*>(&other)) m_Value = m_Value - same->m_Value;
}
void PropertyPos::Div(int n) {
  // Divides both coordinates, e.g. a difference of (30, 60) over 3 steps gives (10, 20). A divisor
  // of 0 leaves the full difference as the step.
  if (n != 0) m_Value = m_Value / static_cast<float>(n);
}

void PropertySize::Apply(CDxElement* element) {
  if (element) element->_SetSize(m_Value);
}
void PropertySize::Add(const PropertyBase& other) {
  if (const PropertySize* same = dynamic_cast<const PropertySize*>(&other)) m_Value = m_Value + same->m_Value;
}
void PropertySize::Sub(const PropertyBase& other) {
  if (const PropertySize* same = dynamic_cast<const PropertySize*>(&other)) m_Value = m_Value - same->m_Value;
}
void PropertySize::Div(int n) {
  if (n != 0) m_Value = m_Value / static_cast<float>(n);
}

void PropertyAlpha::Apply(CDxElement* element) {
  if (element) element->_SetAlpha(m_Value);
}
void PropertyAlpha::Add(const PropertyBase& other) {
  if (const PropertyAlpha* same = dynamic_cast<const PropertyAlpha*>(&other))
    m_Value = static_cast<unsigned char>(m_Value + same->m_Value);
}
void PropertyAlpha::Sub(const PropertyBase& other) {
  if (const PropertyAlpha* same = dynamic_cast<const PropertyAlpha*>(&other))
    m_Value = static_cast<unsigned char>(m_Value - same->m_Value);
}
void PropertyAlpha::Div(int n) {
  // Integer division truncates: 100 / 3 gives a step of 33.
  if (n != 0) m_Value = static_cast<unsigned char>(static_cast<int>(m_Value) / n);
}

void PropertyIndexRect::Apply(CDxElement* element) {
  CIndexImage* strip = dynamic_cast<CIndexImage*>(element);
  // Negative cells and elements that are not strips are ignored.
  if (!strip || m_Value < 0) return;
  const DWORD columns = strip->GetColumnCount();
  // A strip without columns is skipped so the division and modulo below never divide by 0.
  if (columns == 0) return;
  const DWORD index = static_cast<DWORD>(m_Value);
  // Cells count row by row: with 4 columns, cell 9 is row 2, column 1.
  strip->SetImage(index / columns, index % columns);
}
void PropertyIndexRect::Add(const PropertyBase& other) {
  if (const PropertyIndexRect* same = dynamic_cast<const PropertyIndexRect*>(&other))
    m_Value = WrapAdd(m_Value, same->m_Value);
}
void PropertyIndexRect::Sub(const PropertyBase& other) {
  if (const PropertyIndexRect* same = dynamic_cast<const PropertyIndexRect*>(&other))
    m_Value = WrapSub(m_Value, same->m_Value);
}
void PropertyIndexRect::Div(int n) {
  // Integer division truncates toward zero, so -7 / 2 gives -3.
  if (n == 0) return;
  // INT_MIN / -1 does not fit: it wraps back to INT_MIN as 32-bit hardware division would.
  m_Value = static_cast<int32_t>(static_cast<int64_t>(m_Value) / n);
}

void PropertyNum::Apply(CDxElement* element) {
  // Truncate drops the fraction before showing: 2.9 shows 2.
  if (CNumberImage* number = dynamic_cast<CNumberImage*>(element)) number->ShowNumber(Truncate(m_Value));
}
void PropertyNum::Add(const PropertyBase& other) {
  if (const PropertyNum* same = dynamic_cast<const PropertyNum*>(&other)) m_Value += same->m_Value;
}
void PropertyNum::Sub(const PropertyBase& other) {
  if (const PropertyNum* same = dynamic_cast<const PropertyNum*>(&other)) m_Value -= same->m_Value;
}
void PropertyNum::Div(int n) {
  if (n != 0) m_Value /= static_cast<float>(n);
}

void PropertyBerth::Apply(CDxElement* element) {
  if (!element) return;
  // Flags that are not listed, including the default 0, change nothing.
  switch (m_nFlag) {
    case 1:
      BerthRight(element, m_fA, m_fB);
      break;
    case 3:
      BerthBottom(element, m_fA, m_fB);
      break;
    case 4:
      BerthMidX(element, m_fA, m_fB);
      break;
    case 5:
      BerthMidY(element, m_fA, m_fB);
      break;
    default:
      break;
  }
}

void PropertyCartoon::Apply(CDxElement* element) {
  CCartoonEx* nested = dynamic_cast<CCartoonEx*>(element);
  // The nested animation needs an owner and must not be that owner; otherwise it would be its own
  // running child.
  if (!nested || !m_pOwner || nested == m_pOwner) return;
  m_pOwner->AddRunningChild(nested);
  // The step count PrePlay returns is not used here, since the owner's own steps advance the
  // child.
  nested->PrePlay(0, -1, false);
}

void PropertyCartoonEx::Apply(CDxElement* element) {
  CCartoonEx* nested = dynamic_cast<CCartoonEx*>(element);
  if (!nested) return;
  // PrePlay's step count (-1 for ever, 0 or less when already complete) is passed straight on as
  // the length of the child's own timer run.
  nested->StartOwnTimer(nested->PrePlay(0, -1, false));
}

Propertys::~Propertys() { RemoveAll(); }

// Starts from an empty list and fills it through assignment, so every value is cloned.
Propertys::Propertys(const Propertys& other) { *this = other; }

Propertys& Propertys::operator=(const Propertys& other) {
  // Without this check, RemoveAll would delete the source's values before they could be cloned.
  if (this == &other) return *this;
  RemoveAll();
  for (int i = 0; i < other.GetSize(); ++i) Add(other[i]->Clone());
  return *this;
}

void Propertys::Add(PropertyBase* property) {
  if (property) m_List.Add(property);
}

void Propertys::RemoveAll() {
  // The array is emptied after deleting, so it never keeps pointers to freed values.
  for (int i = 0; i < m_List.GetSize(); ++i) delete m_List[i];
  m_List.RemoveAll();
}

}  // namespace NEngine
