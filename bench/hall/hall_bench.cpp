// The lobby's whole hall (the casual area with its game tree, the player's figures, the notice
// strip and the global views over it), built by the lobby's own frame from the test bed's
// generated content and drawn on the engine's device, against raw SDL drawing the same pictures
// (each visible picture as one quad from its own texture) and the same texts (glyph quads as
// wide as the font's characters) in the same order. Every engine frame shows another money figure,
// so the device draws and presents each one. CPU time counts every thread.
//
// HallResidentMemory reports the process's resident memory with the hall shown;
// chat_filter_bench.cpp times the hall's chat word filter.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/character_widths.h"
#include "bench/support/ratio_main.h"
#include "bench/support/raw_sdl_screen.h"
#include "bench/support/software_rendering.h"
#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "parlor/app/game_frame.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/backend/renderer.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const qvbench::SoftwareRendering softwareRendering;
constexpr int kWidth = 1024, kHeight = 738, kFontHeight = 12;
const char kFace[] = "宋体";
// The caption of the stand-in for Login's window: the lobby opens its channel to Login against it.
const char kLoginCaption[] = "bench login";

// One picture or text of the hall as it is drawn, in drawing order.
struct Drawn {
  bool text = false;
  float x = 0, y = 0, width = 0, height = 0;
  RECT source{0, 0, 0, 0};
  std::string name;  // picture resource or GBK text
  DWORD colour = 0xFFFFFFFF;
};

bool GenerateContent(const fs::path& out) {
  std::string words[] = {"python3", "-m", "qvtestbed", "content", "--out", out.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, QV_TESTBED_DIR);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

LRESULT CALLBACK LoginProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Login's window, as the tests' stand-in Login makes it: the lobby refuses to start without it.
HWND MakeLoginWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = LoginProcedure;
  windowClass.lpszClassName = "BenchLoginWindow";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, windowClass.lpszClassName, kLoginCaption, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

void Collect(NEngine::CDxElement& element, std::vector<Drawn>& out) {
  if (!element._GetVisiable()) return;
  if (auto* image = dynamic_cast<NEngine::CDxImage*>(&element)) {
    if (!image->IsNullImage()) {
      Drawn drawn;
      drawn.x = image->GetRealX(), drawn.y = image->GetRealY();
      drawn.width = image->_GetWidth(), drawn.height = image->_GetHeight();
      drawn.source = image->GetSourceRect();
      drawn.name = image->GetResourceName().c_str();
      out.push_back(drawn);
    }
  } else if (auto* text = dynamic_cast<NEngine::CDxText*>(&element)) {
    if (text->GetText().c_str()[0] != '\0') {
      Drawn drawn;
      drawn.text = true;
      drawn.x = text->GetRealX(), drawn.y = text->GetRealY();
      drawn.name = text->GetText().c_str();
      drawn.colour = text->GetColor();
      out.push_back(drawn);
    }
  }
  if (!element.IsContainer()) return;
  auto& container = static_cast<NEngine::CDxContainer&>(element);
  for (DWORD index = 0; index < container.GetChildCount(); ++index) Collect(*container.GetChildAt(index), out);
}

// The lobby with its hall shown, built once for the whole program.
class ShownHall {
 public:
  static ShownHall& Get() {
    static ShownHall hall;
    return hall;
  }
  bool Ready() const { return hall_ != nullptr; }
  CHallViewItem& Hall() { return *hall_; }
  const std::vector<Drawn>& Drawing() const { return drawing_; }

 private:
  ShownHall() {
    folder_ = fs::temp_directory_path() / ("qv-hall-bench-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    if (!GenerateContent(folder_)) return;
    fs::current_path(folder_);
    std::snprintf(g_GlobalUnit.m_szRootPath, sizeof g_GlobalUnit.m_szRootPath, "%s/", folder_.c_str());
    if (!MakeLoginWindow()) return;
    frame_ = new CGameFrame(0, kLoginCaption);
    if (!frame_->InitFrame()) return;
    frame_->ShowWindow(SW_SHOW);
    CHallViewItem* hall = frame_->GetHallView();
    tagLoginUser& user = g_GlobalUnit.m_UserData;
    std::snprintf(user.szNickName, sizeof user.szNickName, "%s", "player");
    user.nLevel = 12;
    hall->UpdateLevelText(user);
    hall->m_numQVGold.ShowNumber(789);
    for (int line = 0; line < 20; ++line) hall->m_UserInfoView.InsertChat("player", nullptr, "a line of the hall's chat");
    g_GlobalUnit.ChangeViewMode(g_GlobalUnit.m_cbViewMode, false);
    g_GlobalUnit.ChangeViewMode(4, true);
    hall->m_SystemTips.ShowTips("a notice of the hall server");
    hall->m_SystemTips._SetY(200);
    Collect(*NEngine::CUIRoot::SingletonPtr(), drawing_);
    hall_ = hall;
  }
  ~ShownHall() {
    if (frame_) frame_->ShutdownFrame();
    fs::remove_all(folder_);
  }

  fs::path folder_;
  CGameFrame* frame_ = nullptr;
  CHallViewItem* hall_ = nullptr;
  std::vector<Drawn> drawing_;
};

void HallFrame(benchmark::State& state) {
  ShownHall& shown = ShownHall::Get();
  NEngine::CDxRenderSystem* system = NEngine::CDxRenderSystem::SingletonPtr();
  if (!shown.Ready() || !system) {
    state.SkipWithError("no hall");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    shown.Hall().m_numMoney.ShowNumber(++frame);
    system->RenderFrame(nullptr);
  }
  state.counters["pictures"] = 0;
  for (const Drawn& drawn : shown.Drawing()) state.counters["pictures"] += drawn.text ? 0 : 1;
}
BENCHMARK(HallFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

SDL_Color ColorOf(DWORD argb) {
  return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                   static_cast<Uint8>(argb >> 24)};
}

void RawSdlHallFrame(benchmark::State& state) {
  ShownHall& shown = ShownHall::Get();
  if (!shown.Ready()) {
    state.SkipWithError("no hall");
    return;
  }
  const std::vector<Drawn>& drawing = shown.Drawing();
  // Each character of the texts once, with its width as the font gives it.
  std::string alphabet;
  std::map<std::string, std::pair<int, int>> glyphs;  // character -> width, cell
  for (const Drawn& drawn : drawing) {
    for (size_t at = 0; drawn.text && at < drawn.name.size();) {
      const size_t bytes = static_cast<unsigned char>(drawn.name[at]) < 0x80 ? 1 : 2;
      const std::string character = drawn.name.substr(at, bytes);
      if (!glyphs.count(character)) glyphs[character] = {0, static_cast<int>(glyphs.size())}, alphabet += character;
      at += bytes;
    }
  }
  const std::vector<int> widths = qvbench::CharacterWidths(alphabet.c_str(), kFontHeight, kFace);
  for (auto& [character, glyph] : glyphs) {
    if (glyph.second < static_cast<int>(widths.size())) glyph.first = widths[glyph.second];
  }
  qvbench::RawSdlScreen screen(kWidth, kHeight);
  if (!screen.Ready()) {
    state.SkipWithError("no renderer");
    return;
  }
  // One texture per picture file, as the device keeps one per picture; pictures from packs are
  // stood in for by a blank texture of the same size.
  std::map<std::string, SDL_Texture*> textures;
  for (const Drawn& drawn : drawing) {
    if (drawn.text || textures.count(drawn.name)) continue;
    qvwin::backend::Image image;
    if (!qvwin::backend::DecodeImageFile(qvwin::HostPath(drawn.name.c_str()), &image, nullptr)) {
      image.width = std::max(1, static_cast<int>(drawn.source.right));
      image.height = std::max(1, static_cast<int>(drawn.source.bottom));
      image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFFFFFFFFu);
    }
    textures[drawn.name] = screen.PictureOf(image.pixels.data(), image.width, image.height);
  }
  for (auto _ : state) {
    screen.BeginFrame();
    for (const Drawn& drawn : drawing) {
      if (!drawn.text) {
        SDL_Texture* texture = textures[drawn.name];
        int w = 1, h = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        screen.Quad(drawn.x, drawn.y, drawn.width, drawn.height, drawn.source.left / float(w),
                    drawn.source.top / float(h), drawn.source.right / float(w), drawn.source.bottom / float(h),
                    SDL_Color{255, 255, 255, 255});
        screen.Submit(texture);
        continue;
      }
      float x = drawn.x;
      for (size_t at = 0; at < drawn.name.size();) {
        const size_t bytes = static_cast<unsigned char>(drawn.name[at]) < 0x80 ? 1 : 2;
        const auto& [width, cell] = glyphs[drawn.name.substr(at, bytes)];
        const float u = (cell % 42) * 12 / 512.0f, v = (cell / 42) * 12 / 512.0f;
        screen.Quad(x, drawn.y, static_cast<float>(width), kFontHeight, u, v, u + width / 512.0f,
                    v + kFontHeight / 512.0f, ColorOf(drawn.colour));
        x += static_cast<float>(width);
        at += bytes;
      }
      screen.Submit(screen.glyphs);
    }
    screen.Present();
  }
  for (auto& [name, texture] : textures) {
    if (texture) SDL_DestroyTexture(texture);
  }
}
BENCHMARK(RawSdlHallFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Resident memory of the process with the whole hall shown and drawn.
void HallResidentMemory(benchmark::State& state) {
  ShownHall& shown = ShownHall::Get();
  if (!shown.Ready()) {
    state.SkipWithError("no hall");
    return;
  }
  long pages = 0, resident = 0;
  for (auto _ : state) {
    NEngine::CDxRenderSystem::SingletonPtr()->RenderFrame(nullptr);
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
      if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
      std::fclose(statm);
    }
  }
  state.counters["resident_MB"] = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}
BENCHMARK(HallResidentMemory)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithRatios(
      argc, argv,
      {{"engine hall frame / raw SDL frame", "HallFrame/process_time", "RawSdlHallFrame/process_time"},
       {"chat filter / linear scan, per 135-byte line", "ChatFilterLine", "ChatScanLine"}});
}
