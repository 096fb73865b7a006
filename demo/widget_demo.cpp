/*
 * Draws one board of engine widgets and saves it as a screenshot. For each picture, Provide uses
 * the generated program picture when it loads, and otherwise writes a strip drawn by Cells to a
 * temporary PNG and loads that. Captions, five buttons, four nine-part panels and four number
 * images go into a 640x480 container, which sits on the root's game level for one rendered frame.
 * Every widget is a local of RunWidgetDemo, so the board is taken off the game level and emptied
 * before they are destroyed at return.
 */
#include "demo/widget_demo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/number_image.h"

namespace demo {

namespace {

using NEngine::CButton;
using NEngine::CDxContainer;
using NEngine::CDxRenderSystem;
using NEngine::CNineCutImage;
using NEngine::CNumberImage;

// Cells of w x h, each in its own colour with a dark frame: what a generated strip looks like.
std::vector<uint32_t> Cells(int columns, int rows, int w, int h) {
  static const uint32_t fills[] = {0xFF3A78C8u, 0xFF4CA0E8u, 0xFF28508Cu, 0xFFC8A040u, 0xFF909090u, 0xFF60B060u,
                                   0xFFB05050u, 0xFF8050B0u, 0xFF50B0B0u, 0xFFB0B050u, 0xFF505050u};
  // Row-major, columns * w pixels wide and rows * h tall. Cells are numbered along a row first, so
  // the one-column sign strip numbers its 11 rows 0 to 10, and each row gets its own fill.
  std::vector<uint32_t> pixels(static_cast<size_t>(columns * w) * rows * h);
  for (int y = 0; y < rows * h; ++y)
    for (int x = 0; x < columns * w; ++x) {
      const int cell = (y / h) * columns + x / w;
      // The frame is tested first, so it wins where a long bar reaches a cell's last column. In a
      // 14-pixel digit cell, the bar of cell 9 would be 30 pixels long and is stopped by the
      // frame.
      const bool frame = x % w == 0 || y % h == 0 || x % w == w - 1 || y % h == h - 1;
      // A bar whose length tells the cell apart.
      const bool mark = y % h >= h / 2 - 2 && y % h < h / 2 + 2 && x % w >= 3 && x % w < 3 + 3 * (cell + 1);
      pixels[static_cast<size_t>(y) * columns * w + x] =
          frame ? 0xFF102040u : (mark ? 0xFFFFFFFFu : fills[cell % 11]);
    }
  return pixels;
}

// The generated picture when the render system loads it, else one made in memory and loaded from
// a temporary file.
std::string Provide(CDxRenderSystem* system, const char* generated, const char* scratch, int columns, int rows, int w,
                    int h) {
  // Registers the picture under its program path. The probe then tells whether that load produced
  // a usable image.
  system->LoadResource(generated, NEngine::RES_PNG_FILE, false);
  NEngine::CDxImage probe;
  if (probe.LoadResource(generated) && !probe.IsNullImage()) return generated;
  const std::string png = MakePng(columns * w, rows * h, Cells(columns, rows, w, h));
  std::error_code error;
  // The error_code overload does not throw. On failure it yields an empty path, and the bare file
  // name is then used.
  const std::filesystem::path file = std::filesystem::temp_directory_path(error) / scratch;
  std::ofstream(file, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
  system->LoadResource(file.string().c_str(), NEngine::RES_PNG_FILE, false);
  std::printf("widgets: %s made in memory\n", generated);
  // The caller gets whichever name was loaded and passes it to the widgets' own loaders.
  return file.string();
}

void Caption(NEngine::CDxText& text, const char* content, float x, float y) {
  text.SetText(content);
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(200, 16));
  text.SetColor(0xFF000000u);
}

}  // namespace

void RunWidgetDemo(NEngine::CUIRoot* root, const char* screenshotPath) {
  CDxRenderSystem* system = EngineRenderSystem("widgets", root);
  if (!system) return;
  const std::string buttonStrip = Provide(system, "QV\\Common\\btn_five.png", "qv_widget_demo_five.png", 5, 1, 80, 30);
  const std::string digits = Provide(system, "QV\\Common\\number.png", "qv_widget_demo_number.png", 10, 1, 14, 20);
  const std::string signDigits =
      Provide(system, "QV\\Common\\sign_number.png", "qv_widget_demo_sign.png", 1, 11, 14, 20);
  const std::string panel = Provide(system, "QV\\Common\\panel.png", "qv_widget_demo_panel.png", 1, 1, 48, 48);

  CDxContainer board;
  board._SetSize(SSize(640, 480));

  // Buttons, one per state; the fifth look is shown without being the state.
  NEngine::CDxText buttonsCaption;
  Caption(buttonsCaption, "按钮 Buttons", 20, 10);
  board.AddChild(&buttonsCaption);
  CButton buttons[5];
  NEngine::SMouseEvent mouse;
  for (int i = 0; i < 5; ++i) {
    // Five cells side by side, matching the 5 x 1 strip of 80 x 30 cells that Provide makes.
    buttons[i].Init(buttonStrip.c_str(), 5, NEngine::BTN_RES_HORIZONTAL);
    buttons[i]._SetPos(SPoint(20.0f + 100 * i, 30));
    board.AddChild(&buttons[i]);
  }
  // One default mouse event drives these states, so no position is involved. buttons[0] is left
  // untouched as the normal look.
  buttons[1].OnMouseHover(mouse);
  buttons[2].OnLButtonDown(mouse);
  buttons[3].SetImagRc(CButton::STATE_FIFTH);
  buttons[4].SetEnable(false);
  std::printf("widgets: button states %d %d %d %d %d\n", buttons[0].GetBtnType(), buttons[1].GetBtnType(),
              buttons[2].GetBtnType(), buttons[3].GetBtnType(), buttons[4].GetBtnType());

  // Nine-part panels: the corners keep their size however the panel is stretched.
  NEngine::CDxText panelsCaption;
  Caption(panelsCaption, "九宫格 Nine-part panels", 20, 80);
  board.AddChild(&panelsCaption);
  const SSize sizes[] = {SSize(48, 48), SSize(160, 60), SSize(90, 140), SSize(240, 100)};
  CNineCutImage panels[4];
  float x = 20;
  for (int i = 0; i < 4; ++i) {
    // Each panel gets the same cut rectangle and only its size differs, so the corners can be
    // compared.
    panels[i].LoadResource(panel.c_str(), SRect(16, 16, 32, 32));
    panels[i]._SetSize(sizes[i]);
    panels[i]._SetPos(SPoint(x, 100));
    // Left edges fall at 20, 80, 252 and 354. The last panel ends at 594, inside the 640-wide
    // board.
    x += sizes[i].width + 12;
    board.AddChild(&panels[i]);
  }

  // Numbers: left, right and centred in five slots, and with a sign cell.
  NEngine::CDxText numbersCaption;
  Caption(numbersCaption, "数字 Numbers", 20, 260);
  board.AddChild(&numbersCaption);
  const NEngine::BerthFlag alignments[] = {0, 1, 4};
  CNumberImage numbers[4];
  for (int i = 0; i < 3; ++i) {
    // The 1 and 10 match the one-row, ten-column digit strip, and the 11 and 1 below match the
    // one-column, eleven-row sign strip. There are five slots here and six for the signed number.
    numbers[i].initImage(digits.c_str(), 1, 10, 5, false, false, alignments[i]);
    numbers[i]._SetPos(SPoint(20, 280.0f + 28 * i));
    // The same negative number in each alignment, in rows 28 pixels apart at 280, 308 and 336.
    numbers[i].ShowNumber(-305);
    board.AddChild(&numbers[i]);
  }
  numbers[3].initImage(signDigits.c_str(), 11, 1, 6, false, true, 1);
  numbers[3]._SetPos(SPoint(20, 370));
  // The result is printed as the number of digits shown.
  const int shown = numbers[3].ShowNumber(98765);
  board.AddChild(&numbers[3]);
  std::printf("widgets: numbers -305 in three alignments, 98765 with a sign cell (%d digits)\n", shown);

  root->AddGameLevel(&board);
  system->RenderFrame(nullptr);
  // Sixteen AddChild calls come before this: three captions, five buttons, four panels and four
  // numbers.
  std::printf("widgets: %u elements drawn\n", board.GetChildCount());
  SaveScreenshot(system, "widgets", screenshotPath);
  // Removed from the game level the root hands back, then emptied. After return, neither the root
  // nor the board points at these stack objects.
  root->GetGameLevel()->RemoveChild(&board);
  board.RemoveAllChild();
}

}  // namespace demo
