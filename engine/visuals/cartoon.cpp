/*
 * Plays a frame-based animation. Each frame is a list of entries, and each entry pairs an element
 * with properties that are applied when the frame is shown. Builder methods grow the frame list
 * through BuildFrame and append entries, adding a per-frame step to the properties for tweens. An
 * entry marked as owner makes DeleteFrames delete its element along with every other entry that
 * names it. Play and GoToAndPlay set a range and a step count in PrePlay and start a game timer.
 * The timer runs ShowFrame once per interval, which hides the previous frame, shows the current
 * one and steps the nested animations listed as running.
 */
#include "engine/visuals/cartoon.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/visuals/image.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/number_image.h"

namespace NEngine {

// Timer id 100 is used for every start and kill; the animation starts stopped and hidden until a
// play makes it visible.
CCartoonEx::CCartoonEx()
    : CDxContainer(DX_ELE_CONTAINER),
      m_nLoop(0),
      m_nCurFrame(0),
      m_nFrameTime(0),
      m_wTimerID(100),
      m_bStop(true),
      m_nStartFrame(0),
      m_nEndFrame(0),
      m_nRemaining(0) {
  m_Timer.SetCallBackTimer(TCallBack(&CCartoonEx::OnGameTimer, this));
  _SetVisiable(false);
}

CCartoonEx::~CCartoonEx() {
  // The timer is killed first, so no late step touches frames that are being deleted.
  m_Timer.KillGameTimer(m_wTimerID);
  m_bStop = true;
  // The frames are detached from m_Frames before deletion, so the sweep that DeleteFrames makes
  // over the remaining frames finds nothing.
  CSafePtrArray<FrameDataList> lists(m_Frames);
  m_Frames.RemoveAll();
  DeleteFrames(lists);
  m_RunningChildren.RemoveAll();
}

void CCartoonEx::OnComplete() {
  CObjectEvent<CCartoonEx> event(this);
  FireEvent(CARTOON_COMPLETED, event);
}

TResult CCartoonEx::OnGameTimer(const TimerEvent& event) {
  // A step that arrives after the run ended (the timer outlived it) only removes the timer.
  if (m_bStop) {
    // The timer is killed by the id the event carries.
    m_Timer.KillGameTimer(event.m_wTimerID);
    return TR_HANDLED;
  }
  ShowFrame();
  return TR_HANDLED;
}

// ---- building frames ----

int CCartoonEx::BuildFrame(int start, int count) {
  // -1 appends. With 3 frames, BuildFrame(-1, 2) grows the list to 5 and returns 3. BuildFrame(1,
  // 2) needs only 3 frames, grows nothing and returns 1, so its entries join existing frames.
  if (start == -1) start = m_Frames.GetSize();
  if (start < 0) return -1;
  if (count < 0) count = 0;
  // The sum is taken in 64 bits, so start + count cannot overflow int before the limit check.
  const int64_t needed = static_cast<int64_t>(start) + count;
  if (needed > kMaxFrames) return -1;
  while (m_Frames.GetSize() < needed) m_Frames.Add(new FrameDataList);
  // The frame list only grows here; frames are never removed.
  return start;
}

bool CCartoonEx::AddNullFrame(int n) {
  // A count of zero or less adds nothing and still counts as success.
  if (n <= 0) return true;
  return BuildFrame(-1, n) >= 0;
}

FrameData* CCartoonEx::AddBaseFrame(CDxElement* element, int frame, const Propertys& properties) {
  // A missing list or element gives null and adds nothing; the new entry is appended, so it is the
  // last one in its frame.
  FrameDataList* list = m_Frames.GetAt(frame);
  if (!list || !element) return nullptr;
  FrameData* entry = new FrameData;
  entry->m_pElement = element;
  entry->m_Propertys = properties;
  list->Add(entry);
  return entry;
}

FrameData* CCartoonEx::AddBaseFrame(CDxElement* element, int frame) { return AddBaseFrame(element, frame, Propertys()); }

namespace {

// A property list holding one value.
Propertys One(PropertyBase* property) {
  Propertys list;
  list.Add(property);
  return list;
}

}  // namespace

FrameData* CCartoonEx::AddBaseFramePos(CDxElement* element, int frame, const SPoint& value) {
  return AddBaseFrame(element, frame, One(new PropertyPos(value)));
}

FrameData* CCartoonEx::AddBaseFrameSize(CDxElement* element, int frame, const SSize& value) {
  return AddBaseFrame(element, frame, One(new PropertySize(value)));
}

FrameData* CCartoonEx::AddBaseFrameAlpha(CDxElement* element, int frame, unsigned char value) {
  return AddBaseFrame(element, frame, One(new PropertyAlpha(value)));
}

FrameData* CCartoonEx::AddBaseFrameIndex(CDxElement* element, int frame, int value) {
  return AddBaseFrame(element, frame, One(new PropertyIndexRect(value)));
}

FrameData* CCartoonEx::AddBaseFrameNum(CDxElement* element, int frame, int value) {
  return AddBaseFrame(element, frame, One(new PropertyNum(static_cast<float>(value))));
}

FrameData* CCartoonEx::AddBaseFrameBerth(CDxElement* element, int frame, BerthFlag flag, float a, float b) {
  return AddBaseFrame(element, frame, One(new PropertyBerth(flag, a, b)));
}

bool CCartoonEx::AddFrameElement(CDxElement* element, int count, const Propertys& properties, int start) {
  if (!element) return false;
  const int frames = BuildFrame(start, count);
  if (frames < 0) return false;
  // The element stays hidden until a frame that names it is shown; a count of 0 still hides it and
  // succeeds.
  element->_SetVisiable(false);
  for (int i = 0; i < count; ++i) AddBaseFrame(element, frames + i, properties);
  return true;
}

bool CCartoonEx::AddFrameImage(const BaseString& name, const SPoint& point, int count, int start) {
  // Without an entry nobody would own the picture.
  if (count < 1) return false;
  const int frames = BuildFrame(start, count);
  if (frames < 0) return false;
  CDxImage* image = new CDxImage;
  // The image becomes a child before loading; if the load fails it is removed again and deleted.
  AddChild(image);
  if (!image->LoadResource(name)) {
    RemoveChild(image);
    delete image;
    return false;
  }
  image->_SetPos(point);
  for (int i = 0; i < count; ++i) {
    FrameData* entry = AddBaseFrame(image, frames + i);
    // Only the first entry owns the image, so DeleteFrames deletes it once even though count
    // entries name it.
    if (i == 0) entry->m_bOwn = true;
  }
  return true;
}

bool CCartoonEx::AddFrameIndexImage(const BaseString& name, int rows, int columns, const SPoint& point, int start) {
  // An empty grid has no cell to show and no size to cut.
  if (rows <= 0 || columns <= 0) return false;
  // The product is taken in 64 bits. Worked example: 2 rows by 3 columns gives 6 frames, showing
  // cells 0 to 5 in turn.
  const int64_t cells = static_cast<int64_t>(rows) * columns;
  if (cells > kMaxFrames) return false;
  CIndexImage* strip = new CIndexImage;
  AddChild(strip);
  strip->_SetPos(point);
  if (!strip->LoadResource(name, static_cast<DWORD>(rows), static_cast<DWORD>(columns))) {
    RemoveChild(strip);
    delete strip;
    return false;
  }
  const int count = static_cast<int>(cells);
  const int frames = BuildFrame(start, count);
  if (frames < 0) {
    RemoveChild(strip);
    delete strip;
    return false;
  }
  for (int i = 0; i < count; ++i) {
    FrameData* entry = AddBaseFrame(strip, frames + i, One(new PropertyIndexRect(i)));
    // Only the first entry owns the strip; the others just select their cell.
    if (i == 0) entry->m_bOwn = true;
  }
  return true;
}

bool CCartoonEx::AddFrameDirImage(const BaseString& folder, const SPoint& point, int start) {
  std::vector<CDxImage*> pictures;
  // Loads folder\1.png, folder\2.png and so on until the first failed load or until kMaxFrames
  // pictures are loaded.
  while (static_cast<int>(pictures.size()) < kMaxFrames) {
    CDxImage* image = new CDxImage;
    AddChild(image);
    if (!image->LoadResource(GetImageFileName(folder, static_cast<int>(pictures.size())))) {
      RemoveChild(image);
      delete image;
      break;
    }
    image->_SetPos(point);
    pictures.push_back(image);
  }
  // A folder where not even the first picture loads is a failure.
  const int frames = pictures.empty() ? -1 : BuildFrame(start, static_cast<int>(pictures.size()));
  if (frames < 0) {
    for (CDxImage* image : pictures) {
      RemoveChild(image);
      delete image;
    }
    return false;
  }
  // Each picture appears in exactly one frame, so each entry owns its own picture.
  for (size_t i = 0; i < pictures.size(); ++i) AddBaseFrame(pictures[i], frames + static_cast<int>(i))->m_bOwn = true;
  return true;
}

BaseString CCartoonEx::GetImageFileName(const BaseString& folder, int i) {
  char number[16];
  // Numbering starts at 1, so index 0 names "1.png".
  std::snprintf(number, sizeof number, "%d", i + 1);
  return folder + "\\" + number + ".png";
}

bool CCartoonEx::AddTween(CDxElement* element, int count, const Propertys& from, const Propertys& to, int start,
                          int& frames) {
  // Fewer than two frames leave no step to divide by; a to shorter than from has nothing to
  // take some of the steps from.
  if (!element || from.IsEmpty() || count < 2 || to.GetSize() < from.GetSize()) return false;
  Propertys step;
  // Only the first from.GetSize() entries of to are used. Each step is (to - from) / (count - 1);
  // from 0 to 10 over 3 frames gives a step of 5.
  for (int i = 0; i < from.GetSize(); ++i) {
    PropertyBase* delta = to[i]->Clone();
    delta->Sub(*from[i]);
    delta->Div(count - 1);
    step.Add(delta);
  }
  // The value starts one step before from, so the first Add in the loop gives exactly from and the
  // frames get 0, 5, 10.
  Propertys value(from);
  for (int i = 0; i < value.GetSize(); ++i) value[i]->Sub(*step[i]);
  // frames is set even on failure, to -1.
  frames = BuildFrame(start, count);
  if (frames < 0) return false;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < value.GetSize(); ++j) value[j]->Add(*step[j]);
    AddBaseFrame(element, frames + i, value);
  }
  return true;
}

bool CCartoonEx::AddFrameProperty(CDxElement* element, int count, const Propertys& from, const Propertys& to,
                                  int start) {
  int frames = 0;
  return AddTween(element, count, from, to, start, frames);
}

// Takes the last entry of the frame, which is the one a tween has just appended, and returns its
// first property.
PropertyBase* CCartoonEx::LastFirstProperty(int frame) {
  FrameDataList* list = m_Frames.GetAt(frame);
  if (!list || list->GetSize() == 0) return nullptr;
  return list->GetAt(list->GetSize() - 1)->m_Propertys.GetAt(0);
}

bool CCartoonEx::AddFrameMove(CDxElement* element, int count, const SPoint& from, const SPoint& to, int start) {
  int frames = 0;
  if (!AddTween(element, count, One(new PropertyPos(from)), One(new PropertyPos(to)), start, frames)) return false;
  // The last frame is set to to exactly, whatever the repeated additions summed to.
  if (PropertyPos* last = dynamic_cast<PropertyPos*>(LastFirstProperty(frames + count - 1))) last->m_Value = to;
  return true;
}

namespace {

// A size with the placements that keep the element centred on rect (across, and down unless
// acrossOnly).
Propertys SizeList(const SSize& size, const SRect& rect, bool acrossOnly) {
  // Both the from and to lists are built with the same rect, so the berth values get a zero step
  // and keep their value in every frame.
  Propertys list;
  list.Add(new PropertySize(size));
  list.Add(new PropertyBerth(4, rect.left, rect.right));
  if (!acrossOnly) list.Add(new PropertyBerth(5, rect.top, rect.bottom));
  return list;
}

}  // namespace

bool CCartoonEx::AddFrameSize(CDxElement* element, int count, const SSize& from, const SSize& to, int start) {
  if (!element) return false;
  const SRect rect = element->_GetRect();
  int frames = 0;
  if (!AddTween(element, count, SizeList(from, rect, false), SizeList(to, rect, false), start, frames)) return false;
  // The last frame's size is set to to exactly; AddFrameSizeLR below does the same without the
  // vertical placement.
  if (PropertySize* last = dynamic_cast<PropertySize*>(LastFirstProperty(frames + count - 1))) last->m_Value = to;
  return true;
}

bool CCartoonEx::AddFrameSizeLR(CDxElement* element, int count, const SSize& from, const SSize& to, int start) {
  if (!element) return false;
  const SRect rect = element->_GetRect();
  int frames = 0;
  if (!AddTween(element, count, SizeList(from, rect, true), SizeList(to, rect, true), start, frames)) return false;
  if (PropertySize* last = dynamic_cast<PropertySize*>(LastFirstProperty(frames + count - 1))) last->m_Value = to;
  return true;
}

bool CCartoonEx::AddFrameNum(CNumberImage* number, int count, int from, int to, int start) {
  int frames = 0;
  if (!AddTween(number, count, One(new PropertyNum(static_cast<float>(from))),
                One(new PropertyNum(static_cast<float>(to))), start, frames))
    return false;
  if (PropertyNum* last = dynamic_cast<PropertyNum*>(LastFirstProperty(frames + count - 1)))
    last->m_Value = static_cast<float>(to);
  return true;
}

bool CCartoonEx::AddCartoon(CCartoonEx* nested, int start) {
  // Nested in itself, the animation would step itself without end.
  if (!nested || nested == this) return false;
  const int frame = BuildFrame(start, 1);
  if (frame < 0) return false;
  // The entry is kept visible, so ShowPreFrame does not hide the nested animation when the next
  // frame is shown.
  AddBaseFrame(nested, frame, One(new PropertyCartoon(this)))->m_bKeepVisible = true;
  return true;
}

bool CCartoonEx::AddCartoonEx(CCartoonEx* nested, int start) {
  if (!nested || nested == this) return false;
  const int frame = BuildFrame(start, 1);
  if (frame < 0) return false;
  // Same as AddCartoon, but with a PropertyCartoonEx that holds no reference to this animation.
  AddBaseFrame(nested, frame, One(new PropertyCartoonEx))->m_bKeepVisible = true;
  return true;
}

int CCartoonEx::ResolveFrame(int frame) const {
  // -1 means the last frame; anything out of range, including -1 on an empty list, gives -1.
  if (frame == -1) frame = m_Frames.GetSize() - 1;
  return frame >= 0 && frame < m_Frames.GetSize() ? frame : -1;
}

void CCartoonEx::CopyFrameTo(int frame, int target) {
  const int source = ResolveFrame(frame);
  target = ResolveFrame(target);
  if (source < 0 || target < 0) return;
  FrameDataList* from = m_Frames[source];
  // Copying a frame onto itself copies the entries it had before the copy began.
  const int count = from->GetSize();
  // Copied entries name the same element and properties and are appended to the target frame.
  for (int i = 0; i < count; ++i) AddBaseFrame(from->GetAt(i)->m_pElement, target, from->GetAt(i)->m_Propertys);
}

void CCartoonEx::NextVisiableFrame(int frame) {
  FrameDataList* list = m_Frames.GetAt(ResolveFrame(frame));
  if (!list) return;
  // Marks every entry of the frame to stay visible when the frame after it is shown.
  for (int i = 0; i < list->GetSize(); ++i) list->GetAt(i)->m_bKeepVisible = true;
}

void CCartoonEx::DeleteFrames(CSafePtrArray<FrameDataList>& lists) {
  std::vector<CDxElement*> owned;
  // The first pass deletes entries and lists, collecting each owned element only once.
  for (int f = 0; f < lists.GetSize(); ++f) {
    FrameDataList* list = lists[f];
    for (int i = 0; i < list->GetSize(); ++i) {
      FrameData* entry = list->GetAt(i);
      if (entry->m_bOwn && entry->m_pElement) {
        bool seen = false;
        for (CDxElement* element : owned) seen = seen || element == entry->m_pElement;
        if (!seen) owned.push_back(entry->m_pElement);
      }
      delete entry;
    }
    delete list;
  }
  lists.RemoveAll();
  if (owned.empty()) return;
  // Other frames may still name an element that is about to go (a picture shown in several
  // frames is owned by its first entry only): those entries go with it.
  for (int f = 0; f < m_Frames.GetSize(); ++f) {
    FrameDataList* list = m_Frames[f];
    // Walks backwards so RemoveAt does not skip the entry that slides into the removed slot.
    for (int i = list->GetSize() - 1; i >= 0; --i) {
      FrameData* entry = list->GetAt(i);
      for (CDxElement* element : owned) {
        if (entry->m_pElement == element) {
          list->RemoveAt(i);
          delete entry;
          break;
        }
      }
    }
  }
  for (CDxElement* element : owned) {
    // A nested animation leaves the running list before it is deleted, so ShowFrame never steps a
    // deleted child.
    if (CCartoonEx* nested = dynamic_cast<CCartoonEx*>(element)) m_RunningChildren.Remove(nested);
    delete element;
  }
}

void CCartoonEx::RemoveFrame(int frame) {
  // Frames after this one shift down by one index.
  FrameDataList* list = m_Frames.GetAt(frame);
  if (!list) return;
  // The frame leaves m_Frames first, so the sweep in DeleteFrames covers only the frames that
  // remain.
  m_Frames.RemoveAt(frame);
  CSafePtrArray<FrameDataList> lists;
  lists.Add(list);
  DeleteFrames(lists);
}

void CCartoonEx::RemoveAllFrame() {
  // Stops the timer without firing CARTOON_COMPLETED, unlike Stop.
  if (!m_bStop) {
    m_Timer.KillGameTimer(m_wTimerID);
    m_bStop = true;
  }
  CSafePtrArray<FrameDataList> lists(m_Frames);
  m_Frames.RemoveAll();
  DeleteFrames(lists);
  m_RunningChildren.RemoveAll();
}

FrameDataList& CCartoonEx::GetFrameData(int frame) {
  FrameDataList* list = m_Frames.GetAt(frame);
  if (list) return *list;
  // The shared empty list is cleared on each miss, so anything a caller added to it is dropped.
  m_EmptyFrame.RemoveAll();
  return m_EmptyFrame;
}

FrameDataList& CCartoonEx::GetEndFrameData() { return GetFrameData(m_Frames.GetSize() - 1); }

// Wraps around: frame 0's previous frame is the last frame.
int CCartoonEx::GetPreFrame() const { return m_nCurFrame == 0 ? m_Frames.GetSize() - 1 : m_nCurFrame - 1; }

// An interval in the timer's units; a loop count of -1 plays without end.
bool CCartoonEx::initTime(int interval, int loops) {
  m_nFrameTime = interval;
  m_nLoop = loops;
  return true;
}

// ---- playing ----

int CCartoonEx::PrePlay(int start, int end, bool showFirst) {
  // end is exclusive, and -1 means every frame.
  if (end == -1) end = m_Frames.GetSize();
  // A range outside the frames would step through frames that are not there.
  if (start < 0 || end > m_Frames.GetSize() || start > end) return 0;
  m_nStartFrame = start;
  m_nEndFrame = end;
  // An empty range records its bounds and returns 0 without starting or completing a run.
  if (start == end) return 0;
  _SetVisiable(true);
  m_nCurFrame = start;
  m_nRemaining = 0;
  if (!m_bStop) {
    // A restart completes the run before it.
    m_Timer.KillGameTimer(m_wTimerID);
    m_bStop = true;
    OnComplete();
  }
  m_bStop = false;
  // Everything is hidden, so only frames shown from here on are visible.
  HideAllFrame();
  if (m_nLoop == -1) {
    if (showFirst) {
      ShowFrameImage(m_nCurFrame);
      ++m_nCurFrame;
    }
    // The remaining count of -1 never reaches 0 in ShowFrame, so only Stop or a restart ends the
    // run.
    m_nRemaining = -1;
    return -1;
  }
  // Loop counts up to INT_MAX times a long range do not fit: such a run is as good as endless.
  int64_t steps = static_cast<int64_t>(m_nLoop) * (end - start);
  // Worked example: 10 frames and 2 loops give 20 steps; showing the first frame now leaves 19 for
  // the timer.
  if (steps > INT_MAX) steps = INT_MAX;
  // A negative loop count other than -1 gives negative steps, which are clamped to INT_MIN.
  int n = static_cast<int>(steps < INT_MIN ? INT_MIN : steps);
  if (showFirst && n > 0) {
    ShowFrameImage(m_nCurFrame);
    ++m_nCurFrame;
    --n;
  }
  // With a loop count of 0 or a negative one, the run completes at once and no timer starts.
  if (n < 1) {
    m_bStop = true;
    OnComplete();
    return n;
  }
  m_nRemaining = n;
  return n;
}

void CCartoonEx::StartOwnTimer(int steps) {
  // Starts the timer only for a positive count or -1; -1 is passed on as the all-ones DWORD.
  if (steps > 0 || steps == -1) m_Timer.SetGameTimer(m_wTimerID, static_cast<DWORD>(m_nFrameTime), static_cast<DWORD>(steps));
}

void CCartoonEx::Play(bool showFirst) { StartOwnTimer(PrePlay(0, -1, showFirst)); }

void CCartoonEx::GoToAndPlay(int start, int end, bool showFirst) { StartOwnTimer(PrePlay(start, end, showFirst)); }

void CCartoonEx::Stop() {
  // Only a running animation fires CARTOON_COMPLETED.
  if (m_bStop) return;
  m_Timer.KillGameTimer(m_wTimerID);
  m_bStop = true;
  OnComplete();
}

void CCartoonEx::ShowFrameImage(int frame) {
  FrameDataList* list = m_Frames.GetAt(frame);
  if (!list) return;
  for (int i = 0; i < list->GetSize(); ++i) {
    FrameData* entry = list->GetAt(i);
    // Properties are applied before the element is shown, so it never appears with the previous
    // frame's values.
    for (int p = 0; p < entry->m_Propertys.GetSize(); ++p) entry->m_Propertys[p]->Apply(entry->m_pElement);
    entry->m_pElement->_SetVisiable(true);
  }
}

void CCartoonEx::ShowPreFrame(int frame) {
  FrameDataList* list = m_Frames.GetAt(frame);
  if (!list) return;
  // Hides the frame's elements unless their entry is marked to stay visible.
  for (int i = 0; i < list->GetSize(); ++i) list->GetAt(i)->m_pElement->_SetVisiable(list->GetAt(i)->m_bKeepVisible);
}

void CCartoonEx::HideAllFrame() {
  for (int f = 0; f < m_Frames.GetSize(); ++f) {
    FrameDataList* list = m_Frames[f];
    for (int i = 0; i < list->GetSize(); ++i) list->GetAt(i)->m_pElement->_SetVisiable(false);
  }
}

void CCartoonEx::AddRunningChild(CCartoonEx* child) {
  // Shown again on a later loop, the same nested animation would otherwise be stepped twice.
  if (m_RunningChildren.Find(child) < 0) m_RunningChildren.Add(child);
}

void CCartoonEx::ShowFrame() {
  const int span = m_nEndFrame - m_nStartFrame;
  if (span <= 0) return;
  // Worked example for range 2 to 5, a span of 3. Frame 5 gives offset 0, wraps to 2 and hides
  // everything for the new loop. Frame 3 gives offset 1 and hides frame 2's entries unless they
  // are kept visible.
  const int offset = (m_nCurFrame - m_nStartFrame) % span;
  m_nCurFrame = m_nStartFrame + offset;
  if (offset == 0)
    HideAllFrame();
  else
    ShowPreFrame(m_nCurFrame - 1);
  ShowFrameImage(m_nCurFrame);
  // A child stopped from outside is dropped without another step.
  m_RunningChildren.Walk([this](CCartoonEx* child) {
    if (!child->m_bStop) child->ShowFrame();
    if (child->m_bStop) m_RunningChildren.Remove(child);
  });
  // The next tick shows the following frame, or wraps through the modulo above.
  ++m_nCurFrame;
  // Only the step that uses up the run completes it: a run that already ended is not announced
  // again.
  if (m_nRemaining > 0 && --m_nRemaining == 0) {
    m_bStop = true;
    OnComplete();
  }
}

}  // namespace NEngine
