/*
 * Plays two sounds from the hall's sound pack through the engine's mixer, run by hand instead of
 * on a device, and writes the mix to a 16-bit stereo WAV file. PrepareSoundCapture must run before
 * the engine starts its loader. RunSoundDemo then starts the first sound, mixes the first half of
 * the frames, lowers the second sound's kind, starts that sound and mixes the rest into the second
 * half of one interleaved buffer. The peak of each half is printed, so the second sound's arrival
 * shows without listening.
 */
#include "demo/sound_demo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/render/dx_engine.h"
#include "engine/resources/music.h"
#include "platform/test/audio_capture.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

namespace demo {
namespace {

// Little-endian, as RIFF requires: the low byte goes first.
void Append16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Append32(std::vector<uint8_t>& out, uint32_t value) {
  Append16(out, static_cast<uint16_t>(value));
  Append16(out, static_cast<uint16_t>(value >> 16));
}

// A 16-bit stereo WAV file of the mixed float frames.
bool WriteWav(const char* path, const std::vector<float>& frames, int rate) {
  std::vector<uint8_t> file;
  // The vector holds interleaved samples, two per stereo frame, so each float becomes two bytes.
  // One second at 44100 Hz is 88200 floats and 176400 data bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(frames.size() * 2);
  file.insert(file.end(), {'R', 'I', 'F', 'F'});
  // Counts everything after this field, which is the remaining 36 header bytes plus the data:
  // 176436 in the example above.
  Append32(file, 36 + dataBytes);
  file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Append32(file, 16);
  Append16(file, 1);  // PCM
  Append16(file, 2);
  Append32(file, static_cast<uint32_t>(rate));
  Append32(file, static_cast<uint32_t>(rate) * 4);
  Append16(file, 4);
  Append16(file, 16);
  file.insert(file.end(), {'d', 'a', 't', 'a'});
  Append32(file, dataBytes);
  for (float sample : frames) {
    const float clipped = sample > 1.0f ? 1.0f : (sample < -1.0f ? -1.0f : sample);
    // Clipped to [-1, 1], then scaled: 1.5 gives 32767, and -0.5 gives -16384 because lround
    // rounds halves away from zero. The int16 cast keeps the two's-complement bits for Append16.
    Append16(file, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0f))));
  }
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, nullptr) &&
                  written == file.size();
  CloseHandle(handle);
  return ok;
}

float Peak(const std::vector<float>& frames, size_t from, size_t to) {
  float peak = 0;
  // Stops at the buffer's end whatever `to` says; an empty range gives 0.
  for (size_t i = from; i < to && i < frames.size(); ++i) peak = std::fmax(peak, std::fabs(frames[i]));
  return peak;
}

}  // namespace

void PrepareSoundCapture() { qvwin::test::UseManualAudio(44100); }

void RunSoundDemo(const char* path, float seconds) {
  NEngine::CDxEngine* engine = NEngine::CSingleton<NEngine::CDxEngine>::SingletonPtr();
  if (engine == nullptr || !engine->LoadResource("data\\hall", NEngine::RES_SOUND_PACK, false)) {
    std::printf("sound: the hall's sound pack is missing\n");
    return;
  }
  NEngine::CMusic* item = engine->GetMusic("hall.aud/item.mp3");
  NEngine::CMusic* mail = engine->GetMusic("hall.aud/newemail.mp3");
  if (item == nullptr || mail == nullptr || !item->GetEnable() || !mail->GetEnable()) {
    std::printf("sound: the hall's sounds have no buffers\n");
    return;
  }
  const int rate = qvwin::test::MixRate();
  const int frames = static_cast<int>(seconds * rate);
  std::vector<float> mixed(static_cast<size_t>(frames) * 2);
  // The first sound plays at once; the second joins half-way at half the volume of its kind.
  item->Play(1, 0, 0);
  qvwin::test::MixFrames(frames / 2, mixed.data());
  engine->SetMusicVolume(mail->GetType(), 50);
  mail->Play(1, 0, 0);
  // Resumes after frames / 2 stereo frames. 2.5 s at 44100 Hz is 110250 frames, so 55125 are mixed
  // first and the second part starts at float 110250.
  qvwin::test::MixFrames(frames - frames / 2, mixed.data() + static_cast<size_t>(frames / 2) * 2);
  const bool saved = WriteWav(path, mixed, rate);
  std::printf("sound: mixed %.1f s at %d Hz (peaks %.2f then %.2f), %s\n", seconds, rate,
              Peak(mixed, 0, mixed.size() / 2), Peak(mixed, mixed.size() / 2, mixed.size()),
              saved ? path : "not written");
}

}  // namespace demo
