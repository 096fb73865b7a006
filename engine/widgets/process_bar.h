// A progress bar: a bar picture shown in growing parts between an optional back picture below
// it and an optional front picture above it, in a fixed number of steps from empty to full.
// Horizontal bars grow from the left; vertical bars keep their bottom and move their top down
// as the steps grow.
//
// The bar relays the front picture's "EVT_MOVE" and "EVT_LEAVE" as its own events, so an owner
// can hook the bar itself (for a tooltip, say). The three pictures are images the bar creates
// and deletes; a bar is therefore not copied, since two bars would delete the same images.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/visuals/image.h"

namespace NEngine {

// 1 horizontal; any other value is vertical.
enum enProcessFlag : int32_t {
  PROCESS_HORIZONTAL = 1,
  PROCESS_VERTICAL = 2,
};

class CProcessBar : public CDxContainer {
 public:
  CProcessBar();
  // Deletes the images it made.
  ~CProcessBar() override;
  CProcessBar(const CProcessBar&) = delete;
  CProcessBar& operator=(const CProcessBar&) = delete;

  // barRect is read as x, y, width, height: the width and height are the bar's full size.
  // Empty back or front names make no back or front image; the bar image is always made. 0
  // steps are taken as 1. A second Create replaces the images of the first. Until the first
  // StepIt or ReSetIt the whole bar picture shows.
  void Create(const BaseString& back, const BaseString& bar, const SRect& barRect, unsigned long steps,
              enProcessFlag direction, const BaseString& front);
  // Pixels per step; 0 is taken as 1.
  void SetStep(unsigned long step);
  // Shows n steps; nothing when n is beyond the number of steps.
  void StepIt(unsigned long n);
  // Shows the part done / total of the steps, done cut to total; a total of 0 shows none.
  void StepIt(unsigned long total, unsigned long done);
  // One step more. A horizontal bar stops at full; a vertical one stops at empty.
  void StepIt();
  // Back to the start: empty horizontal bars, whole vertical ones.
  void ReSetIt();
  // Positions of the bar, back and front images; nothing for an image not made.
  void SetImgPos(SPoint pos);
  void SetBakPos(SPoint pos);
  void SetFrontPos(SPoint pos);

  TResult OnMouseShift(const CEventArgs& args);
  TResult OnMouseleave(const CEventArgs& args);

  CDxImage* GetBackImage() const { return m_pBack; }
  CDxImage* GetBarImage() const { return m_pBar; }
  CDxImage* GetFrontImage() const { return m_pFront; }
  int32_t GetStep() const { return m_nStep; }
  DWORD GetSteps() const { return m_dwSteps; }
  float GetCurrentLength() const { return m_fLength; }

 private:
  // The bar's full size.
  float FullWidth() const { return m_rcBar.right; }
  float FullHeight() const { return m_rcBar.bottom; }
  bool IsHorizontal() const { return m_enFlag == PROCESS_HORIZONTAL; }
  void DeleteImages();
  CDxImage* MakeImage(const BaseString& name);

  CDxImage* m_pBack;
  CDxImage* m_pBar;
  CDxImage* m_pFront;
  int32_t m_nStep;
  DWORD m_dwSteps;
  // x, y, width, height.
  SRect m_rcBar;
  float m_fLength;
  enProcessFlag m_enFlag;
};

}  // namespace NEngine
