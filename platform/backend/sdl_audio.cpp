// The audio output through SDL's audio device.
#include <SDL.h>

#include <mutex>

#include "platform/backend/audio.h"
#include "platform/backend/backend.h"

namespace qvwin::backend {

namespace {

struct Output {
  std::mutex mutex;  // guards the fields below; not held by the device's thread
  SDL_AudioDeviceID device = 0;
  AudioFill fill = nullptr;
  void* context = nullptr;
};

Output& State() {
  static Output* output = new Output;  // used until the process ends
  return *output;
}

void Pull(void* userdata, Uint8* stream, int length) {
  auto* output = static_cast<Output*>(userdata);
  // fill and context are set before the device starts and cleared only after it has closed,
  // so the device's thread reads them without the lock.
  output->fill(output->context, reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

bool OpenAudioOutput(AudioFill fill, void* context, int* rate) {
  if (!fill) return false;
  Output& output = State();
  std::lock_guard<std::mutex> lock(output.mutex);
  if (output.device != 0) return false;
  if (IsHeadless()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = Pull;
  wanted.userdata = &output;
  SDL_AudioSpec obtained{};
  output.fill = fill;
  output.context = context;
  // The mixer resamples to whatever rate the device likes; SDL converts the sample format and
  // channel count when the device wants others.
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0 || obtained.freq <= 0) {
    if (device != 0) SDL_CloseAudioDevice(device);
    output.fill = nullptr;
    output.context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  output.device = device;
  if (rate) *rate = obtained.freq;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseAudioOutput() {
  Output& output = State();
  std::lock_guard<std::mutex> lock(output.mutex);
  if (output.device == 0) return;
  SDL_CloseAudioDevice(output.device);  // waits for the device's thread
  output.device = 0;
  output.fill = nullptr;
  output.context = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace qvwin::backend
