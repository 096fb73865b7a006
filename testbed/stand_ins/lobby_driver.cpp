// Plays the player at the running lobby's window for the suite's main job, with nothing but the
// platform's Windows functions, and takes the job's pictures from the frames the lobby saves
// (QV_LAST_FRAME_PNG). One action per run:
//
//   lobby_driver click X Y
//       clicks the lobby window "QV游戏大厅_<n>" (n 0 to 2) at client coordinates: the pointer
//       moves there, the left button goes down and up (posted to the window, as the display
//       posts them).
//   lobby_driver command ID
//       posts the menu command ID to the lobby window, as its tray menu does (1128: the about box).
//   lobby_driver type TEXT
//       types the text (printable ASCII) into the lobby window's focused input: one character
//       message a character, posted to the window as the keyboard's are.
//   lobby_driver key KEYS
//       presses the keys KEYS ("ctrl+alt+b", "F7": ctrl, shift, alt, F1 to F12, A to Z, joined
//       by "+") on the lobby window: each goes down in order and up in reverse order, posted to
//       the window as the keyboard's are.
//   lobby_driver desktop-key KEYS
//       presses KEYS on the (headless) desktop, wherever the focus is: the program that holds
//       them as its hot key gets it, as a desktop that grabs keys hands it on.
//   lobby_driver hidden
//       waits until the lobby window is hidden (such as by its boss key).
//   lobby_driver wait RECORD FUNC [COUNT]
//       waits until the test bed's record file holds COUNT (default 1) requests FUNC.
//   lobby_driver window CAPTION
//       waits until a shown window of any of the user's processes has the caption (given in
//       UTF-8, compared in the ANSI code page), such as the sign-up window the lobby opens.
//   lobby_driver press CAPTION ID
//       presses the button ID of the shown window with the caption (such as the sign-up button of
//       the sign-up window): the window gets the button's click notification, posted to it.
//   lobby_driver minimised
//       waits until the lobby window is minimised, as the lobby does once a match hall it started
//       registered on its local link.
//   lobby_driver shot FRAME OUT [--crop H] [--keep FULL] [--history FOLDER]
//                               [--differs REFERENCE X Y W H PERCENT]...
//                               [--same REFERENCE X Y W H PERCENT]...
//                               [--unlike X Y X2 Y2 W H PERCENT]... [--alike X Y X2 Y2 W H PERCENT]...
//                               [--figure FOLDER NAME MODE VALUE]...
//                               [--mail-count FOLDER MODE TEXT] [--text FACE HEIGHT COLOUR X Y W H TEXT]...
//                               [--shows PICTURE SX SY W H X Y PERCENT]...
//                               [--hides PICTURE SX SY W H X Y PERCENT]...
//       waits until the lobby's last frame FRAME differs, in each rectangle, from the picture
//       REFERENCE in at least PERCENT per cent of its pixels, and each rectangle at (X, Y) from
//       the one at (X2, Y2) of the same frame, and differs from REFERENCE of --same in at most PERCENT
//       per cent (the place shows again what it showed), and each rectangle of --alike from the one
//       at (X2, Y2) in at most PERCENT per cent (the place shows what a plain place shows); saves
//       that frame as OUT, its top H rows only with --crop (the back buffer keeps the normal
//       window's height, and the small window shows its top part); --keep FULL also saves the whole
//       frame as FULL, for later comparisons; --history also looks at every frame kept in FOLDER
//       (the programs' QV_FRAME_HISTORY), oldest first, for a picture that showed only briefly.
//       --figure waits until the hall's figure NAME ("money" or "second-currency") reads VALUE in
//       screen mode MODE (1 normal, 2 small), read back with the hall's own digit strip from the
//       program folder FOLDER at the place the hall lays it out. --mail-count
//       waits until the tool strip's unread-mail count shows TEXT, drawn as the strip draws it
//       at its place (the strip's top from FOLDER's config.ini). --text waits until TEXT (UTF-8)
//       shows starting somewhere in the rectangle, drawn as the lobby draws it with FACE (UTF-8) at HEIGHT
//       pixels in COLOUR (0xAARRGGBB), for texts whose place follows a list's layout.
//       --shows waits until the frame's rectangle of W x H at (X, Y) shows the picture file
//       PICTURE's rectangle at (SX, SY) in at least PERCENT per cent of the picture's opaque pixels
//       (each colour within 8 of the file's); --hides, in at most PERCENT per cent (the picture
//       has not come there yet).
//
// Every wait runs the message loop and gives up after a minute of ticks. Exit codes: 0 done;
// 2 bad arguments; 3 no lobby window; 4 the wait ran out (what was missing goes to standard
// error).
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "parlor/hall/money_figures.h"
#include "parlor/views/strips/tool_strip_places.h"
#include "platform/backend/renderer.h"
#include "platform/test/input.h"
#include "platform/windows.h"
#include "testbed/stand_ins/figure_reader.h"
#include "testbed/stand_ins/text_reader.h"
#include "tests/login/tick_until.h"

namespace {

constexpr int kPatienceTicks = 3000;  // a minute of 20 ms ticks

enum Exit { kDone = 0, kUsage = 2, kNoLobby = 3, kTimedOut = 4 };

HWND FindLobby() {
  for (int n = 0; n < 3; ++n) {
    const std::string caption = "QV\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc_" + std::to_string(n);
    if (HWND window = FindWindowA(caption.c_str(), caption.c_str())) return window;
  }
  return nullptr;
}

// The caption in the system's code page, from the command line's UTF-8; false when it does not
// convert.
bool CaptionText(const std::string& captionUtf8, char (&caption)[1024]) {
  WCHAR wide[512];
  const int units = MultiByteToWideChar(CP_UTF8, 0, captionUtf8.c_str(), -1, wide, 512);
  return units > 0 && WideCharToMultiByte(CP_ACP, 0, wide, -1, caption, sizeof caption, nullptr, nullptr) > 0;
}

void PostClick(HWND window, int x, int y) {
  const LPARAM at = MAKELPARAM(x, y);
  PostMessageA(window, WM_MOUSEMOVE, 0, at);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(window, WM_LBUTTONUP, 0, at);
}

int Click(int x, int y) {
  HWND lobby = FindLobby();
  if (!lobby) {
    std::fprintf(stderr, "lobby_driver: no lobby window to click\n");
    return kNoLobby;
  }
  PostClick(lobby, x, y);
  return kDone;
}

// A menu command for the lobby window, posted as the tray menu posts its choice.
int Command(int id) {
  HWND lobby = FindLobby();
  if (!lobby) {
    std::fprintf(stderr, "lobby_driver: no lobby window for the command\n");
    return kNoLobby;
  }
  PostMessageA(lobby, WM_COMMAND, static_cast<WPARAM>(id), 0);
  return kDone;
}

// A click into another program's window of the suite (the match hall's), found by its caption.
int ClickWindow(int x, int y, const std::string& captionUtf8) {
  char caption[1024];
  if (!CaptionText(captionUtf8, caption)) return kUsage;
  HWND window = FindWindowA(nullptr, caption);
  if (!window) {
    std::fprintf(stderr, "lobby_driver: no window \"%s\" to click\n", captionUtf8.c_str());
    return kNoLobby;
  }
  PostClick(window, x, y);
  return kDone;
}

int Type(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7e) {
      std::fprintf(stderr, "lobby_driver: only printable ASCII is typed\n");
      return kUsage;
    }
  }
  HWND lobby = FindLobby();
  if (!lobby) {
    std::fprintf(stderr, "lobby_driver: no lobby window to type into\n");
    return kNoLobby;
  }
  for (unsigned char c : text) PostMessageA(lobby, WM_CHAR, c, 1);
  return kDone;
}

// The virtual-key codes of KEYS ("ctrl+alt+b"); false for a name it does not know.
bool KeyCodes(const std::string& keys, std::vector<int>* codes) {
  size_t start = 0;
  while (start <= keys.size()) {
    const size_t end = std::min(keys.find('+', start), keys.size());
    std::string name = keys.substr(start, end - start);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "ctrl") codes->push_back(VK_CONTROL);
    else if (name == "shift") codes->push_back(VK_SHIFT);
    else if (name == "alt") codes->push_back(VK_MENU);
    else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') codes->push_back(name[0] - 'a' + 'A');
    else if (name.size() >= 2 && name[0] == 'f' && std::atoi(name.c_str() + 1) >= 1 && std::atoi(name.c_str() + 1) <= 12)
      codes->push_back(VK_F1 + std::atoi(name.c_str() + 1) - 1);
    else return false;
    start = end + 1;
  }
  return !codes->empty();
}

int PressKeys(const std::string& keys) {
  std::vector<int> codes;
  if (!KeyCodes(keys, &codes)) return kUsage;
  HWND lobby = FindLobby();
  if (!lobby) {
    std::fprintf(stderr, "lobby_driver: no lobby window to press keys on\n");
    return kNoLobby;
  }
  for (int code : codes) PostMessageA(lobby, WM_KEYDOWN, static_cast<WPARAM>(code), 1);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    PostMessageA(lobby, WM_KEYUP, static_cast<WPARAM>(*it), static_cast<LPARAM>(0xC0000001u));
  }
  return kDone;
}

int PressDesktopKeys(const std::string& keys) {
  std::vector<int> codes;
  if (!KeyCodes(keys, &codes)) return kUsage;
  UINT modifiers = 0;
  for (size_t i = 0; i + 1 < codes.size(); ++i) {
    modifiers |= codes[i] == VK_CONTROL ? MOD_CONTROL : codes[i] == VK_SHIFT ? MOD_SHIFT : codes[i] == VK_MENU ? MOD_ALT : 0;
  }
  if (!qvwin::test::PressDesktopKey(codes.back(), modifiers)) {
    std::fprintf(stderr, "lobby_driver: no program holds %s on the desktop\n", keys.c_str());
    return kNoLobby;
  }
  return kDone;
}

int WaitHidden() {
  if (logintest::TickUntil([] {
        HWND lobby = FindLobby();
        return lobby && !IsWindowVisible(lobby);
      }, kPatienceTicks)) {
    return kDone;
  }
  std::fprintf(stderr, "lobby_driver: the lobby window was not hidden\n");
  return FindLobby() ? kTimedOut : kNoLobby;
}

// Requests FUNC in the record file: message lines with that "func".
int CountRequests(const std::string& record, const std::string& func) {
  std::ifstream in(record);
  const std::string name = "\"func\": \"" + func + "\"";
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"type\": \"message\"") != std::string::npos && line.find(name) != std::string::npos) ++count;
  }
  return count;
}

int Wait(const std::string& record, const std::string& func, int count) {
  if (logintest::TickUntil([&] { return CountRequests(record, func) >= count; }, kPatienceTicks)) return kDone;
  std::fprintf(stderr, "lobby_driver: the hall server got %d \"%s\" of %d\n", CountRequests(record, func),
               func.c_str(), count);
  return kTimedOut;
}

// Waits for the shown window with the caption (UTF-8); null when none shows within the patience.
HWND WaitShownWindow(const std::string& captionUtf8) {
  char caption[1024];
  if (!CaptionText(captionUtf8, caption)) return nullptr;
  HWND found = nullptr;
  logintest::TickUntil([&] {
    HWND window = FindWindowA(nullptr, caption);
    if (window && IsWindowVisible(window)) found = window;
    return found != nullptr;
  }, kPatienceTicks);
  if (!found) std::fprintf(stderr, "lobby_driver: no shown window \"%s\"\n", captionUtf8.c_str());
  return found;
}

int WaitWindow(const std::string& captionUtf8) {
  char caption[1024];
  if (!CaptionText(captionUtf8, caption)) return kUsage;
  return WaitShownWindow(captionUtf8) ? kDone : kTimedOut;
}

int Press(const std::string& captionUtf8, int id) {
  HWND window = WaitShownWindow(captionUtf8);
  if (!window) return kTimedOut;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  return kDone;
}

int WaitMinimised() {
  if (logintest::TickUntil([] {
        HWND lobby = FindLobby();
        return lobby && IsIconic(lobby);
      }, kPatienceTicks)) {
    return kDone;
  }
  std::fprintf(stderr, "lobby_driver: the lobby window was not minimised\n");
  return FindLobby() ? kTimedOut : kNoLobby;
}

int WaitRestored() {
  if (logintest::TickUntil([] {
        HWND lobby = FindLobby();
        return lobby && !IsIconic(lobby) && IsWindowVisible(lobby);
      }, kPatienceTicks)) {
    return kDone;
  }
  std::fprintf(stderr, "lobby_driver: the lobby window was not restored\n");
  return FindLobby() ? kTimedOut : kNoLobby;
}

struct Difference {
  std::string reference;  // empty: the frame itself, at (otherX, otherY)
  int x, y, width, height;
  int percent;
  int otherX = 0, otherY = 0;
  bool same = false;  // at most `percent` per cent differ, not at least
};

bool Holds(const qvwin::backend::Image& image, int x, int y, int width, int height) {
  return x >= 0 && y >= 0 && x + width <= image.width && y + height <= image.height;
}

// The share (per cent) of the rectangle's pixels in which picture a differs from picture b, whose
// rectangle lies at (bx, by); 0 when a rectangle does not lie in its picture.
int PercentDifferent(const qvwin::backend::Image& a, const qvwin::backend::Image& b, const Difference& d, int bx,
                     int by) {
  if (d.width <= 0 || d.height <= 0 || !Holds(a, d.x, d.y, d.width, d.height) ||
      !Holds(b, bx, by, d.width, d.height)) {
    return 0;
  }
  long differing = 0;
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      differing += a.pixels[static_cast<size_t>(d.y + y) * a.width + d.x + x] !=
                   b.pixels[static_cast<size_t>(by + y) * b.width + bx + x];
    }
  }
  return static_cast<int>(differing * 100 / (static_cast<long>(d.width) * d.height));
}

// A figure of the hall that must read a value.
struct FigureCheck {
  std::string name;
  lobby_figures::DigitFigure figure;
  std::string value;
};

// The figure NAME of the hall in screen mode MODE, its strip read from the program folder.
bool MakeFigureCheck(const std::string& folder, const std::string& name, int mode, const std::string& value,
                     FigureCheck* check) {
  const bool money = name == "money";
  if ((!money && name != "second-currency") || (mode != 1 && mode != 2)) return false;
  const hall_figures::DigitStrip& strip = money ? hall_figures::kMoneyStrip : hall_figures::kSecondMoneyStrip;
  const hall_figures::FigureAt at = (money ? hall_figures::kMoneyAt : hall_figures::kSecondMoneyAt)[mode - 1];
  check->name = name;
  check->value = value;
  check->figure.rows = strip.rows;
  check->figure.slots = strip.slots;
  check->figure.x = at.x;
  check->figure.y = at.y;
  if (!lobby_figures::LoadStrip(folder, strip.path, &check->figure.strip)) {
    std::fprintf(stderr, "lobby_driver: no digit strip %s in %s\n", strip.path, folder.c_str());
    return false;
  }
  return true;
}

// The tool strip's top in screen mode MODE, from the program folder's configuration; -1 if unset.
int StripTop(const std::string& folder, int mode) {
  std::ifstream in(folder + "/config.ini");
  const std::string key = mode == 1 ? "pstlb_y=" : "pstls_y=";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, key.size(), key) == 0) return std::atoi(line.c_str() + key.size());
  }
  return -1;
}

bool MakeMailCountCheck(const std::string& folder, int mode, const std::string& text, lobby_figures::ShownText* check) {
  const int top = StripTop(folder, mode);
  if (top < 0 || (mode != 1 && mode != 2)) return false;
  check->face = "\xe5\xae\x8b\xe4\xbd\x93";  // the song face
  check->height = tool_strip::kMailCountHeight;
  check->colour = tool_strip::kMailCountColour;
  check->x = tool_strip::kStripLeft + tool_strip::kMailCountLeft;
  check->y = top + tool_strip::kMailCountTop;
  check->text = text;
  check->label = "the unread-mail count";
  return true;
}

// A picture file the frame must show at a place.
struct PictureCheck {
  std::string file;
  int sourceX, sourceY, width, height, x, y, percent;
  bool hidden = false;  // --hides: shown in at most percent per cent
  qvwin::backend::Image picture;
};

bool CloseColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (ca - cb > 8 || cb - ca > 8) return false;
  }
  return true;
}

// The share (per cent) of the picture rectangle's opaque pixels the frame shows at the place; 0
// when a rectangle does not lie in its picture or holds no opaque pixel.
int PercentShown(const qvwin::backend::Image& frame, const PictureCheck& c) {
  if (c.width <= 0 || c.height <= 0 || !Holds(frame, c.x, c.y, c.width, c.height) ||
      !Holds(c.picture, c.sourceX, c.sourceY, c.width, c.height)) {
    return 0;
  }
  long opaque = 0, shown = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const uint32_t wanted = c.picture.pixels[static_cast<size_t>(c.sourceY + y) * c.picture.width + c.sourceX + x];
      if ((wanted >> 24) != 0xFF) continue;
      ++opaque;
      shown += CloseColour(wanted, frame.pixels[static_cast<size_t>(c.y + y) * frame.width + c.x + x]);
    }
  }
  return opaque == 0 ? 0 : static_cast<int>(shown * 100 / opaque);
}

struct ShotCheck {
  int crop = 0;  // 0: the whole frame
  std::string keep;  // where the whole frame goes too, or empty
  std::string history;  // the frame history folder, or empty
  std::vector<Difference> differences;
  std::vector<FigureCheck> figures;
  std::vector<lobby_figures::ShownText> texts;
  std::vector<PictureCheck> pictures;
  std::vector<qvwin::backend::Image> references;  // one per difference, read once
  std::string missing;  // what the last frame looked at did not show

  bool ReadReferences() {
    references.resize(differences.size());
    for (size_t i = 0; i < differences.size(); ++i) {
      if (differences[i].reference.empty()) continue;
      if (!qvwin::backend::DecodeImageFile(differences[i].reference, &references[i], nullptr)) {
        std::fprintf(stderr, "lobby_driver: no reference picture %s\n", differences[i].reference.c_str());
        return false;
      }
    }
    for (PictureCheck& c : pictures) {
      if (!qvwin::backend::DecodeImageFile(c.file, &c.picture, nullptr)) {
        std::fprintf(stderr, "lobby_driver: no picture %s\n", c.file.c_str());
        return false;
      }
    }
    return true;
  }

  bool Shows(const qvwin::backend::Image& frame) {
    for (size_t i = 0; i < differences.size(); ++i) {
      const Difference& d = differences[i];
      const bool itself = d.reference.empty();
      const int percent = itself ? PercentDifferent(frame, frame, d, d.otherX, d.otherY)
                                 : PercentDifferent(frame, references[i], d, d.x, d.y);
      if (d.same ? percent > d.percent : percent < d.percent) {
        const std::string other = itself ? "the frame's own at (" + std::to_string(d.otherX) + ", " +
                                               std::to_string(d.otherY) + ")"
                                         : d.reference;
        missing = std::to_string(percent) + "% of (" + std::to_string(d.x) + ", " + std::to_string(d.y) + ", " +
                  std::to_string(d.width) + " x " + std::to_string(d.height) + ") differs from " + other +
                  ", not " + (d.same ? "at most " : "") + std::to_string(d.percent) + "%";
        return false;
      }
    }
    for (const FigureCheck& f : figures) {
      const std::string shown = lobby_figures::ReadFigure(frame, f.figure);
      if (shown != f.value) {
        missing = "the " + f.name + " shows \"" + shown + "\", not " + f.value;
        return false;
      }
    }
    for (const lobby_figures::ShownText& text : texts) {
      std::string why;
      if (!lobby_figures::ShowsText(frame, text, &why)) {
        missing = text.label + ": " + why;
        return false;
      }
    }
    for (const PictureCheck& c : pictures) {
      const int percent = PercentShown(frame, c);
      if (c.hidden ? percent > c.percent : percent < c.percent) {
        missing = std::to_string(percent) + "% of " + c.file + " (" + std::to_string(c.sourceX) + ", " +
                  std::to_string(c.sourceY) + ", " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                  ") shows at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + "), not " +
                  (c.hidden ? "at most " : "") +
                  std::to_string(c.percent) + "%";
        return false;
      }
    }
    return true;
  }
};

// The frame file's identity: the lobby renames each new frame into place.
std::string FrameStamp(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::string();
  return std::to_string(info.st_ino) + "/" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + "/" + std::to_string(info.st_size);
}

// The frames of the history folder (QV_FRAME_HISTORY) not looked at yet, oldest first.
std::vector<std::string> NewHistoryFrames(const std::string& folder, std::set<std::string>* looked) {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    if (looked->count(path)) continue;
    const auto written = std::filesystem::last_write_time(entry.path(), error);
    if (!error) found.emplace_back(written, path);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (const auto& frame : found) {
    looked->insert(frame.second);
    paths.push_back(frame.second);
  }
  return paths;
}

int Shot(const std::string& frame, const std::string& out, ShotCheck check) {
  if (!check.ReadReferences()) return kUsage;
  qvwin::backend::Image image;
  check.missing = "no frame in " + frame;
  std::string looked;
  std::set<std::string> lookedInHistory;
  // Each new frame is looked at once; the file is replaced whole, so every read is one frame.
  // With a history folder every frame kept there is looked at too, in order: a picture that
  // showed only briefly is found however late the driver looks.
  const bool shown = logintest::TickUntil(
      [&] {
        if (!check.history.empty()) {
          for (const std::string& kept : NewHistoryFrames(check.history, &lookedInHistory)) {
            if (qvwin::backend::DecodeImageFile(kept, &image, nullptr) && check.Shows(image)) return true;
          }
        }
        const std::string stamp = FrameStamp(frame);
        if (stamp.empty() || stamp == looked) return false;
        looked = stamp;
        return qvwin::backend::DecodeImageFile(frame, &image, nullptr) && check.Shows(image);
      },
      kPatienceTicks);
  if (!shown) {
    std::fprintf(stderr, "lobby_driver: the lobby never showed it: %s\n", check.missing.c_str());
    return kTimedOut;
  }
  if (!check.keep.empty() && !qvwin::backend::SavePng(image, check.keep)) {
    std::fprintf(stderr, "lobby_driver: cannot write %s\n", check.keep.c_str());
    return kUsage;
  }
  if (check.crop > 0 && check.crop < image.height) {
    image.height = check.crop;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  }
  if (!qvwin::backend::SavePng(image, out)) {
    std::fprintf(stderr, "lobby_driver: cannot write %s\n", out.c_str());
    return kUsage;
  }
  return kDone;
}

int Usage() {
  std::fprintf(stderr,
               "usage: lobby_driver click X Y [--window CAPTION]\n"
               "       lobby_driver command ID\n"
               "       lobby_driver type TEXT\n"
               "       lobby_driver key KEYS\n"
               "       lobby_driver desktop-key KEYS\n"
               "       lobby_driver hidden\n"
               "       lobby_driver wait RECORD FUNC [COUNT]\n"
               "       lobby_driver window CAPTION\n"
               "       lobby_driver press CAPTION ID\n"
               "       lobby_driver minimised\n"
               "       lobby_driver restored\n"
               "       lobby_driver shot FRAME OUT [--crop H] [--keep FULL] [--history FOLDER]\n"
               "                         [--differs REFERENCE X Y W H PERCENT]... [--same REFERENCE X Y W H PERCENT]...\n"
               "                         [--unlike X Y X2 Y2 W H PERCENT]... [--alike X Y X2 Y2 W H PERCENT]...\n"
               "                         [--figure FOLDER money|second-currency MODE VALUE]...\n"
               "                         [--mail-count FOLDER MODE TEXT]\n"
               "                         [--text FACE HEIGHT COLOUR X Y W H TEXT]...\n"
               "                         [--shows PICTURE SX SY W H X Y PERCENT]... [--hides PICTURE SX SY W H X Y PERCENT]...\n");
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "click") return Click(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
  if (args.size() == 2 && args[0] == "command") return Command(std::atoi(args[1].c_str()));
  if (args.size() == 2 && args[0] == "type") return Type(args[1]);
  if (args.size() == 2 && args[0] == "key") return PressKeys(args[1]);
  if (args.size() == 2 && args[0] == "desktop-key") return PressDesktopKeys(args[1]);
  if (args.size() == 1 && args[0] == "hidden") return WaitHidden();
  if ((args.size() == 3 || args.size() == 4) && args[0] == "wait") {
    return Wait(args[1], args[2], args.size() == 4 ? std::atoi(args[3].c_str()) : 1);
  }
  if (args.size() == 2 && args[0] == "window") return WaitWindow(args[1]);
  if (args.size() == 3 && args[0] == "press") return Press(args[1], std::atoi(args[2].c_str()));
  if (args.size() == 1 && args[0] == "minimised") return WaitMinimised();
  if (args.size() == 1 && args[0] == "restored") return WaitRestored();
  if (args.size() == 5 && args[0] == "click" && args[3] == "--window")
    return ClickWindow(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), args[4]);
  if (args.size() < 3 || args[0] != "shot") return Usage();
  ShotCheck check;
  for (size_t i = 3; i < args.size();) {
    if (args[i] == "--crop" && i + 1 < args.size()) {
      check.crop = std::atoi(args[i + 1].c_str());
      i += 2;
    } else if (args[i] == "--keep" && i + 1 < args.size()) {
      check.keep = args[i + 1];
      i += 2;
    } else if (args[i] == "--history" && i + 1 < args.size()) {
      check.history = args[i + 1];
      i += 2;
    } else if (args[i] == "--differs" && i + 6 < args.size()) {
      check.differences.push_back({args[i + 1], std::atoi(args[i + 2].c_str()), std::atoi(args[i + 3].c_str()),
                                   std::atoi(args[i + 4].c_str()), std::atoi(args[i + 5].c_str()),
                                   std::atoi(args[i + 6].c_str())});
      i += 7;
    } else if (args[i] == "--same" && i + 6 < args.size()) {
      Difference d{args[i + 1], std::atoi(args[i + 2].c_str()), std::atoi(args[i + 3].c_str()),
                   std::atoi(args[i + 4].c_str()), std::atoi(args[i + 5].c_str()), std::atoi(args[i + 6].c_str())};
      d.same = true;
      check.differences.push_back(d);
      i += 7;
    } else if ((args[i] == "--unlike" || args[i] == "--alike") && i + 7 < args.size()) {
      Difference d{"", std::atoi(args[i + 1].c_str()), std::atoi(args[i + 2].c_str()), std::atoi(args[i + 5].c_str()),
                   std::atoi(args[i + 6].c_str()), std::atoi(args[i + 7].c_str())};
      d.otherX = std::atoi(args[i + 3].c_str());
      d.otherY = std::atoi(args[i + 4].c_str());
      d.same = args[i] == "--alike";
      check.differences.push_back(d);
      i += 8;
    } else if (args[i] == "--figure" && i + 4 < args.size()) {
      FigureCheck figure;
      if (!MakeFigureCheck(args[i + 1], args[i + 2], std::atoi(args[i + 3].c_str()), args[i + 4], &figure)) {
        return Usage();
      }
      check.figures.push_back(figure);
      i += 5;
    } else if (args[i] == "--mail-count" && i + 3 < args.size()) {
      lobby_figures::ShownText text;
      if (!MakeMailCountCheck(args[i + 1], std::atoi(args[i + 2].c_str()), args[i + 3], &text)) return Usage();
      check.texts.push_back(text);
      i += 4;
    } else if (args[i] == "--text" && i + 8 < args.size()) {
      lobby_figures::ShownText text;
      text.face = args[i + 1];
      text.height = std::atoi(args[i + 2].c_str());
      text.colour = static_cast<uint32_t>(std::strtoul(args[i + 3].c_str(), nullptr, 0));
      text.x = std::atoi(args[i + 4].c_str());
      text.y = std::atoi(args[i + 5].c_str());
      text.spreadX = std::atoi(args[i + 6].c_str());
      text.spreadY = std::atoi(args[i + 7].c_str());
      text.text = args[i + 8];
      text.label = "the text \"" + text.text + "\"";
      check.texts.push_back(text);
      i += 9;
    } else if ((args[i] == "--shows" || args[i] == "--hides") && i + 8 < args.size()) {
      PictureCheck c;
      c.file = args[i + 1];
      c.hidden = args[i] == "--hides";
      int* const numbers[] = {&c.sourceX, &c.sourceY, &c.width, &c.height, &c.x, &c.y, &c.percent};
      for (int n = 0; n < 7; ++n) *numbers[n] = std::atoi(args[i + 2 + static_cast<size_t>(n)].c_str());
      check.pictures.push_back(c);
      i += 9;
    } else {
      return Usage();
    }
  }
  return Shot(args[1], args[2], check);
}
