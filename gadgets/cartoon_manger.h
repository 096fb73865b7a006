// Keyed frame animations ("cartoons") with a hit rectangle each, shown in a container that the
// caller owns. The mouse entering, leaving or clicking a hit rectangle, and a cartoon completing,
// are fired on that container as the CCartoonEvent names with the cartoon's id.
//
// Entries are made by the first operation that names an id and live until the manager does; the
// manager's cartoons and rectangles leave the container when it is destroyed, so the container
// must outlive only the manager's use of it.
#pragma once

#include "engine/base/base_string.h"
#include "engine/base/geometry.h"
#include "engine/base/map_template.h"
#include "engine/elements/container.h"
#include "engine/elements/event_rect.h"
#include "engine/events/event_set.h"
#include "engine/visuals/cartoon.h"

class CCartoonManger : public NEngine::CEventSet {
 public:
  struct StEvtCartoon {
    // Built first and destroyed last: the hit rectangle goes before the cartoon.
    NEngine::CCartoonEx cartoon;
    NEngine::CEventRect hitRect;
  };

  CCartoonManger();
  ~CCartoonManger() override;
  // A copy would share the container's children and the entries' callbacks with its source.
  CCartoonManger(const CCartoonManger&) = delete;
  CCartoonManger& operator=(const CCartoonManger&) = delete;

  // Keeps the container every later operation works in; the area is not used.
  void Init(NEngine::CDxContainer* container, SRect area);
  // Loads folder\1.png, folder\2.png, ... as the frames of entry id, placed at (rect.left,
  // rect.top), playing frames every interval ms, total / frames times (-1 for ever); the hit
  // rectangle takes the first frame's size and stays hidden. False, with the entry as it was,
  // before Init, for fewer than one frame, or when the folder has no first picture.
  bool AddCartoon(const BaseString& folder, unsigned short id, const SRect& rect, int frames, int interval, int total);
  // Hooks the callback on the container (one per name on a plain container), however the
  // manager is reached: it takes the event set's own hook, since the manager fires nothing on
  // itself. The container's count of names; 0 before Init.
  int HookEvent(const BaseString& name, const NEngine::CEventSet::TCallBack& callback) override;
  // Shows or hides the hit rectangle only.
  void SetEnable(unsigned short id, bool enable);
  // The rectangle's first two values are the position, the last two the width and height.
  void SetEvtRect(unsigned short id, SRect rect);
  void SetVisbale(unsigned short id, bool visible);
  void SetPos(unsigned short id, float x, float y);
  // Shows one frame as a still.
  void ShowCartoonImg(unsigned short id, unsigned short frame);
  // Hides the cartoon; the hit rectangle is hidden with it when hideRect is set, else shown.
  void HideCartoon(unsigned short id, bool hideRect);
  // Moves the cartoon (not its rectangle) unless x or y is -1, and plays it when it is stopped.
  void ShowCartoon(unsigned short id, float x, float y);
  StEvtCartoon* GetCartoon(unsigned short id);
  void StopCartoon(unsigned short id);
  // Relays the rectangles' and cartoons' events to the container; always 0.
  NEngine::TResult MosEvent(const NEngine::CEventArgs& args);

 private:
  StEvtCartoon& Entry(unsigned short id);

  NEngine::CDxContainer* m_pContainer;
  CMapTemplate<unsigned short, StEvtCartoon, CMapAlloc> m_mapCartoon;
};
