// A thumb dragged along a horizontal track, with a value of 0 to 100 for the thumb's place.
//
// A press on the track starts a drag and jumps the thumb to the pointer; the drag follows every
// pointer move and ends at any left release, both heard on the UI root's event hub so that a
// drag goes on after the pointer has left the slider. The sink hears each move of a drag and
// its release; SetValue tells it nothing. Without a UI root a slider jumps on presses but never
// drags.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"

namespace NEngine {

class CSliderBar;

// Told of a slider's changes by the sliders it was given to; the result is not used.
class ISliderSink {
 public:
  virtual bool OnSliderChange(CSliderBar* slider) = 0;

 protected:
  ~ISliderSink() = default;
};

class CSliderBar : public CDxContainer {
 public:
  CSliderBar();
  // Takes its two callbacks off the UI root's hub.
  ~CSliderBar() override;
  // Member-wise; the copy hooks nothing, so it does not answer the mouse.
  CSliderBar(const CSliderBar& other);
  CSliderBar& operator=(const CSliderBar& other);

  // The thumb picture is a strip of two cells, normal on the left and pressed on the right. The
  // slider takes the track's size. Nothing for a null name.
  void InitSliderBar(const char* track, const char* thumb);
  // Recomputes the value from the thumb's place and returns it; without travel, the value last
  // set.
  unsigned char GetValue();
  // Moves the thumb to value percent of the travel; the sink is not told.
  void SetValue(unsigned char value);
  // Null is ignored.
  void SetSliderSink(ISliderSink* sink);

  float GetTravel() const { return m_fTravel; }
  bool IsDragging() const { return m_nDragging != 0; }
  CDxImage& GetThumb() { return m_imgThumb; }
  CDxImage& GetTrack() { return m_imgTrack; }

 private:
  TResult OnMouseDown(const CEventArgs& args);
  TResult OnMouseMove(const CEventArgs& args);
  TResult OnMouseLUp(const CEventArgs& args);

  // Moves the thumb under the pointer of args, kept on the track.
  void FollowPointer(const CEventArgs& args);
  void ShowThumbCell(bool pressed);
  // trunc(thumb x * 100 / travel), its low byte.
  unsigned char ComputeValue() const;
  void UnhookRoot();

  float m_fThumbY;
  float m_fTravel;
  float m_fThumbWidth;
  float m_fThumbHeight;
  CDxImage m_imgThumb;
  CDxImage m_imgTrack;
  int32_t m_nDragging;
  unsigned char m_byValue;
  ISliderSink* m_pSink;
};

}  // namespace NEngine
