/*
 * Checks a single element: its defaults, how its screen position sums its ancestors, how colour
 * bytes are packed, how hit testing treats edges and rotation, and which events its handlers fire.
 * An EventRecorder watches an element under a name and logs each fired event as name:event, so a
 * whole sequence is compared as one string. The copy, drag and destruction tests check which state
 * and links an element carries over or gives up.
 */
#include "engine/elements/element.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements/container.h"
#include "tests/engine/support/element_recorder.h"

namespace {

using NEngine::CDxContainer;
using NEngine::CDxElement;
using qvtest::Mouse;

TEST(ElementTest, NewElementHasTheDocumentedDefaults) {
  CDxElement e;
  EXPECT_EQ(e.GetEleType(), NEngine::DX_ELE_ELEMENT);
  EXPECT_FALSE(e.IsContainer());
  EXPECT_EQ(e._GetSize(), SSize(0, 0));
  EXPECT_EQ(e._GetPos(), SPoint(0, 0));
  EXPECT_EQ(e._GetRot().GetRadian(), 0.0f);
  EXPECT_EQ(e._GetAxis(), SPoint(0, 0));
  EXPECT_EQ(e._GetParent(), nullptr);
  EXPECT_TRUE(e._GetVisiable());
  EXPECT_FALSE(e._GetEnableMouse());
  EXPECT_FALSE(e._GetEnableDrag());
  EXPECT_FALSE(e._GetEnableFocus());
  EXPECT_EQ(e.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(e._GetUserData(), 0u);
  EXPECT_TRUE(e._GetEnable());
}

TEST(ElementTest, RealPointAddsEveryAncestorsPositionAndRectsFollowIt) {
  CDxContainer outer, inner;
  CDxElement e;
  outer._SetPos(SPoint(100, 50));
  inner._SetPos(SPoint(10, 5));
  e._SetPos(SPoint(1, 2));
  e._SetSize(SSize(30, 20));
  outer.AddChild(&inner);
  inner.AddChild(&e);
  // 100 + 10 + 1 = 111 and 50 + 5 + 2 = 57.
  EXPECT_EQ(e.GetRealPoint(), SPoint(111, 57));
  EXPECT_EQ(e.GetRealX(), 111.0f);
  EXPECT_EQ(e.GetRealY(), 57.0f);
  // The local rectangle is own position plus size; the absolute one starts at the real point: 111
  // + 30 = 141 and 57 + 20 = 77.
  EXPECT_EQ(e._GetRect(), SRect(1, 2, 31, 22));
  EXPECT_EQ(e._GetAbsRect(), SRect(111, 57, 141, 77));
  // A rotation does not change the position sum.
  inner._SetRot(NEngine::CAngle(1.0f));
  EXPECT_EQ(e.GetRealPoint(), SPoint(111, 57));
}

struct ColourCase {
  const char* what;
  std::function<void(CDxElement&)> act;
  DWORD color;
  DWORD rgb;
  unsigned alpha;
};

TEST(ElementTest, ColourSettersKeepTheirBytes) {
  const ColourCase cases[] = {
      {"SetColor takes ARGB", [](CDxElement& e) { e.SetColor(0x80112233u); }, 0x80112233u, 0x112233u, 0x80},
      {"SetRgb keeps alpha when the top byte is 0",
       [](CDxElement& e) {
         e._SetAlpha(128);
         // The top byte of 0x00FF0000 is zero, so the alpha of 128 set before survives.
         e.SetRgb(0x00FF0000u);
       },
       0x80FF0000u, 0xFF0000u, 128},
      {"SetRgb ors the top byte into alpha",
       [](CDxElement& e) {
         e._SetAlpha(0x0F);
         // 0x30 | 0x0F gives 0x3F as the new alpha.
         e.SetRgb(0x30000000u | 0x00123456u);
       },
       0x3F123456u, 0x123456u, 0x3F},
      {"_SetAlpha keeps the colour",
       [](CDxElement& e) {
         e.SetColor(0xFF405060u);
         e._SetAlpha(7);
       },
       0x07405060u, 0x405060u, 7},
  };
  for (const auto& c : cases) {
    CDxElement e;
    c.act(e);
    EXPECT_EQ(e.GetColor(), c.color) << c.what;
    EXPECT_EQ(e.GetRgb(), c.rgb) << c.what;
    EXPECT_EQ(e._GetAlpha(), c.alpha) << c.what;
  }
}

TEST(ElementTest, ComponentBytesRoundHalfUpAndClamp) {
  EXPECT_EQ(CDxElement::ComponentToByte(0.0f), 0);
  EXPECT_EQ(CDxElement::ComponentToByte(-3.0f), 0);
  EXPECT_EQ(CDxElement::ComponentToByte(1.0f), 255);
  EXPECT_EQ(CDxElement::ComponentToByte(7.0f), 255);
  EXPECT_EQ(CDxElement::ComponentToByte(0.5f), 128);  // 127.5 + 0.5
  // 1/255 * 255 + 0.5 is about 1.5, truncated to 1.
  EXPECT_EQ(CDxElement::ComponentToByte(1.0f / 255), 1);
  // A NaN input ends as 0, like any value below zero.
  EXPECT_EQ(CDxElement::ComponentToByte(NAN), 0);
}

struct HitCase {
  SPoint point;
  bool hit;
};

TEST(ElementTest, IsHitIncludesEveryEdgeAndTurnsThePointIntoOwnCoordinates) {
  CDxElement e;
  e._SetPos(SPoint(10, 20));
  e._SetSize(SSize(30, 40));
  // Points on the left, right, top and bottom edges (x 10 or 40, y 20 or 60) all count as hits.
  const HitCase cases[] = {{{10, 20}, true},  {{40, 60}, true},  {{40, 20}, true},   {{10, 60}, true},
                           {{25, 40}, true},  {{9.9f, 30}, false}, {{41, 30}, false}, {{20, 60.5f}, false}};
  for (const auto& c : cases) {
    SPoint p = c.point;
    EXPECT_EQ(e.IsHit(p), c.hit) << c.point.x << "," << c.point.y;
    // IsHit takes the point by reference and leaves it in the element's own coordinates whether or
    // not it hits.
    EXPECT_EQ(p, c.point - SPoint(10, 20));
  }
}

TEST(ElementTest, QuarterTurnAroundTheCentreHitsTheTurnedAreaOnly) {
  // 100 x 20 bar centred on (50, 10); turned a quarter it stands from (40, -40) to (60, 60).
  CDxElement e;
  e._SetSize(SSize(100, 20));
  // The axis is in the element's own coordinates, so the bar turns about its centre while its
  // position stays (0, 0).
  e._SetAxis(SPoint(50, 10));
  e._SetRot(NEngine::CAngle(static_cast<float>(M_PI / 2)));
  // (50, -30) lies in the turned bar's x range 40..60 and y range -40..60; (5, 10) lies only in
  // the unturned 0..100 by 0..20.
  SPoint inTurned(50, -30), inOriginalOnly(5, 10), centre(50, 10), lowEnd(55, 55);
  EXPECT_TRUE(e.IsHit(inTurned));
  EXPECT_FALSE(e.IsHit(inOriginalOnly));
  EXPECT_TRUE(e.IsHit(centre));
  EXPECT_TRUE(e.IsHit(lowEnd));
}

TEST(ElementTest, CaptureNeedsMouseEnabledVisibleFiringAndAHit) {
  CDxElement e;
  e._SetSize(SSize(10, 10));
  CSafePtrArray<CDxElement> hits;
  EXPECT_FALSE(e.CaptureMouseEvent(SPoint(5, 5), hits)) << "mouse is off on a new element";
  e._SetEnableMouse(true);
  EXPECT_TRUE(e.CaptureMouseEvent(SPoint(5, 5), hits));
  // A successful capture appends the element once.
  EXPECT_EQ(hits.GetSize(), 1);
  EXPECT_FALSE(e.CaptureMouseEvent(SPoint(15, 5), hits));
  e._SetEnable(false);
  EXPECT_FALSE(e.CaptureMouseEvent(SPoint(5, 5), hits));
  e._SetEnable(true);
  e._SetVisiable(false);
  EXPECT_FALSE(e.CaptureMouseEvent(SPoint(5, 5), hits));
  // Failed captures add nothing, so the list still holds its one entry.
  EXPECT_EQ(hits.GetSize(), 1);
}

TEST(ElementTest, HandlersFireTheirNamesWithThemselvesAsObject) {
  CDxElement e;
  qvtest::EventRecorder recorder;
  recorder.Watch(&e, "e");
  NEngine::SMouseEvent m = Mouse(3, 4);
  e.OnMouseMoved(m);
  e.OnMouseWheeled(m);
  e.OnLButtonDown(m);
  e.OnLButtonUp(m);
  e.OnLButtonClick(m);
  e.OnLButtonDblclk(m);
  e.OnRButtonDown(m);
  e.OnRButtonUp(m);
  e.OnMButtonDown(m);
  e.OnMButtonUp(m);
  e.OnMouseHover(m);
  e.OnMouseLeave(m);
  // The focus and char handlers answer true but fire nothing, so they are absent from the log.
  EXPECT_TRUE(e.OnEnterFocus(m));
  EXPECT_TRUE(e.OnLeaveFocus(m));
  EXPECT_TRUE(e.OnChar(qvtest::Key('a')));
  e.OnKeyDown(qvtest::Key('a'));
  e.OnKeyUp(qvtest::Key('a'));
  EXPECT_EQ(recorder.Take(),
            "e:EVT_MOVE e:EVT_WHEEL e:EVT_LDOWN e:EVT_LUP e:EVT_LCLICK e:EVT_LDBLCLK e:EVT_RDOWN e:EVT_RUP "
            "e:EVT_MDOWN e:EVT_MUP e:EVT_HOVER e:EVT_LEAVE e:EVT_KEYDOWN e:EVT_KEYUP");
  // mouseEvents keeps every fired mouse event; each names e as its object and carries the point
  // the handler got.
  for (const auto& fired : recorder.mouseEvents) {
    EXPECT_EQ(fired.m_pObject, &e);
    EXPECT_EQ(fired.m_fX, 3.0f);
  }
}

TEST(ElementTest, FireMouseEventFiresUnderTheNameStoredInTheEvent) {
  CDxElement e;
  qvtest::EventRecorder recorder;
  recorder.Watch(&e, "e");
  NEngine::SMouseEvent m;
  m.m_strEventName = NEngine::EVT_MUP;
  EXPECT_EQ(e.FireMouseEvent(m), NEngine::TR_HANDLED);
  EXPECT_EQ(recorder.Take(), "e:EVT_MUP");
  e._SetEnable(false);
  // With firing off the event is not sent and the answer is TR_UNHANDLED.
  EXPECT_EQ(e.FireMouseEvent(m), NEngine::TR_UNHANDLED);
}

TEST(ElementTest, DragMoveWithoutCallbackMovesAndWithOneStays) {
  CDxElement e;
  // No callback is attached, so the element moves to the event point.
  e.OnMouseDragMove(Mouse(30, 40));
  EXPECT_EQ(e._GetPos(), SPoint(30, 40));

  qvtest::EventRecorder recorder;
  recorder.Watch(&e, "e");
  e.OnMouseDragMove(Mouse(1, 2));
  EXPECT_EQ(e._GetPos(), SPoint(30, 40)) << "a callback answering 0 takes the move over";
  recorder.dragAnswer = NEngine::TR_UNHANDLED;
  e.OnMouseDragMove(Mouse(5, 6));
  EXPECT_EQ(e._GetPos(), SPoint(5, 6));
}

TEST(ElementTest, PressingADraggableHandleOfADraggablePanelRaisesThePanel) {
  CDxContainer top, panel, other;
  CDxElement handle;
  top.AddChild(&panel);
  top.AddChild(&other);
  panel.AddChild(&handle);
  // Nothing rises until both the pressed element and its parent are draggable; then the parent
  // moves to the last index of top.
  handle.OnLButtonDown(Mouse(0, 0));
  EXPECT_EQ(top.GetChildIndex(&panel), 0u) << "nothing draggable yet";
  handle._SetEnableDrag(true);
  handle.OnLButtonDown(Mouse(0, 0));
  EXPECT_EQ(top.GetChildIndex(&panel), 0u) << "the panel is not draggable";
  panel._SetEnableDrag(true);
  handle.OnLButtonDown(Mouse(0, 0));
  EXPECT_EQ(top.GetChildIndex(&panel), 1u);
}

TEST(ElementTest, CopyTakesStateButNoCallbacksAndNoParent) {
  CDxContainer parent;
  CDxElement source;
  parent.AddChild(&source);
  source._SetPos(SPoint(4, 5));
  source._SetSize(SSize(6, 7));
  source._SetRot(NEngine::CAngle(0.5f));
  source._SetAxis(SPoint(1, 1));
  source.SetColor(0x80102030u);
  source._SetEnableMouse(true);
  source._SetEnableDrag(true);
  source._SetUserData(99);
  source._SetEnable(false);
  qvtest::EventRecorder recorder;
  recorder.Watch(&source, "source");

  CDxElement copy(source);
  EXPECT_EQ(copy._GetPos(), SPoint(4, 5));
  EXPECT_EQ(copy._GetSize(), SSize(6, 7));
  EXPECT_EQ(copy._GetRot().GetRadian(), 0.5f);
  EXPECT_EQ(copy.GetColor(), 0x80102030u);
  EXPECT_TRUE(copy._GetEnableMouse());
  EXPECT_TRUE(copy._GetEnableDrag());
  EXPECT_EQ(copy._GetUserData(), 99u);
  EXPECT_TRUE(copy._GetEnable()) << "a copy starts with firing enabled";
  EXPECT_EQ(copy._GetParent(), nullptr);
  EXPECT_EQ(parent.GetChildCount(), 1u);
  copy.OnLButtonDown(Mouse(0, 0));
  EXPECT_EQ(recorder.Take(), "") << "the copy carries no callback";

  CDxElement assigned;
  recorder.Watch(&assigned, "assigned");
  assigned = source;
  assigned.OnLButtonUp(Mouse(0, 0));
  EXPECT_EQ(recorder.Take(), "assigned:EVT_LUP") << "assignment keeps the target's own callbacks";
  EXPECT_EQ(assigned._GetUserData(), 99u);
}

TEST(ElementTest, DestroyingAnElementTakesItOutOfItsParent) {
  CDxContainer parent;
  auto* e = new CDxElement;
  parent.AddChild(e);
  EXPECT_EQ(parent.GetChildCount(), 1u);
  // The element's destructor takes it out of its parent's list, so the container no longer counts
  // it.
  delete e;
  EXPECT_EQ(parent.GetChildCount(), 0u);
}

}  // namespace
