/*
 * Lists the suite's module files with their versions in a modal box that scrolls by the mouse
 * wheel. InitAbout must run first: it adds the children, sizes the box by its background and lays
 * out the seven text lines. LoadModuleVersionsOf rebuilds the module vector from a folder, the
 * fixed names first and then one library per game folder. ShowLines copies the entries from
 * m_nFirstShown on into the lines, and the wheel moves m_nFirstShown and calls ShowLines again.
 */
#include "parlor/views/title/about.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "parlor/app/common/event_names.h"
#include "parlor/app/file_version.h"
#include "parlor/views/view_support.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

namespace {

const char* const kModuleFiles[CAbout::kFixedModules] = {"Parlor.exe",  "Login.exe",  "Tourney.exe",
                                                         "Engine.dll",  "Gadgets.dll", "Expand.dll",
                                                         "Arbor.dll",   "Depict.dll", "results.exe"};

// The close button's cells are 57 pixels wide; it sits centred 30 pixels above the bottom.
constexpr float kCloseWidth = 57;

}  // namespace

// The children are detached here, before the members that hold them are destroyed.
CAbout::~CAbout() {
  for (NEngine::CDxText& line : m_txtLines) RemoveChild(&line);
  RemoveChild(&m_txtCaption);
  RemoveChild(&m_btnClose);
  RemoveChild(&m_imgBackground);
}

void CAbout::InitAbout() {
  AddChild(&m_imgBackground);
  AddChild(&m_btnClose);
  AddChild(&m_txtCaption);
  lobby_view::InitButton(m_btnClose, "QV\\module\\close.png", 4);
  m_btnClose.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CAbout::OnCloseClick, this));
  LoadPictureInto(m_imgBackground, "QV\\toy_box\\userinfo.png");
  // The box takes the background's size before the close button and the lines are placed from
  // _GetWidth and _GetHeight; a 300 x 200 background, for example, puts the button at (121.5,
  // 170).
  _SetSize(m_imgBackground._GetSize());
  lobby_view::UseSongFont(m_txtCaption, 12, 0xFF000000);
  m_txtCaption.SetText("测试用");
  m_txtCaption._SetPos(SPoint(70, 10));
  m_imgBackground._SetPos(SPoint(0, 0));
  m_btnClose._SetPos(SPoint((_GetWidth() - kCloseWidth) / 2, _GetHeight() - 30));
  for (int i = 0; i < kShownLines; ++i) {
    // Line i sits at y 28 + 13 i, so the seventh line starts at 106.
    lobby_view::AddSongText(*this, m_txtLines[i], SPoint(kLinesX, kLinesY + kLinePitch * static_cast<float>(i)),
                            0xFF000000);
    // One line each, across the box: a module's name and version are never broken apart.
    m_txtLines[i]._SetSize(SSize(_GetWidth() - 2 * kLinesX, kLinePitch));
    m_txtLines[i].SetAutoBreak(0);
  }
  _SetVisiable(false);
  _SetEnableMouse(true);
  SetModeCtrl(true);
}

void CAbout::AddModule(const BaseString& path, const char* fileName) {
  tagModuleVersion module;
  std::memset(&module, 0, sizeof module);
  std::snprintf(module.szFileName, sizeof module.szFileName, "%s", fileName);
  module.bFound = GetFileVersion(path.c_str(), module.dwVersion) ? 1 : 0;
  m_arrModules.push_back(module);
}

void CAbout::LoadModuleVersions() { LoadModuleVersionsOf(ProgramFolderOfLobby()); }

void CAbout::LoadModuleVersionsOf(const BaseString& folder) {
  // Clearing first keeps a reopened box from listing every module twice.
  m_arrModules.clear();
  for (const char* file : kModuleFiles) AddModule(folder + file, file);
  // Each sub-folder of "games" holds its game's library under the folder's own name.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "games\\*.*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const char* name = found.cFileName;
      if (found.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) continue;
      if (std::strcmp(name, "..") == 0 || std::strcmp(name, ".") == 0) continue;
      const BaseString library = BaseString(name) + ".dll";
      // A name that does not fit the record is left out rather than cut into another name.
      if (library.length() >= sizeof(tagModuleVersion{}.szFileName)) continue;
      // A folder "chess" under "games", for example, adds "<folder>games\chess\chess.dll", listed
      // as "chess.dll".
      AddModule(folder + "games\\" + name + "\\" + library, library.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // A rebuilt list always opens at its top.
  m_nFirstShown = 0;
  ShowLines();
}

bool CAbout::OnMouseWheeled(const NEngine::SMouseEvent& e) {
  // A notch up (a positive delta) goes back towards the top of the list.
  const int notches = e.m_nWheel / 120;
  // Wheel deltas come in steps of 120, and a part notch truncates to 0 and moves nothing. With 12
  // modules the last possible first line is 5, and a delta of -240 at the top moves to entry 2.
  const int last = std::max(0, static_cast<int>(m_arrModules.size()) - kShownLines);
  const int first = std::clamp(m_nFirstShown - notches, 0, last);
  if (first != m_nFirstShown) {
    m_nFirstShown = first;
    ShowLines();
  }
  return false;
}

void CAbout::ShowLines() {
  for (int i = 0; i < kShownLines; ++i) {
    const int entry = m_nFirstShown + i;
    // Slots past the list's end are blanked, so a short list keeps no lines from a longer one.
    if (entry >= static_cast<int>(m_arrModules.size())) {
      m_txtLines[i].SetText("");
      continue;
    }
    const tagModuleVersion& module = m_arrModules[static_cast<size_t>(entry)];
    // snprintf cuts a longer line to 95 characters.
    char line[96];
    std::snprintf(line, sizeof line, "%s %u.%u.%u.%u", module.szFileName, module.dwVersion[0], module.dwVersion[1],
                  module.dwVersion[2], module.dwVersion[3]);
    m_txtLines[i].SetText(line);
  }
}

void CAbout::CenterAbout() { lobby_view::CenterInRender(*this, 110); }

NEngine::TResult CAbout::OnCloseClick(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}
