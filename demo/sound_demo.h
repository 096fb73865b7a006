// Sounds in the demo: the hall's sound pack played through the engine, with what the mixer
// produced written to a WAV file (there is no loudspeaker to hear it on a headless machine).
#pragma once

namespace demo {

// Call before the engine starts its loader: the mixer then runs by hand instead of on a device.
void PrepareSoundCapture();
// Plays the generated hall sounds one after the other and writes `seconds` of the mix to `path`.
void RunSoundDemo(const char* path, float seconds);

}  // namespace demo
