// IDirectSoundBuffer over a mixer voice.
#include "platform/dsound/sound_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/dsound/mixer.h"

namespace qvwin::dsound::detail {

namespace {

// Big copies between a lock's private region and the voice go in pieces, so the device's
// thread never waits long for the mixer's lock.
constexpr size_t kCopyPiece = 64 * 1024;

bool CheckFormat(const WAVEFORMATEX& format, SampleFormat* checked) {
  if (format.nChannels < 1 || format.nChannels > 2) return false;
  if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  if (format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT) {
    if (format.wBitsPerSample != 32) return false;
  } else if (format.wFormatTag == WAVE_FORMAT_PCM) {
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
  } else {
    return false;
  }
  if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) return false;
  checked->isFloat = format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
  checked->channels = format.nChannels;
  checked->bits = format.wBitsPerSample;
  checked->rate = format.nSamplesPerSec;
  checked->blockAlign = format.nBlockAlign;
  return true;
}

class SoundBuffer final : public IDirectSoundBuffer {
 public:
  SoundBuffer(IDirectSound* owner, DWORD flags) : owner_(owner), flags_(flags) { owner_->AddRef(); }

  // Adds the voice to the mixer; from here on its fields belong to the mixer's lock.
  void Start() { Mixer::Instance().Add(&voice_); }
  Voice& voice() { return voice_; }

  HRESULT QueryInterface(REFIID, void** object) override {
    if (!object) return E_POINTER;
    AddRef();
    *object = static_cast<IDirectSoundBuffer*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    if (!play && !write) return DSERR_INVALIDPARAM;
    DWORD position = Cursor();
    if (play) *play = position;
    if (write) *write = position;
    return DS_OK;
  }

  HRESULT GetVolume(LONG* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
    *volume = voice_.volume;
    return DS_OK;
  }

  HRESULT SetVolume(LONG volume) override {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    float gain = GainOf(volume);
    std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
    voice_.volume = volume;
    voice_.gain = gain;
    return DS_OK;
  }

  HRESULT GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
    *status = voice_.playing ? (DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0u)) : 0u;
    return DS_OK;
  }

  HRESULT Play(DWORD reserved1, DWORD, DWORD flags) override {
    if (reserved1 != 0) return DSERR_INVALIDPARAM;
    {
      std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
      voice_.playing = true;
      voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    }
    Mixer::Instance().NotePlaying();
    return DS_OK;
  }

  HRESULT Stop() override {
    std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
    voice_.playing = false;
    return DS_OK;
  }

  HRESULT SetCurrentPosition(DWORD position) override {
    if (position >= size_) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
    voice_.position = static_cast<uint64_t>(position / voice_.format.blockAlign) << 32;
    return DS_OK;
  }

  HRESULT Restore() override { return DS_OK; }

  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
               DWORD flags) override {
    if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
    *audio1 = nullptr;
    *bytes1 = 0;
    if (audio2) *audio2 = nullptr;
    if (bytes2) *bytes2 = 0;
    if (flags & DSBLOCK_ENTIREBUFFER) {
      offset = 0;
      bytes = size_;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
      offset = Cursor();
    }
    if (bytes == 0 || bytes > size_ || offset >= size_) return DSERR_INVALIDPARAM;
    DWORD first = std::min<DWORD>(bytes, size_ - offset);
    // Without a second pointer the lock stops at the end of the buffer.
    DWORD second = audio2 && bytes2 ? bytes - first : 0;
    std::lock_guard<std::mutex> lock(locksMutex_);
    Region region;
    region.offset = offset;
    region.first = first;
    region.second = second;
    const size_t length = static_cast<size_t>(first) + second;
    if (silent_ && silence_ == 0) {
      // A buffer never written holds zeros: the lock's bytes are fresh zeroed memory, left
      // untouched for the caller to write.
      region.data.reset(static_cast<uint8_t*>(std::calloc(length, 1)));
      if (!region.data) return DSERR_OUTOFMEMORY;
    } else {
      // Not filled first: every byte is overwritten with the buffer's own at once.
      region.data.reset(static_cast<uint8_t*>(std::malloc(length)));
      if (!region.data) return DSERR_OUTOFMEMORY;
      if (silent_) {
        std::memset(region.data.get(), silence_, length);
      } else {
        CopyOut(offset, region.data.get(), first);
        CopyOut(0, region.data.get() + first, second);
      }
    }
    locks_.push_back(std::move(region));
    Region& held = locks_.back();
    *audio1 = held.data.get();
    *bytes1 = first;
    if (second > 0) {
      *audio2 = held.data.get() + first;
      *bytes2 = second;
    }
    return DS_OK;
  }

  HRESULT Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override {
    if (!audio1) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(locksMutex_);
    auto region = std::find_if(locks_.begin(), locks_.end(),
                               [audio1](const Region& held) { return held.data.get() == audio1; });
    if (region == locks_.end()) return DSERR_INVALIDPARAM;
    if (bytes1 > region->first) return DSERR_INVALIDPARAM;
    if (audio2 && audio2 != region->data.get() + region->first) return DSERR_INVALIDPARAM;
    if (!audio2) bytes2 = 0;
    if (bytes2 > region->second) return DSERR_INVALIDPARAM;
    if (region->offset == 0 && bytes1 == size_) {
      // The whole buffer written back: its bytes become the buffer's, no copy needed.
      std::lock_guard<std::mutex> mixLock(Mixer::Instance().Lock());
      voice_.bytes.swap(region->data);
    } else {
      CopyIn(region->offset, region->data.get(), bytes1);
      CopyIn(0, region->data.get() + region->first, bytes2);
    }
    if (bytes1 + bytes2 > 0) silent_ = false;
    // The buffer's old bytes, when swapped out, are freed here, outside the mixer's lock.
    locks_.erase(region);
    return DS_OK;
  }

  void SetSize(DWORD size) { size_ = size; }
  // The byte a new buffer is filled with: what silence is in its format.
  void SetSilence(uint8_t silence) { silence_ = silence; }

 private:
  struct Region {
    DWORD offset = 0;
    DWORD first = 0;
    DWORD second = 0;
    SampleBytes data;
  };

  ~SoundBuffer() {
    Mixer::Instance().Remove(&voice_);
    owner_->Release();
  }

  DWORD Cursor() {
    std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
    return static_cast<DWORD>((voice_.position >> 32) * voice_.format.blockAlign);
  }

  void CopyOut(DWORD offset, uint8_t* to, DWORD bytes) {
    for (DWORD done = 0; done < bytes;) {
      DWORD piece = static_cast<DWORD>(std::min<size_t>(kCopyPiece, bytes - done));
      std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
      std::memcpy(to + done, voice_.bytes.get() + offset + done, piece);
      done += piece;
    }
  }

  void CopyIn(DWORD offset, const uint8_t* from, DWORD bytes) {
    for (DWORD done = 0; done < bytes;) {
      DWORD piece = static_cast<DWORD>(std::min<size_t>(kCopyPiece, bytes - done));
      std::lock_guard<std::mutex> lock(Mixer::Instance().Lock());
      std::memcpy(voice_.bytes.get() + offset + done, from + done, piece);
      done += piece;
    }
  }

  std::atomic<ULONG> refs_{1};
  IDirectSound* owner_;
  const DWORD flags_;
  DWORD size_ = 0;  // set before the voice is added, never changed
  Voice voice_;
  uint8_t silence_ = 0;  // set before the voice is added, never changed
  std::mutex locksMutex_;  // guards locks_ and silent_
  std::list<Region> locks_;  // a list, so a region's bytes never move while it is locked
  bool silent_ = true;  // nothing written since the buffer was made: every byte is silence_
};

}  // namespace

HRESULT CreateSoundBuffer(IDirectSound* owner, const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer) {
  if (!buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (!owner || !desc) return DSERR_INVALIDPARAM;
  if (desc->dwSize != DSBUFFERDESC_SIZE32 && desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
  if (desc->dwFlags & (DSBCAPS_CTRL3D | DSBCAPS_CTRLFX | DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_UNSUPPORTED;
  if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
  SampleFormat format;
  if (!CheckFormat(*desc->lpwfxFormat, &format)) return DSERR_BADFORMAT;
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
      desc->dwBufferBytes < format.blockAlign) {
    return DSERR_INVALIDPARAM;
  }
  auto* made = new (std::nothrow) SoundBuffer(owner, desc->dwFlags);
  if (!made) return DSERR_OUTOFMEMORY;
  Voice& voice = made->voice();
  // Silence: zero for float and 16-bit samples, the midpoint for 8-bit ones.
  const uint8_t silence = format.bits == 8 ? 0x80 : 0x00;
  voice.bytes.reset(static_cast<uint8_t*>(std::calloc(desc->dwBufferBytes, 1)));
  if (!voice.bytes) {
    made->Release();
    return DSERR_OUTOFMEMORY;
  }
  if (silence != 0) std::memset(voice.bytes.get(), silence, desc->dwBufferBytes);
  made->SetSilence(silence);
  voice.format = format;
  voice.frames = desc->dwBufferBytes / format.blockAlign;
  made->SetSize(desc->dwBufferBytes);
  made->Start();
  *buffer = made;
  return DS_OK;
}

}  // namespace qvwin::dsound::detail
