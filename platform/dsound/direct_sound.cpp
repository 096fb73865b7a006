// IDirectSound: the default output device, shared by every buffer it makes.
#include <atomic>
#include <new>

#include "platform/dsound/dsound.h"
#include "platform/dsound/mixer.h"
#include "platform/dsound/sound_buffer.h"
#include "platform/win32/user/window.h"

namespace qvwin::dsound {

namespace {

// Each instance counts as one mixer user: DirectSoundCreate attaches that user before constructing
// it, and the destructor detaches it. Every buffer it makes holds a reference, so the audio output
// stays open while any instance or buffer lives.
class DirectSound final : public IDirectSound {
 public:
  // The requested interface id is not checked: any id yields this object with one more reference.
  HRESULT QueryInterface(REFIID, void** object) override {
    if (!object) return E_POINTER;
    AddRef();
    *object = static_cast<IDirectSound*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Aggregation is refused, with the output cleared first so a caller never sees a stale pointer.
  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, IUnknown* outer) override {
    if (outer) {
      if (buffer) *buffer = nullptr;
      return DSERR_NOAGGREGATION;
    }
    return detail::CreateSoundBuffer(this, desc, buffer);
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
    // Only levels 1 (normal) to 4 (write primary) are accepted; for example, 0 or 5 gives
    // DSERR_INVALIDPARAM.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    if (!window || !IsWindow(window)) return DSERR_INVALIDPARAM;
    // Every buffer is mixed in software whatever the level, and audible whatever window has
    // the focus.
    return DS_OK;
  }

 private:
  // Private, so only Release can delete the object, once the count drops from 1 to 0.
  ~DirectSound() { detail::Mixer::Instance().DetachUser(); }

  std::atomic<ULONG> refs_{1};
};

}  // namespace

}  // namespace qvwin::dsound

HRESULT DirectSoundCreate(const GUID* device, LPDIRECTSOUND* directSound, IUnknown* outer) {
  using qvwin::dsound::detail::Mixer;
  if (!directSound) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (device) return DSERR_NODRIVER;  // only the default device exists
  // The user is attached before allocating; if allocation fails, the detach below keeps the
  // mixer's user count balanced, so a count of 0 still closes the output.
  if (!Mixer::Instance().AttachUser()) return DSERR_NODRIVER;
  auto* made = new (std::nothrow) qvwin::dsound::DirectSound;
  if (!made) {
    Mixer::Instance().DetachUser();
    return DSERR_OUTOFMEMORY;
  }
  *directSound = made;
  return DS_OK;
}
