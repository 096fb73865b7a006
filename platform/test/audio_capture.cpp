/*
 * Forwards each test hook to the process-wide Mixer instance and keeps no state of its own.
 */
#include "platform/test/audio_capture.h"

#include "platform/dsound/mixer.h"

namespace qvwin::test {

void UseManualAudio(int rate) { dsound::detail::Mixer::Instance().UseManual(rate); }

void UseDeviceAudio() { dsound::detail::Mixer::Instance().UseDevice(); }

void MixFrames(int frames, float* out) { dsound::detail::Mixer::Instance().Mix(out, frames); }

int MixRate() { return dsound::detail::Mixer::Instance().Rate(); }

}  // namespace qvwin::test
