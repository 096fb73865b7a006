// Frame animation: a sequence of frames, each a list of elements with the property values to set
// on them when the frame is shown, stepped at a fixed interval by the animation's own game timer,
// looping a number of times or for ever and announcing its end with "CARTOON_COMPLETED".
//
// Animations of other libraries derive from CCartoonEx and override OnComplete and OnGameTimer by
// slot. The animation owns its frame entries and their property values, and the elements it made
// itself (pictures, strips); elements handed in by callers stay theirs and must outlive the
// frames that name them. Animations are not copied: a copy would delete the same entries and
// elements twice.
#pragma once

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/cartoon_property.h"

namespace NEngine {

class CNumberImage;

// One element's entry in one frame.
struct FrameData {
  // Removing the entry deletes the element.
  bool m_bOwn = false;
  CDxElement* m_pElement = nullptr;
  // The element stays visible when the animation leaves this frame.
  bool m_bKeepVisible = false;
  // Clones of the values given when the entry was made, applied in this order.
  Propertys m_Propertys;
};

typedef CSafePtrArray<FrameData> FrameDataList;

class CCartoonEx : public CDxContainer {
 public:
  // The most frames an animation holds: frame counts come from descriptions and callers, and
  // each frame is a heap block.
  static const int kMaxFrames = 65536;

  // Hidden, stopped, no frames, interval 0, loop count 0, timer id 100.
  CCartoonEx();
  // Removes every frame (deleting the elements the animation owns and every property value)
  // without announcing anything.
  ~CCartoonEx() override;
  CCartoonEx(const CCartoonEx&) = delete;
  CCartoonEx& operator=(const CCartoonEx&) = delete;

 protected:
  // Fires "CARTOON_COMPLETED" with a CObjectEvent<CCartoonEx> naming this animation.
  virtual void OnComplete();
  // One step of the animation.
  virtual TResult OnGameTimer(const TimerEvent& event);

 public:
  // Frame indices start at 0; an index of -1 means after the last frame (a start) or the last
  // frame (a target). Requests that would need more than kMaxFrames frames are refused.

  // Appends n empty frames (none for n <= 0); false only when that passes kMaxFrames.
  bool AddNullFrame(int n);
  // Appends an entry {not owning, element, not kept visible, clones of properties} to frame
  // `frame`; null when the frame does not exist or element is null.
  FrameData* AddBaseFrame(CDxElement* element, int frame, const Propertys& properties);
  FrameData* AddBaseFrame(CDxElement* element, int frame);
  FrameData* AddBaseFramePos(CDxElement* element, int frame, const SPoint& value);
  FrameData* AddBaseFrameSize(CDxElement* element, int frame, const SSize& value);
  FrameData* AddBaseFrameAlpha(CDxElement* element, int frame, unsigned char value);
  FrameData* AddBaseFrameIndex(CDxElement* element, int frame, int value);
  FrameData* AddBaseFrameNum(CDxElement* element, int frame, int value);
  FrameData* AddBaseFrameBerth(CDxElement* element, int frame, BerthFlag flag, float a, float b);

  // Hides element and gives it an entry with the same properties in each of count frames from
  // start (frames appended as needed).
  bool AddFrameElement(CDxElement* element, int count, const Propertys& properties, int start);
  // A new picture child at point shown in count frames from start; the first entry owns it.
  // False (and no picture) when the name is not a loaded resource or count is below 1.
  bool AddFrameImage(const BaseString& name, const SPoint& point, int count, int start);
  // A new strip child at point whose rows x columns cells are shown one per frame from start;
  // the first entry owns it. False (and no strip) for a failed load or an empty grid.
  bool AddFrameIndexImage(const BaseString& name, int rows, int columns, const SPoint& point, int start);
  // Pictures folder\1.png, folder\2.png, ... up to the first that does not load, one per frame
  // from start, each owned by its entry. False when not even the first loads.
  bool AddFrameDirImage(const BaseString& folder, const SPoint& point, int start);
  // The linear tween from `from` to `to` over count frames from start: frame i holds
  // from + i * (to - from) / (count - 1). False for an empty from, a to shorter than from, a null
  // element or fewer than 2 frames (there is no step to divide).
  bool AddFrameProperty(CDxElement* element, int count, const Propertys& from, const Propertys& to, int start);
  // Tweens whose last frame holds the target exactly.
  bool AddFrameMove(CDxElement* element, int count, const SPoint& from, const SPoint& to, int start);
  // Keeps the element centred on its rectangle at the time of the call while it changes size.
  bool AddFrameSize(CDxElement* element, int count, const SSize& from, const SSize& to, int start);
  // As AddFrameSize, centred left to right only; the top stays.
  bool AddFrameSizeLR(CDxElement* element, int count, const SSize& from, const SSize& to, int start);
  bool AddFrameNum(CNumberImage* number, int count, int from, int to, int start);
  // One frame that starts nested (kept visible): advanced by this animation's steps, or, with
  // AddCartoonEx, on its own timer. False for null or for this animation itself.
  bool AddCartoon(CCartoonEx* nested, int start);
  bool AddCartoonEx(CCartoonEx* nested, int start);

  // Appends to target copies of frame's entries: same element, cloned properties, owning nothing.
  void CopyFrameTo(int frame, int target);
  // Every entry of the frame keeps its element visible when the animation moves on.
  void NextVisiableFrame(int frame);
  // Deletes the frame's entries and the elements they own (and every other entry naming such an
  // element, so none is left pointing at it), then removes the frame.
  void RemoveFrame(int frame);
  // Stops the timer without announcing the end, then removes every frame.
  void RemoveAllFrame();

  // An empty list for a frame that does not exist.
  FrameDataList& GetFrameData(int frame);
  FrameDataList& GetEndFrameData();
  int GetFrameSize() const { return m_Frames.GetSize(); }
  int GetAllTime() const { return m_Frames.GetSize() * m_nFrameTime; }
  bool IsStop() const { return m_bStop; }
  int GetCurFrame() const { return m_nCurFrame; }
  int GetLoop() const { return m_nLoop; }
  int GetFrameTime() const { return m_nFrameTime; }
  WORD GetTimerID() const { return m_wTimerID; }
  int GetRemaining() const { return m_nRemaining; }
  int GetRunningChildCount() const { return m_RunningChildren.GetSize(); }

  // The frame interval in milliseconds and the loop count (-1: for ever).
  bool initTime(int interval, int loops);

  // Readies a run of the frames start .. end - 1 (end -1: to the last frame) and returns the
  // number of steps the timer must make: -1 for ever, 0 or less when the run completed at once.
  // A range outside the frames returns 0 and changes nothing, as an empty one does.
  int PrePlay(int start, int end, bool showFirst);
  void Play(bool showFirst);
  void GoToAndPlay(int start, int end, bool showFirst);
  // Announces the end of a running animation; nothing when stopped.
  void Stop();

  // Applies each entry's properties to its element, in order, and shows the element.
  void ShowFrameImage(int frame);
  void HideAllFrame();

 protected:
  // Appends empty frames until start + count exist; returns start (-1: the frame count before),
  // or -1 when more than kMaxFrames would be needed.
  int BuildFrame(int start, int count);
  BaseString GetImageFileName(const BaseString& folder, int i);
  int GetPreFrame() const;
  // Entries without keep-visible hide their elements.
  void ShowPreFrame(int frame);
  void ShowFrame();

 private:
  friend class PropertyCartoon;
  friend class PropertyCartoonEx;

  // Resolves -1 to the last frame; -1 when the frame does not exist.
  int ResolveFrame(int frame) const;
  // The entry just appended for element in frame, whose first property the exact target replaces.
  PropertyBase* LastFirstProperty(int frame);
  bool AddTween(CDxElement* element, int count, const Propertys& from, const Propertys& to, int start,
                int& frames);
  // Deletes the entries of lists (already out of the frame list), then the elements they owned
  // together with every remaining entry naming those elements.
  void DeleteFrames(CSafePtrArray<FrameDataList>& lists);
  void AddRunningChild(CCartoonEx* child);
  void StartOwnTimer(int steps);

  int m_nLoop;
  int m_nCurFrame;
  int m_nFrameTime;
  WORD m_wTimerID;
  bool m_bStop;
  CSafePtrArray<FrameDataList> m_Frames;
  int m_nStartFrame;
  int m_nEndFrame;
  CGameTimer m_Timer;
  int m_nRemaining;
  CSafePtrArray<CCartoonEx> m_RunningChildren;
  FrameDataList m_EmptyFrame;
};

}  // namespace NEngine
