// One frame animation of a pet view: a picture cut into frames by a frame record, played once
// (or looped) on its own timer, telling its owner when it has played to its end.
#pragma once

#include <cstdint>

#include "engine/visuals/image.h"
#include "expand/pets/pet_data_file.h"
#include "expand/pets/pet_interfaces.h"

class CAnimation : public IPetTimer {
 public:
  CAnimation();
  ~CAnimation() override;
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;

  void SetOwner(IPetItemSink* owner, WORD timerId) {
    m_pOwner = owner;
    m_nTimerID = static_cast<int16_t>(timerId);
  }
  // Cuts the picture by the record and places it at the record's offset from origin, hidden;
  // false for a null record or an empty path.
  bool LoadAnimation(const tagFrameRecord* record, const char* picture, const SPoint& origin);
  // From the first frame, once; false when nothing is loaded.
  bool PlayAnimation();
  // Stops the timer and hides the picture, without telling the owner.
  void StopAnimation();
  void SetLoop(bool loop) { m_cbLoop = loop ? 1 : 0; }
  void OnPetTimer(WORD id, DWORD count) override;

  NEngine::CDxImage& GetImage() { return m_Image; }
  bool IsLoaded() const { return m_nFrameCount > 0; }
  DWORD GetInterval() const { return m_dwInterval; }
  int GetCurrentFrame() const { return m_nCurrent; }
  int GetFrameCount() const { return m_nFrameCount; }
  bool IsPlaying() const { return m_bPlaying; }

 private:
  void ShowFrame(int n);

  NEngine::CDxImage m_Image;
  int16_t m_nTimerID;
  DWORD m_dwInterval;
  int m_nPerRow;
  int m_nFrameCount;
  float m_fFrameWidth;
  float m_fFrameHeight;
  int m_nCurrent;
  int m_nFirst;
  int m_nToShow;
  uint8_t m_cbLoop;
  bool m_bPlaying;
  IPetItemSink* m_pOwner;
};
