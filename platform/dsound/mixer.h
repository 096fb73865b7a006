// The software mixer behind every sound buffer: one process-wide list of voices, mixed into
// interleaved stereo float frames at the output's rate, either by the audio device's thread or,
// in tests, by hand.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/kernel/types.h"

namespace qvwin::dsound::detail {

// A buffer's sample layout, already checked: PCM with 8 or 16 bits or float with 32 bits,
// 1 or 2 channels.
struct SampleFormat {
  bool isFloat = false;
  int channels = 0;
  int bits = 0;
  uint32_t rate = 0;
  uint32_t blockAlign = 0;
};

// A buffer's bytes, from calloc: fresh memory that is already silence is not touched (nor
// faulted in) until something is written to it.
struct FreeBytes {
  void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using SampleBytes = std::unique_ptr<uint8_t[], FreeBytes>;

// One buffer's samples and play state. Every field is guarded by the mixer's lock once the voice
// has been added.
struct Voice {
  SampleFormat format;
  SampleBytes bytes;
  uint64_t frames = 0;    // whole frames in bytes
  uint64_t position = 0;  // play cursor in frames, 32.32 fixed point
  bool playing = false;
  bool looping = false;
  LONG volume = 0;   // hundredths of a decibel
  float gain = 1.0f;  // the linear factor of volume
};

// The gain of an attenuation in hundredths of a decibel: 10^(volume / 2000), and 0 at or below
// DSBVOLUME_MIN.
float GainOf(LONG volume);

class Mixer {
 public:
  static Mixer& Instance();

  // Guards every added voice.
  std::mutex& Lock() { return mutex_; }
  void Add(Voice* voice);
  void Remove(Voice* voice);

  // One sound device object more or fewer. The first opens the audio output (unless mixing by
  // hand); false when it cannot. The last closes it.
  bool AttachUser();
  void DetachUser();
  // A voice started playing: the output opens again if silence closed it.
  void NotePlaying();

  // Mixes `frames` frames into `out` (2 × frames floats), advancing every playing voice.
  void Mix(float* out, int frames);

  // Detaches the audio output: mixing happens only through Mix, at `rate` frames per second.
  void UseManual(int rate);
  // Back to the audio output, opened at once when sound device objects exist.
  void UseDevice();
  int Rate();

 private:
  Mixer() = default;
  static void Fill(void* context, float* out, int frames);
  void MixVoice(Voice& voice, float* out, int frames);
  // Closes the output after a while of silence, so an idle program has no audio thread waking
  // it; on a thread of its own, since closing waits for the device's thread.
  void CloseIfSilent();

  std::mutex mutex_;  // guards voices_, rate_ and the voices; taken by the device's thread
  std::vector<Voice*> voices_;
  int rate_ = 48000;
  int silentFrames_ = 0;   // mixed by the device since a voice last played
  bool closing_ = false;   // a CloseIfSilent is on its way

  // Guards the fields below; taken before mutex_ and never by the device's thread, so the
  // output may be closed (which waits for that thread) while holding it.
  std::mutex deviceMutex_;
  int users_ = 0;
  bool manual_ = false;
  bool deviceOpen_ = false;
};

}  // namespace qvwin::dsound::detail
