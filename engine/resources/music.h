// Sounds: one registered sound with its DirectSound buffer (CMusic), a numbered list of the sounds
// of one sound pack (CMusicManager), and the decoder that turns MPEG audio into the WAV image the
// buffers are made from.
//
// A sound lives in the render manager's sound map from its registration on; its buffer arrives
// later from the loader threads. Everything here but DecodeToWav runs on the main thread.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/base_string.h"
#include "engine/base/map_template.h"
#include "engine/events/event_set.h"
#include "engine/events/game_timer.h"
#include "engine/resources/resource_types.h"
#include "platform/dsound/dsound.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

// The delay timer's id on every sound.
const WORD kMusicDelayTimer = 100;

class CMusic : public CEventSet {
 public:
  ~CMusic() override;
  // A copy would hold the same buffer without a reference of its own.
  CMusic(const CMusic&) = delete;
  CMusic& operator=(const CMusic&) = delete;

  // Loop count 1 plays once and leaves the stored count as it is; any other replaces it and loops.
  // A delay above 0 starts the sound that many milliseconds later on the delay timer.
  void Play(int loopCount, DWORD delay, DWORD startPosition);
  // Stops and rewinds; a delayed start already set still happens.
  void Stop();
  // Takes over the reference; a non-null buffer enables the sound, and a looping play asked for
  // before it arrived starts now.
  void SetBuffer(IDirectSoundBuffer* buffer);
  IDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }
  int GetEnable() const { return m_nEnable != 0 && m_pBuffer != nullptr ? 1 : 0; }
  void SetEnable(const int& enable) { m_nEnable = enable; }
  // 0 without a buffer; otherwise the attenuation / 100 + 100 (0 dB gives 100, -80 dB gives 20).
  LONG GetVolume() const;
  void SetType(SoundType kind) { m_eType = kind; }
  SoundType GetType() const { return m_eType; }
  void SetLoopCount(int count) { m_nLoopCount = count; }
  int GetLoopCount() const { return m_nLoopCount; }

  // Where the sound map registered it.
  void SetNames(const BaseString& pack, const BaseString& name) {
    m_strPack = pack;
    m_strName = name;
  }
  const BaseString& GetPack() const { return m_strPack; }
  const BaseString& GetName() const { return m_strName; }

  // Volume 0..100 of the render manager's table as an attenuation: 0 is -80 dB, otherwise
  // (sin(v / 100 * pi/2) - 1) * 3000 hundredths of a dB, truncated.
  static LONG VolumeToAttenuation(LONG volume);

 protected:
  CMusic();
  // 0..100 through the curve above; nothing without a buffer or when disabled.
  void SetVolume(const LONG& volume);

  // Only the sound map makes sounds, and the engine applies category volumes.
  friend struct CMapTemplate<BaseString, CMusic, CMapAlloc>::CEntry;
  friend class CDxEngine;

 private:
  virtual TResult OnGameTimer(const TimerEvent& event);

  BaseString m_strPack;
  BaseString m_strName;
  SoundType m_eType;
  int m_nEnable;
  IDirectSoundBuffer* m_pBuffer;
  CGameTimer m_DelayTimer;
  int m_nLoopCount;
  DWORD m_dwStartPosition;
  int m_nPending;
};

class CMusicManager {
 public:
  CMusicManager();
  ~CMusicManager();
  // The list only refers to sounds of the sound map; a copy would share its storage.
  CMusicManager(const CMusicManager&) = delete;
  CMusicManager& operator=(const CMusicManager&) = delete;

  void SetAudFileName(const char* name);
  // Finds "<pack>/<name>" (leading backslashes of name dropped), gives it kind and loop count and
  // appends it; false when the sound is not registered. index is not used: sounds are numbered in
  // the order they were added.
  bool AddMusic(SoundType kind, int index, const char* name, int loopCount);
  // Numbers outside the list are refused.
  void Play(int number, int loopCount, DWORD delay);
  void Stop(int number);
  void AllStop();
  // AllStop, then forgets the sounds (they stay registered).
  void Release();

  int GetCount() const { return m_nCount; }
  CMusic* GetMusic(int number) const;

 private:
  BaseString m_strAudFileName;
  CMusic** m_pData;
  int m_nCapacity;
  int m_nGrowBy;
  int m_nCount;
};

// Decodes MPEG audio from memory into image (a 44-byte WAV header of 32-bit float samples, then
// the samples). Returns the decoder's last result, -1 when it could not be set up; image stays
// empty when nothing decoded.
int DecodeToWav(std::vector<BYTE>& image, const BYTE* bytes, size_t length);
// The same for a whole file, read shared; -1 and an empty image when it cannot be opened.
int DecodeFileToWav(std::vector<BYTE>& image, const char* path);

}  // namespace NEngine
