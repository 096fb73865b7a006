// Message boxes on a real X display (tools/login-xvfb runs these on Xvfb with SDL's X11 driver;
// headless they are skipped): the box's picture is read back from the X server (and saved in
// QV_SAMPLE_PICTURES as message_box_x11.png), its Chinese caption, text and button labels are
// found drawn with the suite's face, and real pointer and keyboard input (xdotool, through the
// XTEST extension) answers it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/message_box_picture.h"
#include "platform/backend/renderer.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/platform/win32/display_fixture.h"
#include "tests/support/sample_pictures.h"

// Xlib's macros (Bool, None, Status, True, False) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using qvwin::backend::Image;

constexpr auto kPatience = std::chrono::seconds(20);

// Our own connection to the display the box is on, as any other client of the desktop.
class XScreen {
 public:
  // Windows come and go while we look (the box's own, the program's hidden ones): a request on
  // one that just went fails, which is an answer here, not a reason to end the process.
  XScreen() : display_(XOpenDisplay(nullptr)), old_(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
  ~XScreen() {
    if (display_) XCloseDisplay(display_);
    XSetErrorHandler(old_);
  }
  bool Open() const { return display_ != nullptr; }

  // The mapped top-level window titled `utf8`, waiting for it to appear; 0 when it does not.
  ::Window WaitForWindow(const std::string& utf8) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::Window found = FindWindow(utf8)) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  bool Gone(::Window window) {
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0;
    return !exists || attributes.map_state != IsViewable;
  }

  // The window's pixels as the X server holds them, and where it lies on the screen.
  Image Capture(::Window window, int* screenX, int* screenY) {
    Image out;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return out;
    ::Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, screenX, screenY, &child);
    XImage* image = XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return out;
    out.width = attributes.width;
    out.height = attributes.height;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.pixels[static_cast<size_t>(y) * out.width + x] =
            0xFF000000u | static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
  }

 private:
  ::Window FindWindow(const std::string& utf8) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", 0);
    const Atom utf8String = XInternAtom(display_, "UTF8_STRING", 0);
    for (unsigned i = 0; i < count && !found; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* value = nullptr;
      if (XGetWindowProperty(display_, children[i], name, 0, 1024, 0, utf8String, &type, &format, &items, &after,
                             &value) == Success && value) {
        XWindowAttributes attributes{};
        if (std::string(reinterpret_cast<char*>(value), items) == utf8 &&
            XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable) {
          found = children[i];
        }
        XFree(value);
      }
    }
    if (children) XFree(children);
    return found;
  }

  Display* display_;
  XErrorHandler old_;
};

// A line of text as the suite's face draws it: which pixels of its cell are ink.
struct TextMask {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
};

TextMask Render(const std::string& utf8) {
  TextMask mask;
  auto face = qvwin::backend::FontFace::Open(qvwin::backend::MessageBoxPicture::Face());
  if (!face) return mask;
  const std::u32string text = qvwin::backend::DecodeUtf8Text(utf8);
  for (char32_t c : text) mask.width += face->Advance(c);
  mask.height = face->CellHeight();
  mask.ink.assign(static_cast<size_t>(mask.width) * mask.height, 0);
  int pen = 0;
  qvwin::backend::GlyphBitmap glyph;
  for (char32_t c : text) {
    if (face->Render(c, &glyph)) {
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
          const int at = pen + glyph.left + x;
          if (at >= 0 && at < mask.width && glyph.coverage[static_cast<size_t>(y) * glyph.width + x] >= 128)
            mask.ink[static_cast<size_t>(y) * mask.width + at] = 1;
        }
    }
    pen += glyph.advance;
  }
  return mask;
}

// The text cut where the box's line is full: as many characters as fit its width.
std::pair<std::string, std::string> SplitAtLineWidth(const std::string& utf8) {
  auto face = qvwin::backend::FontFace::Open(qvwin::backend::MessageBoxPicture::Face());
  if (!face) return {};
  const std::u32string text = qvwin::backend::DecodeUtf8Text(utf8);
  size_t fit = 0;
  for (int width = 0; fit < text.size(); ++fit) {
    width += face->Advance(text[fit]);
    if (width > qvwin::backend::MessageBoxPicture::kMaxTextWidth) break;
  }
  auto encode = [](const std::u32string& part) {
    std::string out;
    for (char32_t c : part) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  };
  return {encode(text.substr(0, fit)), encode(text.substr(fit))};
}

bool Dark(uint32_t pixel) { return ((pixel >> 16) & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50; }
bool Light(uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0xC0; }

// Where the picture shows exactly the mask's shape: every ink pixel in the ink colour and no other
// pixel of the cell in it. False when it is nowhere.
bool Find(const Image& picture, const TextMask& mask, bool lightInk, int* foundX, int* foundY) {
  if (mask.width == 0) return false;
  auto inked = lightInk ? Light : Dark;
  for (int top = 0; top + mask.height <= picture.height; ++top)
    for (int left = 0; left + mask.width <= picture.width; ++left) {
      bool same = true;
      for (int y = 0; y < mask.height && same; ++y)
        for (int x = 0; x < mask.width && same; ++x)
          same = inked(picture.pixels[static_cast<size_t>(top + y) * picture.width + left + x]) ==
                 (mask.ink[static_cast<size_t>(y) * mask.width + x] != 0);
      if (same) {
        *foundX = left;
        *foundY = top;
        return true;
      }
    }
  return false;
}

void Xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

class DesktopMessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qvwin::backend::IsHeadless()) GTEST_SKIP() << "needs an X display: tools/login-xvfb runs it on Xvfb";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_FAIL() << "xdotool is missing (Debian xdotool)";
    qvwin::test::ClearMessageBoxHandler();
    ASSERT_TRUE(screen_.Open());
  }

  // Shows the box from a thread of its own, as a worker of the programs would, and waits until
  // it is on the screen.
  ::Window Show(const char* text, const char* caption, const std::string& captionUtf8, UINT type) {
    answer_ = std::async(std::launch::async, [=] { return MessageBoxA(nullptr, text, caption, type); });
    const ::Window box = screen_.WaitForWindow(captionUtf8);
    EXPECT_NE(box, 0u) << "no box titled " << captionUtf8;
    return box;
  }

  // The box's picture once `mask` shows in it (the box draws itself right after it is mapped).
  Image WaitForText(::Window box, const TextMask& mask, int* x, int* y) {
    Image picture;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    do {
      picture = screen_.Capture(box, &screenX_, &screenY_);
      if (Find(picture, mask, false, x, y)) return picture;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "the text never showed in the box";
    return picture;
  }

  // A box a failed check left up is answered, so the test ends.
  void TearDown() override {
    if (answer_.valid() && answer_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      Xdotool("key Return");
      answer_.wait();
    }
  }

  int Answer(::Window box) {
    if (answer_.wait_for(kPatience) != std::future_status::ready) {
      ADD_FAILURE() << "the box did not close";
      return -1;
    }
    EXPECT_TRUE(screen_.Gone(box));
    return answer_.get();
  }

  XScreen screen_;
  std::future<int> answer_;
  int screenX_ = 0, screenY_ = 0;
};

TEST_F(DesktopMessageBox, ChineseTextIsDrawnWithTheSuiteFaceWrappedAndOkAnswersIdok) {
  // Wider than a line of the box: what fits goes on the first line, the rest wraps to a second.
  const auto [first, second] =
      SplitAtLineWidth(u8"服务器连接已断开，可能是网络不稳定或者服务器正在维护，请稍后重新登录游戏大厅。");
  ASSERT_FALSE(second.empty());
  const ::Window box = Show("服务器连接已断开，可能是网络不稳定或者服务器正在维护，请稍后重新登录游戏大厅。", "大厅提示",
                            u8"大厅提示", MB_OK | MB_ICONINFORMATION);
  ASSERT_NE(box, 0u);
  int x = 0, y = 0;
  const Image picture = WaitForText(box, Render(first), &x, &y);
  ASSERT_TRUE(qvwin::backend::SavePng(picture, qvtest::SamplePictureFolder() + "/message_box_x11.png"));

  int secondX = 0, secondY = 0;
  ASSERT_TRUE(Find(picture, Render(second), false, &secondX, &secondY)) << "the wrapped line is missing";
  EXPECT_EQ(secondX, x);
  EXPECT_GT(secondY, y);
  int captionX = 0, captionY = 0;
  EXPECT_TRUE(Find(picture, Render(u8"大厅提示"), true, &captionX, &captionY)) << "the caption is missing";
  EXPECT_LT(captionY, y);
  int okX = 0, okY = 0;
  const TextMask ok = Render(u8"确定");
  ASSERT_TRUE(Find(picture, ok, false, &okX, &okY)) << "the OK button's label is missing";
  EXPECT_GT(okY, secondY);

  Xdotool("mousemove --sync " + std::to_string(screenX_ + okX + ok.width / 2) + " " +
          std::to_string(screenY_ + okY + ok.height / 2) + " click 1");
  EXPECT_EQ(Answer(box), IDOK);
}

struct KeyCase {
  UINT type;
  const char* keys;  // xdotool key names, in order
  int expected;
};

class DesktopMessageBoxKeys : public DesktopMessageBox, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DesktopMessageBoxKeys, KeysAnswerTheBox) {
  const KeyCase& c = GetParam();
  const ::Window box = Show("是否退出大厅？", "退出", u8"退出", c.type);
  ASSERT_NE(box, 0u);
  int x = 0, y = 0;
  WaitForText(box, Render(u8"是否退出大厅？"), &x, &y);
  Xdotool(std::string("key --delay 20 ") + c.keys);
  EXPECT_EQ(Answer(box), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopMessageBoxKeys,
    ::testing::Values(KeyCase{MB_OKCANCEL, "Escape", IDCANCEL}, KeyCase{MB_OKCANCEL, "Return", IDOK},
                      // A Yes/No question has no Escape: only a button answers it.
                      KeyCase{MB_YESNO, "Escape Return", IDYES},
                      KeyCase{MB_YESNOCANCEL | MB_DEFBUTTON2, "Return", IDNO},
                      KeyCase{MB_YESNOCANCEL, "Right Right space", IDCANCEL}));

}  // namespace

namespace {

// A box asked for on the thread that runs the program's windows: its nested loop keeps taking
// the display's events, and the box's own reach the box, not the program's windows.
TEST_F(DesktopMessageBox, BoxOnTheWindowThreadGetsItsClicksThroughTheNestedLoop) {
  qvtest::DisplayWindow program;
  ShowWindow(program.hwnd(), SW_SHOW);
  std::future<void> driver = std::async(std::launch::async, [] {
    XScreen screen;
    const ::Window box = screen.WaitForWindow(u8"注册窗口");
    ASSERT_NE(box, 0u);
    const TextMask cancel = Render(u8"取消");
    int x = 0, y = 0, screenX = 0, screenY = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    Image picture;
    do {
      picture = screen.Capture(box, &screenX, &screenY);
    } while (!Find(picture, cancel, false, &x, &y) && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(Find(picture, cancel, false, &x, &y)) << "the Cancel button's label is missing";
    Xdotool("mousemove --sync " + std::to_string(screenX + x + cancel.width / 2) + " " +
            std::to_string(screenY + y + cancel.height / 2) + " click 1");
  });
  EXPECT_EQ(MessageBoxA(nullptr, "确定要放弃注册吗？", "注册窗口", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  driver.get();
  for (const MSG& m : program.sent) EXPECT_NE(m.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

}  // namespace
