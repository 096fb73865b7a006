/*
 * Builds the about box: a background picture with one text line per module, each filled with that
 * module's file version from the lobby's program folder.
 */
#include "parlor/views/about.h"

#include <cstdio>

#include "parlor/app/file_version.h"
#include "parlor/views/view_support.h"

namespace {

const char* const kModuleFiles[CAbout::kModules] = {"Parlor.exe", "Engine.dll", "Gadgets.dll", "Expand.dll",
                                                    "Arbor.dll"};

}  // namespace

void CAbout::InitAbout() {
  LoadPictureInto(m_imgBack, "QV\\system\\about.png");
  AddChild(&m_imgBack);
  // Lines stack 18 apart from y 40, so the fifth module, index 4, sits at y 112.
  for (int i = 0; i < kModules; ++i) {
    lobby_view::AddSongText(*this, m_txtVersions[i], SPoint(24, 40 + 18 * static_cast<float>(i)), 0xFF000000);
  }
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void CAbout::LoadModuleVersions() {
  const BaseString folder = ProgramFolderOfLobby();
  for (int i = 0; i < kModules; ++i) {
    DWORD version[4] = {0, 0, 0, 0};
    GetFileVersion((folder + kModuleFiles[i]).c_str(), version);
    char line[96];
    std::snprintf(line, sizeof line, "%s %u.%u.%u.%u", kModuleFiles[i], version[0], version[1], version[2], version[3]);
    m_txtVersions[i].SetText(line);
  }
}

void CAbout::CenterAbout() { lobby_view::CenterInRender(*this, 0); }
