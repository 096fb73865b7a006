// The secondary sound buffer: its samples and play state live in a mixer voice.
#pragma once

#include "platform/dsound/dsound.h"

namespace qvwin::dsound::detail {

// Checks `desc` and makes a buffer that keeps `owner` alive. DSERR_* on a bad description.
HRESULT CreateSoundBuffer(IDirectSound* owner, const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer);

}  // namespace qvwin::dsound::detail
