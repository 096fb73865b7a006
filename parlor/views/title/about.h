// The about box of the title bar: its caption, a close button and the versions of the suite's
// modules, read from the files of the program folder each time the box opens (the fixed list of
// the suite's programs and libraries, then each game library under "games").
#pragma once

#include <cstdint>
#include <vector>

#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_ctrl_ex.h"
#include "platform/win32/kernel/types.h"

// One module of the about box's list.
struct tagModuleVersion {
  char szFileName[64];
  char szFilePath[260];  // left empty
  DWORD dwVersion[4];    // major, minor, build, revision of the file's fixed version information
  BYTE bFound;           // 1 when the version could be read
};

class CAbout : public NEngine::CScrollCtrlEx {
 public:
  // The fixed modules, then the game libraries.
  static constexpr int kFixedModules = 9;
  // The lines of the list the box has room for, above its close button.
  static constexpr int kShownLines = 7;

  CAbout() = default;
  ~CAbout() override;
  // Its children point at one another's pictures and hooks: never copied.
  CAbout(const CAbout&) = delete;
  CAbout& operator=(const CAbout&) = delete;

  // Builds the box hidden and modal, sized by its background; the close button hides it.
  void InitAbout();
  // Rebuilds the list from the lobby's program folder and shows its first lines.
  void LoadModuleVersions();
  // The same from another folder (with a trailing backslash).
  void LoadModuleVersionsOf(const BaseString& folder);
  // Centred in the render area by its background.
  void CenterAbout();
  // The wheel moves the shown lines along a list longer than the box, a line a notch; the
  // wheel's own base behaviour is not used, as the lines are not in its client. Always false.
  bool OnMouseWheeled(const NEngine::SMouseEvent& e) override;

  const std::vector<tagModuleVersion>& GetModuleVersions() const { return m_arrModules; }
  // The text of a shown line: "<file> a.b.c.d" ("0.0.0.0" for a file without a version), the
  // first shown line being the list's entry GetFirstShown().
  const BaseString& GetVersionLine(int line) const { return m_txtLines[line].GetText(); }
  const BaseString& GetCaption() const { return m_txtCaption.GetText(); }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  int GetFirstShown() const { return m_nFirstShown; }
  // Where the first line starts in the box, and the distance between lines.
  static constexpr float kLinesX = 20, kLinesY = 28, kLinePitch = 13;

 private:
  NEngine::TResult OnCloseClick(const NEngine::CEventArgs& args);
  void AddModule(const BaseString& path, const char* fileName);
  void ShowLines();

  NEngine::CDxImage m_imgBackground;
  NEngine::CButton m_btnClose;
  NEngine::CDxText m_txtCaption;
  std::vector<tagModuleVersion> m_arrModules;
  NEngine::CDxText m_txtLines[kShownLines];
  // The list entry on the first line; the list opens at its top.
  int m_nFirstShown = 0;
};
