// The sound map's leaf as far as the resource loader needs it: where the sound was registered and
// the decoded sound that arrives for it. The sound player itself stands on this.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/base_string.h"
#include "platform/win32/types.h"

namespace NEngine {

class CMusic {
 public:
  CMusic() = default;
  virtual ~CMusic() = default;
  CMusic(const CMusic&) = delete;
  CMusic& operator=(const CMusic&) = delete;

  void SetNames(const BaseString& pack, const BaseString& name) {
    m_strPack = pack;
    m_strName = name;
  }
  // Takes the decoded sound (a WAV image: 44-byte header, then the samples); empty when nothing
  // could be decoded. A sound with samples is enabled.
  virtual void SetBuffer(std::vector<BYTE>&& wave) {
    m_Wave = std::move(wave);
    m_bEnabled = !m_Wave.empty();
  }

  const BaseString& GetPack() const { return m_strPack; }
  const BaseString& GetName() const { return m_strName; }
  const std::vector<BYTE>& GetWave() const { return m_Wave; }
  bool IsEnabled() const { return m_bEnabled; }

 protected:
  BaseString m_strPack;
  BaseString m_strName;
  std::vector<BYTE> m_Wave;
  bool m_bEnabled = false;
};

}  // namespace NEngine
