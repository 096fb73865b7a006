/*
 * Keeps cartoons by id, each paired with a hit rectangle, as children of the container given to
 * Init. AddCartoon loads a folder of frame pictures and routes the rectangle's hover, click and
 * leave events, and the cartoon's completion, to MosEvent. MosEvent fires the matching
 * CCartoonEvent name on the container with the cartoon's id. Init must come before AddCartoon,
 * which refuses to work without a container. The other methods reach the id through Entry, which
 * creates an empty entry for an unknown id.
 */
#include "gadgets/cartoon_manger.h"

#include "engine/events/event_names.h"
#include "engine/visuals/image.h"
#include "gadgets/cartoon_event.h"

using NEngine::CDxElement;
using NEngine::CEventArgs;
using NEngine::TCallBack;
using NEngine::TResult;

CCartoonManger::CCartoonManger() : m_pContainer(nullptr) {}

CCartoonManger::~CCartoonManger() {}

// The rectangle argument is not used.
void CCartoonManger::Init(NEngine::CDxContainer* container, SRect) { m_pContainer = container; }

// The map's operator[] inserts a default entry when the id is absent.
CCartoonManger::StEvtCartoon& CCartoonManger::Entry(unsigned short id) { return m_mapCartoon[id]; }

bool CCartoonManger::AddCartoon(const BaseString& folder, unsigned short id, const SRect& rect, int frames,
                                int interval, int total) {
  // Refusing fewer than one frame also keeps the division below from dividing by zero.
  if (m_pContainer == nullptr || frames < 1) return false;
  // Refused before the entry is touched, so a bad folder leaves an earlier cartoon as it was.
  NEngine::CDxImage firstPicture;
  if (!firstPicture.Load("%s\\1.png", folder.c_str())) return false;

  StEvtCartoon& entry = Entry(id);
  // Added once: a second child entry of the same element would outlive the element's removal
  // of itself from the container and leave the container a dangling pointer.
  if (entry.cartoon._GetParent() != m_pContainer) m_pContainer->AddChild(&entry.cartoon);
  if (entry.hitRect._GetParent() != m_pContainer) m_pContainer->AddChild(&entry.hitRect);
  // Clearing frames and children lets a repeated AddCartoon for the same id rebuild from the new
  // folder.
  entry.cartoon.RemoveAllFrame();
  entry.cartoon.RemoveAllChild();
  // Integer division: a total of 2000 over 10 frames gives 200, and 25 over 10 gives 2.
  entry.cartoon.initTime(interval, total / frames);
  entry.cartoon.AddFrameDirImage(folder, SPoint(0, 0), -1);
  entry.cartoon._SetPos(SPoint(rect.left, rect.top));

  entry.hitRect._SetVisiable(false);
  NEngine::FrameData* first = entry.cartoon.GetFrameData(0).GetAt(0);
  // The rectangle takes the size of the first frame's element, when there is one.
  if (first != nullptr && first->m_pElement != nullptr) entry.hitRect._SetSize(first->m_pElement->_GetSize());
  // The id is stored on both elements, so MosEvent can recover it from whichever one fires.
  entry.hitRect._SetUserData(id);
  entry.cartoon._SetUserData(id);

  TCallBack relay(&CCartoonManger::MosEvent, this);
  entry.hitRect.HookEvent(NEngine::EVT_HOVER, relay);
  entry.hitRect.HookEvent(NEngine::EVT_LCLICK, relay);
  entry.hitRect.HookEvent(NEngine::EVT_LEAVE, relay);
  entry.cartoon.HookEvent(NEngine::CARTOON_COMPLETED, relay);
  return true;
}

int CCartoonManger::HookEvent(const BaseString& name, const TCallBack& callback) {
  // Returns 0 when there is no container.
  return m_pContainer != nullptr ? m_pContainer->HookEvent(name, callback) : 0;
}

void CCartoonManger::SetEnable(unsigned short id, bool enable) { Entry(id).hitRect._SetVisiable(enable); }

void CCartoonManger::SetEvtRect(unsigned short id, SRect rect) {
  NEngine::CEventRect& hitRect = Entry(id).hitRect;
  hitRect._SetPos(SPoint(rect.left, rect.top));
  // Right and bottom are used as a size, not as corners: (10, 20, 50, 30) gives position (10, 20)
  // and size (50, 30).
  hitRect._SetSize(SSize(rect.right, rect.bottom));
}

void CCartoonManger::SetVisbale(unsigned short id, bool visible) {
  StEvtCartoon& entry = Entry(id);
  entry.cartoon._SetVisiable(visible);
  entry.hitRect._SetVisiable(visible);
}

void CCartoonManger::SetPos(unsigned short id, float x, float y) {
  StEvtCartoon& entry = Entry(id);
  entry.cartoon._SetPos(SPoint(x, y));
  entry.hitRect._SetPos(SPoint(x, y));
}

void CCartoonManger::ShowCartoonImg(unsigned short id, unsigned short frame) {
  NEngine::CCartoonEx& cartoon = Entry(id).cartoon;
  cartoon.Stop();
  cartoon.HideAllFrame();
  cartoon._SetVisiable(true);
  cartoon.ShowFrameImage(frame);
}

void CCartoonManger::HideCartoon(unsigned short id, bool hideRect) {
  StEvtCartoon& entry = Entry(id);
  entry.cartoon._SetVisiable(false);
  // Passing false for hideRect shows the rectangle instead.
  entry.hitRect._SetVisiable(!hideRect);
}

void CCartoonManger::ShowCartoon(unsigned short id, float x, float y) {
  NEngine::CCartoonEx& cartoon = Entry(id).cartoon;
  // A value of -1 in either coordinate keeps the current position.
  if (x != -1.0f && y != -1.0f) cartoon._SetPos(SPoint(x, y));
  // Starts only a stopped cartoon, so one that is running is not restarted.
  if (cartoon.IsStop()) cartoon.Play(true);
}

CCartoonManger::StEvtCartoon* CCartoonManger::GetCartoon(unsigned short id) { return &Entry(id); }

void CCartoonManger::StopCartoon(unsigned short id) {
  NEngine::CCartoonEx& cartoon = Entry(id).cartoon;
  cartoon.Stop();
  cartoon.HideAllFrame();
}

namespace {

// The element that fired: rectangles fire mouse events about themselves, cartoons their
// completion about themselves.
CDxElement* SenderOf(const CEventArgs& args) {
  // CCartoonEvent also derives from this type, so it is matched by this first cast.
  if (auto* mouse = dynamic_cast<const NEngine::CObjectEvent<CDxElement>*>(&args)) return mouse->m_pObject;
  if (auto* done = dynamic_cast<const NEngine::CObjectEvent<NEngine::CCartoonEx>*>(&args)) return done->m_pObject;
  return nullptr;
}

}  // namespace

TResult CCartoonManger::MosEvent(const CEventArgs& args) {
  CDxElement* sender = SenderOf(args);
  if (sender == nullptr || m_pContainer == nullptr) return NEngine::TR_HANDLED;
  const BaseString& name = args.GetEventName();
  const BaseString* relayed = nullptr;
  if (name == NEngine::EVT_LCLICK) {
    relayed = &CCartoonEvent::EVENT_CARTOON_LCLICK;
  } else if (name == NEngine::EVT_HOVER) {
    relayed = &CCartoonEvent::EVENT_CARTOON_MOSIN;
  } else if (name == NEngine::EVT_LEAVE) {
    // A leave is relayed only while the rectangle is shown.
    if (sender->_GetVisiable()) relayed = &CCartoonEvent::EVENT_CARTOON_MOSLEAVE;
  } else if (name == NEngine::CARTOON_COMPLETED) {
    // The completed cartoon is hidden before its completion is relayed.
    sender->_SetVisiable(false);
    relayed = &CCartoonEvent::EVEVT_CARTOON_COMPLETE;
  }
  if (relayed != nullptr) {
    // The id comes from the user data that AddCartoon set, narrowed back to unsigned short.
    CCartoonEvent event(static_cast<unsigned short>(sender->_GetUserData()));
    m_pContainer->FireEvent(*relayed, event);
  }
  // Every event is reported as handled, whether it was relayed or not.
  return NEngine::TR_HANDLED;
}
