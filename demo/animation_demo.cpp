#include "demo/animation_demo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "engine/visuals/cartoon.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/number_image.h"
#include "platform/win32/kernel/time.h"

namespace demo {

namespace {

using NEngine::CCartoonEx;
using NEngine::CDxImage;
using NEngine::CDxRenderSystem;

const int kFrames = 8;
const int kInterval = 100;

// A disc of colour on a transparent square.
std::vector<uint32_t> Disc(int size, uint32_t colour) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      pixels[static_cast<size_t>(y) * size + x] = dx * dx + dy * dy <= r * r ? colour : 0u;
    }
  return pixels;
}

// A row of cells, each darker to lighter with a bar as long as its number.
std::vector<uint32_t> StripCells(int cells, int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(cells) * size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < cells * size; ++x) {
      const int cell = x / size, cx = x % size;
      const bool frame = cx == 0 || y == 0 || cx == size - 1 || y == size - 1;
      const bool bar = y >= size / 2 - 3 && y < size / 2 + 3 && cx >= 4 && cx < 4 + (size - 8) * (cell + 1) / cells;
      const uint32_t shade = 0x40u + static_cast<uint32_t>(cell) * 0x14u;
      pixels[static_cast<size_t>(y) * cells * size + x] =
          frame ? 0xFF102040u : (bar ? 0xFFFFFFFFu : (0xFF000000u | (shade << 8) | 0x30u));
    }
  return pixels;
}

// Ten 14 x 20 cells, each a shade lighter than the one before.
std::vector<uint32_t> DigitCells() {
  std::vector<uint32_t> pixels(static_cast<size_t>(140) * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 140; ++x)
      pixels[static_cast<size_t>(y) * 140 + x] = 0xFF203040u + static_cast<uint32_t>(x / 14) * 0x00101010u;
  return pixels;
}

// Where the pictures made in memory are written: the frames folder, or the temporary folder.
std::filesystem::path PictureFolder(const char* framesFolder) {
  std::error_code error;
  if (!framesFolder || !*framesFolder) return std::filesystem::temp_directory_path(error);
  std::string folder = framesFolder;
  for (char& c : folder)
    if (c == '\\') c = '/';
  return folder;
}

// Writes a picture made in memory to folder and registers it. Resource names split at '/', so
// the picture is named by its path relative to the current folder, in backslashes.
std::string Picture(CDxRenderSystem* system, const std::filesystem::path& folder, const char* file, int width,
                    int height, const std::vector<uint32_t>& pixels) {
  const std::string png = MakePng(width, height, pixels);
  const std::filesystem::path path = folder / file;
  std::ofstream(path, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
  std::error_code error;
  std::string name = std::filesystem::relative(path, std::filesystem::current_path(error), error).generic_string();
  if (error || name.empty()) name = path.generic_string();
  for (char& c : name)
    if (c == '/') c = '\\';
  system->LoadResource(name.c_str(), NEngine::RES_PNG_FILE, false);
  return name;
}

// The generated digit strip when the render system loads it, else digits made in memory.
std::string Digits(CDxRenderSystem* system, const std::filesystem::path& folder) {
  const char* generated = "QV\\Common\\number.png";
  system->LoadResource(generated, NEngine::RES_PNG_FILE, false);
  CDxImage probe;
  if (probe.LoadResource(generated) && !probe.IsNullImage()) return generated;
  // Ten cells of rising shades stand in for the digits.
  return Picture(system, folder, "anim-digits.png", 140, 20, DigitCells());
}

class CompletionCount {
 public:
  NEngine::TResult OnCompleted(const NEngine::CObjectEvent<CCartoonEx>&) {
    ++count;
    return NEngine::TR_HANDLED;
  }
  int count = 0;
};

}  // namespace

void RunAnimationDemo(NEngine::CUIRoot* root, const char* framesFolder) {
  CDxRenderSystem* system = EngineRenderSystem("animation", root);
  if (!system) return;
  NEngine::CDxEngine* engine = NEngine::CSingleton<NEngine::CDxEngine>::SingletonPtr();
  if (!engine) {
    std::printf("animation: no engine to step the timers\n");
    return;
  }
  const std::filesystem::path folder = PictureFolder(framesFolder);
  const std::string ballName = Picture(system, folder, "anim-ball.png", 48, 48, Disc(48, 0xFFE05030u));
  const std::string fadeName = Picture(system, folder, "anim-fade.png", 48, 48, Disc(48, 0xFF3070E0u));
  const std::string panelName =
      Picture(system, folder, "anim-panel.png", 8, 8, std::vector<uint32_t>(64, 0xFF40A060u));
  const std::string stripName =
      Picture(system, folder, "anim-strip.png", kFrames * 40, 40, StripCells(kFrames, 40));
  const std::string digits = Digits(system, folder);

  CCartoonEx cartoon;
  cartoon._SetSize(SSize(640, 480));
  CompletionCount completed;
  cartoon.HookEvent(NEngine::CARTOON_COMPLETED, NEngine::TCallBack(&CompletionCount::OnCompleted, &completed));

  NEngine::CDxText caption;
  caption.SetText("动画 Animation");
  caption._SetPos(SPoint(20, 10));
  caption._SetSize(SSize(300, 16));
  caption.SetColor(0xFF000000u);
  cartoon.AddChild(&caption);

  // Moves across while fading in: two tweens over the same frames.
  CDxImage ball;
  ball.LoadResource(ballName.c_str());
  cartoon.AddChild(&ball);
  cartoon.AddFrameMove(&ball, kFrames, SPoint(20, 40), SPoint(560, 40), 0);
  NEngine::Propertys faint, solid;
  faint.Add(new NEngine::PropertyAlpha(31));
  solid.Add(new NEngine::PropertyAlpha(255));
  cartoon.AddFrameProperty(&ball, kFrames, faint, solid, 0);

  // Fades out frame by frame: a tween down would wrap in eight bits.
  CDxImage fade;
  fade.LoadResource(fadeName.c_str());
  fade._SetPos(SPoint(20, 110));
  cartoon.AddChild(&fade);
  for (int i = 0; i < kFrames; ++i)
    cartoon.AddBaseFrameAlpha(&fade, i, static_cast<unsigned char>(255 - i * 224 / (kFrames - 1)));

  // Grows about the centre of its first rectangle.
  CDxImage panel;
  panel.LoadResource(panelName.c_str());
  panel._SetPos(SPoint(300, 150));
  panel._SetSize(SSize(20, 20));
  cartoon.AddChild(&panel);
  cartoon.AddFrameSize(&panel, kFrames, SSize(20, 20), SSize(160, 120), 0);

  // A strip shown one cell per frame, and a number counting up.
  cartoon.AddFrameIndexImage(stripName.c_str(), 1, kFrames, SPoint(20, 300), 0);
  NEngine::CNumberImage number;
  number.initImage(digits.c_str(), 1, 10, 4, false, false, 1);
  number._SetPos(SPoint(20, 380));
  number._SetSize(SSize(56, 20));
  cartoon.AddChild(&number);
  cartoon.AddFrameNum(&number, kFrames, 0, 700, 0);

  root->AddGameLevel(&cartoon);
  cartoon.initTime(kInterval, 1);
  cartoon.Play(true);
  // The steps come from the engine's timer pass at the times they fall due, not from waiting.
  const DWORD start = timeGetTime();
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame > 0) engine->TimerRate(start + static_cast<DWORD>(frame * kInterval));
    system->RenderFrame(nullptr);
    if (framesFolder && *framesFolder) {
      char path[512];
      std::snprintf(path, sizeof path, "%s\\anim-%02d.png", framesFolder, frame);
      const bool saved = qvwin::SaveScreenshotPNG(system->m_pD3DDevice, path);
      if (!saved) std::printf("animation: %s could not be saved\n", path);
    }
  }
  std::printf("animation: %d frames of %d ms drawn, ball at %.0f,%.0f alpha %d, panel %.0fx%.0f, %s, completed %d\n",
              cartoon.GetFrameSize(), kInterval, ball._GetX(), ball._GetY(), ball._GetAlpha(), panel._GetWidth(),
              panel._GetHeight(), cartoon.IsStop() ? "stopped" : "still running", completed.count);
  if (framesFolder && *framesFolder) std::printf("animation: frames saved in %s\n", framesFolder);

  root->GetGameLevel()->RemoveChild(&cartoon);
  cartoon.Stop();
  cartoon.RemoveAllFrame();
  cartoon.RemoveAllChild();
}

}  // namespace demo
