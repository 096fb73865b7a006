/*
 * Builds one 640x480 board with a scrolled list of thirty rows, two check boxes, a ten-step
 * progress bar and a slider, and puts it on the root's game level. It then drives each control by
 * handing synthetic mouse events to the root, printing the position or value that results. Every
 * picture is registered first, and the scene draws nothing if any picture is missing. The controls
 * live on the stack and the rows in vectors local to RunControlsDemo, so the board and the list's
 * client are emptied and taken off the root before the function returns.
 */
#include "demo/controls_demo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/events/input_events.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/process_bar.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "engine/widgets/slider_bar.h"

namespace demo {

namespace {

using NEngine::CDxContainer;
using NEngine::CDxRenderSystem;
using NEngine::CDxText;
using NEngine::SMouseEvent;

constexpr UINT kLeftHeld = 0x0001;  // MK_LBUTTON

const char* const kScrollFolder = "QV\\scroll_1";
const char* const kScrollPictures[] = {"Up.png", "Down.png", "Btn.png", "Back.png"};
const char* const kRowStripe = "QV\\Common\\row.png";
const char* const kCheckPicture = "circus\\economy\\checkbox.png";
const char* const kSliderTrack = "circus\\economy\\slider.png";
const char* const kSliderThumb = "circus\\economy\\sliderbt.png";
const char* const kProgressBack = "QV\\Common\\down_back.png";
const char* const kProgressBar = "QV\\Common\\down_sch.png";

// Where the list sits on the board, and its rows.
constexpr float kListLeft = 20, kListTop = 34, kListRight = 240, kListBottom = 254;
constexpr int kRows = 30;
constexpr float kRowHeight = 20;
constexpr float kStripeOverhang = 40;

// Packs a position, the held-button flags and a wheel amount into one event; keys and wheel
// default to none, as for a plain move.
SMouseEvent Mouse(float x, float y, UINT keys = 0, int wheel = 0) {
  SMouseEvent e;
  e.m_fX = x;
  e.m_fY = y;
  e.m_uKeyState = keys;
  e.m_nWheel = wheel;
  return e;
}

// The move comes first so the root knows what lies under the pointer before the press arrives. The
// press carries the left-button flag and the release carries none, matching what the window would
// send.
void Click(NEngine::CUIRoot* root, float x, float y) {
  root->MouseMoved(Mouse(x, y));
  root->LButtonDown(Mouse(x, y, kLeftHeld));
  root->LButtonUp(Mouse(x, y));
}

// A press at from, moves with the button held to to, and the release there.
void Drag(NEngine::CUIRoot* root, float fromX, float fromY, float toX, float toY) {
  root->MouseMoved(Mouse(fromX, fromY));
  root->LButtonDown(Mouse(fromX, fromY, kLeftHeld));
  // Four intermediate moves, each with the button still held so the control sees a drag. For
  // example, a drag from y 100 to y 150 moves through 112.5, 125, 137.5 and 150 before the release
  // at 150.
  const int moves = 4;
  for (int i = 1; i <= moves; ++i)
    root->MouseMoved(Mouse(fromX + (toX - fromX) * i / moves, fromY + (toY - fromY) * i / moves, kLeftHeld));
  root->LButtonUp(Mouse(toX, toY));
}

// Every caption is 16 px tall and opaque black; only the width varies, with 220 px as the default.
void Caption(CDxText& text, const char* content, float x, float y, float width = 220) {
  text.SetText(content);
  text._SetPos(SPoint(x, y));
  text._SetSize(SSize(width, 16));
  text.SetColor(0xFF000000u);
}

// The format must take exactly one int; snprintf cuts the result to 63 bytes plus the terminator.
void ShowValue(CDxText& text, const char* format, int value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  text.SetText(line);
}

}  // namespace

void RunControlsDemo(NEngine::CUIRoot* root, const char* screenshotPath) {
  CDxRenderSystem* system = EngineRenderSystem("controls", root);
  if (!system) return;
  bool complete = true;
  // The results are combined with &= rather than &&, so every picture is still tried and each
  // missing one gets its own printed line.
  for (const char* file : kScrollPictures) complete &= ProvidePicture(system, "controls", std::string(kScrollFolder) + "\\" + file);
  for (const char* name : {kRowStripe, kCheckPicture, kSliderTrack, kSliderThumb, kProgressBack, kProgressBar})
    complete &= ProvidePicture(system, "controls", name);
  if (!complete) {
    std::printf("controls: pictures missing, nothing shown\n");
    return;
  }

  CDxContainer board;
  board._SetSize(SSize(640, 480));
  board._SetEnableMouse(true);
  CDxText listCaption, boxesCaption, progressCaption, sliderCaption, progressValue, sliderValue;

  // The list: thirty rows in a scroll view with its vertical bar.
  Caption(listCaption, "滚动列表 Scrolled list", kListLeft, 12);
  board.AddChild(&listCaption);
  NEngine::CScrollCtrlEx list;
  list.ScrollCreate(kScrollFolder, NEngine::SCROLL_VERTICAL, false);
  list.SetScrollRect(SRect(kListLeft, kListTop, kListRight, kListBottom));
  // The width is read after SetScrollRect has sized the view, so the rows fit what the view shows.
  const float rowWidth = list.GetView()._GetWidth();
  // Thirty rows of 20 px give a 600 px client, taller than the view, which is what gives the bar
  // any travel.
  list.SetClientSize(SSize(rowWidth, kRows * kRowHeight), false, SPoint(0, 0));
  // These vectors own the rows, and the list holds only raw pointers to them. The list's client is
  // emptied before the vectors go out of scope.
  std::vector<std::unique_ptr<NEngine::CDxImage>> stripes;
  std::vector<std::unique_ptr<CDxText>> rows;
  for (int i = 0; i < kRows; ++i) {
    if (i % 2 == 0) {
      // Every other row on a stripe, so the rows read as a list; the stripe reaches past both
      // sides of the view, which cuts off its stretched end borders.
      auto stripe = std::make_unique<NEngine::CDxImage>();
      stripe->LoadResource(kRowStripe);
      // The stripe starts 40 px left of the row and is 80 px wider than it, so both of its ends
      // fall outside the view.
      stripe->_SetPos(SPoint(-kStripeOverhang, i * kRowHeight));
      stripe->_SetSize(SSize(rowWidth + 2 * kStripeOverhang, kRowHeight));
      list.AddClientChild(stripe.get());
      stripes.push_back(std::move(stripe));
    }
    auto row = std::make_unique<CDxText>();
    char text[48];
    // %02d pads the number, giving row labels 01 through 30.
    std::snprintf(text, sizeof text, "第 %02d 行 Row %02d", i + 1, i + 1);
    // The text is inset 6 px on each side and 2 px from the top of its 20 px row.
    Caption(*row, text, 6, i * kRowHeight + 2, rowWidth - 12);
    list.AddClientChild(row.get());
    rows.push_back(std::move(row));
  }
  board.AddChild(&list);

  // Two check boxes with labels.
  Caption(boxesCaption, "复选框 Check boxes", 280, 12);
  board.AddChild(&boxesCaption);
  NEngine::CCheckBox music, sound;
  music.InitCheck(kCheckPicture, "背景音乐 Music", SSize(140, 16));
  sound.InitCheck(kCheckPicture, "音效 Sound", SSize(140, 16));
  music._SetPos(SPoint(280, 36));
  sound._SetPos(SPoint(280, 62));
  board.AddChild(&music);
  board.AddChild(&sound);

  // A progress bar of ten steps over its back.
  Caption(progressCaption, "进度条 Progress bar", 280, 100);
  board.AddChild(&progressCaption);
  NEngine::CProcessBar progress;
  progress.Create(kProgressBack, kProgressBar, SRect(0, 0, 240, 20), 10, NEngine::PROCESS_HORIZONTAL, "");
  progress.SetImgPos(SPoint(4, 4));
  progress._SetPos(SPoint(280, 122));
  progress.ReSetIt();
  board.AddChild(&progress);
  Caption(progressValue, "", 280, 154);
  board.AddChild(&progressValue);

  // A slider.
  Caption(sliderCaption, "滑动条 Slider", 280, 186);
  board.AddChild(&sliderCaption);
  NEngine::CSliderBar slider;
  slider.InitSliderBar(kSliderTrack, kSliderThumb);
  slider._SetPos(SPoint(280, 216));
  slider.SetValue(20);
  board.AddChild(&slider);
  Caption(sliderValue, "", 280, 240);
  board.AddChild(&sliderValue);

  // Once the board is on the game level, the root routes the injected mouse events to it and the
  // render system draws it.
  root->AddGameLevel(&board);
  NEngine::CScrollItem& bar = list.GetVScroll();
  std::printf("controls: list of %d rows, %g px in a view of %g, thumb %g px with %g px of travel\n", kRows,
              list.GetClient()._GetHeight(), list.GetView()._GetHeight(), bar.GetThumb()._GetHeight(),
              bar.GetTotalPos());

  // The wheel over the list: three notches down.
  root->MouseMoved(Mouse(100, 120));
  // The wheel value is three notches of the standard 120 each; a negative value scrolls the
  // content down.
  root->MouseWheeled(Mouse(100, 120, 0, -360));
  std::printf("controls: wheel -360 over the list: thumb at %g, list moved to %g\n", bar.GetCurPos(),
              list.GetClient()._GetY());

  // The thumb dragged down by 50 pixels, grabbed in its middle.
  const float thumbX = kListLeft + bar._GetX() + bar._GetWidth() / 2;
  // Vertically, the thumb starts below the front button, so its top is the button's height plus
  // the current thumb offset. Half the thumb's height is then added to reach its centre.
  const float thumbY = kListTop + bar.GetFrontButton()._GetHeight() + bar.GetCurPos() + bar.GetThumb()._GetHeight() / 2;
  Drag(root, thumbX, thumbY, thumbX, thumbY + 50);
  std::printf("controls: thumb dragged from y %g to %g: thumb at %g, list moved to %g\n", thumbY, thumbY + 50,
              bar.GetCurPos(), list.GetClient()._GetY());

  // A click on the second box ticks it; the first stays clear.
  const float boxCell = music.GetPressArea()._GetWidth() / 2;
  Click(root, sound._GetX() + boxCell, sound._GetY() + sound.GetPressArea()._GetHeight() / 2);
  std::printf("controls: click on the sound box: music %d, sound %d\n", music.GetCheck(), sound.GetCheck());

  // Six steps of ten.
  for (int i = 0; i < 6; ++i) progress.StepIt();
  // Integer truncation of length × 100 / 240: for example, 144 px of bar shown gives 60.
  const int percent = static_cast<int>(progress.GetCurrentLength() * 100 / 240);
  ShowValue(progressValue, "已完成 %d%%", percent);
  std::printf("controls: progress stepped 6 of %u steps: %g of 240 px shown (%d%%)\n",
              static_cast<unsigned>(progress.GetSteps()), progress.GetCurrentLength(), percent);

  // The slider pressed on its track near 25 % and dragged to about 80 %.
  const float half = slider.GetThumb()._GetWidth() / 2;
  const float sliderY = slider._GetY() + slider._GetHeight() / 2;
  const float travel = slider.GetTravel();
  Drag(root, slider._GetX() + half + travel * 25 / 100, sliderY, slider._GetX() + half + travel * 80 / 100,
       sliderY);
  const int value = slider.GetValue();
  ShowValue(sliderValue, "数值 Value %d", value);
  std::printf("controls: slider dragged from 25%% to 80%% of its track: thumb at %g, value %d\n",
              slider.GetThumb()._GetX(), value);

  // One frame is drawn so that the screenshot shows the state after all the injected input.
  system->RenderFrame(nullptr);
  SaveScreenshot(system, "controls", screenshotPath);

  // Nothing of the board may stay under the pointer or pressed once it is gone.
  root->MouseLeaved(Mouse(0, 0));
  root->LButtonUp(Mouse(639, 479));
  root->MouseLeaved(Mouse(0, 0));
  root->GetGameLevel()->RemoveChild(&board);
  // The rows are children of the list's client, not of the board, so they must be cleared
  // separately before the vectors free them.
  list.GetClient().RemoveAllChild();
  board.RemoveAllChild();
}

}  // namespace demo
