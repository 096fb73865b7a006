// The backend's audio output: one device that pulls interleaved stereo 32-bit float frames
// from a fill function on the device's own thread. Plain types only, so nothing outside
// platform/backend/ sees SDL. Internal to the platform layer.
#pragma once

namespace qvwin::backend {

// Writes `frames` frames (2 × frames floats, left then right) to `out`. Runs on the device's
// thread, never on the caller's.
using AudioFill = void (*)(void* context, float* out, int frames);

// Opens the default output device and starts pulling from `fill`; `*rate` receives the
// device's frames per second. Headless, SDL's dummy driver is used unless the environment names
// another. False when no device can be opened or one is open already.
bool OpenAudioOutput(AudioFill fill, void* context, int* rate);

// Stops pulling and closes the device; returns after the last fill call has finished, so the
// caller must not hold a lock that `fill` takes. Nothing when no device is open.
void CloseAudioOutput();

}  // namespace qvwin::backend
