// Test hooks for the sound mixer: detach it from the audio device and run it by hand, so a test
// reads exactly what was mixed without waiting for real time.
#pragma once

namespace qvwin::test {

// Closes the audio device (if open) and mixes only through MixFrames, at `rate` stereo frames
// per second. DirectSoundCreate succeeds from now on whether or not a device could open.
// Existing buffers keep their state.
void UseManualAudio(int rate = 48000);

// Back to the audio device, opened at once when sound device objects exist.
void UseDeviceAudio();

// Runs the mixer for `frames` frames on the calling thread and writes them to `out`
// (2 × frames floats, left then right), advancing every playing buffer as the device would.
void MixFrames(int frames, float* out);

// The rate the mixer mixes at: the manual rate, or the device's.
int MixRate();

}  // namespace qvwin::test
