/*
 * Builds a one-off scene under a clipping board, renders it, then feeds scripted mouse and
 * keyboard messages to the UI root and prints which watched elements hear them. Swatch gives each
 * solid block a white texture of its own size, which the sprite batch tints. Printer hooks the
 * mouse and key events of the watched elements, counts them, and runs the click actions that show
 * and hide the modal dialog. All elements are locals, so the board and dialog are taken off the
 * root's levels before the function returns.
 */
#include "demo/scene_demo.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_support.h"
#include "engine/elements/container.h"
#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/render/render_system.h"
#include "engine/visuals/atomic_element.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/windows.h"

namespace demo {

namespace {

using NEngine::CDxAtomicElement;
using NEngine::CDxContainer;
using NEngine::CDxElement;
using NEngine::CDxRenderManager;
using NEngine::CDxRenderSystem;
using NEngine::CUIRoot;
using NEngine::SKeyboardEvent;
using NEngine::SMouseEvent;
using NEngine::TCallBack;
using NEngine::TResult;

constexpr int kWidth = 640, kHeight = 480;

// A solid block drawn through the sprite batch, so the rotation of its containers turns it. Its
// alpha is faded by the alpha of every container above it: the demo's way of fading a panel.
class Swatch : public CDxElement {
 public:
  // The texture is a white PNG of the swatch's own size, so the draw colour alone sets its look.
  // If creation fails, texture_ stays null and RenderAt draws nothing.
  Swatch(IDirect3DDevice9* device, float width, float height, DWORD color) {
    _SetSize(SSize(width, height));
    SetColor(color);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::string png = MakePng(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFFFFFFFFu));
    D3DXCreateTextureFromFileInMemory(device, png.data(), static_cast<UINT>(png.size()), &texture_);
  }
  ~Swatch() override {
    if (texture_) texture_->Release();
  }
  bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect&) override {
    if (!_GetVisiable() || !texture_ || !manager || !manager->m_pSprite) return false;
    at += _GetPos();
    D3DXMATRIX saved;
    // BeginRender reports whether it changed the sprite transform; the saved matrix is put back
    // only in that case.
    bool turned = BeginRender(manager, at, saved);
    unsigned alpha = _GetAlpha();
    // Multiplies in each ancestor's alpha using integer division. For example, fadedMark at 255
    // inside faded at 96 inside board at 255 gives 255 × 96 / 255 = 96, then 96 × 255 / 255 = 96.
    for (CDxContainer* up = _GetParent(); up; up = up->_GetParent()) alpha = alpha * up->_GetAlpha() / 255;
    D3DXVECTOR3 position(at.x, at.y, 0);
    // The faded alpha goes into the top byte of the draw colour.
    manager->m_pSprite->Draw(texture_, nullptr, nullptr, &position, (alpha << 24) | GetRgb());
    if (turned) EndRender(manager, saved);
    return true;
  }

 private:
  IDirect3DTexture9* texture_ = nullptr;
};

// Prints what each watched element hears and reacts to a few names.
class Printer {
 public:
  void Watch(CDxElement* element, const char* label) {
    labels_[element] = label;
    for (const BaseString* name :
         {&NEngine::EVT_LDOWN, &NEngine::EVT_LUP, &NEngine::EVT_LCLICK, &NEngine::EVT_LDBLCLK, &NEngine::EVT_RDOWN,
          &NEngine::EVT_RUP, &NEngine::EVT_HOVER, &NEngine::EVT_LEAVE, &NEngine::EVT_DRAG_MOVE}) {
      element->HookEvent(*name, TCallBack(&Printer::OnMouse, this));
    }
    element->HookEvent(NEngine::EVT_KEYDOWN, TCallBack(&Printer::OnKey, this));
  }
  // Replaces any earlier action for that element.
  void OnClick(CDxElement* element, std::function<void()> action) { clicks_[element] = std::move(action); }
  int heard = 0;

 private:
  TResult OnMouse(const SMouseEvent& e) {
    ++heard;
    // labels_[...] adds an empty label for an element that was never watched, so such events print
    // with a blank name.
    std::printf("    %-8s %s\n", labels_[e.m_pObject].c_str(), e.GetEventName().c_str());
    // count is checked first, so an element with no action neither gains an empty entry nor calls
    // an empty std::function.
    if (e.GetEventName() == NEngine::EVT_LCLICK && clicks_.count(e.m_pObject)) clicks_[e.m_pObject]();
    // A dragged window follows the cursor unless a callback takes the move over: let it move.
    return e.GetEventName() == NEngine::EVT_DRAG_MOVE ? NEngine::TR_UNHANDLED : NEngine::TR_HANDLED;
  }
  TResult OnKey(const SKeyboardEvent& e) {
    ++heard;
    std::printf("    %-8s %s key %u\n", labels_[e.m_pObject].c_str(), e.GetEventName().c_str(), e.m_dwKey);
    return NEngine::TR_HANDLED;
  }

  std::map<const CDxElement*, std::string> labels_;
  std::map<const CDxElement*, std::function<void()>> clicks_;
};

// Fields not set here keep SMouseEvent's defaults.
SMouseEvent Mouse(UINT message, float x, float y, UINT keys) {
  SMouseEvent e;
  e.m_uMessage = message;
  e.m_uKeyState = keys;
  e.m_fX = x;
  e.m_fY = y;
  return e;
}

}  // namespace

void RunElementScene(CUIRoot* root, const char* screenshotPath) {
  CDxRenderSystem* system = EngineRenderSystem("scene", root);
  if (!system) return;
  IDirect3DDevice9* device = system->m_pD3DDevice;

  // The board clips everything inside it.
  CDxContainer board;
  board._SetPos(SPoint(20, 20));
  board._SetSize(SSize(600, 440));
  board._SetEnableMouse(true);
  board.SetScissorRect(true);
  Swatch boardBack(device, 600, 440, 0xFF20303Au);
  board.AddChild(&boardBack);

  // A draggable window, clipping its own children, with a title bar handle, a button and an edit.
  CDxContainer window;
  window._SetPos(SPoint(40, 40));
  window._SetSize(SSize(260, 180));
  window._SetEnableMouse(true);
  window._SetEnableDrag(true);
  window.SetScissorRect(true);
  Swatch windowBack(device, 260, 180, 0xFFE0E0E0u), title(device, 260, 24, 0xFF3060A0u);
  Swatch button(device, 100, 30, 0xFF40A040u), edit(device, 200, 24, 0xFFFFFFF0u);
  Swatch overflow(device, 120, 80, 0xFFD03030u);
  title._SetEnableMouse(true);
  title._SetEnableDrag(true);
  button._SetPos(SPoint(20, 60));
  button._SetEnableMouse(true);
  edit._SetPos(SPoint(20, 110));
  edit._SetEnableMouse(true);
  edit._SetEnableFocus(true);
  overflow._SetPos(SPoint(200, 150));  // cut by the window's edge
  for (CDxElement* e : std::vector<CDxElement*>{&windowBack, &title, &button, &edit, &overflow}) window.AddChild(e);
  board.AddChild(&window);

  // A turned panel: its children turn with it around its centre.
  CDxContainer spinner;
  spinner._SetPos(SPoint(380, 50));
  spinner._SetSize(SSize(120, 120));
  spinner._SetAxis(SPoint(60, 60));
  spinner._SetRot(NEngine::CAngle(0.5f));
  Swatch spinnerBack(device, 120, 120, 0xFFF0A020u), spinnerMark(device, 40, 40, 0xFF2040C0u);
  spinnerMark._SetPos(SPoint(40, 40));
  spinner.AddChild(&spinnerBack);
  spinner.AddChild(&spinnerMark);
  board.AddChild(&spinner);

  // A faded panel: its alpha of 96 fades what it holds.
  CDxContainer faded;
  faded._SetPos(SPoint(340, 240));
  faded._SetSize(SSize(220, 160));
  faded._SetAlpha(96);
  Swatch fadedBack(device, 220, 160, 0xFFFFFFFFu), fadedMark(device, 80, 80, 0xFFC02080u);
  fadedMark._SetPos(SPoint(70, 40));
  faded.AddChild(&fadedBack);
  faded.AddChild(&fadedMark);
  board.AddChild(&faded);

  // Vector shapes: their ends and centres are screen pixels.
  CDxAtomicElement line, outline, solid, circle, ellipse, dot;
  line.SetBrush(3, 0, 0xFFFFFF00u);
  line.DrawLine(40, 300, 320, 440);
  outline.FillColor(0x00FFFF, 0xFF);
  outline.DrawRect(SRect(60, 250, 200, 330));
  solid.SetBrush(1, 0, 0xC0FF4040u);
  solid.DrawRect(SRect(80, 270, 140, 310));
  circle.SetBrush(1, 0, 0xFFFFFFFFu);
  circle.DrawCircular(SPoint(560, 120), 28);
  ellipse.SetBrush(1, 0, 0xFF80FF80u);
  ellipse.DrawEllipse(SRect(250, 380, 300, 410));
  dot.SetBrush(1, 0, 0xFFFF00FFu);
  dot.DrawPoint(600, 60);
  for (CDxElement* e : std::vector<CDxElement*>{&line, &outline, &solid, &circle, &ellipse, &dot}) board.AddChild(e);
  root->AddGameLevel(&board);

  // A modal dialog on the peak level, shown by the button.
  CDxContainer dialog;
  dialog._SetPos(SPoint(200, 160));
  dialog._SetSize(SSize(240, 120));
  dialog._SetEnableMouse(true);
  // Marks the dialog modal. It starts hidden, and only the button's click action shows it.
  dialog.SetModeCtrl(true);
  Swatch dialogBack(device, 240, 120, 0xFF504060u), ok(device, 120, 30, 0xFFA0C0F0u);
  ok._SetPos(SPoint(60, 80));
  ok._SetEnableMouse(true);
  dialog.AddChild(&dialogBack);
  dialog.AddChild(&ok);
  dialog._SetVisiable(false);
  root->AddPeakLevel(&dialog);

  Printer printer;
  printer.Watch(&board, "board");
  printer.Watch(&window, "window");
  printer.Watch(&title, "title");
  printer.Watch(&button, "button");
  printer.Watch(&edit, "edit");
  printer.Watch(&dialog, "dialog");
  printer.Watch(&ok, "ok");
  // The lambdas capture dialog by reference and run only from the input loop below, while dialog
  // is alive.
  printer.OnClick(&button, [&] { dialog._SetVisiable(true); });
  printer.OnClick(&ok, [&] { dialog._SetVisiable(false); });

  system->RenderFrame(nullptr);
  // The board has ten children: its back, the window, the spinner, the faded panel and six shapes.
  std::printf("scene: %u elements on the game level's board, drawn on a %dx%d frame\n", board.GetChildCount(), kWidth,
              kHeight);

  struct Input {
    const char* what;
    UINT message;
    float x, y;
    UINT keys;
  };
  // The same value as Windows' MK_LBUTTON.
  const UINT left = 0x0001;  // the left button's mouse-key flag
  // Points are frame pixels. The button spans x 80–180 and y 120–150 (board 20 + window 40 +
  // button 20 or 60), so (100, 135) hits it. ok spans 260–380 by 240–270, and the title 60–320 by
  // 60–84. Dragging from (120, 70) to (180, 110) moves the window 60 right and 40 down, which puts
  // the edit at 140–340 by 210–234, under (200, 220).
  const Input script[] = {
      {"move onto the button", WM_MOUSEMOVE, 100, 135, 0},
      {"press the button", WM_LBUTTONDOWN, 100, 135, left},
      {"release on the button (shows the modal dialog)", WM_LBUTTONUP, 100, 135, 0},
      {"press outside the dialog", WM_LBUTTONDOWN, 100, 135, left},
      {"release outside the dialog", WM_LBUTTONUP, 100, 135, 0},
      {"click the dialog's ok (hides it)", WM_LBUTTONDOWN, 320, 255, left},
      {"release on ok", WM_LBUTTONUP, 320, 255, 0},
      {"press the title bar", WM_LBUTTONDOWN, 120, 70, left},
      {"drag the window", WM_MOUSEMOVE, 180, 110, left},
      {"release the title bar", WM_LBUTTONUP, 180, 110, 0},
      {"click the edit", WM_LBUTTONDOWN, 200, 220, left},
      {"release on the edit", WM_LBUTTONUP, 200, 220, 0},
  };
  for (const Input& input : script) {
    std::printf("  input: %s at (%.0f, %.0f)\n", input.what, input.x, input.y);
    SMouseEvent e = Mouse(input.message, input.x, input.y, input.keys);
    // If no Printer callback runs for this message, the input is reported as reaching no element.
    int before = printer.heard;
    switch (input.message) {
      case WM_MOUSEMOVE: root->MouseMoved(e); break;
      case WM_LBUTTONDOWN: root->LButtonDown(e); break;
      case WM_LBUTTONUP: root->LButtonUp(e); break;
      default: break;
    }
    if (printer.heard == before) std::printf("    (no element)\n");
  }
  std::printf("  window now at (%.0f, %.0f)\n", window._GetX(), window._GetY());
  std::printf("  input: key 'A' pressed\n");
  SKeyboardEvent key;
  key.m_dwKey = 'A';
  // Both key fields carry 'A'.
  key.m_wKeyCode = 'A';
  root->KeyPressed(key);
  std::printf("  input: the cursor leaves the window\n");
  root->MouseLeaved(Mouse(WM_MOUSELEAVE, 0, 0, 0));

  // Rendered again so the saved frame shows the state the script left.
  system->RenderFrame(nullptr);
  SaveScreenshot(system, "scene", screenshotPath);

  // The dialog and board leave the root's levels before the locals they point to are destroyed.
  root->GetPeakLevel()->RemoveChild(&dialog);
  root->GetGameLevel()->RemoveChild(&board);
}

}  // namespace demo
