// The match hall's service interface for the views and dialogs: the global tip window.
#pragma once

class IGlobalSinkEX {
 public:
  // False when text is null; otherwise shows the global tip window with the title and the text.
  virtual bool ShowTip(const char* title, const char* text) = 0;
  // True when the global tip window was showing and is now hidden.
  virtual bool HideTip() = 0;
  virtual ~IGlobalSinkEX() = default;
};
