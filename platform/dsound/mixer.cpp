// Mixing of the playing voices, with linear resampling and each voice's gain.
#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/backend/audio.h"
#include "platform/dsound/dsound.h"

namespace qvwin::dsound::detail {

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;
// Seconds of silence after which the output closes until a voice plays again.
constexpr int kSilentSecondsBeforeClose = 2;

float SampleAt(const Voice& voice, uint64_t frame, int channel) {
  const uint8_t* at = voice.bytes.get() + frame * voice.format.blockAlign;
  if (voice.format.isFloat) {
    float value;
    std::memcpy(&value, at + channel * 4, sizeof value);
    // A NaN or infinity in the data would poison the whole mix.
    return std::isfinite(value) ? value : 0.0f;
  }
  if (voice.format.bits == 16) {
    int16_t value;
    std::memcpy(&value, at + channel * 2, sizeof value);
    return static_cast<float>(value) / 32768.0f;
  }
  return (static_cast<float>(at[channel]) - 128.0f) / 128.0f;
}

}  // namespace

float GainOf(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  if (volume >= DSBVOLUME_MAX) return 1.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

Mixer& Mixer::Instance() {
  static Mixer* mixer = new Mixer;  // the device's thread may still run at exit
  return *mixer;
}

void Mixer::Add(Voice* voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.push_back(voice);
}

void Mixer::Remove(Voice* voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

bool Mixer::AttachUser() {
  std::lock_guard<std::mutex> lock(deviceMutex_);
  if (!manual_ && !deviceOpen_) {
    int rate = 0;
    if (!backend::OpenAudioOutput(Fill, this, &rate)) return false;
    deviceOpen_ = true;
    std::lock_guard<std::mutex> mixLock(mutex_);
    rate_ = rate;
    silentFrames_ = 0;
  }
  ++users_;
  return true;
}

void Mixer::DetachUser() {
  std::lock_guard<std::mutex> lock(deviceMutex_);
  if (users_ > 0) --users_;
  if (users_ == 0 && deviceOpen_) {
    backend::CloseAudioOutput();
    deviceOpen_ = false;
  }
}

void Mixer::UseManual(int rate) {
  std::lock_guard<std::mutex> lock(deviceMutex_);
  if (deviceOpen_) {
    backend::CloseAudioOutput();
    deviceOpen_ = false;
  }
  manual_ = true;
  std::lock_guard<std::mutex> mixLock(mutex_);
  rate_ = std::clamp(rate, 1000, 384000);
}

void Mixer::UseDevice() {
  std::lock_guard<std::mutex> lock(deviceMutex_);
  manual_ = false;
  if (users_ > 0 && !deviceOpen_) {
    // Without a device the existing buffers keep their state and stay silent.
    int rate = 0;
    if (backend::OpenAudioOutput(Fill, this, &rate)) {
      deviceOpen_ = true;
      std::lock_guard<std::mutex> mixLock(mutex_);
      rate_ = rate;
    }
  }
}

void Mixer::NotePlaying() {
  std::lock_guard<std::mutex> lock(deviceMutex_);
  if (manual_ || users_ == 0 || deviceOpen_) return;
  int rate = 0;
  // Without a device the voice keeps its state and stays silent, as when the device was lost.
  if (!backend::OpenAudioOutput(Fill, this, &rate)) return;
  deviceOpen_ = true;
  std::lock_guard<std::mutex> mixLock(mutex_);
  rate_ = rate;
  silentFrames_ = 0;
}

void Mixer::CloseIfSilent() {
  std::lock_guard<std::mutex> lock(deviceMutex_);
  bool silent = false;
  {
    std::lock_guard<std::mutex> mixLock(mutex_);
    closing_ = false;
    silent = std::none_of(voices_.begin(), voices_.end(), [](const Voice* v) { return v->playing; });
  }
  if (!silent || manual_ || !deviceOpen_) return;
  backend::CloseAudioOutput();
  deviceOpen_ = false;
}

int Mixer::Rate() {
  std::lock_guard<std::mutex> lock(mutex_);
  return rate_;
}

void Mixer::Fill(void* context, float* out, int frames) {
  auto* mixer = static_cast<Mixer*>(context);
  mixer->Mix(out, frames);
  bool close = false;
  {
    std::lock_guard<std::mutex> lock(mixer->mutex_);
    const bool playing =
        std::any_of(mixer->voices_.begin(), mixer->voices_.end(), [](const Voice* v) { return v->playing; });
    mixer->silentFrames_ = playing ? 0 : mixer->silentFrames_ + frames;
    if (!mixer->closing_ && mixer->silentFrames_ >= kSilentSecondsBeforeClose * mixer->rate_) {
      mixer->closing_ = close = true;
    }
  }
  if (close) std::thread([mixer] { mixer->CloseIfSilent(); }).detach();
}

void Mixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice* voice : voices_) MixVoice(*voice, out, frames);
  }
  // A float device passes values past full scale on; clip here as a PCM device would.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::MixVoice(Voice& voice, float* out, int frames) {
  if (!voice.playing || voice.frames == 0) return;
  const uint64_t step = (static_cast<uint64_t>(voice.format.rate) << 32) / static_cast<uint64_t>(rate_);
  const uint64_t end = voice.frames << 32;
  const bool stereo = voice.format.channels == 2;
  for (int i = 0; i < frames; ++i) {
    const uint64_t frame = voice.position >> 32;
    const float fraction = static_cast<float>(voice.position & (kOne - 1)) / static_cast<float>(kOne);
    // At the last frame a loop blends into the first; a single play holds its last value.
    const uint64_t next = frame + 1 < voice.frames ? frame + 1 : (voice.looping ? 0 : frame);
    for (int channel = 0; channel < 2; ++channel) {
      const int source = stereo ? channel : 0;
      const float a = SampleAt(voice, frame, source);
      const float b = SampleAt(voice, next, source);
      out[2 * i + channel] += voice.gain * (a + (b - a) * fraction);
    }
    voice.position += step;
    if (voice.position >= end) {
      if (voice.looping) {
        voice.position %= end;
      } else {
        voice.playing = false;
        voice.position = 0;
        return;
      }
    }
  }
}

}  // namespace qvwin::dsound::detail
